// Input decoding for the terminal driver. The decoder sees the bytes of
// each read as they came: an Escape followed at once by a character in
// the same read is that character with Alt (the way terminals send Alt);
// an Escape that nothing follows in time is the Escape key, and two
// Escapes alone in a read are Alt+Escape. The mouse is read in both of the
// forms that terminals report it in: the SGR form (ESC [ < b ; x ; y M for
// a press, m for a release) and the older X10 form (ESC [ M b x y).
#include "display/terminal/key_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "display/terminal/escape_sequences.h"
#include "text/control_codes.h"
#include "text/utf8.h"

namespace platform::display::terminal {

namespace {

using text::kBell;
using text::kCancel;
using text::kDelete;
using text::kEscape;
using text::kSubstitute;
// A control sequence longer than this is not one; it is dropped.
constexpr size_t kLongestSequence = 32;
// A terminal string longer than this is given up on, so that a lost
// terminator does not swallow the keyboard for ever.
constexpr size_t kLongestString = 4096;
// A read with more characters of text than this was not typed by hand: it
// is a paste from a terminal without bracketed paste.
constexpr size_t kTypedAtOnce = 8;

constexpr std::string_view kPasteStart = "200~";
constexpr std::string_view kPasteStartMarker = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

unsigned char At(std::string_view bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool IsStringIntroducer(unsigned char ch) {
  return ch == ']' || ch == 'P' || ch == '_' || ch == '^' || ch == 'X';
}

void AppendKey(std::vector<InputEvent>& out, Key key, bool alt = false, bool shift = false,
               bool ctrl = false) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  event.alt = alt;
  event.shift = shift;
  event.ctrl = ctrl;
  out.push_back(event);
}

void AppendChar(std::vector<InputEvent>& out, std::string_view text, bool alt) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = Key::Char;
  event.text = std::string(text);
  event.alt = alt;
  out.push_back(event);
}

// A mouse event at the 0-based cell (x, y).
void AppendMouse(std::vector<InputEvent>& out, InputEvent::Kind kind, int x, int y) {
  if (x < 0 || y < 0) return;
  InputEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  out.push_back(event);
}

// The key a control character stands for when typed.
Key ControlKey(unsigned char ch) {
  switch (ch) {
    case '\t':
      return Key::Tab;
    case '\r':
    case '\n':
      return Key::Enter;
    case '\b':
    case kDelete:
      return Key::Backspace;
  }
  return Key::None;
}

// Skips the parameters of a control sequence up to its final byte, if this
// read holds it; returns where the next unit starts.
size_t SkipOverlong(std::string_view bytes, size_t at) {
  while (at < bytes.size()) {
    unsigned char ch = At(bytes, at);
    if (IsFinalByte(ch)) return at + 1;
    if (ch < 0x20 || ch > 0x7e) return at;
    ++at;
  }
  return at;
}

// Skips an escape sequence (or a terminal string) starting at `at`, for
// counting text; returns where the next unit starts.
size_t SkipSequence(std::string_view bytes, size_t at) {
  size_t i = at + 1;
  if (i >= bytes.size()) return i;
  unsigned char kind = At(bytes, i++);
  if (kind == '[' && i < bytes.size()) {
    if (At(bytes, i) == 'M') return i + 4;  // an X10 mouse report
    if (At(bytes, i) == '[') return i + 2;  // a Linux console function key
  }
  if (kind == '[') return SkipOverlong(bytes, i);
  if (kind == 'O') {
    while (i < bytes.size() && At(bytes, i) >= '0' && At(bytes, i) <= '9') ++i;
    return i + 1;
  }
  if (IsStringIntroducer(kind)) {
    while (i < bytes.size() && At(bytes, i) != kBell && At(bytes, i) != kEscape) ++i;
    return i + 1;
  }
  return i;  // Escape and a character: a key with Alt
}

// How many printable characters `bytes` holds outside escape sequences
// and Alt keys: keys typed ahead while the dialog was busy are not text.
size_t TextLength(std::string_view bytes) {
  size_t count = 0;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char ch = At(bytes, i);
    if (bytes.substr(i, kPasteStartMarker.size()) == kPasteStartMarker) {
      // A bracketed paste is text already, whatever its length.
      size_t end = bytes.find(kPasteEnd, i);
      if (end == std::string_view::npos) break;
      i = end + kPasteEnd.size();
      continue;
    }
    if (ch == kEscape) {
      i = SkipSequence(bytes, i);
      continue;
    }
    if (ch >= 0x20 && ch != kDelete && !text::IsContinuationByte(bytes[i])) ++count;
    ++i;
  }
  return count;
}

// Reads a decimal number from `text`; -1 when it is not one.
int Number(std::string_view text) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

// The bits of the button byte of a mouse report.
constexpr int kMouseButtonBits = 3;  // 0 first, 1 middle, 2 right, 3 released
constexpr int kMouseShift = 4;
constexpr int kMouseAlt = 8;
constexpr int kMouseCtrl = 16;
constexpr int kMouseMotion = 32;
constexpr int kMouseWheel = 64;
constexpr int kMouseMoreButtons = 128;

// The PM number of the button in a report: the terminal counts the middle
// button second, the system counts it third.
int ButtonNumber(int bits) {
  switch (bits & kMouseButtonBits) {
    case 0:
      return 1;
    case 1:
      return 3;
    case 2:
      return 2;
  }
  return 0;
}

}  // namespace

// One mouse report: the button byte's value, the 1-based cell, and whether
// the report is a release (SGR's "m").
void KeyDecoder::DecodeMouse(int buttons, int x, int y, bool release,
                             std::vector<InputEvent>& out) {
  // Motion (only reported while a button is held, if at all) and the
  // buttons past the third are not used.
  if (buttons < 0 || (buttons & (kMouseMotion | kMouseMoreButtons)) != 0) return;
  size_t before = out.size();
  if ((buttons & kMouseWheel) != 0) {
    int direction = buttons & kMouseButtonBits;
    // A wheel has no release; sideways turns (2, 3) are not used.
    if (release || direction > 1) return;
    AppendMouse(out, InputEvent::Kind::MouseWheel, x - 1, y - 1);
    if (out.size() > before) out.back().wheel = direction == 0 ? -1 : 1;
  } else {
    int button = ButtonNumber(buttons);
    // The X10 form names no button in a release: it is the one pressed.
    if (button == 0) {
      button = pressed_;
      release = true;
    }
    if (button == 0) return;
    AppendMouse(out, release ? InputEvent::Kind::MouseRelease : InputEvent::Kind::MouseClick, x - 1,
                y - 1);
    if (out.size() > before) out.back().button = button;
    pressed_ = release ? 0 : button;
  }
  if (out.size() == before) return;
  out.back().shift = (buttons & kMouseShift) != 0;
  out.back().alt = (buttons & kMouseAlt) != 0;
  out.back().ctrl = (buttons & kMouseCtrl) != 0;
}

// An SGR mouse report, `body` being "<b;x;yM" or "<b;x;ym" (release).
void KeyDecoder::DecodeSgrMouse(std::string_view body, std::vector<InputEvent>& out) {
  if (body.back() != 'M' && body.back() != 'm') return;
  std::string_view fields = body.substr(1, body.size() - 2);
  size_t first = fields.find(';');
  size_t second = first == std::string_view::npos ? first : fields.find(';', first + 1);
  if (second == std::string_view::npos) return;
  int buttons = Number(fields.substr(0, first));
  int x = Number(fields.substr(first + 1, second - first - 1));
  int y = Number(fields.substr(second + 1));
  if (x < 1 || y < 1) return;
  DecodeMouse(buttons, x, y, body.back() == 'm', out);
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<InputEvent>& out) {
  std::string data = std::move(held_);
  held_.clear();
  data.append(bytes);
  bool burst = mode_ == Mode::Keys && TextLength(data) > kTypedAtOnce;
  Run(data, burst, false, out);
}

void KeyDecoder::Flush(std::vector<InputEvent>& out) {
  std::string data = std::move(held_);
  held_.clear();
  Run(data, heldInBurst_, true, out);
}

void KeyDecoder::Run(std::string_view bytes, bool burst, bool final, std::vector<InputEvent>& out) {
  piece_ = kNoPiece;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t used = DecodeAt(bytes, at, burst, final, out);
    if (used == 0) {
      held_.assign(bytes.substr(at));
      heldInBurst_ = burst;
      break;
    }
    at += used;
  }
  // The text of a read taken as a paste is a paste of its own; a bracketed
  // paste goes on until its end marker comes.
  if (mode_ != Mode::Paste) EndPaste(out);
  piece_ = kNoPiece;
}

size_t KeyDecoder::DecodeAt(std::string_view bytes, size_t at, bool burst, bool final,
                            std::vector<InputEvent>& out) {
  switch (mode_) {
    case Mode::TerminalString:
      return SkipTerminalString(bytes, at, burst, final, out);
    case Mode::Paste:
      return DecodePaste(bytes, at, final, out);
    case Mode::Keys:
      break;
  }
  if (At(bytes, at) == kEscape) return DecodeEscape(bytes, at, burst, final, out);
  return DecodeText(bytes, at, burst, false, final, out);
}

// One character at `at`: typed as a key, or as text of a paste.
size_t KeyDecoder::DecodeText(std::string_view bytes, size_t at, bool asPaste, bool alt, bool final,
                              std::vector<InputEvent>& out) {
  if (asPaste) {
    size_t length = PastedLength(bytes, at, final);
    if (length > 0) AppendPasted(bytes.substr(at, length), out);
    return length;
  }
  unsigned char first = At(bytes, at);
  if (first < 0x20 || first == kDelete) {
    if (Key key = ControlKey(first); key != Key::None) {
      AppendKey(out, key, alt);
    } else if (first == 0x00) {
      // Ctrl+Space (and Ctrl+@) arrives as NUL.
      AppendChar(out, " ", alt);
      out.back().ctrl = true;
    } else if (first != kEscape) {
      // Ctrl with a letter (or with \ ] ^ _) arrives as a control character.
      char letter = static_cast<char>(first >= 0x1c ? first + 0x40 : first + 0x60);
      AppendChar(out, std::string_view(&letter, 1), alt);
      out.back().ctrl = true;
    }
    return 1;
  }
  if (!utf8_) {
    // A single-byte code page: its C1 range holds no characters.
    if (first >= 0x80 && first < 0xa0) return 1;
    AppendChar(out, bytes.substr(at, 1), alt);
    return 1;
  }
  char32_t ch = 0;
  int length = text::DecodeUtf8(bytes.substr(at), ch);
  if (length < 0) return final ? 1 : 0;  // the rest of it may come
  if (length == 0) return 1;             // not UTF-8: only this byte goes
  if (text::IsPrintable(ch)) AppendChar(out, bytes.substr(at, static_cast<size_t>(length)), alt);
  return static_cast<size_t>(length);
}

// The bytes of the pasted character at `at`: a whole UTF-8 character, else
// one byte (a control, a byte of no character, a character of a code
// page); 0 for a UTF-8 character cut off by the end of a read after which
// more may come.
size_t KeyDecoder::PastedLength(std::string_view bytes, size_t at, bool final) const {
  if (!utf8_) return 1;
  char32_t ch = 0;
  int length = text::DecodeUtf8(bytes.substr(at), ch);
  if (length < 0) return final ? bytes.size() - at : 0;
  return length == 0 ? 1 : static_cast<size_t>(length);
}

// An empty piece of a paste, in this terminal's encoding.
InputEvent KeyDecoder::PastePiece() const {
  InputEvent piece;
  piece.kind = InputEvent::Kind::Paste;
  piece.utf8 = utf8_;
  return piece;
}

// A paste begins: its first piece, empty so far.
void KeyDecoder::StartPaste(std::vector<InputEvent>& out) {
  EndPaste(out);  // the text of a read taken as a paste before the markers
  out.push_back(PastePiece());
  out.back().pasteBegins = true;
  pasting_ = true;
  piece_ = out.size() - 1;
}

// Bytes of a paste, whole characters: added to the paste's last piece while
// that is the last event and has room, else to a new piece. In a read taken
// as a paste, a key between its texts ends the paste before it.
void KeyDecoder::AppendPasted(std::string_view bytes, std::vector<InputEvent>& out) {
  if (pasting_ && piece_ != kNoPiece && piece_ + 1 != out.size()) EndPaste(out);
  while (!bytes.empty()) {
    bool last = piece_ != kNoPiece && piece_ + 1 == out.size();
    size_t take = FittingLength(bytes, last ? kPastePiece - out.back().text.size() : 0);
    if (take == 0) {
      InputEvent piece;
      piece.kind = InputEvent::Kind::Paste;
      piece.pasteBegins = !pasting_;
      piece.utf8 = utf8_;
      out.push_back(std::move(piece));
      pasting_ = true;
      piece_ = out.size() - 1;
      continue;
    }
    out.back().text.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
  }
}

// How many of `bytes` fit into `room` without cutting a character in two.
size_t KeyDecoder::FittingLength(std::string_view bytes, size_t room) const {
  if (bytes.size() <= room) return bytes.size();
  return utf8_ ? text::FitUtf8(bytes, room) : room;
}

// The paste ends: its last piece says so (an empty one when the last with
// bytes went out with an earlier read).
void KeyDecoder::EndPaste(std::vector<InputEvent>& out) {
  if (!pasting_) return;
  pasting_ = false;
  if (piece_ != kNoPiece && piece_ < out.size()) {
    out[piece_].pasteEnds = true;
  } else {
    out.push_back(PastePiece());
    out.back().pasteEnds = true;
  }
  piece_ = kNoPiece;
}

void KeyDecoder::AppendSequenceKey(char introducer, std::string_view body,
                                   std::vector<InputEvent>& out) {
  SequenceKey decoded = DecodeSequence(introducer, body);
  if (decoded.key == Key::None) return;
  if (decoded.key == Key::Char) {
    // A character named by its code: a single-byte code page is sure to
    // share only ASCII with it.
    if (!utf8_ && decoded.ch >= 0x80) return;
    std::string bytes = text::EncodeUtf8(decoded.ch);
    if (bytes.empty()) return;
    AppendChar(out, bytes, decoded.alt);
    out.back().shift = decoded.shift;
    out.back().ctrl = decoded.ctrl;
    return;
  }
  AppendKey(out, decoded.key, decoded.alt, decoded.shift, decoded.ctrl);
}

size_t KeyDecoder::DecodeEscape(std::string_view bytes, size_t at, bool burst, bool final,
                                std::vector<InputEvent>& out) {
  if (at + 1 >= bytes.size()) {
    if (!final) return 0;
    if (!burst) AppendKey(out, Key::Escape);
    return 1;
  }
  unsigned char next = At(bytes, at + 1);
  if (next == '[') return DecodeCsi(bytes, at, final, out);
  if (next == 'O') return DecodeSs3(bytes, at, burst, final, out);
  if (IsStringIntroducer(next)) {
    if (at + 2 >= bytes.size()) {
      if (!final) return 0;
      return 1 + DecodeText(bytes, at + 1, burst, !burst, final, out);  // Alt+] and the like
    }
    mode_ = Mode::TerminalString;
    stringLength_ = 0;
    stringEscape_ = false;
    return 2;
  }
  if (burst) {
    // Inside a paste an Escape is no Alt: it is pasted as it is.
    AppendPasted(bytes.substr(at, 1), out);
    return 1;
  }
  if (next == kEscape) return DecodeAltEscape(bytes, at, final, out);
  size_t used = DecodeText(bytes, at + 1, false, true, final, out);
  return used == 0 ? 0 : 1 + used;
}

// Two Escapes at `at`. Alone in the read they are Alt+Escape; before a
// sequence, the first is Alt for the key of the sequence (rxvt's Alt+F5 is
// ESC ESC [ 15 ~); before anything else the first is the Escape key.
size_t KeyDecoder::DecodeAltEscape(std::string_view bytes, size_t at, bool final,
                                   std::vector<InputEvent>& out) {
  if (at + 2 >= bytes.size()) {
    if (!final) return 0;
    AppendKey(out, Key::Escape, true);
    return 2;
  }
  unsigned char third = At(bytes, at + 2);
  if (third != '[' && third != 'O') {
    AppendKey(out, Key::Escape);
    return 1;
  }
  size_t before = out.size();
  size_t used = DecodeEscape(bytes, at + 1, false, final, out);
  if (used == 0) {
    out.resize(before);
    return 0;
  }
  for (size_t i = before; i < out.size(); ++i)
    if (out[i].kind == InputEvent::Kind::Key) out[i].alt = true;
  return 1 + used;
}

// ESC O at `at`: SS3 and a letter (with a modifier digit between, in an
// older xterm's form), else Alt+O.
size_t KeyDecoder::DecodeSs3(std::string_view bytes, size_t at, bool burst, bool final,
                             std::vector<InputEvent>& out) {
  size_t end = at + 2;
  while (end < bytes.size() && end - at < 5 && At(bytes, end) >= '0' && At(bytes, end) <= '9')
    ++end;
  if (end >= bytes.size() && !final) return 0;
  if (end < bytes.size() && IsFinalByte(At(bytes, end))) {
    AppendSequenceKey('O', bytes.substr(at + 2, end + 1 - (at + 2)), out);
    return end + 1 - at;
  }
  return 1 + DecodeText(bytes, at + 1, burst, !burst, final, out);  // Alt+O
}

// ESC [ at `at`: a key, a mouse report, or the start of a paste.
size_t KeyDecoder::DecodeCsi(std::string_view bytes, size_t at, bool final,
                             std::vector<InputEvent>& out) {
  size_t start = at + 2;
  if (start >= bytes.size()) {
    if (!final) return 0;
    AppendChar(out, "[", true);  // Alt+[ typed alone
    return 2;
  }
  if (At(bytes, start) == 'M') {
    // X10 mouse: three bytes follow, each the value plus 32.
    if (start + 3 >= bytes.size()) return final ? bytes.size() - at : 0;
    DecodeMouse(At(bytes, start + 1) - 32, At(bytes, start + 2) - 32, At(bytes, start + 3) - 32,
                false, out);
    return 6;
  }
  if (At(bytes, start) == '[') {
    // The Linux console's function keys: ESC [ [ and a letter.
    if (start + 1 >= bytes.size()) return final ? bytes.size() - at : 0;
    AppendSequenceKey('[', bytes.substr(start, 2), out);
    return 4;
  }
  size_t end = start;
  while (end < bytes.size() && !IsFinalByte(At(bytes, end))) {
    unsigned char ch = At(bytes, end);
    // Broken off by a byte that has no place in a sequence: what came so
    // far is dropped and that byte is read anew.
    if (ch < 0x20 || ch > 0x7e) return end - at;
    if (end - start >= kLongestSequence) return SkipOverlong(bytes, end) - at;
    // rxvt's Shift form ends a number with "$".
    if (ch == '$' && end > start && std::isdigit(At(bytes, end - 1)) &&
        bytes.substr(start, end - start).find_first_not_of("0123456789") == std::string_view::npos)
      break;
    ++end;
  }
  if (end >= bytes.size()) return final ? bytes.size() - at : 0;
  std::string_view body = bytes.substr(start, end + 1 - start);
  if (body.front() == '<' && body.size() > 1) {
    DecodeSgrMouse(body, out);
  } else if (body == kPasteStart) {
    mode_ = Mode::Paste;
    StartPaste(out);
  } else {
    AppendSequenceKey('[', body, out);
  }
  return end + 1 - at;
}

// Inside the paste markers: every byte up to the end marker is pasted as it
// is, in runs up to the next Escape; a character cut off by the end of the
// read waits for its rest.
size_t KeyDecoder::DecodePaste(std::string_view bytes, size_t at, bool final,
                               std::vector<InputEvent>& out) {
  if (At(bytes, at) == kEscape) {
    std::string_view rest = bytes.substr(at, kPasteEnd.size());
    if (rest == kPasteEnd) {
      mode_ = Mode::Keys;
      EndPaste(out);
      return kPasteEnd.size();
    }
    if (!final && rest.size() < kPasteEnd.size() && kPasteEnd.substr(0, rest.size()) == rest)
      return 0;  // perhaps the end marker, cut off
    AppendPasted(bytes.substr(at, 1), out);
    return 1;
  }
  size_t end = std::min(bytes.find(static_cast<char>(kEscape), at), bytes.size());
  if (end == bytes.size() && !final && utf8_) {
    // The last character may be cut off: it waits for the rest.
    end = at + text::BeforeCutOffChar(bytes.substr(at));
  }
  if (end == at) return 0;
  AppendPasted(bytes.substr(at, end - at), out);
  return end - at;
}

// The body of an OSC, DCS, APC, PM or SOS string, up to its terminator:
// BEL, ST (ESC \), or CAN or SUB that cancel it. An Escape followed by
// anything else ends the string and starts a sequence of its own.
size_t KeyDecoder::SkipTerminalString(std::string_view bytes, size_t at, bool burst, bool final,
                                      std::vector<InputEvent>& out) {
  size_t i = at;
  if (stringEscape_) {
    // The string's last read ended in an Escape.
    stringEscape_ = false;
    mode_ = Mode::Keys;
    if (At(bytes, at) == '\\') return 1;
    return DecodeAt(bytes, at, burst, final, out);
  }
  while (i < bytes.size()) {
    unsigned char ch = At(bytes, i);
    if (ch == kEscape) {
      if (i + 1 >= bytes.size()) {
        stringEscape_ = true;
        return i + 1 - at;
      }
      mode_ = Mode::Keys;
      if (At(bytes, i + 1) == '\\') return i + 2 - at;
      if (i > at) return i - at;
      return DecodeEscape(bytes, at, burst, final, out);
    }
    ++i;
    if (ch == kBell || ch == kCancel || ch == kSubstitute || ++stringLength_ > kLongestString) {
      mode_ = Mode::Keys;
      return i - at;
    }
  }
  return i - at;
}

}  // namespace platform::display::terminal
