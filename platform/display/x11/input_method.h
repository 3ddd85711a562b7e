// The keyboard's input method (XIM): dead keys, compose sequences and the
// user's own input method server. It is opened when the first key comes,
// so that its cost is paid by no window's first frame.
#pragma once

#include <string>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

class InputMethod {
 public:
  InputMethod() = default;
  ~InputMethod();
  InputMethod(const InputMethod&) = delete;
  InputMethod& operator=(const InputMethod&) = delete;

  // Opens the locale's input method (the built-in one where the user's
  // server is not there). Safe to call again.
  void Open(::Display* display);
  bool IsOpen() const { return method_ != nullptr; }
  bool Tried() const { return tried_; }
  // A context for the keys of `window` (null without a method), and the
  // events it needs the window to select.
  XIC CreateContext(Window window, long& filterEvents);
  void Close();
  // Forgets the method without a request (the connection is gone).
  void Abandon() { method_ = nullptr; }

 private:
  XIM method_ = nullptr;
  bool tried_ = false;
};

// The text and keysym of a key press: through `context` where there is
// one, else Xlib's own lookup (its Latin-1 text made UTF-8).
std::string LookUpKey(XIC context, XKeyEvent& event, KeySym& sym);

}  // namespace platform::display::x11
