// The screen layer set up as the emulator set it up: UTF-8, the alternate
// screen on, a hard reset.
#include "vterm_reference_screen.h"

#include <vterm.h>

#include <cstdio>
#include <sstream>

namespace {

// Builds a yardstick screen out of libvterm and reports where a TerminalEmulator differs from it.
// Bytes given to Feed run through libvterm's parser into its screen layer; lines pushed off the
// top come back through PushLine while Feed is still running. CellOf turns both live and
// scrolled-off cells into the display Cell shape, so one equality test serves both comparisons.
// The two difference functions only read, so the terminal and the reference must have been fed the
// same bytes beforehand.
uint32_t InkColour(const VTermColor& colour, bool foreground) {
  // The default test comes first because libvterm marks a default colour with an extra flag on a
  // value that still counts as indexed or RGB.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return platform::display::kInkDefault;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  // Red 0x12, green 0x34, blue 0x56 gives 0x123456 combined with kInkRgb, which sets it apart from
  // a palette index.
  return platform::display::kInkRgb | (uint32_t{colour.rgb.red} << 16) |
         (uint32_t{colour.rgb.green} << 8) | colour.rgb.blue;
}

// libvterm's cell in the shape TerminalEmulator::CellAt gives; `rightHalf`
// when the cell before is a wide character.
platform::display::Cell CellOf(const VTermScreenCell& cell, bool rightHalf) {
  platform::display::Cell out;
  out.role = platform::display::Role::Inked;
  // libvterm fills the right half of a wide character with a marker, not a character, and an empty
  // cell with 0; both become a space.
  out.ch = !rightHalf && cell.chars[0] != 0 ? cell.chars[0] : U' ';
  out.wideTail = rightHalf;
  if (!rightHalf && cell.chars[0] != 0) {
    // chars[0] is the base character, so mark i comes from chars[i + 1]; a zero ends the list, and
    // marks beyond kCellCombining are dropped.
    for (int i = 0; i < platform::display::kCellCombining && i + 1 < VTERM_MAX_CHARS_PER_CELL;
         ++i) {
      if (cell.chars[i + 1] == 0) break;
      out.combining[i] = cell.chars[i + 1];
    }
  }
  out.ink.fg = InkColour(cell.fg, true);
  out.ink.bg = InkColour(cell.bg, false);
  if (cell.attrs.bold) out.ink.attributes |= platform::display::kInkBold;
  if (cell.attrs.underline) out.ink.attributes |= platform::display::kInkUnderline;
  if (cell.attrs.reverse) out.ink.attributes |= platform::display::kInkReverse;
  if (cell.attrs.italic) out.ink.attributes |= platform::display::kInkItalic;
  if (cell.attrs.blink) out.ink.attributes |= platform::display::kInkBlink;
  if (cell.attrs.strike) out.ink.attributes |= platform::display::kInkStrike;
  out.ink.font = static_cast<uint8_t>(cell.attrs.font);
  return out;
}

std::string Describe(const platform::display::Cell& cell) {
  char text[160];
  std::snprintf(text, sizeof text, "U+%04X+%04X+%04X%s fg %08x bg %08x attr %02x font %d",
                static_cast<unsigned>(cell.ch), static_cast<unsigned>(cell.combining[0]),
                static_cast<unsigned>(cell.combining[1]), cell.wideTail ? " tail" : "", cell.ink.fg,
                cell.ink.bg, cell.ink.attributes, cell.ink.font);
  return text;
}

}  // namespace

ReferenceScreen::ReferenceScreen(int cols, int rows) : cols_(cols), rows_(rows) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer rather than a copy. PushLine sits in the sb_pushline
  // slot.
  static const VTermScreenCallbacks callbacks = {nullptr, nullptr, nullptr,  nullptr,
                                                 nullptr, nullptr, PushLine, nullptr};
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // The alternate buffer must exist before the reset, which clears the screen and makes it ready
  // for input.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

// Frees the screen layer too, so screen_ needs no call of its own.
ReferenceScreen::~ReferenceScreen() { vterm_free(vt_); }

void ReferenceScreen::Feed(const std::string& bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

platform::display::Cell ReferenceScreen::CellAt(int x, int y) const {
  VTermScreenCell cell;
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_ ||
      !vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell)) {
    platform::display::Cell blank;
    blank.role = platform::display::Role::Inked;
    return blank;
  }
  VTermScreenCell before;
  // `before` is filled only if the call succeeds, so its width is tested last.
  bool rightHalf =
      x > 0 && vterm_screen_get_cell(screen_, VTermPos{y, x - 1}, &before) && before.width == 2;
  return CellOf(cell, rightHalf);
}

// Copies the cells, since libvterm's array is only good during the call; the width is that of the
// line as pushed.
int ReferenceScreen::PushLine(int cols, const VTermScreenCell* cells, void* user) {
  auto& lines = static_cast<ReferenceScreen*>(user)->scrolledOff_;
  std::vector<platform::display::Cell>& line = lines.emplace_back();
  for (int x = 0; x < cols; ++x) line.push_back(CellOf(cells[x], x > 0 && cells[x - 1].width == 2));
  return 1;
}

void ReferenceScreen::CursorPosition(int& x, int& y) const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  x = pos.col;
  y = pos.row;
}

std::string ScreenDifferences(const platform::sessions::TerminalEmulator& terminal,
                              const ReferenceScreen& reference, int most) {
  std::ostringstream out;
  int found = 0;
  for (int y = 0; y < terminal.Rows(); ++y) {
    for (int x = 0; x < terminal.Cols(); ++x) {
      platform::display::Cell ours = terminal.CellAt(x, y);
      platform::display::Cell theirs = reference.CellAt(x, y);
      // Evens out the ink only when both sides have a right half here; if just one does, the cell
      // still counts as different.
      if (ours.wideTail && theirs.wideTail) ours.ink = theirs.ink;
      if (ours == theirs) continue;
      // Counts every difference but describes only the first `most`: 11 found with a limit of 8
      // ends in "3 more cells differ".
      if (found++ < most)
        out << "(" << x << "," << y << "): " << Describe(ours) << " where libvterm has "
            << Describe(theirs) << "\n";
    }
  }
  int ox, oy, rx, ry;
  terminal.CursorPosition(ox, oy);
  reference.CursorPosition(rx, ry);
  if (ox != rx || oy != ry)
    out << "cursor at (" << ox << "," << oy << ") where libvterm has (" << rx << "," << ry << ")\n";
  if (found > most) out << (found - most) << " more cells differ\n";
  return out.str();
}

std::string ScrollbackDifferences(const platform::sessions::TerminalEmulator& terminal,
                                  const ReferenceScreen& reference, int most) {
  const auto& lines = reference.ScrolledOff();
  int count = static_cast<int>(lines.size());
  // With unequal counts, lines could not be paired by index, so no cells are compared.
  if (terminal.ScrollbackLines() != count)
    return std::to_string(terminal.ScrollbackLines()) + " lines scrolled off where libvterm has " +
           std::to_string(count) + "\n";
  std::ostringstream out;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    const std::vector<platform::display::Cell>& line = lines[static_cast<size_t>(i)];
    for (int x = 0; x < static_cast<int>(line.size()); ++x) {
      // The third argument counts lines back from the top of the screen: of 3 lines, the oldest (i
      // = 0) is 3 back and the newest (i = 2) is 1 back.
      platform::display::Cell ours = terminal.CellAt(x, 0, count - i);
      platform::display::Cell theirs = line[static_cast<size_t>(x)];
      if (ours.wideTail && theirs.wideTail) ours.ink = theirs.ink;
      if (ours == theirs) continue;
      if (found++ < most)
        out << "line " << i << " column " << x << ": " << Describe(ours) << " where libvterm has "
            << Describe(theirs) << "\n";
    }
  }
  if (found > most) out << (found - most) << " more cells differ\n";
  return out.str();
}
