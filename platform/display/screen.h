// The model of what is on screen: a grid of cells, each a character and the
// role it plays. Drivers choose colours and attributes for a role.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::display {

enum class Role : uint8_t {
  Desktop,
  Window,       // dialog or message box background and static text
  Border,       // frame and group box lines
  Title,        // title bar of an inactive window
  TitleActive,  // title bar of the active window
  Field,        // entry field
  FieldFocused,
  Button,  // push button, radio button
  ButtonFocused,
  Icon,        // message box icon
  WindowList,  // bottom line
  WindowListActive,
  Notice,     // "terminal too small" line
  Selection,  // the selected text of an entry field
  Inked,      // colours chosen by the program (the cell's Ink), not by the role
};

// The look a text session's program gave a cell: colours as numbers of the
// 256-colour palette, or 24-bit colours marked by kInkRgb, or the default.
inline constexpr uint32_t kInkDefault = 0xffffffff;
inline constexpr uint32_t kInkRgb = 0x01000000;
enum InkAttribute : uint8_t {
  kInkBold = 1,
  kInkUnderline = 2,
  kInkReverse = 4,
  kInkItalic = 8,
  kInkBlink = 16,
  kInkStrike = 32,  // crossed out
};
struct Ink {
  uint32_t fg = kInkDefault;
  uint32_t bg = kInkDefault;
  uint8_t attributes = 0;
  uint8_t font = 0;  // the alternative font chosen (1..9), 0 for the primary one
  bool operator==(const Ink&) const = default;
};

// A character that takes two columns (日, 😀) stands in the left cell of
// the two; the right cell is its tail and shows nothing of its own. A
// character may carry up to two combining marks (e + U+0301 is é), drawn
// over it in its cell; further marks are dropped.
inline constexpr int kCellCombining = 2;
struct Cell {
  char32_t ch = U' ';
  Role role = Role::Desktop;
  bool mnemonic = false;                    // the letter marked by "~"
  Ink ink;                                  // Role::Inked only
  bool wideTail = false;                    // the right half of the wide character to the left
  char32_t combining[kCellCombining] = {};  // the marks on ch, 0 where none
  bool operator==(const Cell&) const = default;
};

// The shape of the caret, numbered as the terminal's DECSCUSR numbers
// them; Default is the terminal's own (the user's choice).
enum class CaretShape : uint8_t {
  Default,
  BlinkingBlock,
  SteadyBlock,
  BlinkingUnderline,
  SteadyUnderline,
  BlinkingBar,
  SteadyBar,
};

struct Screen {
  int cols = 0;
  int rows = 0;
  std::vector<Cell> cells;
  bool caretVisible = false;
  int caretX = 0;
  int caretY = 0;
  CaretShape caretShape = CaretShape::Default;

  void Resize(int c, int r) {
    cols = c;
    rows = r;
    cells.assign(static_cast<size_t>(c) * static_cast<size_t>(r), Cell{});
  }
  Cell& At(int x, int y) { return cells[static_cast<size_t>(y) * cols + x]; }
  const Cell& At(int x, int y) const { return cells[static_cast<size_t>(y) * cols + x]; }
};

}  // namespace platform::display
