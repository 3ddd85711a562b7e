// What the window manager needs from a display: a grid of cells to show,
// input to read, and a bell. The terminal driver (ncurses) and the
// headless driver (tests) implement it; nothing else touches the terminal.
// The display registry (display_registry.h) says which display the
// process has.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/input_event.h"
#include "display/screen.h"

namespace platform::display {

class Display {
 public:
  virtual ~Display() = default;

  virtual int Columns() const = 0;
  virtual int Rows() const = 0;

  // Shows `screen` (the whole screen, Columns() x Rows() cells). The driver
  // sends only what changed since the last call.
  virtual void Present(const Screen& screen) = 0;

  // A descriptor that becomes readable when ReadInput may have something;
  // the message loop blocks on it together with its own wake-up descriptor.
  virtual int WaitFd() const = 0;

  // Appends every input event that is ready; never blocks.
  virtual void ReadInput(std::vector<InputEvent>& out) = 0;

  virtual void Bell() = 0;

  // Offers text just copied to the real terminal's own clipboard, where
  // the terminal is known to take it; the default keeps nothing.
  virtual void SetClipboard(const std::string& /*text*/) {}

  // The moment a message loop would block. A scripted display (tests) runs
  // its next action there (true: one ran) and bounds how long the loop may
  // wait with nothing to do (milliseconds; -1: for ever); the terminal
  // has neither.
  virtual bool RunIdleAction() { return false; }
  virtual int IdleLimitMillis() const { return -1; }
  // The loop waited IdleLimitMillis() and nothing came.
  virtual void IdleLimitReached() {}

  // How long the keyboard must rest before the user counts as no longer
  // typing: a window that appears while the user types waits that long for
  // the focus.
  virtual int TypingPauseMillis() const { return 1000; }

  // The identity of the desktop this display shows: the same in every
  // process that shows that desktop, and different for another. Names that
  // are unique on one desktop (queue names) are claimed under it.
  virtual std::string DesktopIdentity() const = 0;

  // Gives the terminal back as it was (also called on a fatal signal, so it
  // must be safe to call twice).
  virtual void Shutdown() = 0;
};

}  // namespace platform::display
