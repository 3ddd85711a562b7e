// A test of the X11 display under a private Xvfb: the display under test,
// and a second connection (the probe) that looks at what it made and
// plays the user and the other programs of the desktop.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/x11/x11_display.h"
#include "display/x11/xlib.h"
#include "xvfb_server.h"

namespace x11_test {

using platform::display::InputEvent;
using platform::display::TopLevel;
using platform::display::x11::X11Display;

class X11Fixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads the display's input into events_ (and lets `serve` answer on
  // the probe's side) until `done` holds or 5 seconds pass.
  bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& serve = nullptr,
                 std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Reads the display's input for a moment (events that may still come).
  void PumpFor(std::chrono::milliseconds span);

  // A visible window of `cx` x `cy` at (x, y), shown and with the keyboard.
  TopLevel ShowWindow(uint32_t id, int x, int y, int cx, int cy);
  Window Xid(uint32_t id) const { return static_cast<Window>(display_->XidOf(id)); }
  bool Viewable(Window xid);

  // The probe's keyboard and mouse (XTest).
  void TypeKey(KeySym sym, const std::vector<KeySym>& modifiers = {});
  void ClickAt(int rootX, int rootY, unsigned button);

  // Events of a kind that arrived (and the first one of them).
  std::vector<InputEvent> EventsOf(InputEvent::Kind kind) const;

  XvfbServer server_;
  std::unique_ptr<X11Display> display_;
  ::Display* probe_ = nullptr;
  bool probeLost_ = false;
  std::vector<InputEvent> events_;
};

// A property of `window` read through `display`: its bytes (empty when it
// is not there) and its type.
std::string ReadProperty(::Display* display, Window window, const char* name, Atom* type = nullptr);

}  // namespace x11_test
