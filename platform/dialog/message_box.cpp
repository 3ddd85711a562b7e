// WinMessageBox: a small dialog built on the fly (icon, wrapped text, a row
// of buttons), centred over the desktop and run in its own modal loop. A box
// owned by the desktop leaves every other window usable meanwhile; a box
// owned by a window disables that window's top-level window until it closes.
// Escape closes a box with Cancel where it has a Cancel button, and with
// its only button where it has one; otherwise Escape does nothing.
#include "dialog/message_box.h"

#include <algorithm>

#include "controls/static.h"
#include "controls/wrap_text.h"
#include "dialog/def_dlg_proc.h"
#include "dialog/dialog_keys.h"
#include "dialog/modal_loop.h"
#include "display/display_registry.h"
#include "pm/frame_window.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/text.h"
#include "pm/thread_state.h"
#include "pm/typing_pause.h"
#include "pm/window_manager.h"
#include "trace/call_trace.h"

namespace platform::dialog {
namespace {

constexpr int kMaxTextColumns = 56;

struct BoxButton {
  const char* label;
  USHORT id;
};

struct BoxRecord : DialogRecord {
  std::string text;
  ULONG style = 0;
  std::vector<BoxButton> buttons;
};

std::vector<BoxButton> ButtonsFor(ULONG style) {
  switch (style & 0x000f) {
    case MB_OKCANCEL:
      return {{"~OK", MBID_OK}, {"~Cancel", MBID_CANCEL}};
    case MB_RETRYCANCEL:
      return {{"~Retry", MBID_RETRY}, {"~Cancel", MBID_CANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"~Abort", MBID_ABORT}, {"~Retry", MBID_RETRY}, {"~Ignore", MBID_IGNORE}};
    case MB_YESNO:
      return {{"~Yes", MBID_YES}, {"~No", MBID_NO}};
    case MB_YESNOCANCEL:
      return {{"~Yes", MBID_YES}, {"~No", MBID_NO}, {"~Cancel", MBID_CANCEL}};
    case MB_CANCEL:
      return {{"~Cancel", MBID_CANCEL}};
    case MB_ENTER:
      return {{"~Enter", MBID_ENTER}};
    case MB_ENTERCANCEL:
      return {{"~Enter", MBID_ENTER}, {"~Cancel", MBID_CANCEL}};
    default:
      return {{"~OK", MBID_OK}};
  }
}

const char* IconFor(ULONG style) {
  switch (style & 0x00f0) {
    case MB_ICONHAND:
      return " X ";
    case MB_ICONEXCLAMATION:
      return " ! ";
    case MB_ICONQUESTION:
      return " ? ";
    case MB_ICONASTERISK:
      return " i ";
    default:
      return nullptr;
  }
}

BoxRecord* RecordOf(HWND box) {
  pm::Window* w = pm::FindWindow(box);
  return w == nullptr ? nullptr : dynamic_cast<BoxRecord*>(w->control.get());
}

ULONG EscapeResult(const BoxRecord& record) {
  for (const auto& b : record.buttons)
    if (b.id == MBID_CANCEL) return MBID_CANCEL;
  return record.buttons.size() == 1 ? record.buttons[0].id : 0;
}

MRESULT EXPENTRY BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CLOSE) {
    // Closed by the desktop: as Escape closes it (a box that Escape does
    // not close stays).
    if (BoxRecord* record = RecordOf(hwnd); record != nullptr && EscapeResult(*record) != 0)
      Dismiss(hwnd, EscapeResult(*record));
    return nullptr;
  }
  if (msg != WM_COMMAND) return DefDlgProc(hwnd, msg, mp1, mp2);
  BoxRecord* record = RecordOf(hwnd);
  if (record == nullptr) return nullptr;
  ULONG result = SHORT1FROMMP(mp1);
  if (SHORT1FROMMP(mp2) == CMDSRC_ACCELERATOR && result == DID_CANCEL) {
    result = EscapeResult(*record);
    if (result == 0) return nullptr;
  }
  Dismiss(hwnd, result);
  return nullptr;
}

HWND CreateChild(HWND box, ULONG atom, USHORT id, ULONG style, const std::string& text,
                 pm::Rect rect) {
  pm::CreateWindowArgs args;
  args.classAtom = atom;
  args.parent = box;
  args.owner = box;
  args.id = id;
  args.style = style | WS_VISIBLE;
  args.text = text;
  args.rect = rect;
  return pm::CreateWindow(args);
}

// A box's layout in the display's units: `x` and `y` are the character
// box (one cell in a terminal); texts are measured by the display.
struct BoxUnits {
  const display::Display& display;
  int x = 1;
  int y = 1;
  int Width(std::string_view text, bool mnemonics = false) const {
    return display.TextWidth(text, mnemonics);
  }
  // A push button: its text with two characters' room either side, a
  // line high in cells, a line and three quarters in pixels (the height of
  // a dialog's buttons).
  int ButtonWidth(const std::string& label) const {
    int width = Width(label, true) + 4 * x;
    return y == 1 ? width : std::max(width, 10 * x);
  }
  int ButtonHeight() const { return y == 1 ? 1 : y * 7 / 4; }
};

BoxUnits UnitsOfDisplay() {
  const display::Display& display = display::CurrentDisplay();
  display::Size box = display.CharBox();
  return BoxUnits{display, std::max(1, box.cx), std::max(1, box.cy)};
}

HWND BuildBox(HWND owner, const std::string& text, const std::string& caption, ULONG style) {
  auto buttons = ButtonsFor(style);
  const char* icon = IconFor(style);
  BoxUnits u = UnitsOfDisplay();
  int iconWidth = icon != nullptr ? u.Width(icon) + u.x : 0;
  int textWidth = std::min(kMaxTextColumns * u.x, std::max(u.x, u.Width(text)));
  auto lines =
      controls::WrapText(text, textWidth, [&u](std::string_view piece) { return u.Width(piece); });
  int textHeight = std::max<int>(1, static_cast<int>(lines.size())) * u.y;
  int buttonsWidth = 0;
  for (const auto& b : buttons) buttonsWidth += u.ButtonWidth(b.label) + 2 * u.x;
  buttonsWidth -= 2 * u.x;
  int clientCx =
      std::max({iconWidth + textWidth, buttonsWidth, u.Width(caption) + 2 * u.x}) + 2 * u.x;
  int buttonsY = u.y + textHeight + u.y;
  int clientCy = buttonsY + u.ButtonHeight() + u.y;

  pm::FrameWindowArgs args;
  args.title = caption;
  args.owner = owner;
  args.proc = BoxProc;
  args.style = FS_DLGBORDER;
  args.frameFlags = FCF_TITLEBAR;
  args.clientCx = clientCx;
  args.clientCy = clientCy;
  HWND box = pm::CreateFrameWindow(args).frame;
  pm::Window* w = pm::FindWindow(box);
  if (w == nullptr) return NULLHANDLE;
  pm::CentreWindow(box);
  pm::SetFirstForActivation(box);
  auto record = std::make_unique<BoxRecord>();
  record->text = text;
  record->style = style;
  record->buttons = buttons;
  w->control = std::move(record);

  if (icon != nullptr)
    CreateChild(box, pm::kClassStatic, 0xffff, WS_GROUP | controls::kSsIcon, icon,
                pm::Rect{u.x, u.y, iconWidth - u.x, u.y});
  CreateChild(box, pm::kClassStatic, 0xffff, WS_GROUP | SS_TEXT | DT_WORDBREAK, text,
              pm::Rect{u.x + iconWidth, u.y, textWidth, textHeight});
  int x = (clientCx - buttonsWidth) / 2;
  bool first = true;
  for (const auto& b : buttons) {
    int width = u.ButtonWidth(b.label);
    ULONG bstyle = WS_TABSTOP | BS_PUSHBUTTON | (first ? WS_GROUP : 0);
    CreateChild(box, pm::kClassButton, b.id, bstyle, b.label,
                pm::Rect{x, buttonsY, width, u.ButtonHeight()});
    x += width + 2 * u.x;
    first = false;
  }
  return box;
}

// The top-level window that a box owned by `owner` disables while it is up:
// none for the desktop, or for a window that is disabled already (a box
// further down owns it, and gives it back).
pm::Window* WindowToDisable(HWND owner) {
  if (owner == NULLHANDLE || owner == HWND_DESKTOP) return nullptr;
  pm::Window* w = pm::FindWindow(pm::TopLevelOf(owner));
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? w : nullptr;
}

}  // namespace

std::vector<OpenBox> OpenMessageBoxes() {
  std::vector<OpenBox> out;
  auto order = pm::ZOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    pm::Window* w = pm::FindWindow(*it);
    BoxRecord* record = RecordOf(*it);
    if (w == nullptr || record == nullptr || !pm::IsVisible(*it)) continue;
    out.push_back(OpenBox{*it, w->text, record->text, record->style});
  }
  return out;
}

}  // namespace platform::dialog

ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                             ULONG idWindow, ULONG flStyle) {
  PLATFORM_LOG_CALL("WinMessageBox", hwndParent, hwndOwner, pszText, pszCaption, idWindow, flStyle);
  using namespace platform;
  HWND box = dialog::BuildBox(hwndOwner, pszText != nullptr ? pszText : "",
                              pszCaption != nullptr ? pszCaption : "", flStyle);
  if (box == NULLHANDLE) return MBID_ERROR;
  HWND disabled = NULLHANDLE;
  if (pm::Window* w = dialog::WindowToDisable(hwndOwner)) {
    w->style |= WS_DISABLED;
    disabled = w->hwnd;
  }
  pm::ShowWindow(box, true);
  // A box that opens in the middle of the user's typing takes the focus
  // only once the typing pauses.
  pm::ActivateWhenTypingPauses(box, dialog::FirstTabStop(box));
  ULONG result = dialog::RunModal(box, false);
  if (pm::Window* w = pm::FindWindow(disabled)) w->style &= ~WS_DISABLED;
  pm::DestroyWindow(box);
  return result == DID_ERROR ? MBID_ERROR : result;
}
