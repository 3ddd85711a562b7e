// The headless test interface.
#include "testing/headless.h"

#include <memory>

#include "dialog/message_box.h"
#include "display/display_registry.h"
#include "pm/compositor.h"
#include "pm/messages.h"
#include "pm/window_list_line.h"
#include "pm/window_manager.h"
#include "testing/headless_display.h"
#include "text/utf8.h"

namespace platform::testing {
namespace {

// Lets a test play the user: input functions turn their arguments into display events and inject
// them into the headless display, and the screen functions read back what was drawn. Whatever goes
// through Display() installs an 80 by 24 display when no headless one is current, so a test that
// wants another size or an idle limit installs its own first. CurrentScreen and the text functions
// built on it compose before reading, while LastPresentedScreen returns what was presented last
// without composing.
HeadlessDisplay& Display() {
  HeadlessDisplay* d = CurrentHeadlessDisplay();
  if (d == nullptr) {
    InstallHeadlessDisplay(80, 24);
    d = CurrentHeadlessDisplay();
  }
  return *d;
}

}  // namespace

void InstallHeadlessDisplay(int cols, int rows, int idleLimitMillis) {
  auto display = std::make_unique<HeadlessDisplay>(cols, rows);
  // Set before the move below, which hands ownership to the display registry and leaves this
  // pointer empty.
  display->SetIdleLimit(idleLimitMillis);
  display::InstallDisplay(std::move(display));
}

bool IdleLimitReached() {
  HeadlessDisplay* d = CurrentHeadlessDisplay();
  // Looks without installing: with no headless display the answer is false.
  return d != nullptr && d->IdleLimitWasReached();
}

void PressKey(display::Key key, bool alt, bool shift) {
  display::InputEvent ev;
  ev.key = key;
  ev.alt = alt;
  ev.shift = shift;
  // A character key needs text, so Key::Char given without any types a space.
  if (key == display::Key::Char) ev.text = " ";
  Display().Inject(ev);
}

void PressChar(std::string_view ch, bool alt) {
  display::InputEvent ev;
  ev.key = display::Key::Char;
  ev.text = std::string(ch);
  ev.alt = alt;
  Display().Inject(ev);
}

void TypeText(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // Steps by whole UTF-8 characters, so a two-byte letter arrives as one key press, not two.
    size_t length = text::CharLength(text, pos);
    PressChar(text.substr(pos, length));
    pos += length;
  }
}

void Click(int x, int y) {
  display::InputEvent ev;
  ev.kind = display::InputEvent::Kind::MouseClick;
  ev.x = x;
  ev.y = y;
  Display().Inject(ev);
}

void MouseButton(int x, int y, int button, bool pressed) {
  display::InputEvent ev;
  ev.kind =
      pressed ? display::InputEvent::Kind::MouseClick : display::InputEvent::Kind::MouseRelease;
  ev.x = x;
  ev.y = y;
  ev.button = button;
  Display().Inject(ev);
}

void TurnWheel(int x, int y, int notch) {
  display::InputEvent ev;
  ev.kind = display::InputEvent::Kind::MouseWheel;
  ev.x = x;
  ev.y = y;
  ev.wheel = notch;
  Display().Inject(ev);
}

void ResizeDisplay(int cols, int rows) { Display().Resize(cols, rows); }

void Script(std::function<void()> action) { Display().AddAction(std::move(action)); }

size_t PendingScriptActions() { return Display().PendingActions(); }

int PumpMessages() { return pm::PumpMessages(); }

display::Screen CurrentScreen() {
  // Called only for its effect: it makes sure a headless display is installed before composing.
  Display();
  pm::ComposeNow();
  return Display().LastScreen();
}

display::Screen LastPresentedScreen() { return Display().LastScreen(); }
int PresentCount() { return Display().Presents(); }

namespace {

// Columns past the right edge are left out: x 75 with cols 10 on an 80-column screen reads cells
// 75 to 79. The row is not checked here, so callers pass one that exists.
std::string RowText(const display::Screen& screen, int x, int y, int cols) {
  std::string out;
  // A wide character's tail adds nothing: the text reads as typed.
  for (int i = x; i < x + cols && i < screen.cols; ++i)
    if (!screen.At(i, y).wideTail) out += text::EncodeUtf8(screen.At(i, y).ch);
  return out;
}

}  // namespace

std::vector<std::string> ScreenLines() {
  display::Screen screen = CurrentScreen();
  std::vector<std::string> lines;
  for (int y = 0; y < screen.rows; ++y) lines.push_back(RowText(screen, 0, y, screen.cols));
  return lines;
}

std::string ScreenText(int x, int y, int cols) {
  display::Screen screen = CurrentScreen();
  if (y < 0 || y >= screen.rows) return {};
  return RowText(screen, x, y, cols);
}

// Gives the topmost match, and the leftmost within its row, as {column, row} counted from 0. Each
// row is searched alone, so text that runs on into the next row is not found and yields {-1, -1}.
// Empty text matches at {0, 0} on any screen that has rows.
std::pair<int, int> FindOnScreen(std::string_view text) {
  display::Screen screen = CurrentScreen();
  for (int y = 0; y < screen.rows; ++y) {
    // Search in cells, so that the column counts characters, not bytes.
    std::u32string row;
    for (int x = 0; x < screen.cols; ++x) row += screen.At(x, y).ch;
    std::u32string want;
    for (size_t pos = 0; pos < text.size();) want += text::NextChar(text, pos);
    size_t at = row.find(want);
    if (at != std::u32string::npos) return {static_cast<int>(at), y};
  }
  return {-1, -1};
}

int AlarmCount() { return pm::AlarmCount(); }
int BellCount() { return Display().Bells(); }

std::vector<MessageBoxInfo> OpenMessageBoxes() {
  std::vector<MessageBoxInfo> out;
  for (const auto& box : dialog::OpenMessageBoxes())
    out.push_back({box.hwnd, box.caption, box.text, box.style});
  return out;
}

std::vector<WindowListEntry> WindowList() {
  std::vector<WindowListEntry> out;
  for (const auto& e : pm::WindowListShown()) out.push_back({e.handle, e.title, e.active});
  return out;
}

HWND FocusedWindow() { return pm::Focus(); }
HWND ActiveWindow() { return pm::ActiveWindow(); }

}  // namespace platform::testing
