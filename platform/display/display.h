// What the window manager needs from a display: somewhere to paint the
// windows, input to read, and a bell. A display either shows one screen
// that the window manager composes of all the windows (the terminal's grid
// of cells; the headless driver of the tests), or shows each top-level
// window as a window of its own (a graphical desktop's): then the desktop's
// own window manager places and stacks them, and ours tells the display
// of each one and paints each apart. The display registry
// (display_registry.h) says which display the process has.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/geometry.h"
#include "display/input_event.h"
#include "display/painter.h"
#include "display/screen.h"

namespace platform::display {

// A top-level window as a display that shows windows apart keeps it.
struct TopLevel {
  uint32_t id = 0;     // the window's handle
  uint32_t owner = 0;  // the top-level window it belongs to (a box's owner), 0: none
  std::string title;
  // The size (and, unless `centred`, the place on the desktop) in pixels.
  Rect rect;
  bool centred = false;
  bool visible = false;
  bool sizable = false;     // the user may change its size
  bool modal = false;       // its owner takes no input while it shows
  bool fullScreen = false;  // fills the monitor, without decoration
  bool maximised = false;
  // A window whose client is a grid of cells (a text session): the user
  // sizes it in whole cells of this size; 0 x 0 for any other window.
  Size gridCell{};
  bool operator==(const TopLevel&) const = default;
};

class Display {
 public:
  virtual ~Display() = default;

  // One screen (Columns() x Rows() in the display's units; the window
  // manager composes it and calls Present), or each top-level window apart
  // (the calls below; Columns and Rows then give the desktop's size).
  virtual int Columns() const = 0;
  virtual int Rows() const = 0;

  // The system font's character box in the display's units (the
  // terminal's: one cell).
  virtual Size CharBox() const { return Size{1, 1}; }

  // The cell of a text session's grid in the display's units (the
  // terminal's: one cell).
  virtual Size GridCellSize() const { return Size{1, 1}; }

  // The width of a 3-D border (an entry field's, a push button's) in the
  // display's units; a display of cells draws none.
  virtual int EdgeWidth() const { return 0; }

  // The width of `text` in the system font, in the display's units (with
  // `mnemonics`, "~" marks the next letter and takes no room): for laying
  // out windows before they paint.
  virtual int TextWidth(std::string_view text, bool mnemonics = false) const;

  // Displays that show each top-level window apart.
  virtual bool ShowsWindowsApart() const { return false; }
  // Creates the display's window for `window.id`, or brings it up to date.
  virtual void UpdateTopLevel(const TopLevel& /*window*/) {}
  virtual void RemoveTopLevel(uint32_t /*id*/) {}
  // Paints the whole of a top-level window: `paint` is called with a
  // painter for it and draws every window of its tree.
  virtual void PaintTopLevel(uint32_t /*id*/, const std::function<void(Painter&)>& /*paint*/) {}
  // Asks the desktop to make the window active (raise it and give it the
  // keyboard).
  virtual void ActivateTopLevel(uint32_t /*id*/) {}

  // The started programs' own windows, on a display that shows windows
  // apart (the others know none: every call answers "no window"). The
  // display looks for the first top-level window of process `pid` (or of a
  // process it started) for a bounded while; with `foreground`, it makes
  // that window active as soon as it is found, else the window that was
  // active stays so.
  virtual void WatchProgramWindow(int /*pid*/, bool /*foreground*/) {}
  // Brings the program's window to the front with the keyboard; a window
  // still looked for comes to the front when found. false: no window known
  // or looked for.
  virtual bool ActivateProgramWindow(int /*pid*/) { return false; }
  // Asks the program's window to close (as the desktop's close button
  // does); false when no window of it is known.
  virtual bool CloseProgramWindow(int /*pid*/) { return false; }
  // True when the program's window has been found and still exists.
  virtual bool HasProgramWindow(int /*pid*/) const { return false; }

  // Shows `screen` (the whole screen, Columns() x Rows() cells). The driver
  // sends only what changed since the last call. Displays that show
  // windows apart ignore it.
  virtual void Present(const Screen& screen) = 0;

  // A descriptor that becomes readable when ReadInput may have something;
  // the message loop blocks on it together with its own wake-up descriptor.
  virtual int WaitFd() const = 0;

  // Appends every input event that is ready; never blocks.
  virtual void ReadInput(std::vector<InputEvent>& out) = 0;
  // True when input has been read from WaitFd() already and waits in the
  // display's own queue (a client library reads ahead while it draws): the
  // loop must not block on the descriptor then.
  virtual bool InputQueued() const { return false; }

  virtual void Bell() = 0;

  // Offers text just copied to the real terminal's own clipboard, where
  // the terminal is known to take it; the default keeps nothing.
  virtual void SetClipboard(const std::string& /*text*/) {}
  // Offers text just selected with the mouse as the desktop's primary
  // selection (what a middle click pastes), where the desktop has one.
  virtual void SetPrimarySelection(const std::string& /*text*/) {}

  // The moment a message loop would block. A scripted display (tests) runs
  // its next action there (true: one ran) and bounds how long the loop may
  // wait with nothing to do (milliseconds; -1: for ever); the terminal
  // has neither.
  virtual bool RunIdleAction() { return false; }
  virtual int IdleLimitMillis() const { return -1; }
  // The loop waited IdleLimitMillis() and nothing came.
  virtual void IdleLimitReached() {}

  // A display that waits on a deadline of its own (a paste whose owner may
  // never answer) asks the loop to read input again within this many
  // milliseconds even when nothing arrives; -1: no deadline.
  virtual int ReadAgainMillis() const { return -1; }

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

  // `notice` is called once, when the display has first shown the
  // program's windows (a display that shows each window apart says so
  // itself; the others never call it).
  void SetFirstFrameNotice(void (*notice)()) { firstFrameNotice_ = notice; }

 protected:
  void FirstFrameShown() {
    void (*notice)() = firstFrameNotice_;
    firstFrameNotice_ = nullptr;
    if (notice) notice();
  }

 private:
  void (*firstFrameNotice_)() = nullptr;
};

}  // namespace platform::display
