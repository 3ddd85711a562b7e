// From display input to messages.
#include "pm/input_router.h"

#include <deque>
#include <vector>

#include "display/display_registry.h"
#include "pm/clipboard.h"
#include "pm/compositor.h"
#include "pm/desktop_keys.h"
#include "pm/messages.h"
#include "pm/paste_rule.h"
#include "pm/placement.h"
#include "pm/private_messages.h"
#include "pm/system_post.h"
#include "pm/thread_state.h"
#include "pm/typing_pause.h"
#include "pm/window.h"
#include "pm/window_list_line.h"
#include "pm/window_list_popup.h"
#include "pm/window_manager.h"
#include "pm/windows_apart.h"

namespace platform::pm {
namespace {

struct InputState {
  std::deque<display::InputEvent> pending;
  std::string lastKeyText;
  // The window that took the press of the button held down: it gets the
  // release wherever the pointer is then, as the terminal reports it.
  HWND pressedWindow = NULLHANDLE;
  // A paste under way: the window that takes it (NULLHANDLE: nothing
  // does), and whether its last piece has yet to come.
  HWND pasteTarget = NULLHANDLE;
  bool pasteOpen = false;
  // A piece of a paste being typed into an entry field, a character a
  // message, by the dialog's rule.
  std::string fieldPaste;
  size_t fieldPasteAt = 0;
  bool fieldPasteUtf8 = true;
  PasteRule pasteRule;
};

InputState& State() {
  thread_local InputState state;
  return state;
}

USHORT VirtualKey(display::Key key) {
  switch (key) {
    case display::Key::Tab:
      return VK_TAB;
    case display::Key::BackTab:
      return VK_BACKTAB;
    case display::Key::Enter:
      return VK_NEWLINE;
    case display::Key::Escape:
      return VK_ESC;
    case display::Key::Backspace:
      return VK_BACKSPACE;
    case display::Key::Delete:
      return VK_DELETE;
    case display::Key::Insert:
      return VK_INSERT;
    case display::Key::Home:
      return VK_HOME;
    case display::Key::End:
      return VK_END;
    case display::Key::Left:
      return VK_LEFT;
    case display::Key::Right:
      return VK_RIGHT;
    case display::Key::Up:
      return VK_UP;
    case display::Key::Down:
      return VK_DOWN;
    case display::Key::PageUp:
      return VK_PAGEUP;
    case display::Key::PageDown:
      return VK_PAGEDOWN;
    default:
      break;
  }
  // F1..F12 have consecutive virtual keys.
  if (int number = display::FunctionNumber(key); number != 0)
    return static_cast<USHORT>(VK_F1 + number - 1);
  return 0;
}

// A window under a disabled top-level window (one whose owned message box
// is up) takes no input.
bool InputBlocked(HWND hwnd) {
  Window* top = FindWindow(TopLevelOf(hwnd));
  return top != nullptr && (top->style & WS_DISABLED) != 0;
}

bool IsEntryField(HWND hwnd) {
  if (FindWindow(hwnd) == nullptr) return false;
  return (LONGFROMMR(SendMsg(hwnd, WM_QUERYDLGCODE)) & DLGC_ENTRYFIELD) != 0;
}

// A character or an editing key for the entry field that has the focus, or
// any key for a text session's window: the user is typing.
bool IsTyping(const display::InputEvent& ev) {
  if (TakesEveryKey(Focus())) return true;
  if (ev.alt || ev.ctrl || !IsEntryField(Focus())) return false;
  switch (ev.key) {
    case display::Key::Char:
      return !ev.text.empty() && static_cast<unsigned char>(ev.text[0]) >= 0x20 &&
             ev.text[0] != 0x7f;
    case display::Key::Backspace:
    case display::Key::Delete:
    case display::Key::Insert:
    case display::Key::Home:
    case display::Key::End:
    case display::Key::Left:
    case display::Key::Right:
      return true;
    default:
      return false;
  }
}

// Pasted text goes where text is typed: an entry field, or a window that
// takes characters of its own (a text session). Never to the dialog or to
// its buttons and statics, where a letter would choose a button by its
// mnemonic.
bool TakesPaste(HWND target) { return IsEntryField(target) || TakesEveryKey(target); }

// The key as WM_CHAR to `target`.
bool KeyMessageTo(HWND target, const display::InputEvent& ev, QMSG& out) {
  if (target == NULLHANDLE || InputBlocked(target)) return false;
  if (ev.paste && (ev.key != display::Key::Char || !TakesPaste(target))) return false;
  USHORT flags = 0;
  USHORT ch = 0;
  USHORT vk = VirtualKey(ev.key);
  if (ev.key == display::Key::Char) {
    if (ev.text.empty()) return false;
    flags |= KC_CHAR;
    ch = static_cast<unsigned char>(ev.text[0]);
    if (ev.text == " ") vk = VK_SPACE;
  } else if (ev.key == display::Key::BackTab) {
    flags |= KC_SHIFT;
  }
  if (vk != 0) flags |= KC_VIRTUALKEY;
  if (ev.shift) flags |= KC_SHIFT;
  if (ev.alt) flags |= KC_ALT;
  if (ev.ctrl) flags |= KC_CTRL;
  // Shift+Tab is the back tab.
  if (vk == VK_TAB && ev.shift) vk = VK_BACKTAB;
  out = QMSG{};
  out.hwnd = target;
  out.msg = WM_CHAR;
  out.mp1 = MPFROM2SHORT(flags, 1);
  out.mp2 = MPFROM2SHORT(ch, vk);
  out.reserved = kFromInput;
  State().lastKeyText = ev.key == display::Key::Char ? ev.text : std::string();
  return true;
}

// The key to the window that has the focus (or to the active window).
bool KeyMessage(const display::InputEvent& ev, QMSG& out) {
  // Before the target is chosen: a key that ends the typing hands the focus
  // to a window that waited for it.
  NoteKey(IsTyping(ev));
  HWND target = Focus();
  if (target == NULLHANDLE) target = ActiveWindow();
  return KeyMessageTo(target, ev, out);
}

// The next character of the paste being typed into an entry field, as
// WM_CHAR; false when none is left.
bool NextFieldPasteMessage(QMSG& out) {
  auto& state = State();
  display::InputEvent ev;
  ev.key = display::Key::Char;
  ev.paste = true;
  while (
      state.pasteRule.Next(state.fieldPaste, state.fieldPasteAt, state.fieldPasteUtf8, ev.text)) {
    if (KeyMessage(ev, out)) return true;
  }
  state.fieldPaste.clear();
  state.fieldPasteAt = 0;
  return false;
}

// The window that takes a paste that begins now: a text session's window
// (as it is), an entry field (by the dialog's rule), or none (on the
// dialog, its buttons and statics, where a letter would choose a button
// by its mnemonic, or on a window the size notice hides).
HWND PasteTarget() {
  HWND target = Focus();
  if (target == NULLHANDLE) target = ActiveWindow();
  if (target == NULLHANDLE || InputBlocked(target) || ActiveWindowHidden()) return NULLHANDLE;
  return TakesPaste(target) ? target : NULLHANDLE;
}

// A piece of a paste: to a session as one message with its bytes, to an
// entry field as its characters. The pieces after the first go where the
// first went.
bool PasteMessage(display::InputEvent& ev, QMSG& out) {
  auto& state = State();
  bool begins = ev.pasteBegins || !state.pasteOpen;
  if (begins) {
    state.pasteTarget = PasteTarget();
    state.pasteRule.Begin();
  }
  state.pasteOpen = !ev.pasteEnds;
  HWND target = state.pasteTarget;
  if (target == NULLHANDLE || FindWindow(target) == nullptr) return false;
  NoteKey(true);
  if (IsEntryField(target)) {
    state.fieldPaste = std::move(ev.text);
    state.fieldPasteAt = 0;
    state.fieldPasteUtf8 = ev.utf8;
    return NextFieldPasteMessage(out);
  }
  USHORT flags = 0;
  if (begins) flags |= kPasteBegins;
  if (ev.pasteEnds) flags |= kPasteEnds;
  out = QMSG{};
  out.hwnd = target;
  out.msg = kPasteMessage;
  out.mp1 = MPFROMSHORT(flags);
  out.reserved = kFromInput;
  state.lastKeyText = std::move(ev.text);
  return true;
}

// The key as the table of keys looks at it.
KeyPress PressOf(const display::InputEvent& ev) {
  KeyPress press;
  press.vk = VirtualKey(ev.key);
  if (ev.key == display::Key::Char && !ev.text.empty()) press.ch = ev.text[0];
  press.shift = ev.shift;
  press.ctrl = ev.ctrl;
  press.alt = ev.alt;
  return press;
}

// Shift+Insert pastes the launcher's clipboard (the text last copied from
// a session window) where a paste goes: into an entry field by the
// dialog's rule, into a session as its bytes. While the clipboard is
// empty the key is a key like any other.
bool PastesClipboard(const display::InputEvent& ev) {
  if (ev.kind != display::InputEvent::Kind::Key) return false;
  const KeyRow* row = FindKey(KeyPlace::Typing, PressOf(ev));
  return row != nullptr && row->action == KeyAction::PasteCopied && !ClipboardEmpty();
}

bool ClipboardPasteMessage(QMSG& out) {
  display::InputEvent paste;
  paste.kind = display::InputEvent::Kind::Paste;
  paste.text = ClipboardText();
  paste.pasteBegins = true;
  paste.pasteEnds = true;
  out = QMSG{};
  return PasteMessage(paste, out);
}

ULONG ButtonMessage(int button, bool down) {
  switch (button) {
    case 2:
      return down ? WM_BUTTON2DOWN : WM_BUTTON2UP;
    case 3:
      return down ? WM_BUTTON3DOWN : WM_BUTTON3UP;
    default:
      return down ? WM_BUTTON1DOWN : WM_BUTTON1UP;
  }
}

// The KC_ shift flags of a mouse event.
USHORT ShiftFlags(const display::InputEvent& ev) {
  USHORT flags = 0;
  if (ev.shift) flags |= KC_SHIFT;
  if (ev.alt) flags |= KC_ALT;
  if (ev.ctrl) flags |= KC_CTRL;
  return flags;
}

// A press, a release or a turn of the wheel, to the window under the
// pointer (a release to the window that took the press); mp1 is the point
// in the window, mp2's high word the KC_ shift flags.
bool ClickMessage(const display::InputEvent& ev, QMSG& out) {
  auto& state = State();
  bool press = ev.kind == display::InputEvent::Kind::MouseClick;
  bool release = ev.kind == display::InputEvent::Kind::MouseRelease;
  HWND target = ev.window != 0 ? WindowAtIn(ev.window, ev.x, ev.y) : WindowAt(ev.x, ev.y);
  if (release) {
    if (state.pressedWindow != NULLHANDLE && FindWindow(state.pressedWindow) != nullptr)
      target = state.pressedWindow;
    state.pressedWindow = NULLHANDLE;
  }
  if (target == NULLHANDLE || InputBlocked(target)) return false;
  if (press) {
    // A click on another top-level window activates it first.
    HWND top = TopLevelOf(target);
    if (top != ActiveWindow()) Activate(top);
    state.pressedWindow = target;
  }
  int x, y;
  ScreenOrigin(target, x, y);
  USHORT flags = ShiftFlags(ev);
  out = QMSG{};
  out.hwnd = target;
  if (ev.kind == display::InputEvent::Kind::MouseWheel) {
    out.msg = kWheelMessage;
    out.mp2 = MPFROM2SHORT(static_cast<SHORT>(ev.wheel), flags);
  } else {
    out.msg = ButtonMessage(ev.button, press);
    out.mp2 = MPFROM2SHORT(HT_NORMAL, flags);
  }
  out.mp1 = MPFROM2SHORT(ev.x - x, ev.y - y);
  out.ptl.x = ev.x;
  out.ptl.y = ev.y;
  return true;
}

// The mouse moved with a button held: WM_MOUSEMOVE to the window that took
// the press (it has the mouse until the release), else to the window under
// the pointer; mp1 and mp2 as for a press. Of a run of moves waiting, only
// the last one is sent.
bool MoveMessage(const display::InputEvent& ev, QMSG& out) {
  auto& state = State();
  if (!state.pending.empty() &&
      state.pending.front().kind == display::InputEvent::Kind::MouseMove &&
      state.pending.front().window == ev.window)
    return false;
  HWND target = state.pressedWindow;
  if (target == NULLHANDLE || FindWindow(target) == nullptr)
    target = ev.window != 0 ? WindowAtIn(ev.window, ev.x, ev.y) : WindowAt(ev.x, ev.y);
  if (target == NULLHANDLE || InputBlocked(target)) return false;
  int x, y;
  ScreenOrigin(target, x, y);
  USHORT flags = ShiftFlags(ev);
  out = QMSG{};
  out.hwnd = target;
  out.msg = WM_MOUSEMOVE;
  out.mp1 = MPFROM2SHORT(ev.x - x, ev.y - y);
  out.mp2 = MPFROM2SHORT(HT_NORMAL, flags);
  out.ptl.x = ev.x;
  out.ptl.y = ev.y;
  return true;
}

// The row of a key that the desktop keeps for itself: everywhere, or
// outside a session's window (Ctrl+C, which is the program's there).
const KeyRow* DesktopRowOf(const display::InputEvent& ev) {
  if (ev.kind != display::InputEvent::Kind::Key) return nullptr;
  KeyPress press = PressOf(ev);
  if (const KeyRow* row = FindKey(KeyPlace::Desktop, press)) return row;
  if (TakesEveryKey(Focus())) return nullptr;
  return FindKey(KeyPlace::OutsideSessions, press);
}

// Ends the program the way the system does: WM_QUIT to the queue of the
// active window's thread, whose message loop (the dialog's modal loop)
// then ends.
void PostQuit() {
  if (PostSystemMsg(ActiveWindow(), WM_QUIT, nullptr, nullptr)) return;
  if (auto queue = CurrentThread().queue) {
    QMSG quit{};
    quit.msg = WM_QUIT;
    queue->PostSystem(quit);
  }
}

// The keys that the desktop keeps for itself: they reach no window.
bool DesktopKey(const display::InputEvent& ev) {
  const KeyRow* row = DesktopRowOf(ev);
  if (row == nullptr) return false;
  switch (row->action) {
    case KeyAction::NextWindow:
      ActivateNext();
      return true;
    case KeyAction::OpenWindowList:
      ToggleWindowListPopup();
      return true;
    case KeyAction::Maximise:
    case KeyAction::Restore:
      // For a window that can change its size.
      MaximiseWindow(TopLevelOf(ActiveWindow()), row->action == KeyAction::Maximise);
      return true;
    case KeyAction::NextProgram:
      SwitchToNextEntry();
      return true;
    case KeyAction::Quit:
      PostQuit();
      return true;
    default:
      return false;
  }
}

// The keys a window that takes every key keeps for itself: Shift+PageUp
// and Shift+PageDown scroll a session's view, Ctrl+Insert marks text in
// it, Shift+Insert pastes what was copied.
bool WindowsOwnKey(const display::InputEvent& ev) {
  if (ev.kind != display::InputEvent::Kind::Key) return false;
  KeyPress press = PressOf(ev);
  return FindKey(KeyPlace::SessionWindow, press) != nullptr ||
         FindKey(KeyPlace::Typing, press) != nullptr;
}

// The window list is the way to send a session's program a key that the
// desktop or the session's window keeps: while the list is open over the
// session that had the focus, such a key (F6, F12, Ctrl+Esc, Alt+Esc,
// Alt+F5, Alt+F10, Shift+PageUp, Shift+PageDown, Ctrl+Insert, Shift+Insert)
// puts the list away and goes to the program. Opened from anywhere else,
// the list leaves the keys to the desktop.
bool KeyThroughWindowList(const display::InputEvent& ev, QMSG& out) {
  const KeyRow* row = DesktopRowOf(ev);
  if (row != nullptr && row->action == KeyAction::Quit) return false;
  if (row == nullptr && !WindowsOwnKey(ev)) return false;
  HWND origin = WindowListOrigin();
  if (origin == NULLHANDLE || !TakesEveryKey(origin)) return false;
  CloseWindowListPopup();
  NoteKey(true);
  if (!KeyMessageTo(origin, ev, out)) return false;
  out.msg = kProgramKeyMessage;
  return true;
}

// The desktop made a top-level window active (a click on it, its entry in
// the desktop's task bar): ours follows. A window that a box disables
// hands the activation to the box.
void DesktopActivated(HWND topLevel) {
  Window* w = FindWindow(topLevel);
  if (w == nullptr || !IsVisible(topLevel)) return;
  if ((w->style & WS_DISABLED) != 0) {
    for (HWND other : ZOrder())
      if (Window* o = FindWindow(other); o != nullptr && o->owner == topLevel && IsVisible(other))
        topLevel = other;
  }
  if (topLevel == w->hwnd) NoteDesktopActivation(topLevel);
  if (ActiveWindow() != topLevel) Activate(topLevel);
}

// The desktop's close button (or close command) of a top-level window is
// the system's close command; the desktop gone ends the launcher as
// Ctrl+C does.
bool CloseMessage(const display::InputEvent& ev, QMSG& out) {
  if (ev.window == 0) {
    PostQuit();
    return false;
  }
  HWND hwnd = ev.window;
  if (FindWindow(hwnd) == nullptr || InputBlocked(hwnd)) return false;
  out = QMSG{};
  out.hwnd = hwnd;
  out.msg = WM_SYSCOMMAND;
  out.mp1 = MPFROMSHORT(SC_CLOSE);
  out.mp2 = MPFROM2SHORT(CMDSRC_OTHER, FALSE);
  return true;
}

bool Translate(display::InputEvent& ev, QMSG& out) {
  switch (ev.kind) {
    case display::InputEvent::Kind::Resize:
      if (ev.window != 0) {
        if (FindWindow(ev.window) != nullptr) SetRestoredSize(ev.window, ev.cx, ev.cy);
      } else {
        LayOut();
      }
      Invalidate();
      return false;
    case display::InputEvent::Kind::Activate:
      DesktopActivated(ev.window);
      return false;
    case display::InputEvent::Kind::Close:
      return CloseMessage(ev, out);
    case display::InputEvent::Kind::MouseClick:
      if (HSWITCH entry =
              ev.button == 1 && ev.window == 0 ? WindowListEntryAt(ev.x, ev.y) : NULLHANDLE) {
        // A click on an entry of the bottom line switches to it.
        if (auto switchTo = CurrentWindowListActions().switchTo) switchTo(entry);
        return false;
      }
      return ClickMessage(ev, out);
    case display::InputEvent::Kind::MouseRelease:
    case display::InputEvent::Kind::MouseWheel:
      return ClickMessage(ev, out);
    case display::InputEvent::Kind::MouseMove:
      return MoveMessage(ev, out);
    case display::InputEvent::Kind::Paste:
      return PasteMessage(ev, out);
    case display::InputEvent::Kind::Key:
      // A key typed in a window of the desktop's is typed to that window.
      if (ev.window != 0 && TopLevelOf(ActiveWindow()) != ev.window) DesktopActivated(ev.window);
      if (WindowListPopup() != NULLHANDLE && KeyThroughWindowList(ev, out)) return true;
      if (DesktopKey(ev)) return false;
      // Keys would act on a window that the size notice hides.
      if (ActiveWindowHidden()) return false;
      if (PastesClipboard(ev)) return ClipboardPasteMessage(out);
      return KeyMessage(ev, out);
  }
  return false;
}

}  // namespace

bool TakesEveryKey(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (w == nullptr || w->classAtom == kClassFrame) return false;
  return LONGFROMMR(SendMsg(hwnd, WM_QUERYDLGCODE)) == 0;
}

bool NextInputMessage(QMSG& out) {
  auto& state = State();
  if (state.fieldPasteAt < state.fieldPaste.size() && NextFieldPasteMessage(out)) return true;
  if (state.pending.empty()) {
    std::vector<display::InputEvent> events;
    display::CurrentDisplay().ReadInput(events);
    state.pending.insert(state.pending.end(), events.begin(), events.end());
  }
  while (!state.pending.empty()) {
    display::InputEvent ev = std::move(state.pending.front());
    state.pending.pop_front();
    if (Translate(ev, out)) return true;
  }
  return false;
}

std::string TakeInputKeyText() { return std::move(State().lastKeyText); }

const std::string& DispatchedKeyText() { return CurrentThread().keyText; }

}  // namespace platform::pm
