#include "shell/program_windows.h"

#include <memory>

#include "display/display_registry.h"
#include "pm/compositor.h"

namespace platform::shell {
namespace {

// The display, where one is open and shows each window apart (none:
// nothing to do; a program started with no display open opens none).
display::Display* ApartDisplay() {
  display::Display* display = display::OpenedDisplay();
  return display != nullptr && display->ShowsWindowsApart() ? display : nullptr;
}

// Asks the display on its thread. Asked from another thread, the answer is
// not waited for: the request is made, and counts as answered yes.
template <typename Ask>
bool AskDisplay(Ask ask) {
  auto answer = std::make_shared<bool>(false);
  bool ran = pm::RunOnDisplayThread([ask, answer] {
    if (display::Display* display = ApartDisplay()) *answer = ask(*display);
  });
  return ran ? *answer : true;
}

}  // namespace

void WatchWindowOfProgram(PID pid, bool foreground) {
  if (pid == 0) return;
  pm::RunOnDisplayThread([pid, foreground] {
    if (display::Display* display = ApartDisplay())
      display->WatchProgramWindow(static_cast<int>(pid), foreground);
  });
}

bool ActivateWindowOfProgram(PID pid) {
  return pid != 0 && AskDisplay([pid](display::Display& display) {
           // Our own windows' changes go first (the window list put away
           // gives the keyboard back to the window it came from): the
           // program's window is activated after them, not overruled.
           pm::ComposeNow();
           return display.ActivateProgramWindow(static_cast<int>(pid));
         });
}

bool CloseWindowOfProgram(PID pid) {
  return pid != 0 && AskDisplay([pid](display::Display& display) {
           return display.CloseProgramWindow(static_cast<int>(pid));
         });
}

// On the thread that shows the windows.
bool ProgramHasWindow(PID pid) {
  if (pid == 0) return false;
  display::Display* display = ApartDisplay();
  return display != nullptr && display->HasProgramWindow(static_cast<int>(pid));
}

}  // namespace platform::shell
