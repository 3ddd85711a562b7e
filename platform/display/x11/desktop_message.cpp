/*
 * Fills a client message and sends it to the root window under the masks a window manager selects
 * there; the connection is not flushed.
 */
#include "display/x11/desktop_message.h"

namespace platform::display::x11 {

void SendToDesktop(const Connection& x, Window window, Atom type,
                   std::initializer_list<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  int i = 0;
  for (long value : data) {
    // Values past the fifth are dropped, as the message has no room for them.
    if (i == 5) break;
    event.xclient.data.l[i++] = value;
  }
  XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace platform::display::x11
