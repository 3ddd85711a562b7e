// The rule for OSC 52 and its bytes.
#include "display/terminal/clipboard_osc52.h"

#include <curses.h>

#include <cstdlib>

#include "display/terminal/capabilities.h"

namespace platform::display::terminal {
namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

bool TakesOsc52(std::string_view term, bool hasMs, bool insideTmux) {
  // Tested before `hasMs`, so even a description with `Ms` cannot turn this on for a type that
  // begins with "linux".
  if (term.empty() || StartsWith(term, "linux")) return false;
  if (hasMs) return true;
  if (StartsWith(term, "xterm") || StartsWith(term, "tmux")) return true;
  return StartsWith(term, "screen") && insideTmux;
}

bool TerminalTakesOsc52() {
  const char* term = std::getenv("TERM");
  const char* tmux = std::getenv("TMUX");
  bool hasMs = StringCapability("Ms") != nullptr;
  // An empty TMUX counts the same as an unset one.
  return TakesOsc52(term != nullptr ? term : "", hasMs, tmux != nullptr && tmux[0] != '\0');
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups of three: 4 bytes reserve 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    // Without the unsigned casts a byte from 0x80 up could sign-extend, and `value >> 18` would
    // index past the 64 digits.
    unsigned value = static_cast<unsigned char>(bytes[at]) << 16 |
                     static_cast<unsigned char>(bytes[at + 1]) << 8 |
                     static_cast<unsigned char>(bytes[at + 2]);
    out += kDigits[value >> 18];
    out += kDigits[(value >> 12) & 63];
    out += kDigits[(value >> 6) & 63];
    out += kDigits[value & 63];
  }
  size_t left = bytes.size() - at;
  if (left == 0) return out;
  // One or two bytes remain, with zero bits standing for the missing ones: "M" (0x4D) gives digits
  // 19 and 16, so "TQ==".
  unsigned value = static_cast<unsigned char>(bytes[at]) << 16;
  if (left == 2) value |= static_cast<unsigned char>(bytes[at + 1]) << 8;
  out += kDigits[value >> 18];
  out += kDigits[(value >> 12) & 63];
  out += left == 2 ? kDigits[(value >> 6) & 63] : '=';
  out += '=';
  return out;
}

// Base64 has no control characters, so no BEL or ESC within `text` can end the sequence early.
std::string Osc52Bytes(std::string_view text) { return "\033]52;c;" + Base64(text) + "\a"; }

}  // namespace platform::display::terminal
