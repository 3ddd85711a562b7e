// The headless display.
#include "testing/headless_display.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace platform::testing {
namespace {

// Keeps a whole display in memory behind one mutex: tests put input events and scripted actions
// in, and the message loop takes them out through the display interface. An eventfd, handed out by
// WaitFd, turns readable when input is queued and is drained when the input is read, so a loop
// polling it wakes up. Requests about top-level and program windows go into a text log and small
// tables that tests read back. The display constructed last is found through an atomic pointer,
// which is null when there is none.
std::atomic<HeadlessDisplay*> g_current{nullptr};

// Adds 1 to the eventfd's counter. Signals that come before a read merge: three injected events
// leave the counter at 3, and one Clear takes it back to 0.
void Signal(int fd) {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

// Reading resets the counter to zero. With nothing signalled the read fails at once instead of
// waiting, because the descriptor is non-blocking; ReadInput relies on that, as it calls this with
// the mutex held.
void Clear(int fd) {
  uint64_t count;
  [[maybe_unused]] ssize_t n = read(fd, &count, sizeof count);
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(int cols, int rows)
    : cols_(cols), rows_(rows), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  g_current = this;
}

HeadlessDisplay::~HeadlessDisplay() {
  HeadlessDisplay* self = this;
  // Clears the pointer only if it still names this display. If B was constructed after A,
  // destroying A leaves B current.
  g_current.compare_exchange_strong(self, nullptr);
  if (wakeFd_ >= 0) close(wakeFd_);
}

int HeadlessDisplay::Columns() const {
  std::lock_guard lock(mutex_);
  return cols_;
}

int HeadlessDisplay::Rows() const {
  std::lock_guard lock(mutex_);
  return rows_;
}

void HeadlessDisplay::Present(const display::Screen& screen) {
  std::lock_guard lock(mutex_);
  screen_ = screen;
  ++presents_;
}

// Appends to `out` without clearing it, oldest event first.
void HeadlessDisplay::ReadInput(std::vector<display::InputEvent>& out) {
  std::lock_guard lock(mutex_);
  while (!input_.empty()) {
    out.push_back(std::move(input_.front()));
    input_.pop_front();
  }
  // Done under the lock that Inject and Resize hold while they queue and signal. Otherwise an
  // event could arrive between the last pop and this read, and its wake-up would be lost.
  Clear(wakeFd_);
}

void HeadlessDisplay::Bell() {
  std::lock_guard lock(mutex_);
  ++bells_;
}

void HeadlessDisplay::SetPrimarySelection(const std::string& text) {
  std::lock_guard lock(mutex_);
  primary_ = text;
}

std::string HeadlessDisplay::PrimarySelection() const {
  std::lock_guard lock(mutex_);
  return primary_;
}

int HeadlessDisplay::TypingPauseMillis() const {
  std::lock_guard lock(mutex_);
  return typingPauseMillis_;
}

std::string HeadlessDisplay::DesktopIdentity() const {
  return "headless." + std::to_string(getpid());
}

void HeadlessDisplay::SetTypingPause(int millis) {
  std::lock_guard lock(mutex_);
  typingPauseMillis_ = millis;
}

bool HeadlessDisplay::RunIdleAction() {
  std::function<void()> action;
  {
    std::lock_guard lock(mutex_);
    if (actions_.empty()) return false;
    action = std::move(actions_.front());
    actions_.pop_front();
  }
  // Runs with the mutex released, since an action may inject input or add actions, and the mutex
  // is not recursive. The action is already off the queue, so a modal loop it opens goes on to the
  // next action and does not repeat this one.
  action();
  return true;
}

int HeadlessDisplay::IdleLimitMillis() const {
  std::lock_guard lock(mutex_);
  return idleLimitMillis_;
}

// The flag stays set for the rest of the display's life.
void HeadlessDisplay::IdleLimitReached() {
  std::lock_guard lock(mutex_);
  idleLimitReached_ = true;
  std::fprintf(stderr,
               "headless display: a message loop waited %d ms with nothing scripted; "
               "ending it\n",
               idleLimitMillis_);
}

void HeadlessDisplay::Inject(display::InputEvent event) {
  std::lock_guard lock(mutex_);
  input_.push_back(std::move(event));
  Signal(wakeFd_);
}

// The event carries no size; its reader asks Columns() and Rows(). Two resizes before a read
// therefore give two events that both lead to the second size.
void HeadlessDisplay::Resize(int cols, int rows) {
  std::lock_guard lock(mutex_);
  cols_ = cols;
  rows_ = rows;
  display::InputEvent ev;
  ev.kind = display::InputEvent::Kind::Resize;
  input_.push_back(ev);
  Signal(wakeFd_);
}

void HeadlessDisplay::AddAction(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  actions_.push_back(std::move(action));
}

void HeadlessDisplay::SetIdleLimit(int millis) {
  std::lock_guard lock(mutex_);
  idleLimitMillis_ = millis;
}

display::Screen HeadlessDisplay::LastScreen() const {
  std::lock_guard lock(mutex_);
  return screen_;
}

int HeadlessDisplay::Bells() const {
  std::lock_guard lock(mutex_);
  return bells_;
}

int HeadlessDisplay::Presents() const {
  std::lock_guard lock(mutex_);
  return presents_;
}

bool HeadlessDisplay::IdleLimitWasReached() const {
  std::lock_guard lock(mutex_);
  return idleLimitReached_;
}

size_t HeadlessDisplay::PendingActions() const {
  std::lock_guard lock(mutex_);
  return actions_.size();
}

void HeadlessDisplay::ShowWindowsApart(display::Size charBox, display::Size gridCell) {
  std::lock_guard lock(mutex_);
  apart_ = true;
  charBox_ = charBox;
  // One side of zero or less is enough to reject the cell: with a box of 7 x 16, a cell of 8 x 0
  // becomes 7 x 16.
  gridCell_ = gridCell.cx > 0 && gridCell.cy > 0 ? gridCell : charBox;
}

display::Size HeadlessDisplay::GridCellSize() const {
  std::lock_guard lock(mutex_);
  return apart_ ? gridCell_ : display::Size{1, 1};
}

display::Size HeadlessDisplay::CharBox() const {
  std::lock_guard lock(mutex_);
  return charBox_;
}

bool HeadlessDisplay::ShowsWindowsApart() const {
  std::lock_guard lock(mutex_);
  return apart_;
}

// A known id is replaced in place, so the list keeps the order in which windows first appeared,
// whatever their stacking. An id that was removed and comes back goes to the end.
void HeadlessDisplay::UpdateTopLevel(const display::TopLevel& window) {
  std::lock_guard lock(mutex_);
  desktopCalls_.push_back("update " + std::to_string(window.id));
  for (display::TopLevel& known : topLevels_) {
    if (known.id == window.id) {
      known = window;
      return;
    }
  }
  topLevels_.push_back(window);
}

void HeadlessDisplay::RemoveTopLevel(uint32_t id) {
  std::lock_guard lock(mutex_);
  // Logged even when the id is unknown; the erase then changes nothing.
  desktopCalls_.push_back("remove " + std::to_string(id));
  std::erase_if(topLevels_, [id](const display::TopLevel& t) { return t.id == id; });
}

void HeadlessDisplay::PaintTopLevel(uint32_t id,
                                    const std::function<void(display::Painter&)>& /*paint*/) {
  std::lock_guard lock(mutex_);
  desktopCalls_.push_back("paint " + std::to_string(id));
}

void HeadlessDisplay::ActivateTopLevel(uint32_t id) {
  std::lock_guard lock(mutex_);
  desktopCalls_.push_back("activate " + std::to_string(id));
}

void HeadlessDisplay::WatchProgramWindow(int pid, bool foreground) {
  std::lock_guard lock(mutex_);
  desktopCalls_.push_back("watch " + std::to_string(pid) +
                          (foreground ? " foreground" : " background"));
  watchedPrograms_.insert(pid);
  // Watching again forgets a window found earlier, so the test must call ShowProgramWindow once
  // more. Together the two calls keep a pid in at most one of the two sets.
  programWindows_.erase(pid);
}

bool HeadlessDisplay::ActivateProgramWindow(int pid) {
  std::lock_guard lock(mutex_);
  desktopCalls_.push_back("activate program " + std::to_string(pid));
  // A program that is watched but has no window yet also counts, whereas CloseProgramWindow
  // accepts only one whose window was shown.
  return watchedPrograms_.count(pid) != 0 || programWindows_.count(pid) != 0;
}

bool HeadlessDisplay::CloseProgramWindow(int pid) {
  std::lock_guard lock(mutex_);
  desktopCalls_.push_back("close program " + std::to_string(pid));
  return programWindows_.count(pid) != 0;
}

bool HeadlessDisplay::HasProgramWindow(int pid) const {
  std::lock_guard lock(mutex_);
  return programWindows_.count(pid) != 0;
}

void HeadlessDisplay::ShowProgramWindow(int pid) {
  std::lock_guard lock(mutex_);
  watchedPrograms_.erase(pid);
  programWindows_.insert(pid);
}

std::vector<display::TopLevel> HeadlessDisplay::TopLevels() const {
  std::lock_guard lock(mutex_);
  return topLevels_;
}

std::vector<std::string> HeadlessDisplay::DesktopCalls() const {
  std::lock_guard lock(mutex_);
  return desktopCalls_;
}

// The caller gets a plain pointer without ownership, good only while that display exists.
HeadlessDisplay* CurrentHeadlessDisplay() { return g_current.load(); }

}  // namespace platform::testing
