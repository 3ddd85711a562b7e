// Line drawing and decoration: Unicode where the terminal speaks UTF-8,
// plain ASCII likenesses elsewhere.
#include "display/terminal/line_drawing.h"

#include <string_view>

#include "text/columns.h"

namespace platform::display::terminal {

namespace {

constexpr char kUnknown = '?';

struct Likeness {
  std::u32string_view from;
  char to;
};

// Box lines first: a line that runs one way is - or |, anything with a
// corner, tee or crossing is +.
constexpr Likeness kLikenesses[] = {
    {U"─━═╌╍┄┅┈┉╴╶╸╺╼╾", '-'},
    {U"│┃║╎╏┆┇┊┋╵╷╹╻╽╿", '|'},
    {U"╱", '/'},
    {U"╲", '\\'},
    {U"╳", 'X'},
    {U"\u00a0\u2002\u2003\u2009", ' '},
    {U"•●◉∙★×", '*'},
    {U"·…", '.'},
    {U"○◦◯", 'o'},
    {U"✓✔", 'x'},
    {U"►▶▸→»", '>'},
    {U"◄◀◂←«", '<'},
    {U"▲↑", '^'},
    {U"▼↓", 'v'},
    {U"█▓▒░■▀▄", '#'},
    {U"‘’′", '\''},
    {U"“”″", '"'},
    {U"‐‑–—−", '-'},
};

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7f && ch < 0xa0); }

bool IsBoxDrawing(char32_t ch) { return ch >= 0x2500 && ch <= 0x257f; }

}  // namespace

char AsciiLikeness(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7f) return static_cast<char>(ch);
  for (const Likeness& likeness : kLikenesses) {
    if (likeness.from.find(ch) != std::u32string_view::npos) return likeness.to;
  }
  if (IsBoxDrawing(ch)) return '+';
  return kUnknown;
}

wchar_t CellGlyph(char32_t ch, bool utf8) {
  if (IsControl(ch)) return kUnknown;
  if (ch < 0x7f) return static_cast<wchar_t>(ch);
  if (!utf8) return AsciiLikeness(ch);
  // Wide characters take the two cells that the screen model gave them.
  int width = text::HostColumns(ch);
  if (width != 1 && width != 2) return kUnknown;
  return static_cast<wchar_t>(ch);
}

}  // namespace platform::display::terminal
