/*
 * Drives the X11 display under test against a private Xvfb server, with a second connection, the
 * probe, playing the user and other programs. The probe sends fake keys and clicks and inspects
 * windows, while the display's input is gathered in events_, which the tests search by kind.
 * Everything runs on one thread, so the display makes progress only while PumpUntil or PumpFor is
 * running. A test therefore acts through the probe first, then pumps until the expected result
 * shows.
 */
#include "x11_fixture.h"

#include <X11/extensions/XTest.h>
#include <poll.h>

#include <climits>
#include <thread>

#undef None

namespace x11_test {
namespace {

void NoteProbeLoss(::Display*, void* data) { *static_cast<bool*>(data) = true; }

}  // namespace

void X11Fixture::SetUp() {
  ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
  std::string error;
  display_ = X11Display::Open(error, server_.Name().c_str());
  ASSERT_TRUE(display_) << error;
  probe_ = XOpenDisplay(server_.Name().c_str());
  ASSERT_NE(probe_, nullptr);
  // Xlib would end the process when a connection breaks; this handler only sets probeLost_, and
  // TearDown then leaves the dead connection alone.
  XSetIOErrorExitHandler(probe_, NoteProbeLoss, &probeLost_);
}

void X11Fixture::TearDown() {
  display_.reset();
  if (probe_ && !probeLost_) XCloseDisplay(probe_);
  probe_ = nullptr;
}

bool X11Fixture::PumpUntil(const std::function<bool()>& done, const std::function<void()>& serve,
                           std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    display_->ReadInput(events_);
    if (serve) serve();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    pollfd fds[2] = {{display_->WaitFd(), POLLIN, 0},
                     {probe_ ? ConnectionNumber(probe_) : -1, POLLIN, 0}};
    int wait = display_->ReadAgainMillis();
    // Sleeps until either connection has data, but 20 ms at most: a wait of 5 gives 5, while 50 or
    // a negative one gives 20. So conditions that bring no event are still checked.
    poll(fds, 2, wait >= 0 && wait < 20 ? wait : 20);
  }
}

void X11Fixture::PumpFor(std::chrono::milliseconds span) {
  PumpUntil([] { return false; }, nullptr, span);
}

bool X11Fixture::Viewable(Window xid) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(probe_, xid, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

TopLevel X11Fixture::ShowWindow(uint32_t id, int x, int y, int cx, int cy) {
  TopLevel window;
  window.id = id;
  window.title = "Window " + std::to_string(id);
  window.rect = {x, y, cx, cy};
  window.visible = true;
  display_->UpdateTopLevel(window);
  Window xid = Xid(id);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(xid); }));
  // Only once the window is viewable, as X answers with an error otherwise. Without a window
  // manager nobody else gives it the focus that TypeKey relies on.
  XSetInputFocus(probe_, xid, RevertToParent, CurrentTime);
  XSync(probe_, False);
  PumpFor(std::chrono::milliseconds(50));
  return window;
}

void X11Fixture::TypeKey(KeySym sym, const std::vector<KeySym>& modifiers) {
  for (KeySym modifier : modifiers) {
    XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, modifier), True, 0);
  }
  KeyCode code = XKeysymToKeycode(probe_, sym);
  XTestFakeKeyEvent(probe_, code, True, 0);
  XTestFakeKeyEvent(probe_, code, False, 0);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
    XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, *it), False, 0);
  }
  XSync(probe_, False);
}

void X11Fixture::ClickAt(int rootX, int rootY, unsigned button) {
  XTestFakeMotionEvent(probe_, DefaultScreen(probe_), rootX, rootY, 0);
  XTestFakeButtonEvent(probe_, button, True, 0);
  XTestFakeButtonEvent(probe_, button, False, 0);
  XSync(probe_, False);
}

std::vector<InputEvent> X11Fixture::EventsOf(InputEvent::Kind kind) const {
  std::vector<InputEvent> found;
  for (const InputEvent& event : events_) {
    if (event.kind == kind) found.push_back(event);
  }
  return found;
}

std::string ReadProperty(::Display* display, Window window, const char* name, Atom* type) {
  Atom property = XInternAtom(display, name, False);
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, False, AnyPropertyType,
                         &actualType, &format, &count, &after, &data) != Success) {
    return {};
  }
  if (type) *type = actualType;
  // Xlib hands out items of format 32 as longs, so three of them are 24 bytes where a long has 64
  // bits. A property that does not exist has format 0 and gives an empty string.
  size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
  std::string bytes(reinterpret_cast<const char*>(data), data ? count * unit : 0);
  if (data) XFree(data);
  return bytes;
}

}  // namespace x11_test
