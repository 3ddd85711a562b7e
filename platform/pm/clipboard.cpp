// The clipboard's text behind a mutex.
#include "pm/clipboard.h"

#include <mutex>

#include "text/utf8.h"

namespace platform::pm {
namespace {

// Every access takes the mutex of one process-wide instance, and text passes in and out by value,
// so no caller ever holds a reference into the shared string.
struct Clipboard {
  std::mutex mutex;
  std::string text;
};

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

}  // namespace

std::string SetClipboardText(std::string text) {
  // Trimmed before the lock is taken, so the mutex is held only for the copy.
  if (text.size() > kClipboardLimit) text.resize(text::FitUtf8(text, kClipboardLimit));
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  clipboard.text = text;
  return text;
}

std::string ClipboardText() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  return clipboard.text;
}

bool ClipboardEmpty() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  return clipboard.text.empty();
}

}  // namespace platform::pm
