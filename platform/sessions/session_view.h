// What a session window shows of its session and what the user does with
// it apart from typing to the program: the view scrolled back (Shift+
// PageUp, Shift+PageDown, the wheel), the text selected with the mouse or
// in mark mode (Ctrl+Insert, then the arrows, Space or Enter at each end),
// and the label that says where the view stands. Kept by the session's
// frame; the window turns its messages into these calls and copies what
// they give.
#pragma once

#include <string>

#include "pm/window.h"
#include "sessions/scroll_view.h"
#include "sessions/text_selection.h"

namespace platform::sessions {

class TerminalEmulator;

// The keys of mark mode.
enum class MarkKey { Up, Down, Left, Right, PageUp, PageDown, Home, End, Mark, Copy, Cancel };

class SessionView : public pm::ControlState {
 public:
  // Brings the view up to date with the session (call before any other).
  void Follow(const TerminalEmulator& terminal);
  int Back() const { return scroll_.Back(); }

  // Shift+PageUp, Shift+PageDown: a page of the window's `rows` (less one
  // line, kept for context). The wheel: `notches` of 3 lines (negative:
  // back). True when the view moved.
  bool ScrollPage(bool back, int rows);
  bool Wheel(int notches);
  // A key typed to the program, a paste: the view follows the screen
  // again, without a selection or mark mode. True when that changed what
  // is shown.
  bool ReturnToBottom();

  // The mouse: a press of the first button at the view's cell (x, y)
  // starts a selection; a move while it is held shows the selection from
  // the press to the nearest cell (none while that is the pressed one;
  // true when what is selected changed); the release ends it there and
  // gives the selected text (empty for a click on one cell: it only puts
  // the selection away).
  void Press(int x, int y, int cols, int rows);
  bool Pressed() const { return pressed_; }
  bool Drag(int x, int y, int cols, int rows);
  std::string Release(int x, int y, int cols, int rows, const TerminalEmulator& terminal);
  // The text of the selection shown (empty: none).
  std::string SelectedText(const TerminalEmulator& terminal) const;

  // Mark mode: a cursor of its own, at the program's cursor (or the
  // view's last row when it is scrolled back), moved by the keys; the
  // first Mark starts the selection there, the second (or Copy) ends it
  // and gives its text. Cancel leaves without a copy.
  void BeginMark(const TerminalEmulator& terminal, int cols, int rows);
  bool Marking() const { return marking_; }
  // Gives the text to copy when the key ended mark mode with one.
  std::string MarkKeyPressed(MarkKey key, int cols, int rows, const TerminalEmulator& terminal);
  void EndMark() { marking_ = false; }
  // The mark cursor's cell in the view; false when the view does not show it.
  bool MarkCursor(int& x, int& y, int rows) const;

  // Whether the view's cell (x, y) is selected.
  bool Selected(int x, int y) const { return selection_.Contains(x, scroll_.LineOfRow(y)); }
  // What the view's top right corner says: "[back/lines]" while scrolled
  // back, "[Mark back/lines]" in mark mode; empty otherwise.
  std::string Label() const;

 private:
  TextPlace PlaceAt(int x, int y, int cols, int rows) const;
  // The selection of a press taken to `at`.
  void SelectFromPress(TextPlace at);
  // Scrolls the view so that the mark cursor shows.
  void ShowMarkCursor(int rows);

  ScrollView scroll_;
  TextSelection selection_;
  int available_ = 0;  // the scrollback's lines at the last Follow
  long long scrolledOff_ = 0;
  bool pressed_ = false;  // a selection with the mouse under way
  TextPlace pressedAt_;
  TextPlace dragAt_;  // where the mouse was last taken while pressed
  bool marking_ = false;
  bool markStarted_ = false;
  TextPlace mark_;
};

}  // namespace platform::sessions
