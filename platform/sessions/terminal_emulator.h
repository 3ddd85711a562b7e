// The terminal that a text session's program talks to: libvterm parses
// what the program writes into a screen of cells and encodes the keys it
// is sent. This is the only place that knows libvterm.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/screen.h"
#include "sessions/emulator_input_guard.h"

struct VTerm;
struct VTermScreen;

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
  TerminalEmulator(int cols, int rows);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Called with the bytes that the program is to read (keys, answers to
  // its queries).
  void OnOutput(std::function<void(const char*, size_t)> output) { output_ = std::move(output); }
  // Called when the screen, the cursor or the title changed.
  void OnChange(std::function<void()> change) { change_ = std::move(change); }

  // What the program wrote.
  void Feed(const char* bytes, size_t length);
  void Resize(int cols, int rows);
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // The cell at column x, row y: Role::Session with the program's ink; the
  // right half of a wide character is a wideTail cell.
  Cell CellAt(int x, int y) const;
  bool CursorVisible() const { return cursorVisible_; }
  void CursorPosition(int& x, int& y) const;
  // The shape the program gave the cursor; Default until it asks for one
  // other than the blinking block that a terminal starts with.
  CaretShape CursorShape() const;
  bool AlternateScreen() const { return altScreen_; }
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

 private:
  friend struct EmulatorCallbacks;
  void Changed();

  EmulatorInputGuard guard_;  // before libvterm reads anything
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int cols_;
  int rows_;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;  // libvterm's VTERM_PROP_CURSORSHAPE
  bool cursorBlink_ = true;
  int mouseMode_ = 0;  // libvterm's VTERM_PROP_MOUSE: 0 for no reports
  bool altScreen_ = false;
  std::string title_;
  int bells_ = 0;
  std::function<void(const char*, size_t)> output_;
  std::function<void()> change_;
};

}  // namespace platform::sessions
