// Turns the bytes that the terminal sends into input events: typed
// characters, the named keys of their escape sequences, Alt as an Escape
// prefix, presses and releases of the mouse's three buttons, its wheel,
// and pastes.
//
// A paste arrives as Paste events that hold its bytes exactly as the
// terminal sent them, and no byte of it acts as a key: what lies between
// the bracketed-paste markers (ESC [ 200 ~ ... ESC [ 201 ~), and in a
// terminal without them the text of a read that holds more text than a
// person types at once (the keys in such a read, arrows say, stay keys).
// What a window makes of a paste is the window manager's affair (the
// dialog's fields flatten it, a text session takes it as it is). A piece
// holds whole characters, at most kPastePiece bytes.
// Terminal strings (OSC, DCS, APC, PM, SOS) are consumed whole and never
// typed. Typed bytes that are not valid UTF-8 in a UTF-8 terminal are
// dropped one by one; what follows them is read as usual.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/input_event.h"

namespace platform::display::terminal {

class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Decodes the bytes of one read from the terminal and appends the events.
  // A sequence or character cut off at the end is kept for the next call.
  void Feed(std::string_view bytes, std::vector<InputEvent>& out);
  // True when the start of a sequence waits for the rest of it.
  bool Pending() const { return !held_.empty(); }
  // No more bytes came in time: what waits is taken as it stands (a lone
  // Escape is the Escape key, Escape and a letter is Alt and that letter).
  void Flush(std::vector<InputEvent>& out);

 private:
  enum class Mode : uint8_t { Keys, Paste, TerminalString };
  size_t DecodeAt(std::string_view bytes, size_t at, bool burst, bool final,
                  std::vector<InputEvent>& out);
  size_t DecodeEscape(std::string_view bytes, size_t at, bool burst, bool final,
                      std::vector<InputEvent>& out);
  size_t DecodeAltEscape(std::string_view bytes, size_t at, bool final,
                         std::vector<InputEvent>& out);
  size_t DecodeSs3(std::string_view bytes, size_t at, bool burst, bool final,
                   std::vector<InputEvent>& out);
  size_t DecodeCsi(std::string_view bytes, size_t at, bool final, std::vector<InputEvent>& out);
  void AppendSequenceKey(char introducer, std::string_view body, std::vector<InputEvent>& out);
  void DecodeMouse(int buttons, int x, int y, bool release, std::vector<InputEvent>& out);
  void DecodeSgrMouse(std::string_view body, std::vector<InputEvent>& out);
  size_t DecodeText(std::string_view bytes, size_t at, bool asPaste, bool alt, bool final,
                    std::vector<InputEvent>& out);
  size_t DecodePaste(std::string_view bytes, size_t at, bool final, std::vector<InputEvent>& out);
  size_t PastedLength(std::string_view bytes, size_t at, bool final) const;
  InputEvent PastePiece() const;
  void StartPaste(std::vector<InputEvent>& out);
  void AppendPasted(std::string_view bytes, std::vector<InputEvent>& out);
  size_t FittingLength(std::string_view bytes, size_t room) const;
  void EndPaste(std::vector<InputEvent>& out);
  size_t SkipTerminalString(std::string_view bytes, size_t at, bool burst, bool final,
                            std::vector<InputEvent>& out);
  void Run(std::string_view bytes, bool burst, bool final, std::vector<InputEvent>& out);

  bool utf8_;
  Mode mode_ = Mode::Keys;
  size_t stringLength_ = 0;    // bytes of the terminal string skipped so far
  bool stringEscape_ = false;  // the string's last read ended in an Escape
  std::string held_;           // an unfinished sequence or character
  bool heldInBurst_ = false;   // ... out of a read that was a paste
  int pressed_ = 0;            // the mouse button held down, 0 for none
  bool pasting_ = false;       // a paste has begun and not yet ended
  // The index in the events of this call of the paste's last piece, or
  // kNoPiece: a piece takes more bytes only while it is the last event.
  static constexpr size_t kNoPiece = static_cast<size_t>(-1);
  size_t piece_ = kNoPiece;
};

}  // namespace platform::display::terminal
