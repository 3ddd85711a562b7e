// A session cell's glyph: the stand-ins of line_drawing.cpp for what the
// terminal cannot show, a wide character whole where it can.
#include "display/terminal/session_glyph.h"

#include "display/terminal/line_drawing.h"
#include "text/columns.h"

namespace platform::display::terminal {

SessionGlyph GlyphOfSessionCell(const Cell& cell, bool wide, bool utf8, bool roomForTwo) {
  SessionGlyph glyph;
  bool whole = wide && utf8 && roomForTwo && text::CharColumns(cell.ch) == 2;
  glyph.text[0] = whole ? static_cast<wchar_t>(cell.ch) : CellGlyph(cell.ch, utf8);
  glyph.span = whole ? 2 : 1;
  glyph.blankAfter = wide && !whole && roomForTwo;
  // A mark on a stand-in would mark the wrong character.
  bool marks = utf8 && static_cast<char32_t>(glyph.text[0]) == cell.ch;
  int count = 1;
  for (char32_t mark : cell.combining) {
    if (!marks || mark == 0) break;
    if (text::IsCombiningMark(mark)) glyph.text[count++] = static_cast<wchar_t>(mark);
  }
  glyph.text[count] = L'\0';
  return glyph;
}

}  // namespace platform::display::terminal
