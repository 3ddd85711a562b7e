// On a display that shows each top-level window apart (a graphical
// desktop's), the dialog and its boxes are windows of their own, sized in
// the display's units from the dialog units and the font's character box;
// the desktop's close button is the system's close command, its
// activations are ours, and clicks land on the control under the pixel.
#include <gtest/gtest.h>
#include <os2.h>

#include <algorithm>

#include "headless_session.h"
#include "pm/window.h"
#include "pm/window_manager.h"
#include "test_dialog.h"
#include "testing/headless.h"
#include "testing/headless_display.h"

namespace {

namespace ht = platform::testing;
using platform::display::InputEvent;

constexpr platform::display::Size kCharBox{7, 16};
constexpr int kDesktopCx = 1024;
constexpr int kDesktopCy = 768;

ULONG g_boxResult = 0;
bool g_ownedBox = false;  // Run opens a box owned by the dialog

// The test dialog whose Run opens a box (owned by the desktop, as the
// launcher's are) and whose Exit ends it with 1.
MRESULT EXPENTRY BoxOnRunProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
    g_boxResult = WinMessageBox(HWND_DESKTOP, g_ownedBox ? hwnd : HWND_DESKTOP, "A report", "Box",
                                0, g_ownedBox ? MB_OKCANCEL : MB_ENTER);
    return 0;
  }
  if (msg == WM_SYSCOMMAND || msg == WM_CLOSE)
    return headless::RecordingDlgProc(hwnd, msg, mp1, mp2);
  return test_dialog::ExitEndsTheDialog(hwnd, msg, mp1, mp2);
}

ht::HeadlessDisplay& Desktop() { return *ht::CurrentHeadlessDisplay(); }

const platform::display::TopLevel* Shown(HWND hwnd) {
  static std::vector<platform::display::TopLevel> last;
  last = Desktop().TopLevels();
  auto it = std::find_if(last.begin(), last.end(), [hwnd](const auto& t) { return t.id == hwnd; });
  return it != last.end() ? &*it : nullptr;
}

void DesktopEvent(InputEvent::Kind kind, HWND window) {
  InputEvent event;
  event.kind = kind;
  event.window = window;
  Desktop().Inject(event);
}

bool Called(const std::string& call) {
  auto calls = Desktop().DesktopCalls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class WindowsApart : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxResult = 0;
    g_ownedBox = false;
    Desktop().ShowWindowsApart(kCharBox);
    dlg = test_dialog::Load(BoxOnRunProc);
    ASSERT_NE(dlg, NULLHANDLE);
    headless::TakeMessages();
  }
  headless::Session session{kDesktopCx, kDesktopCy};
  HWND dlg = NULLHANDLE;
};

TEST_F(WindowsApart, TheDialogIsAWindowSizedByTheFont) {
  ht::Script([this] {
    const platform::display::TopLevel* t = Shown(dlg);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->title, test_dialog::kTitle);
    // 200 x 88 dialog units at (20, 40) from the desktop's bottom left, no
    // border of ours: the desktop draws the frame.
    EXPECT_EQ(t->rect, (platform::display::Rect{35, kDesktopCy - 80 - 176, 350, 176}));
    EXPECT_TRUE(t->visible);
    EXPECT_FALSE(t->sizable);
    EXPECT_FALSE(t->centred);
    EXPECT_EQ(t->owner, 0u);
    EXPECT_TRUE(Called("activate " + std::to_string(dlg)));
    DesktopEvent(InputEvent::Kind::Close, dlg);
  });
  EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
  // The system's close command, then the close that ends the loop.
  auto msgs = headless::TakeMessages({WM_SYSCOMMAND, WM_CLOSE});
  ASSERT_EQ(msgs.size(), 2u) << headless::Describe(msgs);
  EXPECT_EQ(msgs[0].msg, static_cast<ULONG>(WM_SYSCOMMAND));
  EXPECT_EQ(msgs[0].mp1 & 0xffff, static_cast<ULONG>(SC_CLOSE));
  EXPECT_EQ(msgs[1].msg, static_cast<ULONG>(WM_CLOSE));
}

TEST_F(WindowsApart, ABoxStandsOverTheDialogAndItsCloseIsItsOnlyButton) {
  ht::Script([] { ht::PressChar("r", true); });
  HWND box = NULLHANDLE;
  ht::Script([this, &box] {
    auto boxes = ht::OpenMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    box = boxes[0].hwnd;
    const platform::display::TopLevel* t = Shown(box);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->title, "Box");
    EXPECT_EQ(t->owner, dlg);  // kept above the dialog it came from
    EXPECT_TRUE(t->centred);
    EXPECT_FALSE(t->modal);  // owned by the desktop: the dialog stays usable
    EXPECT_TRUE(Called("activate " + std::to_string(box)));
    DesktopEvent(InputEvent::Kind::Close, box);
  });
  ht::Script([this, &box] {
    EXPECT_EQ(g_boxResult, static_cast<ULONG>(MBID_ENTER));
    EXPECT_EQ(Shown(box), nullptr);
    EXPECT_TRUE(Called("remove " + std::to_string(box)));
    ht::PressChar("e", true);
  });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
}

// A box owned by the dialog disables it while it shows: the desktop is told
// it is modal, and the desktop activating the dialog activates the box.
TEST_F(WindowsApart, ABoxOwnedByTheDialogIsModal) {
  g_ownedBox = true;
  ht::Script([] { ht::PressChar("r", true); });
  ht::Script([this] {
    auto boxes = ht::OpenMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const platform::display::TopLevel* t = Shown(boxes[0].hwnd);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->owner, dlg);
    EXPECT_TRUE(t->modal);
    DesktopEvent(InputEvent::Kind::Activate, dlg);
  });
  ht::Script([] {
    auto boxes = ht::OpenMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(platform::pm::ActiveWindow(), boxes[0].hwnd);
    // Its close button is its Cancel.
    DesktopEvent(InputEvent::Kind::Close, boxes[0].hwnd);
  });
  ht::Script([] {
    EXPECT_EQ(g_boxResult, static_cast<ULONG>(MBID_CANCEL));
    ht::PressChar("e", true);
  });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
}

TEST_F(WindowsApart, AClickLandsOnTheButtonUnderThePixel) {
  ht::Script([this] {
    platform::pm::Window* exit = platform::pm::FindWindow(WinWindowFromID(dlg, DID_TEST_EXIT));
    ASSERT_NE(exit, nullptr);
    InputEvent click;
    click.kind = InputEvent::Kind::MouseClick;
    click.window = dlg;
    click.x = exit->rect.x + exit->rect.cx / 2;
    click.y = exit->rect.y + exit->rect.cy / 2;
    Desktop().Inject(click);
    click.kind = InputEvent::Kind::MouseRelease;
    Desktop().Inject(click);
  });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
}

TEST_F(WindowsApart, TheDesktopGoneEndsTheDialog) {
  ht::Script([] { DesktopEvent(InputEvent::Kind::Close, NULLHANDLE); });
  EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
}

}  // namespace
