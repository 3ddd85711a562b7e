// Breaking a text into lines for a given width.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::controls {

// The width a piece of text takes, in the units lines are broken to.
using TextMeasure = std::function<int(std::string_view)>;

// Breaks `text` into lines at most `width` wide as `measure` measures them,
// at spaces (and at line ends); a word longer than a line is cut, never
// inside a character.
std::vector<std::string> WrapText(const std::string& text, int width, const TextMeasure& measure);

// The same in cells: lines of at most `columns` columns.
std::vector<std::string> WrapText(const std::string& text, int columns);

}  // namespace platform::controls
