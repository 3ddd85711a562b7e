// Driving the platform without a terminal, for tests: a headless display,
// injected input, a script of actions for modal loops, and read-back of
// what is on screen and of the window manager's state.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "display/input_event.h"
#include "display/screen.h"
#include "os2/base.h"

namespace platform::testing {

// Installs a headless display of `cols` x `rows` cells (before
// WinInitialize). A loop that would block with nothing scripted waits at
// most `idleLimitMillis`, then ends (WinGetMsg gives FALSE) and
// IdleLimitReached() turns true.
void InstallHeadlessDisplay(int cols, int rows, int idleLimitMillis = 3000);
bool IdleLimitReached();

// Input, delivered to the message loop in order.
void PressKey(display::Key key, bool alt = false, bool shift = false);
// One character (its UTF-8 bytes), as the terminal reports a typed key.
void PressChar(std::string_view ch, bool alt = false);
// Each character of a UTF-8 text, in turn.
void TypeText(std::string_view text);
void Click(int x, int y);
// A press or release of mouse button 1, 2 or 3 (left, right, middle).
void MouseButton(int x, int y, int button, bool pressed);
// One notch of the wheel: -1 away from the user (up), 1 towards.
void TurnWheel(int x, int y, int notch);
void ResizeDisplay(int cols, int rows);

// Runs `action` when a message loop would otherwise block; actions run one
// at a time, in order, each once the loop has handled all that came before.
void Script(std::function<void()> action);
size_t PendingScriptActions();
// Dispatches all waiting messages and input without blocking, then
// composes the screen.
int PumpMessages();

// The screen, composed now.
display::Screen CurrentScreen();
// The screen as the message loop last presented it (composed only when
// something changed).
display::Screen LastPresentedScreen();
int PresentCount();
std::vector<std::string> ScreenLines();
// The text of `row` from `x`, `cols` columns long.
std::string ScreenText(int x, int y, int cols);
// Where the text appears on screen (column, row), or {-1, -1}.
std::pair<int, int> FindOnScreen(std::string_view text);

int AlarmCount();
int BellCount();

struct MessageBoxInfo {
  HWND hwnd;
  std::string caption;
  std::string text;
  ULONG style;
};
// Open message boxes, top-most first.
std::vector<MessageBoxInfo> OpenMessageBoxes();

struct WindowListEntry {
  HSWITCH handle;
  std::string title;
  bool active;
};
std::vector<WindowListEntry> WindowList();

HWND FocusedWindow();
HWND ActiveWindow();

}  // namespace platform::testing
