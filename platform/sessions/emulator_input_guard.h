// What a text session's program writes, made harmless for libvterm 0.1.4
// (Debian 12's) before libvterm reads it. That version overruns its
// parameter array, loops for ever, moves its cursor off the screen and
// reads past its string buffers on some input; docs/sessions.md lists each
// fault and what is done about it here.
//
// The guard follows libvterm's own parser state by state (ground, escape,
// CSI leader, parameters and intermediates, OSC and DCS strings; and SOS,
// PM and APC strings, which libvterm does not know) so that it sees each
// sequence exactly as libvterm will, and changes only the few that would
// do harm: everything else goes through byte for byte, in one pass,
// without a copy while nothing is changed. It is streaming: a sequence may
// be split between any two writes; what it keeps between them is a few
// flags and counters, the first bytes of an unfinished UTF-8 character and
// the start of an OSC or DCS string (at most kMaxString bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::sessions {

class EmulatorInputGuard {
 public:
  // libvterm keeps 16 parameters of a CSI sequence; later ones are dropped.
  static constexpr int kMaxParameters = 16;
  // A parameter keeps the leading digits that stay within this; the rest of
  // its digits are dropped.
  static constexpr uint32_t kMaxParameterValue = 65535;
  // The longest OSC or DCS string (without its opening and closing bytes)
  // that goes to libvterm; a longer one is cancelled at its end (libvterm
  // acts on none that long: titles, status requests).
  static constexpr size_t kMaxString = 4096;

  // The bytes to give libvterm, in one write, for `bytes` from the program:
  // `bytes` itself when nothing needs changing, else a view of the guard's
  // own buffer, valid until the next call.
  std::string_view Filter(std::string_view bytes);

  // After the screen was made smaller, with libvterm's cursor now at (row,
  // col), counted from 0: bytes to give libvterm at once. libvterm keeps
  // margins that a smaller screen no longer holds (and later scrolls a
  // region that ends before it starts), and moves the cursor up with the
  // lines it pushes off, even past the top: the margins that the program
  // set are reset here, and the cursor put back inside. A cursor saved
  // before the change may lie outside the screen too: each restoring of it
  // from now on is followed by a sequence that brings it back inside.
  std::string_view AfterShrink(int row, int col);

 private:
  enum class State : uint8_t {
    Ground,
    Escape,
    CsiLeader,
    CsiParameters,
    CsiIntermediates,
    String,               // OSC or DCS, which libvterm reads
    StringEscape,         // ESC in a string, held back until the next byte
    IgnoredString,        // SOS, PM or APC, which never reach libvterm
    IgnoredStringEscape,  // ESC in one of those
  };

  void GroundText(const uint8_t* data, size_t length);
  void Unfinished();
  void Finished(uint8_t last);
  void HoldUnfinished(size_t length);
  void Step(uint8_t c);
  void EscapeByte(uint8_t c);
  void EscapeFinal(uint8_t c);
  void CsiDigit(uint8_t c);
  void CsiSeparator();
  void CsiFinal(uint8_t c);
  void EndString(bool heldEscape);
  bool StringRefused() const;
  void HoldString(size_t length);
  void BeginEscape();
  void ToGround();

  // What becomes of the byte at pos_.
  void Pass();
  void Drop();
  void Replace(std::string_view with);
  void InsertBefore(std::string_view bytes);
  void PassThenAppend(std::string_view bytes);
  void Flush(size_t end);

  State state_ = State::Ground;
  // The last character libvterm printed was plain ASCII, which is what CSI b
  // (REP) repeats safely.
  bool repeatable_ = false;
  // A UTF-8 character is given to libvterm whole or not at all: its first
  // bytes wait here while a write ends before its last.
  uint8_t need_ = 0;  // continuation bytes still to come
  uint8_t lead_ = 0;  // its first byte
  uint8_t heldLength_ = 0;
  uint8_t held_[6] = {};
  // Where it begins in this write, or -1 when it began in an earlier one.
  ptrdiff_t start_ = -1;
  // Drops the rest of a sequence that a reset after a resize interrupted.
  bool discarding_ = false;
  // The program set margins (DECSTBM or DECSLRM).
  bool marginsSet_ = false;
  // A restored cursor may lie outside the screen: the screen shrank since
  // it was saved.
  bool clampRestored_ = false;

  // The escape or CSI sequence being read.
  int intermediates_ = 0;
  int leaders_ = 0;
  uint8_t leader_ = 0;
  int separators_ = 0;
  uint32_t value_ = 0;     // of the parameter being read
  int64_t first_ = -1;     // the first parameter, -1 when absent
  bool cutting_ = false;   // dropping the rest of this parameter's digits
  bool dropping_ = false;  // dropping the parameters past the last kept one

  // The OSC or DCS string being read: where its opening byte is in the
  // output, its first bytes and its length.
  size_t opener_ = 0;
  bool dcs_ = false;
  uint8_t head_[4] = {};
  size_t stringLength_ = 0;
  std::string heldString_;

  // The current write: its bytes, the byte being read, where the bytes not
  // yet copied begin, and the changed output (used once something changed).
  std::string_view in_;
  size_t pos_ = 0;
  size_t span_ = 0;
  bool edited_ = false;
  std::string out_;
  std::string fix_;
};

}  // namespace platform::sessions
