// What a cell shows on the terminal: box lines in ASCII where the terminal
// is not UTF-8, and never a character that would upset the terminal or
// push the following cells out of place.
#include <gtest/gtest.h>

#include "display/terminal/line_drawing.h"
#include "utf8_locale_fixture.h"

namespace platform::display::terminal {
namespace {

struct GlyphCase {
  char32_t ch;
  wchar_t ascii;  // in a terminal that is not UTF-8
  wchar_t utf8;   // in a UTF-8 terminal
};

constexpr GlyphCase kGlyphs[] = {
    // Plain text.
    {U'A', L'A', L'A'},
    {U' ', L' ', L' '},
    {U'~', L'~', L'~'},
    // Box lines.
    {U'─', L'-', L'─'},
    {U'═', L'-', L'═'},
    {U'│', L'|', L'│'},
    {U'║', L'|', L'║'},
    {U'┌', L'+', L'┌'},
    {U'┐', L'+', L'┐'},
    {U'└', L'+', L'└'},
    {U'┘', L'+', L'┘'},
    {U'╔', L'+', L'╔'},
    {U'╝', L'+', L'╝'},
    {U'├', L'+', L'├'},
    {U'┤', L'+', L'┤'},
    {U'┬', L'+', L'┬'},
    {U'┴', L'+', L'┴'},
    {U'┼', L'+', L'┼'},
    // Decoration.
    {U'•', L'*', L'•'},
    {U'●', L'*', L'●'},
    {U'○', L'o', L'○'},
    {U'►', L'>', L'►'},
    {U'◄', L'<', L'◄'},
    {U'▼', L'v', L'▼'},
    {U'█', L'#', L'█'},
    {U'\u00a0', L' ', L'\u00a0'},
    // Letters the ASCII terminal has no likeness for.
    {U'é', L'?', L'é'},
    {U'Ж', L'?', L'Ж'},
    // Control characters would move the cursor or start a sequence.
    {U'\0', L'?', L'?'},
    {U'\a', L'?', L'?'},
    {U'\b', L'?', L'?'},
    {U'\t', L'?', L'?'},
    {U'\n', L'?', L'?'},
    {U'\r', L'?', L'?'},
    {0x1b, L'?', L'?'},
    {0x7f, L'?', L'?'},
    {0x9b, L'?', L'?'},
    // Wide characters take two cells; a combining accent takes none.
    {U'中', L'?', L'中'},
    {U'😀', L'?', L'😀'},
    {0x0301, L'?', L'?'},
    // Not a character.
    {0xd800, L'?', L'?'},
    {0x110000, L'?', L'?'},
};

// The UTF-8 answers depend on the character width tables of a UTF-8
// locale.
class TerminalGlyph : public Utf8Locale {};

TEST_F(TerminalGlyph, AsciiTerminal) {
  for (const GlyphCase& c : kGlyphs) {
    EXPECT_EQ(CellGlyph(c.ch, false), c.ascii) << "U+" << std::hex << static_cast<uint32_t>(c.ch);
  }
}

TEST_F(TerminalGlyph, Utf8Terminal) {
  for (const GlyphCase& c : kGlyphs) {
    EXPECT_EQ(CellGlyph(c.ch, true), c.utf8) << "U+" << std::hex << static_cast<uint32_t>(c.ch);
  }
}

TEST_F(TerminalGlyph, EveryBoxLineHasAnAsciiLikeness) {
  for (char32_t ch = 0x2500; ch <= 0x257f; ++ch) {
    char likeness = AsciiLikeness(ch);
    EXPECT_NE(likeness, '?') << "U+" << std::hex << static_cast<uint32_t>(ch);
  }
}

}  // namespace
}  // namespace platform::display::terminal
