// The text selected in a session window: from the cell where it was
// started to the cell it was taken to, both included, in reading order
// (a stream across lines, as terminals select). Cells are places in the
// session's text, a column and a line numbered as ScrollView numbers them,
// so the selection stays on its text while lines scroll off.
#pragma once

#include <algorithm>
#include <compare>
#include <string>

namespace platform::sessions {

class TerminalEmulator;

struct TextPlace {
  long long line = 0;
  int x = 0;
  auto operator<=>(const TextPlace&) const = default;
};

class TextSelection {
 public:
  void Start(TextPlace at) {
    anchor_ = end_ = at;
    active_ = true;
  }
  void Extend(TextPlace to) { end_ = to; }
  void Clear() { active_ = false; }
  bool Active() const { return active_; }

  // True when the cell at column x of `line` is selected.
  bool Contains(int x, long long line) const;
  // The selected text as the session holds it now (TerminalEmulator::
  // TextOf: lines that ran on joined, the blanks that end a line dropped),
  // `scrolledOff` being its LinesScrolledOff. Lines that have left the
  // scrollback meanwhile are gone from it.
  std::string Text(const TerminalEmulator& terminal, long long scrolledOff) const;

 private:
  TextPlace First() const { return std::min(anchor_, end_); }
  TextPlace Last() const { return std::max(anchor_, end_); }

  TextPlace anchor_;
  TextPlace end_;
  bool active_ = false;
};

}  // namespace platform::sessions
