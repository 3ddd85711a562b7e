// How far a session window's view is scrolled back into the lines that
// left the top of its session's screen: 0 follows the screen. While the
// program writes on, the view keeps the lines it shows: as more lines
// scroll off, it moves back with them, as far as the scrollback reaches.
// Lines are numbered from the session's start (the lines scrolled off
// before the screen's top row, plus the row), so that a line keeps its
// number while others scroll off.
#pragma once

namespace platform::sessions {

class ScrollView {
 public:
  // Takes the session's state now: `scrolledOff` as
  // TerminalEmulator::LinesScrolledOff, `available` as its
  // ScrollbackLines. The view moves back by the lines that scrolled off
  // since the last call, unless it follows the screen.
  void Follow(long long scrolledOff, int available);

  // The lines scrolled back: the view's row y shows the session's row
  // y - Back() (negative rows are the scrollback's).
  int Back() const { return back_; }
  // Scrolls back by `lines` (negative: forward), within the lines
  // available at the last Follow. True when the view moved.
  bool ScrollBy(int lines);
  // Back to following the screen; true when it was scrolled back.
  bool ToBottom();

  // The number of the line that the view's row `row` shows, and the row
  // that shows a line (outside 0..rows-1 when the view does not).
  long long LineOfRow(int row) const { return scrolledOff_ - back_ + row; }
  long long RowOfLine(long long line) const { return line - scrolledOff_ + back_; }
  // The first line that the scrollback still holds.
  long long OldestLine() const { return scrolledOff_ - available_; }

 private:
  int back_ = 0;
  int available_ = 0;
  long long scrolledOff_ = 0;
};

}  // namespace platform::sessions
