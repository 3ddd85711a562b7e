// Window classes: the system's classes after start-up, a program's own
// classes (WinRegisterClass, WinCreateWindow), and the standard frame with
// its client.
#include <gtest/gtest.h>
#include <os2.h>

#include <string>
#include <vector>

#include "display/painter.h"
#include "headless_session.h"
#include "pm/frame_window.h"
#include "pm/placement.h"
#include "pm/window.h"
#include "pm/window_classes.h"
#include "pm/window_manager.h"
#include "testing/headless.h"

namespace {

namespace ht = platform::testing;
namespace pm = platform::pm;

// Creates windows of registered classes in a headless session of 80 by 24 cells and checks them
// through the messages received, the window records and the text on the screen. Two window
// procedures write to one shared log under their own letter, which shows whose procedure served a
// window. Their answer to WM_CREATE is a shared variable that a test can set to stop a creation.
// The fixture resets the log and that answer before each test. The tests of the standard frame
// build on the same fixture and add a class for the client.
ULONG Bits(void* p) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(p)); }

// What a program's window procedure received, and which procedure it was.
struct Received {
  char proc;
  HWND hwnd;
  ULONG msg;
  // Kept as a plain number. Expected values that are pointers or packed sizes go through Bits too,
  // so both sides are converted alike.
  ULONG mp1;
};
std::vector<Received> g_received;
// Null lets a creation go on. Record hands this value back for WM_CREATE alone.
MRESULT g_createAnswer = nullptr;

MRESULT Record(char proc, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  g_received.push_back({proc, hwnd, msg, Bits(mp1)});
  if (msg == WM_CREATE) return g_createAnswer;
  // Here mp1 carries the painter, and 0, 0 is the window's own corner. Where the text shows up on
  // the screen therefore tells where the window stands.
  if (msg == WM_PAINT)
    static_cast<platform::display::Painter*>(mp1)->Text(0, 0, "painted",
                                                        platform::display::Role::Window);
  if (msg == WM_QUERYDLGCODE) return MRFROMLONG(DLGC_STATIC);
  (void)mp2;
  return nullptr;
}
// A registered procedure is a bare function pointer with no room for extra data, so the letter is
// fixed in one small wrapper for each.
MRESULT EXPENTRY ProcA(HWND h, ULONG m, MPARAM a, MPARAM b) { return Record('A', h, m, a, b); }
MRESULT EXPENTRY ProcB(HWND h, ULONG m, MPARAM a, MPARAM b) { return Record('B', h, m, a, b); }

// The procedures that received `msg` for `hwnd`, in order ("AB").
std::string Receivers(HWND hwnd, ULONG msg) {
  std::string out;
  for (const Received& r : g_received)
    if (r.hwnd == hwnd && r.msg == msg) out += r.proc;
  return out;
}

class WindowClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    g_createAnswer = nullptr;
  }
  ERRORID LastError() { return WinGetLastError(session.hab); }
  // Makes a visible window with the desktop as both parent and owner. As in the Win calls, y
  // counts from the bottom edge upwards. The data pointer arrives in mp1 of WM_CREATE.
  HWND CreateTopLevel(PCSZ cls, LONG x, LONG y, LONG cx, LONG cy, PVOID data = nullptr) {
    return WinCreateWindow(HWND_DESKTOP, cls, "", WS_VISIBLE, x, y, cx, cy, HWND_DESKTOP, HWND_TOP,
                           7, data, nullptr);
  }
  headless::Session session{80, 24};
};

TEST_F(WindowClasses, TheSystemsClassesAreThereOnceThePlatformHasStarted) {
  struct Case {
    PCSZ name;
    ULONG atom;  // 0: a name of its own
    bool frame;
  };
  const Case cases[] = {
      {WC_FRAME, 1, true},       {WC_BUTTON, 3, false},    {WC_STATIC, 5, false},
      {WC_ENTRYFIELD, 6, false}, {"WindowList", 0, false}, {"TextSession", 0, false},
  };
  for (const Case& c : cases) {
    // A WC_ name is a number in the form of a pointer, not a text. Building a string from it would
    // read from an invalid address, so its atom is shown instead.
    SCOPED_TRACE(pm::IsWcName(c.name) ? std::to_string(pm::AtomOfWc(c.name)) : c.name);
    ULONG atom = pm::ClassAtomOf(c.name);
    // The platform's own named classes have no fixed atom. For them it is enough that the atom
    // leads to a class.
    if (c.atom != 0) {
      EXPECT_EQ(atom, c.atom);
    }
    auto cls = pm::FindClass(atom);
    ASSERT_TRUE(cls.has_value());
    EXPECT_NE(cls->proc, nullptr);
    EXPECT_TRUE(cls->system);
    EXPECT_EQ((cls->style & CS_FRAME) != 0, c.frame);
  }
  // The constants read from the WC_ names at compile time are their atoms.
  EXPECT_EQ(pm::kClassFrame, pm::AtomOfWc(WC_FRAME));
  EXPECT_EQ(pm::kClassButton, pm::AtomOfWc(WC_BUTTON));
  EXPECT_EQ(pm::kClassStatic, pm::AtomOfWc(WC_STATIC));
  EXPECT_EQ(pm::kClassEntryField, pm::AtomOfWc(WC_ENTRYFIELD));
  EXPECT_NE(pm::ClassAtomOf("WindowList"), pm::ClassAtomOf("TextSession"));
  // Atom 0 means that there is no such class.
  EXPECT_EQ(pm::ClassAtomOf("NoSuchClass"), 0u);
}

TEST_F(WindowClasses, AWindowOfAProgramsClassGetsItsMessages) {
  ASSERT_TRUE(WinRegisterClass(session.hab, "Recorder", ProcA, CS_SYNCPAINT, 4));
  int data = 0;
  HWND hwnd = CreateTopLevel("Recorder", 3, 2, 10, 1, &data);
  ASSERT_NE(hwnd, NULLHANDLE);
  ASSERT_FALSE(g_received.empty());
  EXPECT_EQ(g_received.front().msg, static_cast<ULONG>(WM_CREATE)) << "the first message";
  EXPECT_EQ(g_received.front().mp1, Bits(&data)) << "WM_CREATE carries the control data";
  EXPECT_NE(pm::FindWindow(hwnd)->style & WS_SYNCPAINT, 0u) << "the class's window styles";

  WinSendMsg(hwnd, WM_USER, nullptr, nullptr);
  WinPostMsg(hwnd, WM_USER + 1, nullptr, nullptr);
  // Keys go to the window with the focus, so it is set before the key is pressed. The posted
  // message and the key both wait for the pump below, while the message sent above has already
  // been handled.
  pm::SetFocus(hwnd);
  ht::PressChar("q");
  ht::PumpMessages();
  EXPECT_EQ(Receivers(hwnd, WM_USER), "A");
  EXPECT_EQ(Receivers(hwnd, WM_USER + 1), "A") << "posted, then dispatched";
  EXPECT_EQ(Receivers(hwnd, WM_CHAR), "A") << "a key typed while it has the focus";
  // It paints itself where it was put: 3 columns in, its bottom 2 rows
  // above the desktop's (23 rows above the window list's line).
  EXPECT_EQ(Receivers(hwnd, WM_PAINT).substr(0, 1), "A");
  // The desktop has 23 rows. With the bottom edge 2 rows up and a height of 1, the window's top
  // row is 23 - 2 - 1 = 20.
  EXPECT_EQ(ht::FindOnScreen("painted"), std::make_pair(3, 20));

  EXPECT_TRUE(WinDestroyWindow(hwnd));
  EXPECT_EQ(Receivers(hwnd, WM_DESTROY), "A");
}

TEST_F(WindowClasses, RegisteringAgainReplacesTheClassForTheWindowsMadeAfter) {
  ASSERT_TRUE(WinRegisterClass(session.hab, "Twice", ProcA, 0, 0));
  HWND before = CreateTopLevel("Twice", 0, 0, 5, 1);
  ASSERT_TRUE(WinRegisterClass(session.hab, "Twice", ProcB, 0, 0));
  HWND after = CreateTopLevel("Twice", 0, 0, 5, 1);
  ASSERT_NE(before, NULLHANDLE);
  ASSERT_NE(after, NULLHANDLE);
  // Both windows carry the same atom although different procedures serve them. The procedure thus
  // belongs to the window from its creation and is not looked up by class for each message.
  EXPECT_EQ(pm::FindWindow(before)->classAtom, pm::FindWindow(after)->classAtom);
  WinSendMsg(before, WM_USER, nullptr, nullptr);
  WinSendMsg(after, WM_USER, nullptr, nullptr);
  EXPECT_EQ(Receivers(before, WM_USER), "A") << "a window keeps its procedure";
  EXPECT_EQ(Receivers(after, WM_USER), "B");
  WinDestroyWindow(before);
  WinDestroyWindow(after);
}

TEST_F(WindowClasses, RegistrationsTheSystemRefuses) {
  struct Case {
    const char* what;
    PCSZ name;
    PFNWP proc;
    ULONG error;
  };
  const Case cases[] = {
      {"no name", nullptr, ProcA, PMERR_INVALID_PARAMETERS},
      {"no procedure", "NoProc", nullptr, PMERR_INVALID_PARAMETERS},
      {"an empty name", "", ProcA, PMERR_INVALID_PARAMETERS},
      {"a WC_ name that is no class", reinterpret_cast<PCSZ>(uintptr_t{0xffff0042}), ProcA,
       PMERR_INVALID_PARAMETERS},
      {"a system class", WC_BUTTON, ProcA, PMERR_PARAMETER_OUT_OF_RANGE},
      {"the platform's own class", "WindowList", ProcA, PMERR_PARAMETER_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WinRegisterClass(session.hab, c.name, c.proc, 0, 0)) << c.what;
    // The last error combines severity and error code, so the expected value is put together in
    // the same way.
    EXPECT_EQ(LastError(), MAKEERRORID(SEVERITY_ERROR, c.error)) << c.what;
  }
  EXPECT_EQ(pm::ClassAtomOf("NoProc"), 0u) << "nothing registered";
  // The system's button is still the system's.
  HWND button = WinCreateWindow(HWND_DESKTOP, WC_BUTTON, "~Go", BS_PUSHBUTTON, 0, 0, 6, 1,
                                HWND_DESKTOP, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(button, NULLHANDLE);
  // The button answers to g although its text is "~Go", so case does not matter. Together with the
  // empty log below, this shows that the refused registration of WC_BUTTON did not put ProcA in
  // its place.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(button, WM_MATCHMNEMONIC, MPFROMSHORT('g'), nullptr)), TRUE);
  EXPECT_TRUE(Receivers(button, WM_MATCHMNEMONIC).empty());
  WinDestroyWindow(button);
}

TEST_F(WindowClasses, WindowsThatCannotBeMade) {
  EXPECT_EQ(CreateTopLevel("NeverRegistered", 0, 0, 1, 1), NULLHANDLE);
  EXPECT_EQ(LastError(), MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_PARAMETERS));
  ASSERT_TRUE(WinRegisterClass(session.hab, "Child", ProcA, 0, 0));
  // The class exists by now, so the parent handle is the only reason left for the refusal.
  EXPECT_EQ(WinCreateWindow(0x7777, "Child", "", 0, 0, 0, 1, 1, HWND_DESKTOP, HWND_TOP, 1, nullptr,
                            nullptr),
            NULLHANDLE);
  EXPECT_EQ(LastError(), MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_HWND));
  // A procedure that answers TRUE to WM_CREATE stops the creation.
  g_createAnswer = MRFROMSHORT(TRUE);
  // Cleared so that the first entry belongs to the window made next. The failed call returns no
  // handle, and the log is the only place to learn it from.
  g_received.clear();
  EXPECT_EQ(CreateTopLevel("Child", 0, 0, 1, 1), NULLHANDLE);
  ASSERT_FALSE(g_received.empty());
  EXPECT_FALSE(WinIsWindow(session.hab, g_received.front().hwnd));
  // A procedure that stops its own creation still gets WM_DESTROY, after which the handle is no
  // longer a window.
  EXPECT_EQ(Receivers(g_received.front().hwnd, WM_DESTROY), "A");
}

TEST_F(WindowClasses, AChildStandsFromItsParentsBottomEdge) {
  ASSERT_TRUE(WinRegisterClass(session.hab, "Plain", ProcA, 0, 0));
  HWND parent = CreateTopLevel("Plain", 0, 0, 20, 10);
  HWND child = WinCreateWindow(parent, "Plain", "", WS_VISIBLE, 2, 1, 5, 2, parent, HWND_TOP, 9,
                               nullptr, nullptr);
  ASSERT_NE(child, NULLHANDLE);
  pm::Rect r = pm::FindWindow(child)->rect;
  EXPECT_EQ(r.x, 2);
  // The stored rectangle counts rows from the top, while the call gave y from the bottom: height
  // 10, less 1 row below and 2 rows of its own, puts the top at 7.
  EXPECT_EQ(r.y, 10 - 1 - 2);
  EXPECT_EQ(WinWindowFromID(parent, 9), child);
  // In a frame, from the bottom of the area inside its border.
  pm::FrameWindowArgs args;
  args.clientCx = 20;
  args.clientCy = 10;
  HWND frame = pm::CreateFrameWindow(args).frame;
  HWND item = WinCreateWindow(frame, "Plain", "", WS_VISIBLE, 2, 1, 5, 2, frame, HWND_TOP, 9,
                              nullptr, nullptr);
  // The same 7 as in the plain parent: the 10 rows inside count, not the larger outer height of
  // the frame.
  EXPECT_EQ(pm::FindWindow(item)->rect.y, 10 - 1 - 2);
  WinDestroyWindow(parent);
  WinDestroyWindow(frame);
}

class StandardFrame : public WindowClasses {
 protected:
  void SetUp() override {
    // The override replaces the base version, so it is called by hand. Without it the log and the
    // WM_CREATE answer of an earlier test would remain.
    WindowClasses::SetUp();
    ASSERT_TRUE(WinRegisterClass(session.hab, "Client", ProcA, 0, 0));
  }
  // Asks for a client of 10 by 4. With a border the frame around it is 12 by 6, and a full-screen
  // frame has no border and is itself 10 by 4.
  pm::FrameWindow Make(bool fullScreen) {
    pm::FrameWindowArgs args;
    args.title = "Framed";
    args.clientClass = "Client";
    args.clientCx = 10;
    args.clientCy = 4;
    args.fullScreen = fullScreen;
    return pm::CreateFrameWindow(args);
  }
};

TEST_F(StandardFrame, TheClientFillsTheFrameInsideItsBorder) {
  struct Case {
    bool fullScreen;
    int frameCx, frameCy;  // the frame made 10 x 4 inside, then sized so
    int clientCx, clientCy;
  };
  // A border takes one cell on each side, so 30 by 9 leaves 28 by 7. A frame of 2 by 2 would leave
  // nothing, but the client keeps at least 1 by 1. Full-screen frames give the client their whole
  // size.
  const Case cases[] = {
      {false, 12, 6, 10, 4}, {false, 30, 9, 28, 7}, {false, 2, 2, 1, 1},
      {true, 10, 4, 10, 4},  {true, 30, 9, 30, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameCx) + " x " + std::to_string(c.frameCy) +
                 (c.fullScreen ? " full screen" : ""));
    pm::FrameWindow made = Make(c.fullScreen);
    ASSERT_NE(made.client, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(made.frame, FID_CLIENT), made.client);
    EXPECT_EQ(pm::ClientOf(made.frame), made.client);
    pm::SizeWindow(made.frame, c.frameCx, c.frameCy);
    pm::Rect frame = pm::FindWindow(made.frame)->rect;
    pm::Rect client = pm::FindWindow(made.client)->rect;
    EXPECT_EQ(frame.cx, c.frameCx);
    EXPECT_EQ(frame.cy, c.frameCy);
    EXPECT_EQ(client.cx, c.clientCx);
    EXPECT_EQ(client.cy, c.clientCy);
    // The client's position is relative to the area inside the border, so it stays 0, 0 with and
    // without one.
    EXPECT_EQ(client.x, 0);
    EXPECT_EQ(client.y, 0);
    WinDestroyWindow(made.frame);
  }
}

TEST_F(StandardFrame, TheClientHearsOfItsNewSizeAndStandsInsideTheBorder) {
  pm::FrameWindow made = Make(false);
  pm::CentreWindow(made.frame);
  pm::ShowWindow(made.frame, true);
  pm::Activate(made.frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), made.client) << "the frame hands its client the focus";
  // Showing and activating have sent messages of their own; from here on the log holds only what
  // the resizing causes.
  g_received.clear();
  pm::SizeWindow(made.frame, 22, 7);
  ASSERT_EQ(Receivers(made.client, WM_SIZE), "A");
  // WM_SIZE is the last message logged and brings the size before the change. The new client size
  // would be 20 by 5, from 22 by 7 less the border.
  EXPECT_EQ(g_received.back().mp1, Bits(MPFROM2SHORT(10, 4))) << "the old size";
  pm::SizeWindow(made.frame, 22, 7);
  // A second WM_SIZE would make this "AA".
  EXPECT_EQ(Receivers(made.client, WM_SIZE), "A") << "no news without a change";
  // The client paints inside the border, the frame's title above it.
  ht::PumpMessages();
  auto title = ht::FindOnScreen("Framed");
  auto painted = ht::FindOnScreen("painted");
  ASSERT_NE(title.first, -1);
  // The title stands in the top border row, and the client's first row comes right below it.
  EXPECT_EQ(painted.second, title.second + 1);
  EXPECT_EQ(painted.first, pm::FindWindow(made.frame)->rect.x + pm::kFrameBorder);
  WinDestroyWindow(made.frame);
}

TEST_F(StandardFrame, AMaximisedFrameFollowsTheScreenAndItsClientFollowsIt) {
  pm::FrameWindowArgs args;
  args.clientClass = "Client";
  // Only a frame with a size border can be maximised or given a restored size; the calls further
  // down would fail on another one.
  args.frameFlags = FCF_SIZEBORDER;
  args.maximised = true;
  HWND frame = pm::CreateFrameWindow(args).frame;
  pm::ShowWindow(frame, true);
  // The frame takes its new size while messages are pumped, so its rectangle is read only after
  // that.
  ht::ResizeDisplay(60, 20);
  ht::PumpMessages();
  pm::Rect f = pm::FindWindow(frame)->rect;
  pm::Rect c = pm::FindWindow(pm::ClientOf(frame))->rect;
  EXPECT_EQ(f.cx, 60);
  // Of the 20 rows one belongs to the window list, which leaves 19. The border takes two more in
  // each direction, so the client is 58 by 17.
  EXPECT_EQ(f.cy, 19) << "the desktop, above the window list's line";
  EXPECT_EQ(c.cx, 58);
  EXPECT_EQ(c.cy, 17);
  // Restored: the size it was given, the client inside it.
  ASSERT_TRUE(pm::SetRestoredSize(frame, 30, 8));
  ASSERT_TRUE(pm::MaximiseWindow(frame, false));
  EXPECT_EQ(pm::FindWindow(pm::ClientOf(frame))->rect.cx, 28);
  EXPECT_EQ(pm::FindWindow(pm::ClientOf(frame))->rect.cy, 6);
  WinDestroyWindow(frame);
}

TEST_F(StandardFrame, PlacementIsForTopLevelWindowsOnly) {
  pm::FrameWindow made = Make(false);
  // The client is a child of the frame, so placing it against the desktop is refused.
  EXPECT_FALSE(pm::CentreWindow(made.client));
  EXPECT_FALSE(pm::AnchorWindow(made.client, 1, 1));
  EXPECT_FALSE(pm::SetRestoredSize(made.frame, 20, 5)) << "not a sizable frame";
  EXPECT_FALSE(pm::MaximiseWindow(made.frame, true)) << "not a sizable frame";
  // An anchor far off the screen is accepted, and the frame is pulled back to fit. It is 12 by 6,
  // so its left edge ends at 80 - 12 = 68. With its bottom on the desktop's lowest row, its top is
  // 23 - 6 = 17.
  EXPECT_TRUE(pm::AnchorWindow(made.frame, 500, 0));
  pm::ShowWindow(made.frame, true);
  ht::PumpMessages();
  pm::Rect r = pm::FindWindow(made.frame)->rect;
  EXPECT_EQ(r.x, 80 - 12) << "moved only as far as needed to be fully visible";
  EXPECT_EQ(r.y, 23 - 6);
  WinDestroyWindow(made.frame);
}

}  // namespace
