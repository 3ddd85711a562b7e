// The character a cell shows on this terminal: box lines and other
// decoration as they are in a UTF-8 terminal, in ASCII elsewhere; nothing
// that could move the cursor or change the terminal's state.
#pragma once

namespace platform::display::terminal {

// What to write for the code point `ch` of one cell. In a UTF-8 terminal a
// character that does not take exactly one column (wide, combining) shows
// as '?' so that the cells after it stay in place; so does any control
// character in both kinds of terminal.
wchar_t CellGlyph(char32_t ch, bool utf8);

// ASCII for a non-ASCII character: a box line as + - |, a bullet as *, and
// '?' for anything without a likeness.
char AsciiLikeness(char32_t ch);

}  // namespace platform::display::terminal
