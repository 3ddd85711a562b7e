// A display without a terminal, for tests: input is injected, the screen
// is kept in memory, and a script of actions runs whenever the message loop
// would otherwise block.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "display/display.h"

namespace platform::testing {

class HeadlessDisplay : public display::Display {
 public:
  HeadlessDisplay(int cols, int rows);
  ~HeadlessDisplay() override;

  int Columns() const override;
  int Rows() const override;
  void Present(const display::Screen& screen) override;
  int WaitFd() const override { return wakeFd_; }
  void ReadInput(std::vector<display::InputEvent>& out) override;
  void Bell() override;
  // The desktop's primary selection as the window manager last set it.
  void SetPrimarySelection(const std::string& text) override;
  std::string PrimarySelection() const;
  int TypingPauseMillis() const override;
  // Each headless display is a desktop of its own process.
  std::string DesktopIdentity() const override;
  void Shutdown() override {}

  // After ShowWindowsApart: each top-level window is a window of its own,
  // in the units of a character box of `charBox` (pixels, say), a text
  // session's cell `gridCell` (0 x 0: the character box); Columns() and
  // Rows() are then the desktop's size in those units.
  void ShowWindowsApart(display::Size charBox, display::Size gridCell = {});
  display::Size CharBox() const override;
  display::Size GridCellSize() const override;
  bool ShowsWindowsApart() const override;
  void UpdateTopLevel(const display::TopLevel& window) override;
  void RemoveTopLevel(uint32_t id) override;
  void PaintTopLevel(uint32_t id, const std::function<void(display::Painter&)>& paint) override;
  void ActivateTopLevel(uint32_t id) override;
  // The top-level windows as the window manager last described them.
  std::vector<display::TopLevel> TopLevels() const;
  // What the window manager asked of the desktop, in order: "update <id>",
  // "remove <id>", "activate <id>", "paint <id>" (painting is not done: the
  // controls' drawing is tested with a recording painter).
  std::vector<std::string> DesktopCalls() const;

  // The started programs' windows, when apart: the calls are recorded in
  // DesktopCalls() ("watch <pid> foreground|background", "activate program
  // <pid>", "close program <pid>"); a window counts as looked for once
  // watched, and as found once the test says so (ShowProgramWindow).
  void WatchProgramWindow(int pid, bool foreground) override;
  bool ActivateProgramWindow(int pid) override;
  bool CloseProgramWindow(int pid) override;
  bool HasProgramWindow(int pid) const override;
  void ShowProgramWindow(int pid);

  bool RunIdleAction() override;
  int IdleLimitMillis() const override;
  void IdleLimitReached() override;

  // Safe from any thread.
  void Inject(display::InputEvent event);
  void Resize(int cols, int rows);
  void AddAction(std::function<void()> action);
  void SetIdleLimit(int millis);
  // 0 (the default): the user never counts as typing.
  void SetTypingPause(int millis);

  display::Screen LastScreen() const;
  int Bells() const;
  int Presents() const;
  bool IdleLimitWasReached() const;
  size_t PendingActions() const;

 private:
  mutable std::mutex mutex_;
  int cols_;
  int rows_;
  int wakeFd_ = -1;
  std::deque<display::InputEvent> input_;
  std::deque<std::function<void()>> actions_;
  display::Screen screen_;
  int bells_ = 0;
  std::string primary_;
  int presents_ = 0;
  int idleLimitMillis_ = 5000;
  int typingPauseMillis_ = 0;
  bool idleLimitReached_ = false;
  bool apart_ = false;
  display::Size charBox_{1, 1};
  display::Size gridCell_{1, 1};
  std::vector<display::TopLevel> topLevels_;
  std::vector<std::string> desktopCalls_;
  std::set<int> watchedPrograms_;
  std::set<int> programWindows_;
};

// The headless display installed now, or nullptr.
HeadlessDisplay* CurrentHeadlessDisplay();

}  // namespace platform::testing
