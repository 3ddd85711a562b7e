// The window table: handles, creation and destruction of windows.
#include "pm/window.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "pm/thread_state.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace platform::pm {
namespace {

std::mutex g_mutex;
std::unordered_map<HWND, std::unique_ptr<Window>> g_windows;
// Window handles count up from here: far from the small numbers of the
// other kinds of handle, so that none is taken for a window.
constexpr HWND kFirstWindowHandle = 0x80000001;
HWND g_nextHandle = kFirstWindowHandle;

// The bits of a class style that are window styles (WS_VISIBLE and the
// others of the high word).
constexpr ULONG kWindowStyleBits = 0xffff0000u;

// Handles are never 0, HWND_DESKTOP (1) or the other reserved values up to 4.
HWND NewHandle() {
  HWND h;
  do {
    h = g_nextHandle++;
  } while (h <= HWND_BOTTOM || g_windows.count(h) != 0);
  return h;
}

Window* FindAnyThread(HWND hwnd) {
  std::lock_guard lock(g_mutex);
  auto it = g_windows.find(hwnd);
  return it == g_windows.end() ? nullptr : it->second.get();
}

void Unlink(Window& w) {
  if (w.parent == HWND_DESKTOP) return;
  Window* parent = FindWindow(w.parent);
  if (parent == nullptr) return;
  auto& kids = parent->children;
  kids.erase(std::remove(kids.begin(), kids.end(), w.hwnd), kids.end());
}

// The class's window styles (the high word of its style) are every
// window's; its CS_ styles are kept apart.
std::unique_ptr<Window> NewRecord(const CreateWindowArgs& args, const WindowClass& cls) {
  auto w = std::make_unique<Window>();
  w->classAtom = cls.atom;
  w->classStyle = cls.style;
  w->classProc = cls.proc;
  w->proc = args.proc != nullptr ? args.proc : cls.proc;
  w->parent = args.parent;
  w->owner = args.owner;
  w->id = args.id;
  w->style = args.style | (cls.style & kWindowStyleBits);
  w->frameFlags = args.frameFlags;
  w->text = args.text;
  w->rect = args.rect;
  w->tid = CurrentTid();
  w->queue = CurrentThread().queue;
  return w;
}

}  // namespace

HWND CreateWindow(const CreateWindowArgs& args) {
  if (!CurrentThread().queue) return NULLHANDLE;
  std::optional<WindowClass> cls = FindClass(args.classAtom);
  if (!cls) return NULLHANDLE;
  auto w = NewRecord(args, *cls);
  Window* raw = w.get();
  {
    std::lock_guard lock(g_mutex);
    raw->hwnd = NewHandle();
    g_windows.emplace(raw->hwnd, std::move(w));
  }
  if (raw->parent != HWND_DESKTOP) {
    if (Window* parent = FindWindow(raw->parent)) parent->children.push_back(raw->hwnd);
  }
  HWND hwnd = raw->hwnd;
  // The class sets itself up first; a dialog procedure sees WM_INITDLG later.
  MRESULT stop = raw->classProc(hwnd, WM_CREATE, args.createData, nullptr);
  if (FindWindow(hwnd) == nullptr) return NULLHANDLE;
  if (LONGFROMMR(stop) != 0) {
    DestroyWindow(hwnd);
    return NULLHANDLE;
  }
  WindowCreated(hwnd);
  return hwnd;
}

Window* FindWindow(HWND hwnd) {
  Window* w = FindAnyThread(hwnd);
  if (w == nullptr || w->tid != CurrentTid()) return nullptr;
  return w;
}

std::shared_ptr<MessageQueue> QueueOfWindow(HWND hwnd) {
  std::lock_guard lock(g_mutex);
  auto it = g_windows.find(hwnd);
  return it == g_windows.end() ? nullptr : it->second->queue;
}

bool DestroyWindow(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (w == nullptr) return false;
  if (w->destroying) return true;
  w->destroying = true;
  // The window hears of its end first, then its children.
  WinSendMsg(hwnd, WM_DESTROY, nullptr, nullptr);
  w = FindWindow(hwnd);
  if (w == nullptr) return true;
  std::vector<HWND> kids = w->children;
  for (HWND kid : kids) DestroyWindow(kid);
  WindowDestroyed(hwnd);
  Unlink(*w);
  std::unique_ptr<Window> owned;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_windows.find(hwnd);
    if (it != g_windows.end()) {
      owned = std::move(it->second);
      g_windows.erase(it);
    }
  }
  return true;
}

std::vector<HWND> TopLevelWindowsOfThread() {
  TID tid = CurrentTid();
  std::vector<HWND> out;
  std::lock_guard lock(g_mutex);
  for (auto& [h, w] : g_windows)
    if (w->tid == tid && w->parent == HWND_DESKTOP) out.push_back(h);
  std::sort(out.begin(), out.end());
  return out;
}

HWND TopLevelOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  while (w != nullptr && w->parent != HWND_DESKTOP) w = FindWindow(w->parent);
  return w == nullptr ? NULLHANDLE : w->hwnd;
}

}  // namespace platform::pm
