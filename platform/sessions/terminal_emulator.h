// The terminal that a text session's program talks to: libvterm parses
// what the program writes and encodes the keys it is sent; what its
// terminal state does to the screen is drawn into a screen of our own,
// with the lines that scroll off kept for a view that scrolls back. This
// is the only place that knows libvterm.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/screen.h"
#include "sessions/emulator_input_guard.h"
#include "sessions/scrollback.h"
#include "sessions/session_screen.h"

struct VTerm;
struct VTermState;

namespace platform::sessions {

// The terminal type whose description matches this emulation.
inline constexpr const char* kTerminalType = "xterm-256color";

// A key as the session's window received it.
enum class SessionKey : uint8_t {
  None,
  Enter,
  Tab,
  Backspace,
  Escape,
  Up,
  Down,
  Left,
  Right,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  Function,  // with a number 1..12
};

class TerminalEmulator {
 public:
  // `scrollbackLines`: the most lines kept of those that scroll off.
  TerminalEmulator(int cols, int rows, int scrollbackLines = kScrollbackLines);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Called with the bytes that the program is to read (keys, answers to
  // its queries).
  void OnOutput(std::function<void(const char*, size_t)> output) { output_ = std::move(output); }
  // Called when the screen, the cursor or the title changed: once for all
  // that a Feed changed, at its end.
  void OnChange(std::function<void()> change) { change_ = std::move(change); }

  // What the program wrote.
  void Feed(const char* bytes, size_t length);
  void Resize(int cols, int rows);
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // The cell at column x, row y: Role::Inked with the program's ink; the
  // right half of a wide character is a wideTail cell.
  display::Cell CellAt(int x, int y) const;
  // The lines above the screen that a view can scroll back to (none while
  // the alternate screen is shown).
  int ScrollbackLines() const { return screen_.ScrollbackLines(); }
  // The lines that have left the top of the primary screen so far, less
  // those it took back (Scrollback::Pushed): a view's lines keep their
  // numbers from it while more scroll off.
  long long LinesScrolledOff() const { return screen_.History().Pushed(); }
  // The cell at column x, row y of the view scrolled back by
  // `scrolledBack` lines (0: the screen itself).
  display::Cell CellAt(int x, int y, int scrolledBack) const;
  // The text from cell (x0, y0) up to and including cell (x1, y1) of that
  // view, as UTF-8 with the combining marks: the blanks that end a line
  // are dropped, and lines are joined with "\n" except where the
  // program's text ran on into the next line.
  std::string TextOf(int x0, int y0, int x1, int y1, int scrolledBack = 0) const;
  bool CursorVisible() const { return cursorVisible_; }
  void CursorPosition(int& x, int& y) const;
  // The shape the program gave the cursor; Default until it asks for one
  // other than the blinking block that a terminal starts with.
  display::CaretShape CursorShape() const;
  bool AlternateScreen() const { return screen_.AlternateShown(); }
  const std::string& Title() const { return title_; }
  int Bells() const { return bells_; }

  // Keys: a character (a code point) or a named key, with modifiers.
  void SendChar(char32_t ch, bool shift, bool alt, bool ctrl);
  void SendKey(SessionKey key, int number, bool shift, bool alt, bool ctrl);

  // True while the program asks for mouse reports.
  bool WantsMouse() const { return mouseMode_ != 0; }
  // A press or release of a mouse button at the cell (x, y): `button` as
  // the terminal numbers them (1 left, 2 middle, 3 right; 4 and 5 the
  // wheel turned up and down, pressed only). Sends the program its report
  // when it asks for them; nothing otherwise.
  void SendMouse(int x, int y, int button, bool pressed, bool shift, bool alt, bool ctrl);
  // The mouse moved to the cell (x, y): reported when the program asked
  // for motion while a button is held (and a button it was told of is
  // held) or for all motion; nothing otherwise.
  void SendMouseMove(int x, int y, bool shift, bool alt, bool ctrl);

 private:
  friend struct EmulatorCallbacks;
  void Changed();
  // Tells OnChange once about what changed since the last time.
  void FlushChanges();
  // Notes a character `width` columns wide put at (x, y), and marks the
  // row above as running on into row y when the text wrapped there.
  void FollowText(int x, int y, int width);

  EmulatorInputGuard guard_;  // before libvterm reads anything
  VTerm* vt_ = nullptr;
  VTermState* state_ = nullptr;
  int cols_;
  int rows_;
  SessionScreen screen_;
  display::Ink pen_;           // what the program draws with
  bool reverseVideo_ = false;  // the whole screen reversed (DECSCNM)
  bool changed_ = false;       // since the last FlushChanges
  // Where the next character goes unless the cursor is moved, and whether
  // the last one filled its row (the next one wraps), for FollowText.
  int nextX_ = 0;
  int nextY_ = 0;
  int textEnd_ = 0;  // the column after the last character put
  bool rowFilled_ = false;
  bool scrolled_ = false;  // the screen scrolled up since
  bool cursorVisible_ = true;
  int cursorShape_ = 0;  // libvterm's VTERM_PROP_CURSORSHAPE
  bool cursorBlink_ = true;
  int mouseMode_ = 0;  // libvterm's VTERM_PROP_MOUSE: 0 for no reports
  std::string title_;
  int bells_ = 0;
  std::function<void(const char*, size_t)> output_;
  std::function<void()> change_;

 public:
  // Bytes for the program to read as they are: a paste's text, or a key
  // written here rather than encoded by the emulation.
  void SendBytes(const char* bytes, size_t length);
  // A paste begins, ends: the program's bracketed-paste markers (ESC [ 200 ~
  // and ESC [ 201 ~) when it asked for them (CSI ? 2004 h), else nothing.
  void BeginPaste();
  void EndPaste();
};

}  // namespace platform::sessions
