/*
 * Keeps a flag and a list of callbacks under one mutex: while the flag is set callbacks are
 * queued, and clearing it runs them on the clearing thread.
 */
#include "host/after_first_paint.h"

#include <mutex>
#include <utility>
#include <vector>

namespace platform::host {
namespace {

struct Held {
  std::mutex mutex;
  bool holding = false;
  std::vector<std::function<void()>> work;
};

Held& TheHeld() {
  static Held held;
  return held;
}

}  // namespace

void HoldUntilFirstPaint() {
  Held& held = TheHeld();
  std::lock_guard lock(held.mutex);
  held.holding = true;
}

void RunAfterFirstPaint(std::function<void()> work) {
  Held& held = TheHeld();
  {
    std::lock_guard lock(held.mutex);
    if (held.holding) {
      held.work.push_back(std::move(work));
      return;
    }
  }
  work();
}

void FirstPaintDone() {
  Held& held = TheHeld();
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(held.mutex);
    if (!held.holding) return;
    held.holding = false;
    // Taking the list out lets the work run without the lock, so an item may itself call
    // RunAfterFirstPaint without deadlock.
    work.swap(held.work);
  }
  for (auto& item : work) item();
}

bool HeldUntilFirstPaint() {
  Held& held = TheHeld();
  std::lock_guard lock(held.mutex);
  return held.holding;
}

}  // namespace platform::host
