// Fuzz target for the terminal's key decoder. The first byte chooses a
// UTF-8 or single-byte terminal and how the rest is cut into reads; the
// rest is what the terminal sent. Checked on every input:
//  - after the escape delay nothing waits any more;
//  - every typed character is one printable character: valid UTF-8 in a
//    UTF-8 terminal, never a control character;
//  - clicks lie on the screen's cells (not negative);
//  - pastes come in pieces of at most kPastePiece bytes, the first of a
//    paste marked as its beginning and the last as its end, and nothing
//    else comes between them; what an entry field takes of a paste (the
//    dialog's rule) is printable characters only;
//  - the same bytes inside bracketed-paste markers give a paste and nothing
//    else, whose bytes are exactly those bytes, unless they hold the end
//    marker themselves.
#include <stddef.h>
#include <stdint.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "display/terminal/key_reader.h"
#include "pm/paste_rule.h"
#include "text/utf8.h"

namespace {

using platform::display::InputEvent;
using platform::display::Key;
using platform::display::kPastePiece;
using platform::display::terminal::KeyDecoder;
using platform::text::DecodeUtf8;
using platform::text::IsPrintable;

[[noreturn]] void Fail(const char* what, std::string_view bytes) {
  std::fprintf(stderr, "keys: %s\ninput (%zu bytes):", what, bytes.size());
  for (unsigned char c : bytes) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

void CheckCharacter(const std::string& text, bool utf8, std::string_view bytes) {
  if (text.empty()) Fail("a character without text", bytes);
  unsigned char first = static_cast<unsigned char>(text[0]);
  if (first < 0x20 || first == 0x7f) Fail("a control character typed", bytes);
  if (!utf8) {
    if (text.size() != 1 || (first >= 0x80 && first < 0xa0)) Fail("not one character", bytes);
    return;
  }
  char32_t ch = 0;
  if (DecodeUtf8(text, ch) != static_cast<int>(text.size())) Fail("not one UTF-8 character", bytes);
  if (!IsPrintable(ch)) Fail("a control typed", bytes);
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
  bool inPaste = false;
  platform::pm::PasteRule rule;
  for (const InputEvent& event : events) {
    if (event.paste) Fail("a pasted character from the decoder", bytes);
    if (event.kind == InputEvent::Kind::Paste) {
      if (event.pasteBegins == inPaste) Fail("a paste piece out of turn", bytes);
      if (event.text.size() > kPastePiece) Fail("a paste piece too long", bytes);
      if (event.utf8 != utf8) Fail("a paste in another encoding", bytes);
      if (event.pasteBegins) rule.Begin();
      std::string character;
      for (size_t at = 0; rule.Next(event.text, at, event.utf8, character);)
        CheckCharacter(character, utf8, bytes);
      inPaste = !event.pasteEnds;
      continue;
    }
    if (inPaste) Fail("an event inside a paste", bytes);
    bool mouse = event.kind == InputEvent::Kind::MouseClick ||
                 event.kind == InputEvent::Kind::MouseRelease ||
                 event.kind == InputEvent::Kind::MouseWheel;
    if (mouse && (event.x < 0 || event.y < 0)) Fail("a mouse event off the screen", bytes);
    if (mouse && event.kind != InputEvent::Kind::MouseWheel &&
        (event.button < 1 || event.button > 3))
      Fail("a mouse button that does not exist", bytes);
    if (event.kind == InputEvent::Kind::MouseWheel && event.wheel != -1 && event.wheel != 1)
      Fail("a wheel turned by no notch or many", bytes);
    if (event.kind == InputEvent::Kind::Key && event.key == Key::Char)
      CheckCharacter(event.text, utf8, bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool utf8 = (data[0] & 0x80) == 0;
  unsigned cut = data[0] & 0x0f;  // 0: one read
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<InputEvent> events = Decode(bytes, utf8, cut);
  Check(events, utf8, bytes);

  if (bytes.find("\x1b[201~") != std::string_view::npos) return 0;
  std::string pasted = "\x1b[200~" + std::string(bytes) + "\x1b[201~";
  events = Decode(pasted, utf8, cut);
  Check(events, utf8, bytes);
  std::string joined;
  for (const InputEvent& event : events) {
    if (event.kind != InputEvent::Kind::Paste)
      Fail("a bracketed paste gave something else than a paste", bytes);
    joined += event.text;
  }
  if (events.empty() || !events.front().pasteBegins || !events.back().pasteEnds)
    Fail("a bracketed paste that is not one paste", bytes);
  if (joined != bytes) Fail("the pasted bytes are not those that were pasted", bytes);
  return 0;
}
