// The started programs' own windows: a window that names the program's
// process (or a process it started) is found, with or without a window
// manager's client list; a foreground program's window is made active, a
// background one leaves the active window as it was; a program whose
// window never comes is looked for no longer after the limit; closing
// asks its window to close as the desktop's close button does.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "display/x11/program_windows.h"
#include "x11_fixture.h"

#undef None

namespace x11_test {
namespace {

using platform::display::x11::ProgramWindows;

Atom AtomOf(::Display* d, const char* name) { return XInternAtom(d, name, False); }

// A child process of the test that waits to be ended (a program that a
// started script started); ended with the object.
class ChildProcess {
 public:
  ChildProcess() {
    pid_ = fork();
    if (pid_ == 0) {
      pause();
      _exit(0);
    }
  }
  ~ChildProcess() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  int Pid() const { return pid_; }

 private:
  int pid_;
};

class ProgramWindowsTest : public X11Fixture {
 protected:
  // Another client's top-level window that names process `pid`.
  Window ClientWindow(int pid, bool deletable = true) {
    Window w = XCreateSimpleWindow(probe_, DefaultRootWindow(probe_), 10, 10, 100, 50, 0, 0, 0);
    long value = pid;
    XChangeProperty(probe_, w, AtomOf(probe_, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    if (deletable) {
      Atom deleteWindow = AtomOf(probe_, "WM_DELETE_WINDOW");
      XSetWMProtocols(probe_, w, &deleteWindow, 1);
    }
    XSync(probe_, False);
    return w;
  }
  void SetRootWindows(const char* name, const std::vector<Window>& windows) {
    std::vector<long> values(windows.begin(), windows.end());
    XChangeProperty(probe_, DefaultRootWindow(probe_), AtomOf(probe_, name), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(probe_, False);
  }
  // The probe plays a window manager: it announces itself and receives
  // what is sent to the root for one.
  void PlayWindowManager() {
    Window check = XCreateSimpleWindow(probe_, DefaultRootWindow(probe_), 0, 0, 1, 1, 0, 0, 0);
    SetRootWindows("_NET_SUPPORTING_WM_CHECK", {check});
    XSelectInput(probe_, DefaultRootWindow(probe_), SubstructureRedirectMask);
    XSync(probe_, False);
  }
  // The client messages of `type` that reached the probe, with their window and data.
  std::vector<XClientMessageEvent> ProbeMessages(const char* type) {
    Atom wanted = AtomOf(probe_, type);
    while (XPending(probe_) > 0) {
      XEvent event;
      XNextEvent(probe_, &event);
      if (event.type == ClientMessage) messages_.push_back(event.xclient);
    }
    std::vector<XClientMessageEvent> found;
    for (const auto& m : messages_)
      if (m.message_type == wanted) found.push_back(m);
    return found;
  }
  // The display's messages travel on a connection of their own: a round
  // trip of the probe's does not wait for them.
  std::vector<XClientMessageEvent> WaitMessages(const char* type, size_t count) {
    PumpUntil([&] { return ProbeMessages(type).size() >= count; });
    return ProbeMessages(type);
  }
  bool Finds(int pid, Window w) {
    return PumpUntil([&] { return display_->ProgramXid(pid) == w; });
  }
  std::vector<XClientMessageEvent> messages_;
};

struct FindCase {
  const char* name;
  bool clientList;  // the window manager lists it (else it maps, with none)
  bool child;       // it names a process the program started
};

class ProgramWindowFound : public ProgramWindowsTest,
                           public ::testing::WithParamInterface<FindCase> {};

TEST_P(ProgramWindowFound, ByItsProcess) {
  ChildProcess child;
  int watched = getpid();
  int named = GetParam().child ? child.Pid() : watched;
  display_->WatchProgramWindow(watched, false);
  Window stranger = ClientWindow(watched + 100000);
  Window w = ClientWindow(named);
  if (GetParam().clientList) {
    SetRootWindows("_NET_CLIENT_LIST", {stranger, w});
  } else {
    XMapWindow(probe_, stranger);
    XMapWindow(probe_, w);
    XSync(probe_, False);
  }
  ASSERT_TRUE(Finds(watched, w));
  EXPECT_TRUE(display_->HasProgramWindow(watched));
  EXPECT_FALSE(display_->HasProgramWindow(watched + 100000));
  // Its end is noticed.
  XDestroyWindow(probe_, w);
  XSync(probe_, False);
  EXPECT_TRUE(PumpUntil([&] { return !display_->HasProgramWindow(watched); }));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramWindowFound,
                         ::testing::Values(FindCase{"MappedWithoutWindowManager", false, false},
                                           FindCase{"InTheClientList", true, false},
                                           FindCase{"OfAProcessItStarted", true, true},
                                           FindCase{"MappedOfAProcessItStarted", false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ProgramWindowsTest, ForegroundAsksTheWindowManagerToActivateIt) {
  PlayWindowManager();
  int pid = getpid();
  display_->WatchProgramWindow(pid, true);
  Window w = ClientWindow(pid);
  SetRootWindows("_NET_CLIENT_LIST", {w});
  ASSERT_TRUE(Finds(pid, w));
  auto sent = WaitMessages("_NET_ACTIVE_WINDOW", 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].window, w);
  EXPECT_EQ(sent[0].data.l[0], 2) << "as a pager, for the user";
  // A switch later asks again.
  EXPECT_TRUE(display_->ActivateProgramWindow(pid));
  EXPECT_EQ(WaitMessages("_NET_ACTIVE_WINDOW", 2).size(), 2u);
}

TEST_F(ProgramWindowsTest, ForegroundWithoutWindowManagerGivesItTheKeyboard) {
  int pid = getpid();
  // A switch before the window comes makes it come to the front.
  display_->WatchProgramWindow(pid, false);
  EXPECT_TRUE(display_->ActivateProgramWindow(pid));
  Window w = ClientWindow(pid);
  XMapWindow(probe_, w);
  XSync(probe_, False);
  ASSERT_TRUE(Finds(pid, w));
  Window focus = 0;
  int revert = 0;
  EXPECT_TRUE(PumpUntil([&] {
    XGetInputFocus(probe_, &focus, &revert);
    return focus == w;
  }));
}

TEST_F(ProgramWindowsTest, BackgroundGivesTheKeyboardBackOnce) {
  PlayWindowManager();
  Window ours = XCreateSimpleWindow(probe_, DefaultRootWindow(probe_), 0, 0, 10, 10, 0, 0, 0);
  SetRootWindows("_NET_ACTIVE_WINDOW", {ours});
  int pid = getpid();
  display_->WatchProgramWindow(pid, false);
  Window w = ClientWindow(pid);
  SetRootWindows("_NET_CLIENT_LIST", {w});
  ASSERT_TRUE(Finds(pid, w));
  XSync(probe_, False);
  EXPECT_TRUE(ProbeMessages("_NET_ACTIVE_WINDOW").empty());
  // The window manager gives the new window the keyboard: it is given back.
  SetRootWindows("_NET_ACTIVE_WINDOW", {w});
  ASSERT_TRUE(PumpUntil([&] { return !ProbeMessages("_NET_ACTIVE_WINDOW").empty(); }));
  auto sent = ProbeMessages("_NET_ACTIVE_WINDOW");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].window, ours);
  // Only once: the user may choose it later.
  SetRootWindows("_NET_ACTIVE_WINDOW", {ours});
  SetRootWindows("_NET_ACTIVE_WINDOW", {w});
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(ProbeMessages("_NET_ACTIVE_WINDOW").size(), 1u);
}

struct CloseCase {
  const char* name;
  bool deletable;  // WM_DELETE_WINDOW among its protocols
  const char* message;
};

class ProgramWindowClose : public ProgramWindowsTest,
                           public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ProgramWindowClose, AsksTheWindowToClose) {
  PlayWindowManager();
  int pid = getpid();
  EXPECT_FALSE(display_->CloseProgramWindow(pid)) << "no window known";
  display_->WatchProgramWindow(pid, false);
  Window w = ClientWindow(pid, GetParam().deletable);
  SetRootWindows("_NET_CLIENT_LIST", {w});
  ASSERT_TRUE(Finds(pid, w));
  EXPECT_TRUE(display_->CloseProgramWindow(pid));
  auto sent = WaitMessages(GetParam().message, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].window, w);
  if (GetParam().deletable)
    EXPECT_EQ(static_cast<Atom>(sent[0].data.l[0]), AtomOf(probe_, "WM_DELETE_WINDOW"));
  else
    EXPECT_EQ(sent[0].data.l[1], 2) << "as a pager";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramWindowClose,
                         ::testing::Values(CloseCase{"WithDeleteProtocol", true, "WM_PROTOCOLS"},
                                           CloseCase{"WithoutDeleteProtocol", false,
                                                     "_NET_CLOSE_WINDOW"}),
                         [](const auto& info) { return info.param.name; });

// The limit, on a connection of its own with the clock in the test's hand.
TEST_F(ProgramWindowsTest, AProgramNotFoundWithinTheLimitIsDropped) {
  ::Display* own = XOpenDisplay(server_.Name().c_str());
  ASSERT_NE(own, nullptr);
  platform::display::x11::Connection x;
  x.display = own;
  x.root = DefaultRootWindow(own);
  x.atoms.Intern(own);
  {
    ProgramWindows programs(x);
    auto start = ProgramWindows::Clock::now();
    EXPECT_EQ(programs.MillisToDeadline(start), -1) << "nothing looked for";
    programs.Watch(1111, false, start);
    programs.Watch(2222, true, start + std::chrono::seconds(10));
    EXPECT_EQ(programs.MillisToDeadline(start),
              std::chrono::milliseconds(ProgramWindows::kWait).count());
    XWindowAttributes root{};
    XGetWindowAttributes(own, x.root, &root);
    EXPECT_NE(root.your_event_mask & SubstructureNotifyMask, 0);

    programs.CheckDeadline(start + ProgramWindows::kWait);
    EXPECT_FALSE(programs.Looking(1111));
    EXPECT_TRUE(programs.Looking(2222));
    programs.CheckDeadline(start + ProgramWindows::kWait + std::chrono::seconds(10));
    EXPECT_FALSE(programs.Looking(2222));
    EXPECT_EQ(programs.MillisToDeadline(start), -1);
    // Nothing more is heard from the root.
    XGetWindowAttributes(own, x.root, &root);
    EXPECT_EQ(root.your_event_mask, 0);
    EXPECT_FALSE(programs.Activate(1111));
  }
  XCloseDisplay(own);
}

}  // namespace
}  // namespace x11_test
