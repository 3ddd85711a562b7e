// A display without a terminal, for tests: input is injected, the screen
// is kept in memory, and a script of actions runs whenever the message loop
// would otherwise block.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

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
  int TypingPauseMillis() const override;
  // Each headless display is a desktop of its own process.
  std::string DesktopIdentity() const override;
  void Shutdown() override {}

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
  int presents_ = 0;
  int idleLimitMillis_ = 5000;
  int typingPauseMillis_ = 0;
  bool idleLimitReached_ = false;
};

// The headless display installed now, or nullptr.
HeadlessDisplay* CurrentHeadlessDisplay();

}  // namespace platform::testing
