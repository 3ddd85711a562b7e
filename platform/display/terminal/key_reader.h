// Turns the bytes that the terminal sends into input events: typed
// characters, the named keys of their escape sequences, Alt as an Escape
// prefix, presses and releases of the mouse's three buttons, its wheel,
// and pastes.
//
// A paste arrives as text only: between the bracketed-paste markers
// (ESC [ 200 ~ ... ESC [ 201 ~), and in a terminal without them in a read
// that holds more text than a person types at once, no byte acts as a key.
// Tab and line breaks become spaces, other control characters and the
// Escapes of sequences inside the paste are dropped. Terminal strings (OSC,
// DCS, APC, PM, SOS) are consumed whole and never typed. Bytes that are not
// valid UTF-8 in a UTF-8 terminal are dropped one by one; what follows them
// is read as usual.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/input_event.h"

namespace platform::terminal {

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
};

// The UTF-8 bytes of a code point; empty for a surrogate or a value past
// U+10FFFF.
std::string EncodeUtf8(char32_t ch);

// The length of the valid UTF-8 character at the start of `bytes` and its
// code point: 0 when the first byte does not start a valid character, -1
// when `bytes` ends before the character does (it may still be valid).
int DecodeUtf8(std::string_view bytes, char32_t& ch);

}  // namespace platform::terminal
