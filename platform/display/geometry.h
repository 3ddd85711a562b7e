// Places and sizes in a display's own units (cells or pixels), top-left
// origin.
#pragma once

namespace platform::display {

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + cx && py < y + cy; }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform::display
