/*
 * Opens the X input method once, makes a window's input context from it, and turns a key press
 * into UTF-8 text and a keysym. Open has to run before CreateContext, which otherwise returns
 * null. LookUpKey accepts that null context and uses Xlib's context-free lookup instead.
 */
#include "display/x11/input_method.h"

#include <algorithm>
#include <vector>

#include "display/x11/latin1.h"

namespace platform::display::x11 {

InputMethod::~InputMethod() { Close(); }

void InputMethod::Close() {
  if (method_) XCloseIM(method_);
  method_ = nullptr;
}

void InputMethod::Open(::Display* display) {
  if (tried_) return;
  // Set before the attempt, so a failed open is not repeated for later keys. Close leaves it set,
  // and Open then does nothing.
  tried_ = true;
  XSetLocaleModifiers("");
  method_ = XOpenIM(display, nullptr, nullptr, nullptr);
  if (!method_) {
    XSetLocaleModifiers("@im=none");
    method_ = XOpenIM(display, nullptr, nullptr, nullptr);
  }
}

XIC InputMethod::CreateContext(Window window, long& filterEvents) {
  filterEvents = 0;
  if (!method_) return nullptr;
  XIC context = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                          XNClientWindow, window, XNFocusWindow, window, nullptr);
  if (context) XGetICValues(context, XNFilterEvents, &filterEvents, nullptr);
  return context;
}

std::string LookUpKey(XIC context, XKeyEvent& event, KeySym& sym) {
  sym = 0;
  std::vector<char> buffer(64);
  if (context) {
    Status status = 0;
    int length = Xutf8LookupString(context, &event, buffer.data(), static_cast<int>(buffer.size()),
                                   &sym, &status);
    if (status == XBufferOverflow) {
      // On overflow, length is the byte count the text needs, so the second lookup has room for
      // it.
      buffer.resize(static_cast<size_t>(length) + 1);
      length = Xutf8LookupString(context, &event, buffer.data(), static_cast<int>(buffer.size()),
                                 &sym, &status);
    }
    if (status == XLookupChars) sym = 0;
    // XLookupKeySym and XLookupNone leave no text in the buffer; the keysym alone may still be
    // valid.
    if (status != XLookupChars && status != XLookupBoth) length = 0;
    return std::string(buffer.data(), static_cast<size_t>(length > 0 ? length : 0));
  }
  int length = XLookupString(&event, buffer.data(), static_cast<int>(buffer.size()), &sym, nullptr);
  return Latin1ToUtf8(std::string_view(buffer.data(), static_cast<size_t>(std::max(length, 0))));
}

}  // namespace platform::display::x11
