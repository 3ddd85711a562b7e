// Text sessions on a display that shows each top-level window apart (a
// graphical desktop's): the session window is a window of its own sized in
// whole cells of the grid, the desktop's resize reaches the emulator and
// the program's terminal, a full-screen session is the screen in cells,
// the mouse is read in pixels, and the desktop's close button hangs the
// program up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "pm/clipboard.h"
#include "pm/window.h"
#include "session_view_fixture.h"
#include "sessions/session_view.h"
#include "sessions/session_window.h"
#include "testing/headless.h"
#include "testing/headless_display.h"

namespace {

using namespace session_view_test;
using platform::display::InputEvent;
using platform::display::Size;
using platform::display::TopLevel;

// A character box and a grid cell of different sizes, so that a size
// taken from the wrong one shows; a desktop of 1024 x 768 pixels.
constexpr Size kCharBox{7, 16};
constexpr Size kCell{9, 18};
constexpr int kDesktopCx = 1024;
constexpr int kDesktopCy = 768;

class SessionWindowsApart : public SessionDesktop {
 protected:
  void SetUp() override {
    Desktop().Resize(kDesktopCx, kDesktopCy);
    Desktop().ShowWindowsApart(kCharBox, kCell);
    SessionDesktop::SetUp();
  }

  static platform::testing::HeadlessDisplay& Desktop() {
    return *platform::testing::CurrentHeadlessDisplay();
  }

  // The session window as the desktop was last told of it.
  TopLevel Shown() {
    platform::testing::PumpMessages();
    for (const TopLevel& t : Desktop().TopLevels())
      if (t.id == frame_) return t;
    ADD_FAILURE() << "the desktop was not told of the session window";
    return TopLevel{};
  }

  static void DesktopEvent(InputEvent event) { Desktop().Inject(std::move(event)); }

  // The probe started in a session of `progc`, its screen shown.
  void StartShown(ULONG progc) {
    ASSERT_NE(StartProbe("ready", progc), NULLHANDLE);
    ASSERT_TRUE(PumpUntil([&] { return Terminal().CellAt(0, 0, 0).ch == U'r'; }));
  }

  // The size of the probe's terminal as it reads it, once it ends.
  std::string SizeTheProbeRead() {
    Char("q");
    if (!PumpUntil([&] { return fs::exists(report_); })) return "(no report)";
    return ParseReport(report_).size;
  }
};

TEST_F(SessionWindowsApart, AWindowedSessionIsAWindowOf80x25CellsSizedInCells) {
  StartShown(PROG_WINDOWABLEVIO);
  TopLevel t = Shown();
  EXPECT_TRUE(t.visible);
  EXPECT_TRUE(t.sizable);
  EXPECT_FALSE(t.maximised);
  EXPECT_FALSE(t.fullScreen);
  EXPECT_EQ(t.gridCell, kCell);
  EXPECT_EQ(t.rect.cx, 80 * kCell.cx);
  EXPECT_EQ(t.rect.cy, 25 * kCell.cy);
  EXPECT_EQ(Terminal().Cols(), 80);
  EXPECT_EQ(Terminal().Rows(), 25);

  // The user sizes it (a part of a cell to spare): the emulator and the
  // program's terminal take the whole cells.
  InputEvent resize;
  resize.kind = InputEvent::Kind::Resize;
  resize.window = frame_;
  resize.cx = 100 * kCell.cx + kCell.cx - 1;
  resize.cy = 30 * kCell.cy + 3;
  DesktopEvent(resize);
  ASSERT_TRUE(PumpUntil([&] { return Terminal().Cols() == 100; }));
  EXPECT_EQ(Terminal().Rows(), 30);
  EXPECT_EQ(Shown().rect.cx, resize.cx);
  EXPECT_EQ(SizeTheProbeRead(), "100x30");
}

TEST_F(SessionWindowsApart, AFullScreenSessionIsTheScreenInCells) {
  StartShown(PROG_FULLSCREEN);
  TopLevel t = Shown();
  EXPECT_TRUE(t.fullScreen);
  EXPECT_EQ(t.gridCell, kCell);
  EXPECT_EQ(SizeTheProbeRead(),
            std::to_string(kDesktopCx / kCell.cx) + "x" + std::to_string(kDesktopCy / kCell.cy));
}

// The mouse comes in pixels of the client area: a drag from the pixel of
// one cell to another's selects the cells between, not the pixels' cells;
// Ctrl+Shift+C copies the selection.
TEST_F(SessionWindowsApart, TheMouseSelectsTheCellsUnderItsPixels) {
  StartShown(PROG_WINDOWABLEVIO);
  auto mouse = [&](int col, int row, bool pressed) {
    InputEvent event;
    event.kind = pressed ? InputEvent::Kind::MouseClick : InputEvent::Kind::MouseRelease;
    event.window = frame_;
    event.x = col * kCell.cx + kCell.cx / 2;
    event.y = row * kCell.cy + kCell.cy - 1;
    DesktopEvent(event);
  };
  mouse(1, 0, true);
  mouse(3, 0, false);
  platform::testing::PumpMessages();
  auto* view = dynamic_cast<platform::sessions::SessionView*>(
      platform::pm::FindWindow(frame_)->control.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->SelectedText(Terminal()), "ead");
  // Ctrl+Shift+C copies it; the program does not get the key.
  platform::pm::SetClipboardText("before");
  KeyWith(platform::display::Key::Char, true, false, true, "c");
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ClipboardText(), "ead");
  EXPECT_EQ(KeysTheProbeRead(), Hex("q"));
}

// While the button is held the selection follows the mouse's pixels: the
// cells from the press to the one under the pointer (clamped to the window
// when it leaves it) are selected before the release, which makes them
// the desktop's primary selection.
TEST_F(SessionWindowsApart, TheSelectionFollowsADragBeforeTheRelease) {
  StartShown(PROG_WINDOWABLEVIO);
  Desktop().SetPrimarySelection("");
  auto* view = dynamic_cast<platform::sessions::SessionView*>(
      platform::pm::FindWindow(frame_)->control.get());
  ASSERT_NE(view, nullptr);
  auto mouse = [&](InputEvent::Kind kind, int x, int y) {
    InputEvent event;
    event.kind = kind;
    event.window = frame_;
    event.x = x;
    event.y = y;
    if (kind == InputEvent::Kind::MouseMove) event.buttons = InputEvent::kButton1;
    DesktopEvent(event);
    platform::testing::PumpMessages();
  };
  // The columns selected on the first two rows, as "row:x-x".
  auto selected = [&] {
    std::string cells;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 80; ++x)
        if (view->Selected(x, y) && (x == 0 || !view->Selected(x - 1, y))) {
          int last = x;
          while (last + 1 < 80 && view->Selected(last + 1, y)) ++last;
          cells += std::to_string(y) + ":" + std::to_string(x) + "-" + std::to_string(last) + " ";
        }
    return cells;
  };
  auto pixelX = [](int col) { return col * kCell.cx + kCell.cx - 1; };
  auto pixelY = [](int row) { return row * kCell.cy + kCell.cy / 2; };

  mouse(InputEvent::Kind::MouseClick, pixelX(1), pixelY(0));
  mouse(InputEvent::Kind::MouseMove, pixelX(3), pixelY(0));
  EXPECT_EQ(selected(), "0:1-3 ");
  mouse(InputEvent::Kind::MouseMove, pixelX(1), pixelY(0));
  EXPECT_EQ(selected(), "") << "back on the pressed cell";
  mouse(InputEvent::Kind::MouseMove, pixelX(2), pixelY(1));
  EXPECT_EQ(selected(), "0:1-79 1:0-2 ");
  mouse(InputEvent::Kind::MouseMove, -20, pixelY(0));
  EXPECT_EQ(selected(), "0:0-1 ") << "left of the window: its first column";
  EXPECT_EQ(Desktop().PrimarySelection(), "") << "nothing offered before the release";

  mouse(InputEvent::Kind::MouseMove, pixelX(4), pixelY(0));
  mouse(InputEvent::Kind::MouseRelease, pixelX(4), pixelY(0));
  EXPECT_EQ(selected(), "0:1-4 ");
  EXPECT_EQ(Desktop().PrimarySelection(), "eady");
}

// The desktop's close button hangs the program up: its window closes and
// its end is told; a program still reading keys does not keep it open.
TEST_F(SessionWindowsApart, TheCloseButtonHangsTheProgramUp) {
  StartShown(PROG_WINDOWABLEVIO);
  InputEvent close;
  close.kind = InputEvent::Kind::Close;
  close.window = frame_;
  DesktopEvent(close);
  EXPECT_TRUE(PumpUntil([&] { return platform::pm::FindWindow(frame_) == nullptr; }));
  EXPECT_TRUE(PumpUntil([&] { return !EndsTold().empty(); }));
  // The dialog stays.
  EXPECT_NE(platform::pm::FindWindow(dialog_), nullptr);
}

}  // namespace
