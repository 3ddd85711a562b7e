// The guard's state machine. The state of each byte follows libvterm
// 0.1.4's parser (parser.c) exactly, quirks included: C0 controls act in
// the middle of any sequence, CAN and SUB end one silently, ESC starts a
// new one anywhere, and 'P', '[' and ']' after ESC open their sequence even
// after intermediates. In UTF-8 (the only mode used) 8-bit C1 bytes are
// text. A sequence is made harmless by replacing its final byte with CAN,
// which libvterm takes as "forget this sequence" and nothing else.
#include "sessions/emulator_input_guard.h"

#include <algorithm>
#include <array>

#include "text/control_codes.h"

namespace platform::sessions {

namespace {

constexpr std::string_view kCancel = "\x18";
constexpr std::string_view kEscape = "\x1b";
// U+FFFD, in place of a UTF-8 character that ends before its last byte.
constexpr std::string_view kReplacement = "\xef\xbf\xbd";
// DSR 0, a status report that libvterm ignores; like every CSI sequence it
// acts on, it brings the cursor back inside the screen.
constexpr std::string_view kBringCursorInside = "\x1b[0n";

// How many continuation bytes libvterm's UTF-8 decoder expects after a
// first byte (0xFE and 0xFF start nothing).
constexpr std::array<uint8_t, 256> kContinuations = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0xc0; c < 0xe0; ++c) table[c] = 1;
  for (int c = 0xe0; c < 0xf0; ++c) table[c] = 2;
  for (int c = 0xf0; c < 0xf8; ++c) table[c] = 3;
  for (int c = 0xf8; c < 0xfc; ++c) table[c] = 4;
  for (int c = 0xfc; c < 0xfe; ++c) table[c] = 5;
  return table;
}();

}  // namespace

std::string_view EmulatorInputGuard::Filter(std::string_view bytes) {
  in_ = bytes;
  span_ = 0;
  edited_ = false;
  out_.clear();
  start_ = -1;
  if (!heldString_.empty()) {
    out_.swap(heldString_);  // the start of a string, which libvterm reads in one write
    heldString_.clear();
    opener_ = 0;
    edited_ = true;
  }
  const size_t length = bytes.size();
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  pos_ = 0;
  while (pos_ < length) {
    if (state_ == State::Ground) {
      GroundText(data, length);
      if (pos_ == length) break;
    }
    Step(data[pos_]);
    ++pos_;
  }
  if (need_ > 0) HoldUnfinished(length);
  if ((state_ == State::String || state_ == State::StringEscape) && !discarding_ &&
      stringLength_ <= kMaxString)
    HoldString(length);
  if (!edited_) return bytes;
  Flush(length);
  return out_;
}

// Text, up to a C0 control or DEL. libvterm decodes a run of text with the
// decoder state that the run before it left: a character left unfinished
// there makes one code point more than the run has bytes, written past the
// end of libvterm's array for them. So no character reaches libvterm
// unfinished.
void EmulatorInputGuard::GroundText(const uint8_t* data, size_t length) {
  while (pos_ < length) {
    uint8_t c = data[pos_];
    if (c >= 0x20 && c < 0x7f) {
      if (need_ > 0) Unfinished();
      repeatable_ = true;
    } else if (c < 0x80) {
      if (need_ > 0) Unfinished();
      return;  // C0 or DEL
    } else if (c < 0xc0) {
      repeatable_ = false;
      if (need_ > 0 && --need_ == 0) Finished(c);
    } else {
      repeatable_ = false;
      if (need_ > 0) Unfinished();
      need_ = kContinuations[c];
      lead_ = c;
      start_ = static_cast<ptrdiff_t>(pos_);
    }
    ++pos_;
  }
}

// The character begun at start_ ends before its last byte (at pos_): a
// replacement character stands for it.
void EmulatorInputGuard::Unfinished() {
  if (start_ >= 0) Flush(static_cast<size_t>(start_));
  out_ += kReplacement;
  span_ = pos_;
  edited_ = true;
  need_ = 0;
  heldLength_ = 0;
}

// The character begun at start_ ends with `last`, at pos_.
void EmulatorInputGuard::Finished(uint8_t last) {
  if (lead_ == 0xc2 && last < 0xa0) {
    // U+0080..U+009F, C1 controls, to which libvterm gives a width of -1:
    // its cursor would step left, off the screen.
    if (start_ >= 0) Flush(static_cast<size_t>(start_));
    span_ = pos_ + 1;
    edited_ = true;
  } else if (start_ < 0) {
    out_.append(reinterpret_cast<const char*>(held_), heldLength_);  // before this write's part
    edited_ = true;
  }
  heldLength_ = 0;
}

// The write ends inside an OSC or DCS string. libvterm forgets the part of
// a string that came in an earlier write: the string waits here, from its
// opening byte on.
void EmulatorInputGuard::HoldString(size_t length) {
  Flush(length);
  edited_ = true;
  heldString_.assign(out_, opener_, std::string::npos);
  out_.resize(opener_);
}

// The write ends inside a character: its bytes wait for the next write.
void EmulatorInputGuard::HoldUnfinished(size_t length) {
  size_t from = start_ >= 0 ? static_cast<size_t>(start_) : 0;
  Flush(from);
  for (size_t i = from; i < length; ++i) held_[heldLength_++] = static_cast<uint8_t>(in_[i]);
  span_ = length;
  edited_ = true;
}

std::string_view EmulatorInputGuard::AfterShrink(int row, int col) {
  fix_.clear();
  clampRestored_ = true;
  // libvterm moves the cursor up with the lines it pushes off a shorter
  // screen, even past its top.
  bool offScreen = row < 0 || col < 0;
  if (!marginsSet_ && !offScreen) return fix_;
  // What is given here must not land inside a sequence of the program's:
  // libvterm forgets that sequence (CAN) and the guard drops the rest of it.
  if (state_ != State::Ground && state_ != State::IgnoredString &&
      state_ != State::IgnoredStringEscape) {
    fix_ += kCancel;
    discarding_ = true;
    heldString_.clear();
  }
  if (!marginsSet_) {
    fix_ += kBringCursorInside;
    return fix_;
  }
  marginsSet_ = false;
  // DECSTBM and DECSLRM without parameters: no margins (and the cursor at
  // the top left), then CUP back to where the cursor was.
  fix_ += "\x1b[r\x1b[s\x1b[";
  fix_ += std::to_string(std::max(row, 0) + 1);
  fix_ += ';';
  fix_ += std::to_string(std::max(col, 0) + 1);
  fix_ += 'H';
  return fix_;
}

void EmulatorInputGuard::Step(uint8_t c) {
  const bool inString = state_ == State::String || state_ == State::StringEscape ||
                        state_ == State::IgnoredString || state_ == State::IgnoredStringEscape;
  if (c == 0x00 || c == text::kDelete) {
    if (inString) {
      Drop();
    } else {
      Pass();
    }
    return;
  }
  if (c == text::kCancel || c == text::kSubstitute) {
    if (state_ == State::IgnoredString || state_ == State::IgnoredStringEscape) {
      Drop();
    } else {
      Pass();
    }
    ToGround();
    return;
  }
  if (c == text::kEscape) {
    switch (state_) {
      case State::String:
        // Held back: libvterm takes ESC and '\' for the end of the string
        // only in one write and with nothing between them (else it reads
        // its string buffer with a length of -1).
        Drop();
        state_ = State::StringEscape;
        return;
      case State::StringEscape:
        InsertBefore(kEscape);
        Pass();
        BeginEscape();
        return;
      case State::IgnoredString:
      case State::IgnoredStringEscape:
        Drop();
        state_ = State::IgnoredStringEscape;
        return;
      default:
        Pass();
        BeginEscape();
        return;
    }
  }
  if (c < 0x20) {
    if (c == text::kBell && state_ == State::String) {
      EndString(false);
      return;
    }
    switch (state_) {
      case State::String:
      case State::StringEscape:
      case State::IgnoredString:
        // libvterm would act on a control inside its string and split the
        // string there; terminals ignore them.
        Drop();
        return;
      case State::IgnoredStringEscape:
        // The string ended at the ESC, which begins an escape sequence.
        InsertBefore(kEscape);
        BeginEscape();
        Pass();
        return;
      default:
        Pass();  // libvterm acts on it and stays in its state
        return;
    }
  }

  for (;;) {
    switch (state_) {
      case State::Ground:  // text is read by GroundText
        Pass();
        return;
      case State::Escape:
        EscapeByte(c);
        return;
      case State::CsiLeader:
        if (c >= 0x3c && c <= 0x3f) {
          if (leaders_++ == 0) leader_ = c;
          Pass();
          return;
        }
        state_ = State::CsiParameters;
        continue;
      case State::CsiParameters:
        if (c >= '0' && c <= '9') {
          CsiDigit(c);
          return;
        }
        if (c == ';' || c == ':') {
          CsiSeparator();
          return;
        }
        state_ = State::CsiIntermediates;
        continue;
      case State::CsiIntermediates:
        if (c >= 0x20 && c <= 0x2f) {
          ++intermediates_;
          Pass();
          return;
        }
        if (c >= 0x40 && c <= 0x7e) {
          CsiFinal(c);
        } else {
          Pass();  // not a CSI sequence: libvterm drops it with this byte
        }
        ToGround();
        return;
      case State::String:
        if (stringLength_ < sizeof head_) head_[stringLength_] = c;
        ++stringLength_;
        Pass();
        return;
      case State::StringEscape:
        if (c == '\\') {  // ST
          EndString(true);
          return;
        }
        InsertBefore(kEscape);
        BeginEscape();  // the string is abandoned; a new sequence begins
        continue;
      case State::IgnoredString:
        Drop();
        return;
      case State::IgnoredStringEscape:
        if (c == '\\') {
          Drop();
          ToGround();
          return;
        }
        InsertBefore(kEscape);
        BeginEscape();
        continue;
    }
  }
}

void EmulatorInputGuard::EscapeByte(uint8_t c) {
  switch (c) {
    case 'P':  // DCS
    case ']':  // OSC
      opener_ = out_.size() + (pos_ - span_);
      Pass();
      state_ = State::String;
      dcs_ = c == 'P';
      stringLength_ = 0;
      return;
    case '[':  // CSI
      Pass();
      state_ = State::CsiLeader;
      intermediates_ = 0;
      leaders_ = 0;
      leader_ = 0;
      separators_ = 0;
      value_ = 0;
      first_ = -1;
      cutting_ = false;
      dropping_ = false;
      return;
    default:
      break;
  }
  if (c >= 0x20 && c <= 0x2f) {
    ++intermediates_;
    Pass();
    return;
  }
  if (intermediates_ == 0 && c >= 0x40 && c <= 0x5f) {  // a C1 control
    switch (c) {
      case 'X':  // SOS
      case '^':  // PM
      case '_':  // APC
        // libvterm does not know these strings and would print them.
        Replace(kCancel);
        state_ = State::IgnoredString;
        return;
      default:
        Pass();
        ToGround();
        return;
    }
  }
  if (c >= 0x30 && c <= 0x7e) {
    if (intermediates_ == 0) {
      EscapeFinal(c);
    } else {
      Pass();
    }
    ToGround();
    return;
  }
  Pass();  // libvterm ignores it and stays in the escape sequence
}

void EmulatorInputGuard::EscapeFinal(uint8_t c) {
  if (discarding_) {
    Drop();
    return;
  }
  switch (c) {
    case 'c':  // RIS
      repeatable_ = false;
      marginsSet_ = false;
      Pass();
      return;
    case '7':  // DECSC
      clampRestored_ = false;
      Pass();
      return;
    case '8':  // DECRC
      if (clampRestored_) {
        PassThenAppend(kBringCursorInside);
      } else {
        Pass();
      }
      return;
    default:
      Pass();
      return;
  }
}

void EmulatorInputGuard::CsiDigit(uint8_t c) {
  if (dropping_ || cutting_) {
    Drop();
    return;
  }
  uint32_t value = value_ * 10 + (c - '0');
  if (value > kMaxParameterValue) {
    cutting_ = true;
    Drop();
    return;
  }
  value_ = value;
  if (separators_ == 0) first_ = value;
  Pass();
}

void EmulatorInputGuard::CsiSeparator() {
  if (dropping_) {
    Drop();
    return;
  }
  if (separators_ == kMaxParameters - 1) {
    dropping_ = true;
    Drop();
    return;
  }
  ++separators_;
  value_ = 0;
  cutting_ = false;
  Pass();
}

void EmulatorInputGuard::CsiFinal(uint8_t c) {
  if (discarding_) {
    Drop();
    return;
  }
  if (leaders_ == 0 && intermediates_ == 0) {
    if (c == 'b' && !repeatable_) {  // REP with nothing libvterm repeats safely
      Replace(kCancel);
      return;
    }
    if (c == 'r' || c == 's') marginsSet_ = true;  // DECSTBM, DECSLRM
    Pass();
    return;
  }
  // libvterm acts on the first parameter of a DEC mode sequence only.
  if (leaders_ == 1 && leader_ == '?' && intermediates_ == 0 &&
      (first_ == 1048 || first_ == 1049)) {
    if (c == 'h') {  // the cursor saved
      clampRestored_ = false;
    } else if (c == 'l' && clampRestored_) {  // the cursor restored
      PassThenAppend(kBringCursorInside);
      return;
    }
  }
  Pass();
}

void EmulatorInputGuard::EndString(bool heldEscape) {
  if (StringRefused()) {
    Replace(kCancel);  // libvterm forgets the string
  } else {
    if (heldEscape) InsertBefore(kEscape);
    Pass();
  }
  ToGround();
}

bool EmulatorInputGuard::StringRefused() const {
  // Too long to wait for its end: part of it went to libvterm in an earlier
  // write, and libvterm forgot that part.
  if (stringLength_ > kMaxString) return true;
  if (!dcs_ || stringLength_ < 2 || head_[0] != '$' || head_[1] != 'q') return false;
  // DECRQSS: libvterm answers a setting that it does not know with a format
  // that takes a number for a string.
  if (stringLength_ == 3) return head_[2] != 'm' && head_[2] != 'r' && head_[2] != 's';
  if (stringLength_ == 4) return (head_[2] != ' ' && head_[2] != '"') || head_[3] != 'q';
  return true;
}

void EmulatorInputGuard::BeginEscape() {
  state_ = State::Escape;
  intermediates_ = 0;
}

void EmulatorInputGuard::ToGround() {
  state_ = State::Ground;
  discarding_ = false;
}

void EmulatorInputGuard::Pass() {
  if (discarding_) Drop();
}

void EmulatorInputGuard::Drop() {
  Flush(pos_);
  span_ = pos_ + 1;
  edited_ = true;
}

void EmulatorInputGuard::Replace(std::string_view with) {
  Drop();
  if (!discarding_) out_ += with;
}

void EmulatorInputGuard::InsertBefore(std::string_view bytes) {
  Flush(pos_);
  edited_ = true;
  if (!discarding_) out_ += bytes;
}

void EmulatorInputGuard::PassThenAppend(std::string_view bytes) {
  if (discarding_) {
    Drop();
    return;
  }
  Flush(pos_ + 1);
  edited_ = true;
  out_ += bytes;
}

void EmulatorInputGuard::Flush(size_t end) {
  if (end > span_) out_.append(in_.data() + span_, end - span_);
  span_ = end;
}

}  // namespace platform::sessions
