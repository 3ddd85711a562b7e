// The session window: a frame (the frame control paints its border and
// title) with one client window that paints the emulator's cells and the
// cursor, turns WM_CHAR into the program's keys and hands it pastes as
// they were pasted. The frame keeps the view (SessionView): scrolled back,
// the selection, mark mode; the client turns the keys and the mouse that
// are the view's into its calls and copies the text they give.
#include "sessions/session_window.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "display/display_registry.h"
#include "display/painter.h"
#include "pm/clipboard.h"
#include "pm/compositor.h"
#include "pm/desktop_keys.h"
#include "pm/frame_window.h"
#include "pm/input_router.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/private_messages.h"
#include "pm/system_post.h"
#include "pm/text.h"
#include "pm/thread_state.h"
#include "pm/window.h"
#include "pm/window_list_line.h"
#include "pm/window_manager.h"
#include "sessions/program_input.h"
#include "sessions/session_view.h"
#include "sessions/text_session.h"
#include "text/utf8.h"

namespace platform::sessions {
namespace {

// The client area of a restored session window, as a text console's.
constexpr int kRestoredCols = 80;
constexpr int kRestoredRows = 25;
// An anchor beyond every screen: the window stands as far right (or up)
// as it can while fully visible.
constexpr int kFarAway = 1 << 15;

// A title as the program set it, made safe to show: control characters
// (C0, DEL, C1) and bytes that are no UTF-8 left out, at most kMaxTitle
// bytes.
constexpr size_t kMaxTitle = 256;
std::string ShowableTitle(const std::string& title) {
  return text::PrintableText(title, kMaxTitle);
}

HWND ClientOf(HWND frame) {
  pm::Window* w = pm::FindWindow(frame);
  return w != nullptr && !w->children.empty() ? w->children.front() : NULLHANDLE;
}

// The cell of the grid in the display's units (pixels on a desktop that
// shows windows apart; one on the terminal).
display::Size GridCell() {
  display::Size cell = display::CurrentDisplay().GridCellSize();
  return display::Size{std::max(1, cell.cx), std::max(1, cell.cy)};
}

// What the desktop's close button of a session window does, by frame.
std::map<HWND, std::function<bool(HWND)>>& Closers() {
  thread_local std::map<HWND, std::function<bool(HWND)>> closers;
  return closers;
}

TextSession* SessionOfClient(HWND client) {
  pm::Window* w = pm::FindWindow(client);
  return w != nullptr ? dynamic_cast<TextSession*>(w->control.get()) : nullptr;
}

SessionView* ViewOfClient(HWND client) {
  pm::Window* w = pm::FindWindow(client);
  pm::Window* frame = w != nullptr ? pm::FindWindow(w->parent) : nullptr;
  return frame != nullptr ? dynamic_cast<SessionView*>(frame->control.get()) : nullptr;
}

// The client area's size in cells.
void ClientSize(HWND client, int& cols, int& rows) {
  pm::Window* w = pm::FindWindow(client);
  display::Size cell = GridCell();
  cols = w != nullptr ? w->rect.cx / cell.cx : 0;
  rows = w != nullptr ? w->rect.cy / cell.cy : 0;
}

// The cell under the mouse of a PM mouse message.
void CellOfMouse(MPARAM mp1, int& x, int& y) {
  display::Size cell = GridCell();
  x = static_cast<SHORT>(SHORT1FROMMP(mp1)) / cell.cx;
  y = static_cast<SHORT>(SHORT2FROMMP(mp1)) / cell.cy;
}

// The view's cells (the screen, or the scrollback's lines above it), the
// selection reversed, the label of a view scrolled back at the top right,
// and the cursor: the program's while the view follows the screen, mark
// mode's own in mark mode.
void PaintClient(HWND client, display::Painter& painter) {
  TextSession* session = SessionOfClient(client);
  SessionView* view = ViewOfClient(client);
  if (session == nullptr || view == nullptr) return;
  TerminalEmulator& terminal = session->Terminal();
  view->Follow(terminal);
  int back = view->Back();
  std::string label = view->Label();
  display::Size grid = painter.GridBox();
  int cols = painter.Width() / std::max(1, grid.cx);
  int rows = painter.Height() / std::max(1, grid.cy);
  int labelX = label.empty() ? cols : std::max(0, cols - static_cast<int>(label.size()));
  for (int y = 0; y < rows; ++y) {
    int end = y == 0 ? labelX : cols;
    display::Cell next = terminal.CellAt(0, y, back);
    for (int x = 0; x < end; ++x) {
      display::Cell cell = next;
      next = terminal.CellAt(x + 1, y, back);
      if (cell.wideTail) continue;  // put with the character it belongs to
      bool wide = next.wideTail;
      if (wide && x + 1 >= end) {
        // Half of it under the label: a blank.
        cell.ch = U' ';
        std::fill(std::begin(cell.combining), std::end(cell.combining), U'\0');
        wide = false;
      }
      if (view->Selected(x, y)) cell.ink.attributes ^= display::kInkReverse;
      painter.GridCell(x, y, cell.ch, cell.combining, cell.ink, wide);
    }
  }
  display::Ink labelInk;
  labelInk.attributes = display::kInkReverse;
  const char32_t none[display::kCellCombining] = {};
  // A window sized in pixels keeps less than a cell at its right and
  // bottom: blanks of the session's background, clipped to the window.
  display::Ink blank;
  if (painter.Width() > cols * grid.cx)
    for (int y = 0; y <= rows; ++y) painter.GridCell(cols, y, U' ', none, blank, false);
  if (painter.Height() > rows * grid.cy)
    for (int x = 0; x < cols; ++x) painter.GridCell(x, rows, U' ', none, blank, false);
  for (size_t i = 0; i < label.size(); ++i)
    painter.GridCell(labelX + static_cast<int>(i), 0, static_cast<unsigned char>(label[i]), none,
                     labelInk, false);
  int x, y;
  if (pm::Focus() != client) {
    // Where each window shows apart, the cursor of a window without the
    // keyboard stays in sight, hollow.
    if (back == 0 && terminal.CursorVisible()) {
      terminal.CursorPosition(x, y);
      painter.GridCaretUnfocused(x, y);
    }
    return;
  }
  if (view->Marking()) {
    if (view->MarkCursor(x, y, rows)) painter.GridCaret(x, y);
  } else if (back == 0 && terminal.CursorVisible()) {
    terminal.CursorPosition(x, y);
    painter.GridCaret(x, y, terminal.CursorShape());
  }
}

// The session's key for a virtual key; `number` is set for F1..F12.
SessionKey SessionKeyOf(USHORT vk, int& number) {
  number = 0;
  if (vk >= VK_F1 && vk <= VK_F12) {
    number = vk - VK_F1 + 1;
    return SessionKey::Function;
  }
  switch (vk) {
    case VK_NEWLINE:
    case VK_ENTER:
      return SessionKey::Enter;
    case VK_TAB:
    case VK_BACKTAB:
      return SessionKey::Tab;
    case VK_BACKSPACE:
      return SessionKey::Backspace;
    case VK_ESC:
      return SessionKey::Escape;
    case VK_UP:
      return SessionKey::Up;
    case VK_DOWN:
      return SessionKey::Down;
    case VK_LEFT:
      return SessionKey::Left;
    case VK_RIGHT:
      return SessionKey::Right;
    case VK_INSERT:
      return SessionKey::Insert;
    case VK_DELETE:
      return SessionKey::Delete;
    case VK_HOME:
      return SessionKey::Home;
    case VK_END:
      return SessionKey::End;
    case VK_PAGEUP:
      return SessionKey::PageUp;
    case VK_PAGEDOWN:
      return SessionKey::PageDown;
    default:
      return SessionKey::None;
  }
}

// Text copied from the view: the launcher's clipboard keeps it (for
// Shift+Insert), and the real terminal's clipboard gets it where it can.
void Copy(std::string text) {
  if (text.empty()) return;
  display::CurrentDisplay().SetClipboard(pm::SetClipboardText(std::move(text)));
}

// Text selected with the mouse: on a desktop that shows windows apart it
// becomes the desktop's primary selection (a middle click pastes it,
// Ctrl+Shift+C copies it); on the terminal it is copied.
void Selected(std::string text) {
  if (text.empty()) return;
  display::Display& display = display::CurrentDisplay();
  if (display.ShowsWindowsApart())
    display.SetPrimarySelection(text);
  else
    Copy(std::move(text));
}

// Ctrl+Shift+C, as terminal emulators on a desktop copy.
bool IsCopyKey(USHORT flags, USHORT vk, USHORT ch) {
  pm::KeyPress press = pm::KeyPressOf(MPFROMSHORT(flags), MPFROM2SHORT(ch, vk));
  const pm::KeyRow* row = pm::FindKey(pm::KeyPlace::SessionWindow, press);
  return row != nullptr && row->action == pm::KeyAction::CopySelection;
}

// Mark mode's key for a WM_CHAR, if it is one.
bool MarkKeyOf(USHORT flags, USHORT vk, MarkKey& key) {
  bool ctrl = (flags & KC_CTRL) != 0, alt = (flags & KC_ALT) != 0;
  if ((flags & KC_VIRTUALKEY) == 0 || alt) return false;
  if (ctrl) {
    // Ctrl+Insert again copies what is marked.
    key = MarkKey::Copy;
    return vk == VK_INSERT && (flags & KC_SHIFT) == 0;
  }
  switch (vk) {
    case VK_UP:
      key = MarkKey::Up;
      return true;
    case VK_DOWN:
      key = MarkKey::Down;
      return true;
    case VK_LEFT:
      key = MarkKey::Left;
      return true;
    case VK_RIGHT:
      key = MarkKey::Right;
      return true;
    case VK_PAGEUP:
      key = MarkKey::PageUp;
      return true;
    case VK_PAGEDOWN:
      key = MarkKey::PageDown;
      return true;
    case VK_HOME:
      key = MarkKey::Home;
      return true;
    case VK_END:
      key = MarkKey::End;
      return true;
    case VK_SPACE:
    case VK_NEWLINE:
    case VK_ENTER:
      key = MarkKey::Mark;
      return true;
    case VK_ESC:
      key = MarkKey::Cancel;
      return true;
    default:
      return false;
  }
}

// The keys that are the view's rather than the program's: Shift+PageUp and
// Shift+PageDown scroll it (on the primary screen: the alternate one has
// no scrollback, and programs there use them), Ctrl+Insert starts mark
// mode, and in mark mode its own keys; on a desktop that shows windows
// apart Ctrl+Shift+C copies what the mouse selected. True when the key
// was the view's.
bool ViewKey(HWND client, USHORT flags, USHORT vk, USHORT ch) {
  TextSession* session = SessionOfClient(client);
  SessionView* view = ViewOfClient(client);
  if (session == nullptr || view == nullptr) return false;
  TerminalEmulator& terminal = session->Terminal();
  view->Follow(terminal);
  int cols, rows;
  ClientSize(client, cols, rows);
  if (view->Marking()) {
    MarkKey key;
    if (MarkKeyOf(flags, vk, key)) {
      Copy(view->MarkKeyPressed(key, cols, rows, terminal));
      pm::Invalidate();
      return true;
    }
    // Any other key leaves mark mode and goes to the program.
    view->EndMark();
    pm::Invalidate();
    return false;
  }
  if (IsCopyKey(flags, vk, ch) && display::CurrentDisplay().ShowsWindowsApart()) {
    Copy(view->SelectedText(terminal));
    return true;
  }
  if ((flags & KC_VIRTUALKEY) == 0 || (flags & KC_ALT) != 0) return false;
  bool shift = (flags & KC_SHIFT) != 0, ctrl = (flags & KC_CTRL) != 0;
  if (shift && !ctrl && (vk == VK_PAGEUP || vk == VK_PAGEDOWN) && !terminal.AlternateScreen()) {
    if (view->ScrollPage(vk == VK_PAGEUP, rows)) pm::Invalidate();
    return true;
  }
  if (ctrl && !shift && vk == VK_INSERT) {
    view->BeginMark(terminal, cols, rows);
    pm::Invalidate();
    return true;
  }
  return false;
}

// Typing to the program: the view follows the screen again.
void ReturnToBottom(HWND client) {
  SessionView* view = ViewOfClient(client);
  TextSession* session = SessionOfClient(client);
  if (view == nullptr || session == nullptr) return;
  view->Follow(session->Terminal());
  if (view->ReturnToBottom()) pm::Invalidate();
}

// A key typed to the window; `viewKeys`: the view takes the keys it keeps
// (false for a key sent through the window list: it is the program's).
void SendKeyToSession(HWND client, MPARAM mp1, MPARAM mp2, bool viewKeys) {
  TextSession* session = SessionOfClient(client);
  if (session == nullptr) return;
  USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return;
  bool shift = (flags & KC_SHIFT) != 0, alt = (flags & KC_ALT) != 0, ctrl = (flags & KC_CTRL) != 0;
  USHORT vk = SHORT2FROMMP(mp2);
  if (viewKeys && ViewKey(client, flags, vk, SHORT1FROMMP(mp2))) return;
  if (SessionView* view = ViewOfClient(client); view != nullptr && view->Marking()) {
    view->EndMark();
    pm::Invalidate();
  }
  ReturnToBottom(client);
  TerminalEmulator& terminal = session->Terminal();
  if ((flags & KC_VIRTUALKEY) && vk != VK_SPACE) {
    int number = 0;
    SessionKey key = SessionKeyOf(vk, number);
    if (key != SessionKey::None) {
      // Shift+Tab arrives as the back tab.
      terminal.SendKey(key, number, shift || vk == VK_BACKTAB, alt, ctrl);
      return;
    }
  }
  if ((flags & KC_CHAR) == 0) return;
  // The whole character as typed (UTF-8), not only its first byte.
  const std::string& text = pm::DispatchedKeyText();
  char32_t ch = SHORT1FROMMP(mp2);
  if (!text.empty()) {
    size_t pos = 0;
    ch = text::NextChar(text, pos);
  }
  if (alt && !ctrl && ch >= 0x80) {
    // Alt with a character beyond ASCII is an Escape and the character's
    // UTF-8 bytes, as xterm sends it with metaSendsEscape. (libvterm 0.1.4
    // writes the Escape and the code point's low byte instead: Alt+é came
    // out as ESC E9, Alt+ф as ESC D, Alt+D.)
    std::string bytes = "\x1b" + text::EncodeUtf8(ch);
    terminal.SendBytes(bytes.data(), bytes.size());
    return;
  }
  terminal.SendChar(ch, shift, alt, ctrl);
}

// A paste, or a piece of one: its bytes exactly as they were pasted, between
// the program's bracketed-paste markers when it asked for them. Written in
// slices; whatever the program has not read yet waits, whole.
void PasteToSession(HWND client, USHORT flags) {
  TextSession* session = SessionOfClient(client);
  if (session == nullptr) return;
  ReturnToBottom(client);
  TerminalEmulator& terminal = session->Terminal();
  constexpr size_t kSlice = 4096;
  if (flags & pm::kPasteBegins) terminal.BeginPaste();
  const std::string& bytes = pm::DispatchedKeyText();
  for (size_t at = 0; at < bytes.size(); at += kSlice)
    terminal.SendBytes(bytes.data() + at, std::min(kSlice, bytes.size() - at));
  if (flags & pm::kPasteEnds) terminal.EndPaste();
}

// The terminal's number of the button of a PM mouse message (1 left, 2
// middle, 3 right, 4 and 5 the wheel up and down), and whether it is a
// press; 0 for another message.
int TerminalButton(ULONG msg, MPARAM mp2, bool& pressed) {
  pressed = true;
  switch (msg) {
    case WM_BUTTON1DOWN:
      return 1;
    case WM_BUTTON2DOWN:
      return 3;
    case WM_BUTTON3DOWN:
      return 2;
    case pm::kWheelMessage:
      return static_cast<SHORT>(SHORT1FROMMP(mp2)) < 0 ? 4 : 5;
  }
  pressed = false;
  switch (msg) {
    case WM_BUTTON1UP:
      return 1;
    case WM_BUTTON2UP:
      return 3;
    case WM_BUTTON3UP:
      return 2;
  }
  return 0;
}

// A mouse message to the program, when it asks for mouse reports: the
// cell relative to the client area (a move is reported as the program
// asked: while a button is held, or any). False when the program did not
// ask, and the message means what it means to any window.
bool SendMouseToSession(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_MOUSEMOVE) {
    TextSession* session = SessionOfClient(client);
    if (session == nullptr || !session->Terminal().WantsMouse()) return false;
    USHORT flags = SHORT2FROMMP(mp2);
    int x, y;
    CellOfMouse(mp1, x, y);
    session->Terminal().SendMouseMove(x, y, (flags & KC_SHIFT) != 0, (flags & KC_ALT) != 0,
                                      (flags & KC_CTRL) != 0);
    return true;
  }
  bool pressed = false;
  int button = TerminalButton(msg, mp2, pressed);
  TextSession* session = SessionOfClient(client);
  if (button == 0 || session == nullptr || !session->Terminal().WantsMouse()) return false;
  USHORT flags = SHORT2FROMMP(mp2);
  int x, y;
  CellOfMouse(mp1, x, y);
  session->Terminal().SendMouse(x, y, button, pressed, (flags & KC_SHIFT) != 0,
                                (flags & KC_ALT) != 0, (flags & KC_CTRL) != 0);
  return true;
}

// The first button selects text where the program did not ask for the
// mouse, and with Shift where it did, the selection following the mouse
// while the button is held; the wheel scrolls the view where the program
// did not ask. True when the message was the view's.
bool ViewMouse(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2) {
  TextSession* session = SessionOfClient(client);
  SessionView* view = ViewOfClient(client);
  if (session == nullptr || view == nullptr) return false;
  TerminalEmulator& terminal = session->Terminal();
  bool shift = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
  int x, y;
  CellOfMouse(mp1, x, y);
  int cols, rows;
  ClientSize(client, cols, rows);
  switch (msg) {
    case WM_BUTTON1DOWN:
      if (terminal.WantsMouse() && !shift) return false;
      view->Follow(terminal);
      view->Press(x, y, cols, rows);
      pm::Invalidate();
      return true;
    case WM_BUTTON1UP:
      if (!view->Pressed()) return false;
      view->Follow(terminal);
      Selected(view->Release(x, y, cols, rows, terminal));
      pm::Invalidate();
      return true;
    case WM_MOUSEMOVE:
      // The selection grows and shrinks with the drag.
      if (!view->Pressed()) return false;
      view->Follow(terminal);
      if (view->Drag(x, y, cols, rows)) pm::Invalidate();
      return true;
    case pm::kWheelMessage:
      if (terminal.WantsMouse()) return false;
      view->Follow(terminal);
      if (view->Wheel(static_cast<SHORT>(SHORT1FROMMP(mp2)))) pm::Invalidate();
      return true;
    default:
      return false;
  }
}

// The session's screen is to be shown anew: its title on the frame (the
// program's own, else the one it was started with), its bell rung on the
// real terminal while the window is in front, else marked on its
// window-list entry until the window is switched to.
void SessionShown(HWND frame, const std::string& startTitle) {
  pm::Invalidate();
  TextSession* session = SessionOfWindow(frame);
  pm::Window* f = pm::FindWindow(frame);
  if (session == nullptr || f == nullptr) return;
  std::string title = ShowableTitle(session->Terminal().Title());
  if (title.empty()) title = startTitle;
  if (title != f->text) pm::SetWindowText(frame, title);
  if (session->TakeBells() == 0) return;
  if (pm::TopLevelOf(pm::ActiveWindow()) == frame)
    display::CurrentDisplay().Bell();
  else
    pm::MarkAttention(frame, true);
}

// The desktop's close button of the window: the program is hung up (its
// window closes, and its end is reported when it comes); a window whose
// program is not known closes, which hangs up its terminal.
void CloseSession(HWND client) {
  HWND frame = pm::TopLevelOf(client);
  auto found = Closers().find(frame);
  if (found != Closers().end() && found->second(frame)) return;
  Closers().erase(frame);
  pm::DestroyWindow(frame);
}

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (ViewMouse(hwnd, msg, mp1, mp2)) return MRFROMSHORT(TRUE);
  if (SendMouseToSession(hwnd, msg, mp1, mp2)) return MRFROMSHORT(TRUE);
  switch (msg) {
    case WM_PAINT:
      PaintClient(hwnd, *static_cast<display::Painter*>(mp1));
      return nullptr;
    case WM_CHAR:
      SendKeyToSession(hwnd, mp1, mp2, true);
      return MRFROMSHORT(TRUE);
    case pm::kProgramKeyMessage:
      SendKeyToSession(hwnd, mp1, mp2, false);
      return MRFROMSHORT(TRUE);
    case pm::kPasteMessage:
      PasteToSession(hwnd, SHORT1FROMMP(mp1));
      return MRFROMSHORT(TRUE);
    case WM_CLOSE:
      CloseSession(hwnd);
      return nullptr;
    case WM_SETFOCUS:
      // Switched to: whatever its bell asked for has been seen.
      if (SHORT1FROMMP(mp2)) pm::MarkAttention(pm::TopLevelOf(hwnd), false);
      pm::Invalidate();
      return nullptr;
    default:
      return nullptr;
  }
}

// The class of a session window's client: it paints the session and takes
// its keys, mouse and pastes.
constexpr const char* kClientClass = "TextSession";

MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr) return nullptr;
  switch (msg) {
    case WM_SIZE: {
      // The window manager has fitted the client inside the border: the
      // session takes the client's size.
      HWND client = ClientOf(hwnd);
      pm::Window* c = pm::FindWindow(client);
      TextSession* session = SessionOfClient(client);
      if (c != nullptr && session != nullptr) {
        display::Size cell = GridCell();
        session->Resize(std::max(1, c->rect.cx / cell.cx), std::max(1, c->rect.cy / cell.cy));
      }
      return nullptr;
    }
    case pm::kSessionEndedMessage:
      Closers().erase(hwnd);
      pm::DestroyWindow(hwnd);
      return nullptr;
    default:
      return w->classProc != nullptr ? w->classProc(hwnd, msg, mp1, mp2) : nullptr;
  }
}

}  // namespace

bool CanShowSessions() { return pm::CurrentThread().queue != nullptr; }

void RegisterSessionClass() { pm::RegisterSystemClass(kClientClass, ClientProc, 0); }

void NewSessionSize(bool fullScreen, int& cols, int& rows) {
  display::Display& display = display::CurrentDisplay();
  display::Size cell = GridCell();
  if (fullScreen) {
    cols = std::max(1, display.Columns() / cell.cx);
    rows = std::max(1, display.Rows() / cell.cy);
    return;
  }
  if (display.ShowsWindowsApart()) {
    // A window of its own on the desktop, of a text console's size.
    cols = kRestoredCols;
    rows = kRestoredRows;
    return;
  }
  // A window starts maximised: the desktop is the screen above the window
  // list's line, inside the frame's border.
  int border = 2 * pm::FrameBorder();
  cols = std::max(1, display.Columns() - border);
  rows = std::max(1, pm::DesktopRows(display.Rows()) - border);
}

HWND OpenSessionWindow(const std::string& title, int master, int cols, int rows, bool fullScreen,
                       bool foreground, std::function<bool(HWND)> onClose) {
  if (!CanShowSessions()) return NULLHANDLE;
  bool apart = display::CurrentDisplay().ShowsWindowsApart();
  display::Size cell = GridCell();
  pm::FrameWindowArgs args;
  args.title = title;
  if (!fullScreen) args.frameFlags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MAXBUTTON;
  args.clientClass = kClientClass;
  args.clientCx = cols * cell.cx;
  args.clientCy = rows * cell.cy;
  // On the terminal a window starts maximised; on a desktop of its own
  // windows at the text console's size.
  args.maximised = !fullScreen && !apart;
  args.fullScreen = fullScreen;
  args.proc = FrameProc;
  pm::FrameWindow made = pm::CreateFrameWindow(args);
  pm::Window* c = pm::FindWindow(made.client);
  if (c == nullptr) return NULLHANDLE;
  HWND frame = made.frame;
  c->control = std::make_unique<TextSession>(master, cols, rows,
                                             [frame, title] { SessionShown(frame, title); });
  pm::Window* f = pm::FindWindow(frame);
  if (f == nullptr) return NULLHANDLE;
  f->control = std::make_unique<SessionView>();
  if (apart) {
    // The desktop sizes it in whole cells; it asks for the middle of the
    // screen (where the desktop leaves the place to the program), and
    // stays where the user moves it when its size changes.
    f->placement.gridCx = cell.cx;
    f->placement.gridCy = cell.cy;
    if (!fullScreen) {
      pm::SetRestoredSize(frame, args.clientCx, args.clientCy);
      pm::CentreWindow(frame);
    }
  } else if (!fullScreen) {
    // Restored, it is a text window of 80 x 25 at the desktop's top right
    // (smaller where the desktop is).
    int border = 2 * pm::FrameBorder();
    pm::SetRestoredSize(frame, kRestoredCols + border, kRestoredRows + border);
    pm::AnchorWindow(frame, kFarAway, kFarAway);
  }
  if (onClose) Closers()[frame] = std::move(onClose);
  pm::ShowWindow(frame, true);
  if (foreground) {
    pm::Activate(frame);
    pm::SetFocus(made.client);
  } else {
    pm::SendToBottom(frame);
  }
  return frame;
}

TextSession* SessionOfWindow(HWND frame) { return SessionOfClient(ClientOf(frame)); }

void PostSessionEnded(HWND frame) {
  pm::PostSystemMsg(frame, pm::kSessionEndedMessage, nullptr, nullptr);
}

void PostSessionActivate(HWND frame) { pm::RequestActivation(frame); }

}  // namespace platform::sessions
