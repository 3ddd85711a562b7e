// Painting into the screen model, clipped to a window.
#include "pm/canvas.h"

namespace platform::pm {

void Canvas::Put(int x, int y, char32_t ch, Role role, bool mnemonic) {
  if (x < 0 || y < 0 || x >= area_.cx || y >= area_.cy) return;
  int sx = area_.x + x;
  int sy = area_.y + y;
  if (sx < 0 || sy < 0 || sx >= screen_.cols || sy >= screen_.rows) return;
  if (!clip_.Contains(sx, sy)) return;
  screen_.At(sx, sy) = Cell{ch, role, mnemonic, Ink{}};
}

void Canvas::PutInk(int x, int y, char32_t ch, const Ink& ink) {
  if (x < 0 || y < 0 || x >= area_.cx || y >= area_.cy) return;
  int sx = area_.x + x;
  int sy = area_.y + y;
  if (sx < 0 || sy < 0 || sx >= screen_.cols || sy >= screen_.rows) return;
  if (!clip_.Contains(sx, sy)) return;
  Cell& cell = screen_.At(sx, sy);
  cell = Cell{ch, Role::Session, false, ink};
}

void Canvas::Fill(Role role) {
  for (int y = 0; y < area_.cy; ++y) FillRow(y, role);
}

void Canvas::FillRow(int y, Role role) {
  for (int x = 0; x < area_.cx; ++x) Put(x, y, U' ', role);
}

void Canvas::Box(int x, int y, int cx, int cy, Role role) {
  if (cx < 2 || cy < 2) return;
  int right = x + cx - 1;
  int bottom = y + cy - 1;
  for (int i = x + 1; i < right; ++i) {
    Put(i, y, U'─', role);
    Put(i, bottom, U'─', role);
  }
  for (int j = y + 1; j < bottom; ++j) {
    Put(x, j, U'│', role);
    Put(right, j, U'│', role);
  }
  Put(x, y, U'┌', role);
  Put(right, y, U'┐', role);
  Put(x, bottom, U'└', role);
  Put(right, bottom, U'┘', role);
}

int Canvas::Text(int x, int y, std::string_view text, Role role, bool mnemonics) {
  int col = x;
  bool mark = false;
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = DecodeChar(text, pos);
    if (mnemonics && ch == U'~' && !mark) {
      mark = true;
      continue;
    }
    Put(col++, y, ch, role, mark);
    mark = false;
  }
  return col - x;
}

void Canvas::SetCaret(int x, int y) {
  if (x < 0 || y < 0 || x >= area_.cx || y >= area_.cy) return;
  if (!clip_.Contains(area_.x + x, area_.y + y)) return;
  screen_.caretVisible = true;
  screen_.caretX = area_.x + x;
  screen_.caretY = area_.y + y;
}

char32_t DecodeChar(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(pos);
  int extra = b >= 0xf0 && b < 0xf8 ? 3 : b >= 0xe0 ? 2 : b >= 0xc2 && b < 0xe0 ? 1 : 0;
  if (b >= 0xf8) extra = 0;
  if (extra == 0 || pos + extra >= text.size()) {
    ++pos;
    return b;
  }
  char32_t ch = b & (0x3f >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char c = byte(pos + i);
    if ((c & 0xc0) != 0x80) {
      ++pos;
      return b;
    }
    ch = (ch << 6) | (c & 0x3f);
  }
  pos += extra + 1;
  return ch;
}

int TextColumns(std::string_view text, bool mnemonics) {
  int cols = 0;
  bool mark = false;
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = DecodeChar(text, pos);
    if (mnemonics && ch == U'~' && !mark) {
      mark = true;
      continue;
    }
    mark = false;
    ++cols;
  }
  return cols;
}

}  // namespace platform::pm
