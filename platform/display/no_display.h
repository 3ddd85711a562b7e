// The display of a process that has no driver installed: no cells, no
// input, no desktop shared with anyone. The window manager runs on it and
// shows nothing.
#pragma once

#include "display/display.h"

namespace platform::display {

class NoDisplay final : public Display {
 public:
  static constexpr const char* kIdentity = "none";

  int Columns() const override { return 0; }
  int Rows() const override { return 0; }
  void Present(const Screen&) override {}
  int WaitFd() const override { return -1; }
  void ReadInput(std::vector<InputEvent>&) override {}
  void Bell() override {}
  std::string DesktopIdentity() const override { return kIdentity; }
  void Shutdown() override {}
};

}  // namespace platform::display
