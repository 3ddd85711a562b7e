// Breaking a text into lines for a given width.
#pragma once

#include <string>
#include <vector>

namespace platform::controls {

// Breaks `text` into lines of at most `width` columns at spaces (and at
// line ends); a word longer than a line is cut.
std::vector<std::string> WrapText(const std::string& text, int width);

}  // namespace platform::controls
