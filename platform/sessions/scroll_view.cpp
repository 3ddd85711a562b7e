/*
 * Holds the view's distance above the screen between 0 and the lines available, and moves it as
 * lines scroll off.
 */
#include "sessions/scroll_view.h"

#include <algorithm>

namespace platform::sessions {

void ScrollView::Follow(long long scrolledOff, int available) {
  long long back = back_;
  // Back at 5 with 3 more lines scrolled off gives 8; 0 stays 0.
  if (back > 0) back += scrolledOff - scrolledOff_;
  back_ = static_cast<int>(std::clamp<long long>(back, 0, std::max(0, available)));
  scrolledOff_ = scrolledOff;
  available_ = std::max(0, available);
}

bool ScrollView::ScrollBy(int lines) {
  int before = back_;
  long long back = static_cast<long long>(back_) + lines;
  back_ = static_cast<int>(std::clamp<long long>(back, 0, available_));
  return back_ != before;
}

bool ScrollView::ToBottom() {
  bool moved = back_ != 0;
  back_ = 0;
  return moved;
}

}  // namespace platform::sessions
