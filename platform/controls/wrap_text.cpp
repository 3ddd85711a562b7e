// Breaking a text into lines.
#include "controls/wrap_text.h"

#include <utility>

#include "pm/canvas.h"
#include "text/columns.h"

namespace platform::controls {

// Breaks `text` into lines of at most `width` columns at spaces (and at
// line ends); a word longer than a line is cut.
std::vector<std::string> WrapText(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::string word;
  auto flushWord = [&] {
    while (pm::TextColumns(word) > width) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      size_t cut = text::FitColumns(word, width);
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    if (word.empty()) return;
    int need = pm::TextColumns(line) + (line.empty() ? 0 : 1) + pm::TextColumns(word);
    if (need > width && !line.empty()) lines.push_back(std::exchange(line, {}));
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      if (c == '\n') lines.push_back(std::exchange(line, {}));
    } else {
      word += c;
    }
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace platform::controls
