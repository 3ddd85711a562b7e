// Breaking a text into lines.
#include "controls/wrap_text.h"

#include <utility>

#include "pm/text.h"
#include "text/utf8.h"

namespace platform::controls {
namespace {

// The bytes of the longest start of `word` that fits in `width`, never
// ending inside a character; at least one character.
size_t FitWidth(std::string_view word, int width, const TextMeasure& measure) {
  size_t pos = 0;
  while (pos < word.size()) {
    size_t next = pos;
    text::NextChar(word, next);
    // The first character is taken without measuring, even when it is wider than the line, so
    // WrapText's cutting loop gets shorter on each pass.
    if (pos > 0 && measure(word.substr(0, next)) > width) break;
    pos = next;
  }
  return pos;
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width, const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  std::string word;
  auto flushWord = [&] {
    // A started line is finished before a long word is cut. At width 4, "ab cdefghij" gives "ab",
    // then "cdef"; the rest, "ghij", fits and stays in the word to start the next line.
    while (measure(word) > width) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      size_t cut = FitWidth(word, width, measure);
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    // A second space in a row arrives here with no word, so runs of spaces shrink to one and
    // leading spaces vanish.
    if (word.empty()) return;
    if (!line.empty() && measure(line + " " + word) > width)
      lines.push_back(std::exchange(line, {}));
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      // Pushed even when empty, so "a\n\nb" keeps its blank line.
      if (c == '\n') lines.push_back(std::exchange(line, {}));
    } else {
      word += c;
    }
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> WrapText(const std::string& text, int columns) {
  return WrapText(text, columns, [](std::string_view piece) { return pm::TextColumns(piece); });
}

}  // namespace platform::controls
