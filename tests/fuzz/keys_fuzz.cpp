// Fuzz target for the terminal's key decoder. The first byte chooses a
// UTF-8 or single-byte terminal and how the rest is cut into reads; the
// rest is what the terminal sent. Checked on every input:
//  - after the escape delay nothing waits any more;
//  - every character is one printable character: valid UTF-8 in a UTF-8
//    terminal, never a control character;
//  - pasted events are plain characters, and clicks lie on the screen's
//    cells (not negative);
//  - the same bytes inside bracketed-paste markers give pasted characters
//    and nothing else, unless they hold the end marker themselves.
#include <stddef.h>
#include <stdint.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "display/terminal/key_reader.h"

namespace {

using platform::InputEvent;
using platform::Key;
using platform::terminal::DecodeUtf8;
using platform::terminal::KeyDecoder;

[[noreturn]] void Fail(const char* what, std::string_view bytes) {
  std::fprintf(stderr, "keys: %s\ninput (%zu bytes):", what, bytes.size());
  for (unsigned char c : bytes) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

void CheckCharacter(const InputEvent& event, bool utf8, std::string_view bytes) {
  const std::string& text = event.text;
  if (text.empty()) Fail("a character without text", bytes);
  unsigned char first = static_cast<unsigned char>(text[0]);
  if (first < 0x20 || first == 0x7f) Fail("a control character typed", bytes);
  if (!utf8) {
    if (text.size() != 1 || (first >= 0x80 && first < 0xa0)) Fail("not one character", bytes);
    return;
  }
  char32_t ch = 0;
  if (DecodeUtf8(text, ch) != static_cast<int>(text.size())) Fail("not one UTF-8 character", bytes);
  if (ch >= 0x80 && ch < 0xa0) Fail("a C1 control typed", bytes);
}

std::vector<InputEvent> Decode(std::string_view bytes, bool utf8, unsigned cut) {
  KeyDecoder decoder(utf8);
  std::vector<InputEvent> events;
  size_t piece = cut == 0 ? bytes.size() + 1 : cut;
  for (size_t at = 0; at < bytes.size(); at += piece) decoder.Feed(bytes.substr(at, piece), events);
  decoder.Flush(events);
  if (decoder.Pending()) Fail("input waits after the delay", bytes);
  return events;
}

void Check(const std::vector<InputEvent>& events, bool utf8, std::string_view bytes) {
  for (const InputEvent& event : events) {
    bool mouse = event.kind == InputEvent::Kind::MouseClick ||
                 event.kind == InputEvent::Kind::MouseRelease ||
                 event.kind == InputEvent::Kind::MouseWheel;
    if (mouse && (event.x < 0 || event.y < 0)) Fail("a mouse event off the screen", bytes);
    if (mouse && event.kind != InputEvent::Kind::MouseWheel &&
        (event.button < 1 || event.button > 3))
      Fail("a mouse button that does not exist", bytes);
    if (event.kind == InputEvent::Kind::MouseWheel && event.wheel != -1 && event.wheel != 1)
      Fail("a wheel turned by no notch or many", bytes);
    if (event.kind != InputEvent::Kind::Key) continue;
    if (event.key == Key::Char) CheckCharacter(event, utf8, bytes);
    if (event.paste && (event.key != Key::Char || event.alt || event.ctrl))
      Fail("a pasted key that is not a plain character", bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool utf8 = (data[0] & 0x80) == 0;
  unsigned cut = data[0] & 0x0f;  // 0: one read
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  Check(Decode(bytes, utf8, cut), utf8, bytes);

  if (bytes.find("\x1b[201~") != std::string_view::npos) return 0;
  std::string pasted = "\x1b[200~" + std::string(bytes) + "\x1b[201~";
  std::vector<InputEvent> events = Decode(pasted, utf8, cut);
  Check(events, utf8, bytes);
  for (const InputEvent& event : events) {
    if (!event.paste) Fail("a bracketed paste gave something else than text", bytes);
  }
  return 0;
}
