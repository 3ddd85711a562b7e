/*
 * Turns scrolling, mouse and mark mode calls into a scroll offset and a selection. Cells of the
 * view become places made of a line number and a column; the line number counts from the session's
 * start, so a place stays with its text while output scrolls the screen. Mouse and mark mode share
 * one selection, and starting either clears what the other selected. Follow takes the counts that
 * the limits, the label and the reading of selected text rely on, so stale counts would misplace
 * them.
 */
#include "sessions/session_view.h"

#include <algorithm>

#include "sessions/terminal_emulator.h"

namespace platform::sessions {
namespace {

// The lines that a notch of the wheel scrolls, as most terminals do.
constexpr int kWheelLines = 3;

}  // namespace

void SessionView::Follow(const TerminalEmulator& terminal) {
  scrolledOff_ = terminal.LinesScrolledOff();
  available_ = terminal.ScrollbackLines();
  scroll_.Follow(scrolledOff_, available_);
}

bool SessionView::ScrollPage(bool back, int rows) {
  // At least one line, so that a view one row high still moves: 25 rows give 24, 1 row gives 1.
  int page = std::max(1, rows - 1);
  return scroll_.ScrollBy(back ? page : -page);
}

// ScrollBy takes positive as back, the opposite of the wheel: -1 notch gives 3 lines back.
bool SessionView::Wheel(int notches) { return scroll_.ScrollBy(-kWheelLines * notches); }

bool SessionView::ReturnToBottom() {
  // ToBottom stands first because || would skip the call if an operand before it were true.
  bool changed = scroll_.ToBottom() || selection_.Active() || marking_;
  selection_.Clear();
  marking_ = false;
  return changed;
}

TextPlace SessionView::PlaceAt(int x, int y, int cols, int rows) const {
  // A drag can leave the window, so the cell is pulled to the nearest edge. The inner max keeps
  // the bounds in order when there are no columns.
  x = std::clamp(x, 0, std::max(0, cols - 1));
  y = std::clamp(y, 0, std::max(0, rows - 1));
  return TextPlace{scroll_.LineOfRow(y), x};
}

void SessionView::Press(int x, int y, int cols, int rows) {
  marking_ = false;
  selection_.Clear();
  pressed_ = true;
  pressedAt_ = dragAt_ = PlaceAt(x, y, cols, rows);
}

void SessionView::SelectFromPress(TextPlace at) {
  if (at == pressedAt_) {
    selection_.Clear();
    return;
  }
  selection_.Start(pressedAt_);
  selection_.Extend(at);
}

bool SessionView::Drag(int x, int y, int cols, int rows) {
  if (!pressed_) return false;
  TextPlace at = PlaceAt(x, y, cols, rows);
  // The place includes the line, so the same cell counts as new once the view has scrolled under
  // it.
  if (at == dragAt_) return false;
  dragAt_ = at;
  SelectFromPress(at);
  return true;
}

std::string SessionView::Release(int x, int y, int cols, int rows,
                                 const TerminalEmulator& terminal) {
  if (!pressed_) return std::string();
  pressed_ = false;
  SelectFromPress(PlaceAt(x, y, cols, rows));
  return selection_.Text(terminal, scrolledOff_);
}

std::string SessionView::SelectedText(const TerminalEmulator& terminal) const {
  return selection_.Active() ? selection_.Text(terminal, scrolledOff_) : std::string();
}

void SessionView::BeginMark(const TerminalEmulator& terminal, int cols, int rows) {
  marking_ = true;
  markStarted_ = false;
  selection_.Clear();
  int x = 0, y = rows - 1;
  if (Back() == 0) terminal.CursorPosition(x, y);
  mark_ = PlaceAt(x, y, cols, rows);
}

std::string SessionView::MarkKeyPressed(MarkKey key, int cols, int rows,
                                        const TerminalEmulator& terminal) {
  if (!marking_) return std::string();
  int page = std::max(1, rows - 1);
  switch (key) {
    case MarkKey::Up:
      --mark_.line;
      break;
    case MarkKey::Down:
      ++mark_.line;
      break;
    case MarkKey::Left:
      --mark_.x;
      break;
    case MarkKey::Right:
      ++mark_.x;
      break;
    case MarkKey::PageUp:
      mark_.line -= page;
      break;
    case MarkKey::PageDown:
      mark_.line += page;
      break;
    case MarkKey::Home:
      mark_.x = 0;
      break;
    case MarkKey::End:
      mark_.x = cols - 1;
      break;
    case MarkKey::Mark:
      if (!markStarted_) {
        markStarted_ = true;
        selection_.Start(mark_);
        return std::string();
      }
      [[fallthrough]];
    case MarkKey::Copy:
      marking_ = false;
      // The selection is not cleared here, so it stays shown after the copy; Copy before any Mark
      // gives nothing.
      return markStarted_ ? selection_.Text(terminal, scrolledOff_) : std::string();
    case MarkKey::Cancel:
      marking_ = false;
      selection_.Clear();
      return std::string();
  }
  // Within the scrollback and the screen (the screen's last row is the
  // last line of a view that follows it).
  mark_.line = std::clamp(mark_.line, scroll_.OldestLine(), scrolledOff_ + rows - 1);
  // The column stops at the edges and does not run on into the next line: Left at 0 gives -1, then
  // 0 again.
  mark_.x = std::clamp(mark_.x, 0, std::max(0, cols - 1));
  if (markStarted_) selection_.Extend(mark_);
  ShowMarkCursor(rows);
  return std::string();
}

void SessionView::ShowMarkCursor(int rows) {
  long long row = scroll_.RowOfLine(mark_.line);
  if (row < 0) scroll_.ScrollBy(static_cast<int>(-row));
  // With 25 rows, a mark at row 27 scrolls 3 lines forward and lands on row 24, the last.
  if (row >= rows) scroll_.ScrollBy(-static_cast<int>(row - rows + 1));
}

bool SessionView::MarkCursor(int& x, int& y, int rows) const {
  long long row = scroll_.RowOfLine(mark_.line);
  if (!marking_ || row < 0 || row >= rows) return false;
  x = mark_.x;
  y = static_cast<int>(row);
  return true;
}

std::string SessionView::Label() const {
  if (!marking_ && Back() == 0) return std::string();
  return "[" + std::string(marking_ ? "Mark " : "") + std::to_string(Back()) + "/" +
         std::to_string(available_) + "]";
}

}  // namespace platform::sessions
