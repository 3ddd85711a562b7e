// Text sessions with real ptys: the probe program runs in a session
// window, writes known sequences and reads the keys typed into the window;
// the window's cells and what the probe read are checked.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog/modal_loop.h"
#include "display/display.h"
#include "display/terminal/key_reader.h"
#include "headless_session.h"
#include "host/drives.h"
#include "os2.h"
#include "pm/input_router.h"
#include "pm/placement.h"
#include "pm/typing_pause.h"
#include "pm/window.h"
#include "pm/window_list_popup.h"
#include "pm/window_manager.h"
#include "session_view_fixture.h"
#include "sessions/session_window.h"
#include "sessions/text_session.h"
#include "sessions_probe.h"
#include "start_records.h"
#include "testing/headless.h"
#include "testing/headless_display.h"
#include "testing/start_requests.h"

namespace {

using namespace session_view_test;
using platform::display::Cell;
using platform::display::Role;

// The dialog and the probe's sessions (session_view_fixture.h), with the
// window list at hand.
class TextSessions : public SessionDesktop {
 protected:
  // In the open window list: moves the highlight down to the entry that
  // reads `label`.
  void MoveInWindowList(const std::string& label) {
    auto [x, y] = platform::testing::FindOnScreen(label);
    ASSERT_GE(y, 0) << label;
    platform::display::Screen screen = platform::testing::CurrentScreen();
    int chosen = -1;
    for (int row = 0; row < screen.rows; ++row)
      if (screen.At(x, row).role == Role::WindowListActive && row != screen.rows - 1) chosen = row;
    ASSERT_GE(chosen, 0) << "no entry is chosen";
    for (; chosen < y; ++chosen) Key(platform::display::Key::Down);
    for (; chosen > y; --chosen) Key(platform::display::Key::Up);
    platform::testing::PumpMessages();
    ASSERT_EQ(platform::testing::CurrentScreen().At(x, y).role, Role::WindowListActive) << label;
  }

  // Opens the window list (unless it is open), chooses `label`, Enter.
  void ChooseInWindowList(const std::string& label) {
    if (platform::pm::WindowListPopup() == NULLHANDLE) {
      CtrlKey(platform::display::Key::Escape);
      platform::testing::PumpMessages();
    }
    MoveInWindowList(label);
    Key(platform::display::Key::Enter);
    platform::testing::PumpMessages();
    platform::testing::PumpMessages();  // the switch is posted
  }

  static void CtrlKey(platform::display::Key key) { Key(key, false, true); }

  // What the real terminal would send, in one read, decoded as the
  // terminal driver decodes it (a UTF-8 terminal).
  static void TerminalSends(const std::string& bytes) {
    platform::display::terminal::KeyDecoder decoder;
    std::vector<platform::display::InputEvent> events;
    decoder.Feed(bytes, events);
    decoder.Flush(events);
    for (platform::display::InputEvent& event : events)
      platform::testing::CurrentHeadlessDisplay()->Inject(std::move(event));
  }
};

struct TypeCase {
  const char* name;
  bool dosStartSession;
  USHORT type;       // SessionType or progc
  const char* size;  // of the pty: a window's client area, or the whole screen
};

class TextSessionTypes : public TextSessions, public testing::WithParamInterface<TypeCase> {};

// Every text type, through either service: the program leads a process
// session whose controlling terminal is a pty of its own, which is also
// its standard input, output and error; TERM names the emulation.
TEST_P(TextSessionTypes, RunOnAPtyOfTheirOwn) {
  std::string block = Block({"QUINTREL_PROBE_REPORT=" + report_.string(), "A=1"});
  if (GetParam().dosStartSession) {
    STARTDATA data = start_records::ChildSession(kProbe, block.data());
    data.SessionType = GetParam().type;
    ULONG id = 0;
    PID pid = 0;
    ASSERT_EQ(DosStartSession(&data, &id, &pid), NO_ERROR);
    started_.push_back(pid);
  } else {
    PROGDETAILS details = start_records::Details(kProbe, block.data());
    details.progt.progc = GetParam().type;
    ASSERT_NE(WinStartApp(dialog_, &details, nullptr, nullptr, SAF_INSTALLEDCMDLINE), NULLHANDLE);
  }
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  if (!GetParam().dosStartSession) started_.push_back(static_cast<PID>(report.pid));
  EXPECT_EQ(report.stdinTarget.rfind("/dev/pts/", 0), 0u) << report.stdinTarget;
  EXPECT_EQ(report.stdoutTarget, report.stdinTarget);
  EXPECT_EQ(report.stderrTarget, report.stdinTarget);
  EXPECT_TRUE(report.ctty);
  EXPECT_EQ(report.sid, report.pid);
  EXPECT_EQ(report.fds, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(report.env, (std::vector<std::string>{"QUINTREL_PROBE_REPORT=" + report_.string(),
                                                  "A=1", "TERM=xterm-256color"}));
  EXPECT_EQ(report.size, GetParam().size) << "on an 80 x 24 screen";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSessionTypes,
    testing::Values(TypeCase{"OS2Window", true, SSF_TYPE_WINDOWABLEVIO, "78x21"},
                    TypeCase{"OS2Fullscreen", true, SSF_TYPE_FULLSCREEN, "80x24"},
                    TypeCase{"DOSWindow", true, SSF_TYPE_WINDOWEDVDM, "78x21"},
                    TypeCase{"DOSFullscreen", true, SSF_TYPE_VDM, "80x24"},
                    TypeCase{"AppWindowableVio", false, PROG_WINDOWABLEVIO, "78x21"},
                    TypeCase{"AppFullscreen", false, PROG_FULLSCREEN, "80x24"},
                    TypeCase{"AppWindowedVdm", false, PROG_WINDOWEDVDM, "78x21"},
                    TypeCase{"AppVdm", false, PROG_VDM, "80x24"}),
    [](const testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

// Without a block a session's program gets the launcher's environment,
// less what describes the terminal the launcher runs in, and told what its
// own terminal is; a block is used as it is, with TERM added if missing.
TEST_F(TextSessions, WithoutABlockTheOuterTerminalIsLeftOut) {
  const std::vector<std::pair<const char*, const char*>> outer = {
      {"TERM", "screen"},
      {"TMUX", "/tmp/tmux-0/default,1,0"},
      {"TMUX_PANE", "%1"},
      {"TERM_PROGRAM", "tmux"},
      {"TERM_PROGRAM_VERSION", "3.3a"},
      {"STY", "1.pts-0.host"},
      {"WINDOW", "0"},
      {"COLORTERM", "24bit"}};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& [name, value] : outer) {
    saved.emplace_back(name, getenv(name) ? getenv(name) : "");
    setenv(name, value, 1);
  }
  setenv("QUINTREL_PROBE_REPORT", report_.c_str(), 1);
  setenv("QUINTREL_SESSIONS_MARK", "inherited", 1);
  PROGDETAILS details = start_records::Details(kProbe);
  HAPP happ = WinStartApp(dialog_, &details, nullptr, nullptr, SAF_INSTALLEDCMDLINE);
  unsetenv("QUINTREL_PROBE_REPORT");
  unsetenv("QUINTREL_SESSIONS_MARK");
  for (const auto& [name, value] : saved) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  ASSERT_NE(happ, NULLHANDLE);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  started_.push_back(static_cast<PID>(report.pid));
  auto has = [&](const std::string& entry) {
    return std::count(report.env.begin(), report.env.end(), entry) == 1;
  };
  EXPECT_TRUE(has("QUINTREL_SESSIONS_MARK=inherited"));
  EXPECT_TRUE(has("TERM=xterm-256color"));
  EXPECT_TRUE(has("COLORTERM=truecolor"));
  for (const auto& [name, value] : outer) {
    if (std::string(name) == "TERM" || std::string(name) == "COLORTERM") continue;
    EXPECT_EQ(std::count_if(
                  report.env.begin(), report.env.end(),
                  [&](const std::string& e) { return e.rfind(std::string(name) + "=", 0) == 0; }),
              0)
        << name;
  }
}

TEST_F(TextSessions, ABlockWithTermKeepsIt) {
  ASSERT_NE(StartProbe("ready", PROG_WINDOWABLEVIO, true, {"TERM=vt100"}), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("ready"); }));
  Char("q");
  ProbeReport report;
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  report = ParseReport(report_);
  EXPECT_EQ(std::count(report.env.begin(), report.env.end(), "TERM=vt100"), 1);
  EXPECT_EQ(std::count_if(report.env.begin(), report.env.end(),
                          [](const std::string& e) { return e.rfind("TERM=", 0) == 0; }),
            1);
}

TEST_F(TextSessions, TheWindowShowsWhatTheProgramWrote) {
  // Colours of the 16, 256 and 24-bit kinds, reverse video, line drawing,
  // a wide character, a title, and the cursor left at row 5, column 10.
  ASSERT_NE(StartProbe("\\e]2;Probe title\\e\\\\e[31mRED\\e[0m \\e[38;5;200mP\\e[38;2;1;2;3mT"
                       "\\e[0m \\e[7mR\\e[0m \\e(0qx\\e(B \xe4\xb8\xad!\\e[5;10H"),
            NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("RED"); }));
  PumpUntil([&] { return Terminal().Title() == "Probe title"; });
  EXPECT_EQ(Terminal().Title(), "Probe title");

  struct Expected {
    int x;
    char32_t ch;
    uint32_t fg;
    uint8_t attributes;
  };
  const Expected row[] = {
      {0, U'R', 1, 0},
      {3, U' ', platform::display::kInkDefault, 0},
      {4, U'P', 200, 0},
      {5, U'T', platform::display::kInkRgb | 0x010203, 0},
      {7, U'R', platform::display::kInkDefault, platform::display::kInkReverse},
      {9, U'─', platform::display::kInkDefault, 0},
      {10, U'│', platform::display::kInkDefault, 0},
      {12, U'中', platform::display::kInkDefault, 0},
      {13, U' ', platform::display::kInkDefault, 0},  // the right half of the wide character
      {14, U'!', platform::display::kInkDefault, 0},
  };
  for (const Expected& e : row) {
    Cell cell = ClientCell(e.x, 0);
    EXPECT_EQ(cell.role, Role::Inked) << "column " << e.x;
    EXPECT_EQ(cell.ch, e.ch) << "column " << e.x;
    EXPECT_EQ(cell.ink.fg, e.fg) << "column " << e.x;
    EXPECT_EQ(cell.ink.attributes, e.attributes) << "column " << e.x;
    EXPECT_EQ(cell.wideTail, e.x == 13) << "column " << e.x;
  }
  platform::display::Screen screen = platform::testing::CurrentScreen();
  headless::CellRect rect = headless::ScreenRectOf(frame_);
  EXPECT_TRUE(screen.caretVisible);
  EXPECT_EQ(screen.caretX, rect.x + 1 + 9);
  EXPECT_EQ(screen.caretY, rect.y + 1 + 4);
  // The frame fills the desktop and carries the program's own title.
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.y, 0);
  EXPECT_EQ(rect.cx, 80);
  EXPECT_EQ(rect.cy, 23);
  EXPECT_EQ(platform::testing::ScreenText(rect.x, rect.y, rect.cx).find("Probe title") ==
                std::string::npos,
            false)
      << Dump();
}

// The title a program sets shows on its frame, without the control
// characters in it (they would reach the real terminal); without one the
// frame keeps the program's name. Its bell rings the real terminal while
// its window is in front, and marks its window-list entry while it is
// behind, until it is switched to.
TEST_F(TextSessions, TheProgramsTitleAndBellReachTheDesktop) {
  AddDialogEntry();
  ASSERT_NE(StartProbe("\\e]2;My\x01\x7f\xc2\x85title\a\atitled"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("titled"); }));
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::FindWindow(frame_)->text, "Mytitle");
  EXPECT_EQ(platform::testing::BellCount(), 1) << "in front: the real terminal's bell";
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return !HasEntry(started_.back()); }));

  fs::remove(report_);
  ASSERT_NE(StartProbe("behind\a", PROG_WINDOWABLEVIO, false), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows(")!"); })) << Dump();
  EXPECT_EQ(platform::testing::BellCount(), 1) << "behind: no bell, a mark";
  EXPECT_EQ(platform::pm::FindWindow(frame_)->text, kProbe) << "no title of its own";
  ChooseInWindowList(")!");
  EXPECT_TRUE(Shows("behind"));
  EXPECT_FALSE(Shows(")!")) << Dump();
  Char("q");
}

TEST_F(TextSessions, TheAlternateScreenComesAndGoes) {
  ASSERT_NE(StartProbe("PRIMARY\\e[?1049h\\e[Halt"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("alt"); }));
  EXPECT_TRUE(Terminal().AlternateScreen());
  EXPECT_FALSE(Shows("PRIMARY"));
}

TEST_F(TextSessions, KeysReachTheProgramInTheTerminalsEncoding) {
  ASSERT_NE(StartProbe("keys?"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("keys?"); }));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), platform::pm::FindWindow(frame_)->children.front());
  platform::testing::TypeText("a\xc3\xa9");
  Key(platform::display::Key::Up);
  Key(platform::display::Key::Enter);
  Key(platform::display::Key::Escape);
  KeyWith(platform::display::Key::Char, false, false, true, "c");  // Ctrl+C
  Key(platform::display::Key::Tab);
  platform::testing::PressChar("x", true);  // Alt+X
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  // a, é in UTF-8, Up, Enter, Escape, Ctrl+C, Tab, Alt+x, q.
  EXPECT_EQ(ParseReport(report_).keys, "61c3a91b5b410d1b03091b7871");
}

struct KeyBytes {
  const char* name;
  platform::display::Key key;
  bool shift, alt, ctrl;
  const char* hex;  // what the program reads
};

class SessionKeys : public TextSessions, public testing::WithParamInterface<KeyBytes> {};

// The keys that are not characters, with their modifiers, in xterm's
// encoding (SS3 for F1..F4, CSI n ~ for the others, ;m for a modifier).
TEST_P(SessionKeys, ReachTheProgramAsXtermSendsThem) {
  ASSERT_NE(StartProbe("keys?"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("keys?"); }));
  KeyWith(GetParam().key, GetParam().shift, GetParam().alt, GetParam().ctrl);
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  EXPECT_EQ(ParseReport(report_).keys, std::string(GetParam().hex) + "71");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionKeys,
    testing::Values(
        KeyBytes{"PageUp", platform::display::Key::PageUp, false, false, false, "1b5b357e"},
        KeyBytes{"PageDown", platform::display::Key::PageDown, false, false, false, "1b5b367e"},
        KeyBytes{"CtrlPageUp", platform::display::Key::PageUp, false, false, true, "1b5b353b357e"},
        KeyBytes{"F1", platform::display::Key::F1, false, false, false, "1b4f50"},
        KeyBytes{"F4", platform::display::Key::F4, false, false, false, "1b4f53"},
        KeyBytes{"ShiftF1", platform::display::Key::F1, true, false, false, "1b5b313b3250"},
        KeyBytes{"F5", platform::display::Key::F5, false, false, false, "1b5b31357e"},
        KeyBytes{"CtrlF5", platform::display::Key::F5, false, false, true, "1b5b31353b357e"},
        KeyBytes{"AltF3", platform::display::Key::F3, false, true, false, "1b5b313b3352"},
        KeyBytes{"F11", platform::display::Key::F11, false, false, false, "1b5b32337e"},
        KeyBytes{"ShiftF12", platform::display::Key::F12, true, false, false, "1b5b32343b327e"}),
    [](const testing::TestParamInfo<KeyBytes>& info) { return info.param.name; });

// The terminal's bytes for keys that the emulation alone would get wrong
// or that the terminal itself would have turned into signals: Alt with a
// character beyond ASCII is Escape and its UTF-8 bytes, Ctrl+Space is NUL,
// Ctrl+C, Ctrl+Z and Ctrl+backslash reach the program as their bytes (its
// own terminal makes signals of them).
struct TerminalBytes {
  const char* name;
  std::string sent;  // by the real terminal
  const char* hex;   // what the program reads
};

class KeysFromTheTerminal : public TextSessions,
                            public testing::WithParamInterface<TerminalBytes> {};

TEST_P(KeysFromTheTerminal, ReachTheProgramAsTheyAreMeant) {
  ASSERT_NE(StartProbe("keys?"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("keys?"); }));
  TerminalSends(GetParam().sent);
  EXPECT_EQ(KeysTheProbeRead(), std::string(GetParam().hex) + "71");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeysFromTheTerminal,
    testing::Values(TerminalBytes{"AltEAcute", "\x1b\xc3\xa9", "1bc3a9"},
                    TerminalBytes{"AltCyrillicEf", "\x1b\xd1\x84", "1bd184"},
                    TerminalBytes{"AltEuro", "\x1b\xe2\x82\xac", "1be282ac"},
                    TerminalBytes{"AltEmoji", "\x1b\xf0\x9f\x98\x80", "1bf09f9880"},
                    TerminalBytes{"AltAscii", "\x1bx", "1b78"},
                    TerminalBytes{"CtrlSpace", std::string(1, '\0'), "00"},
                    TerminalBytes{"CtrlAltSpace", std::string("\x1b\0", 2), "1b00"},
                    TerminalBytes{"CtrlC", "\x03", "03"}, TerminalBytes{"CtrlZ", "\x1a", "1a"},
                    TerminalBytes{"CtrlBackslash", "\x1c", "1c"}),
    [](const testing::TestParamInfo<TerminalBytes>& info) { return info.param.name; });

// The keys that the desktop or the session's window keeps reach a
// session's program through the window list: opened over the session, the
// list is put away by such a key, which goes to the program instead of
// acting on the desktop or the window's view.
struct ReservedKey {
  const char* name;
  platform::display::Key key;
  bool shift, alt, ctrl;
  const char* hex;  // what the program reads
};

class ReservedKeys : public TextSessions, public testing::WithParamInterface<ReservedKey> {};

TEST_P(ReservedKeys, GoToTheProgramThroughTheWindowList) {
  AddDialogEntry();
  ASSERT_NE(StartProbe("keys?"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("keys?"); }));
  HWND client = WinQueryFocus(HWND_DESKTOP);
  Key(platform::display::Key::F12);
  platform::testing::PumpMessages();
  ASSERT_NE(platform::pm::WindowListPopup(), NULLHANDLE);
  EXPECT_TRUE(Shows("F-key: to program")) << Dump();
  KeyWith(GetParam().key, GetParam().shift, GetParam().alt, GetParam().ctrl);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::WindowListPopup(), NULLHANDLE) << "the list is put away";
  EXPECT_EQ(platform::pm::ActiveWindow(), frame_) << "the desktop did nothing with the key";
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  EXPECT_EQ(Terminal().Cols(), 78) << "still maximised";
  EXPECT_EQ(KeysTheProbeRead(), std::string(GetParam().hex) + "71");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReservedKeys,
    testing::Values(
        ReservedKey{"F6", platform::display::Key::F6, false, false, false, "1b5b31377e"},
        ReservedKey{"ShiftF6", platform::display::Key::F6, true, false, false, "1b5b31373b327e"},
        ReservedKey{"F12", platform::display::Key::F12, false, false, false, "1b5b32347e"},
        ReservedKey{"CtrlEsc", platform::display::Key::Escape, false, false, true,
                    "1b5b32373b3575"},
        ReservedKey{"AltEsc", platform::display::Key::Escape, false, true, false, "1b1b"},
        ReservedKey{"AltF5", platform::display::Key::F5, false, true, false, "1b5b31353b337e"},
        ReservedKey{"AltF10", platform::display::Key::F10, false, true, false, "1b5b32313b337e"},
        // The window's own: its view's and its clipboard's.
        ReservedKey{"ShiftPageUp", platform::display::Key::PageUp, true, false, false,
                    "1b5b353b327e"},
        ReservedKey{"ShiftPageDown", platform::display::Key::PageDown, true, false, false,
                    "1b5b363b327e"},
        ReservedKey{"CtrlInsert", platform::display::Key::Insert, false, false, true,
                    "1b5b323b357e"},
        ReservedKey{"ShiftInsert", platform::display::Key::Insert, true, false, false,
                    "1b5b323b327e"}),
    [](const testing::TestParamInfo<ReservedKey>& info) { return info.param.name; });

// Opened from the dialog, the list leaves the desktop's keys to the
// desktop (F12 puts it away), and its key line says nothing of programs;
// over a session, Escape still puts it away and reaches nobody.
TEST_F(TextSessions, TheWindowListPassesKeysOnlyFromASession) {
  AddDialogEntry();
  ASSERT_NE(StartProbe("keys?", PROG_WINDOWABLEVIO, false), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Terminal().CellAt(0, 0).ch == U'k'; }));
  ASSERT_EQ(platform::pm::ActiveWindow(), dialog_);
  Key(platform::display::Key::F12);
  platform::testing::PumpMessages();
  ASSERT_NE(platform::pm::WindowListPopup(), NULLHANDLE);
  EXPECT_FALSE(Shows("to program")) << Dump();
  Key(platform::display::Key::F12);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::WindowListPopup(), NULLHANDLE);
  EXPECT_EQ(platform::pm::ActiveWindow(), dialog_);

  // Over the session: Escape puts the list away and reaches nobody.
  EXPECT_EQ(WinSwitchToProgram(WinQuerySwitchHandle(frame_, 0)), 0u);
  ASSERT_TRUE(PumpUntil([&] { return platform::pm::ActiveWindow() == frame_; }));
  CtrlKey(platform::display::Key::Escape);  // Ctrl+Esc opens it
  platform::testing::PumpMessages();
  ASSERT_NE(platform::pm::WindowListPopup(), NULLHANDLE);
  Key(platform::display::Key::Escape);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::WindowListPopup(), NULLHANDLE);
  Char("k");
  EXPECT_EQ(KeysTheProbeRead(), "6b71") << "Escape put the list away; the program never saw it";
}

// A paste into a session reaches its program exactly as the terminal sent
// it, line breaks, Tab and all, between the bracketed-paste markers when
// the program asked for them; nothing in it acts as a key of the desktop.
struct PasteToProgram {
  const char* name;
  bool programAsks;  // for bracketed paste (CSI ? 2004 h)
  std::string sent;  // by the real terminal
  std::string pasted;
};

class PastesIntoASession : public TextSessions,
                           public testing::WithParamInterface<PasteToProgram> {};

TEST_P(PastesIntoASession, ReachTheProgramAsPasted) {
  AddDialogEntry();
  ASSERT_NE(StartProbe(GetParam().programAsks ? "\\e[?2004hkeys?" : "keys?"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("keys?"); }));
  TerminalSends(GetParam().sent);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::WindowListPopup(), NULLHANDLE) << "a paste opened the window list";
  EXPECT_EQ(platform::pm::ActiveWindow(), frame_);
  std::string expected = Hex(GetParam().pasted);
  if (GetParam().programAsks) expected = Hex("\x1b[200~") + expected + Hex("\x1b[201~");
  EXPECT_EQ(KeysTheProbeRead(), expected + "71");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PastesIntoASession,
    testing::Values(
        PasteToProgram{"TwoLinesAndATabBracketed", true, "\x1b[200~echo one\r\necho two\t\x1b[201~",
                       "echo one\r\necho two\t"},
        PasteToProgram{"TwoLinesAndATabToAProgramThatDidNotAsk", false,
                       "\x1b[200~echo one\r\necho two\t\x1b[201~", "echo one\r\necho two\t"},
        PasteToProgram{"FromATerminalWithoutMarkers", true, "echo one\recho two\r\t",
                       "echo one\recho two\r\t"},
        PasteToProgram{"FromATerminalWithoutMarkersToAProgramThatDidNotAsk", false,
                       "echo one\recho two\r\t", "echo one\recho two\r\t"},
        PasteToProgram{"F12AndDeleteAreText", true, "\x1b[200~\x1b[24~\x1b[3~x\x03\x1b[201~",
                       "\x1b[24~\x1b[3~x\x03"},
        PasteToProgram{"EveryCharacter", true,
                       "\x1b[200~\xc3\xa9\xd1\x84\xe2\x82\xac\xf0\x9f\x98\x80\x1b[201~",
                       "\xc3\xa9\xd1\x84\xe2\x82\xac\xf0\x9f\x98\x80"}),
    [](const testing::TestParamInfo<PasteToProgram>& info) { return info.param.name; });

// A paste into the dialog keeps the dialog's rule: the entry field gets its
// text flattened (Tab and line breaks as spaces, controls and Escapes
// dropped), the window list does not open, and on a button nothing of it
// arrives.
TEST_F(TextSessions, APasteIntoAnEntryFieldIsFlattened) {
  AddDialogEntry();
  HWND field = WinWindowFromID(dialog_, DID_TEST_FIELD1);
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), field);
  TerminalSends("\x1b[200~a\tb\r\nc\x01\x1b[24~\x1b[3~d\x1b[201~");
  platform::testing::PumpMessages();
  char text[64] = {};
  WinQueryWindowText(field, sizeof text, text);
  EXPECT_STREQ(text, "a b c[24~[3~d");
  EXPECT_EQ(platform::pm::WindowListPopup(), NULLHANDLE) << "a paste opened the window list";

  HWND run = WinWindowFromID(dialog_, DID_OK);
  WinSetFocus(HWND_DESKTOP, run);
  TerminalSends("\x1b[200~rec\r\x1b[201~");
  platform::testing::PumpMessages();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), run);
  EXPECT_FALSE(platform::dialog::IsDismissed(dialog_));
  WinQueryWindowText(field, sizeof text, text);
  EXPECT_STREQ(text, "a b c[24~[3~d");
  EXPECT_TRUE(platform::testing::WindowList().size() == 1) << "nothing was started";
}

// A program that asks for the mouse (SGR reports) gets presses, releases
// and the wheel at the cell of its client area; a release off the window
// still reaches it, at the nearest cell.
TEST_F(TextSessions, TheMouseReachesAProgramThatAsksForIt) {
  ASSERT_NE(StartProbe("\\e[?1000h\\e[?1006hmouse?"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("mouse?"); }));
  PumpUntil([&] { return Terminal().WantsMouse(); });
  headless::CellRect rect = headless::ScreenRectOf(frame_);
  int x = rect.x + 1 + 4, y = rect.y + 1 + 2;  // the client's column 5, row 3
  platform::testing::MouseButton(x, y, 1, true);
  platform::testing::MouseButton(x, y, 1, false);
  platform::testing::MouseButton(x + 1, y, 2, true);
  platform::testing::MouseButton(x + 1, y, 2, false);
  platform::testing::TurnWheel(x, y, -1);
  platform::testing::TurnWheel(x, y, 1);
  platform::testing::MouseButton(x, y, 3, true);
  platform::testing::MouseButton(x, 23, 3, false);  // on the window list's line
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  std::string expected =
      "\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<2;6;3M\x1b[<2;6;3m\x1b[<64;5;3M"
      "\x1b[<65;5;3M\x1b[<1;5;3M\x1b[<1;5;21mq";
  EXPECT_EQ(ParseReport(report_).keys, Hex(expected));
}

TEST_F(TextSessions, AClickDoesNothingWhenTheProgramDidNotAskForTheMouse) {
  ASSERT_NE(StartProbe("plain"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("plain"); }));
  HWND client = platform::pm::FindWindow(frame_)->children.front();
  headless::CellRect rect = headless::ScreenRectOf(frame_);
  platform::testing::MouseButton(rect.x + 3, rect.y + 3, 1, true);
  platform::testing::MouseButton(rect.x + 3, rect.y + 3, 1, false);
  platform::testing::MouseButton(rect.x + 3, rect.y + 3, 2, true);
  platform::testing::MouseButton(rect.x + 3, rect.y + 3, 2, false);
  platform::testing::TurnWheel(rect.x + 3, rect.y + 3, 1);
  platform::testing::PumpMessages();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  EXPECT_EQ(ParseReport(report_).keys, "71");
}

// The cursor's shape that the program chose is the caret's while the
// session has the focus; the dialog's caret has the terminal's own.
TEST_F(TextSessions, TheCaretTakesTheShapeTheProgramChose) {
  ASSERT_NE(StartProbe("\\e[4 qshaped"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("shaped"); }));
  PumpUntil([&] {
    return platform::testing::CurrentScreen().caretShape ==
           platform::display::CaretShape::SteadyUnderline;
  });
  EXPECT_EQ(platform::testing::CurrentScreen().caretShape,
            platform::display::CaretShape::SteadyUnderline);
  platform::pm::Activate(dialog_);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog_, DID_TEST_FIELD1));
  platform::display::Screen screen = platform::testing::CurrentScreen();
  EXPECT_TRUE(screen.caretVisible);
  EXPECT_EQ(screen.caretShape, platform::display::CaretShape::Default);
}

// DECSCUSR as the program sends it, and the cursor's blinking set apart
// (CSI ? 12 h/l); the blinking block that a terminal starts with, and that
// a reset asks for, is the terminal's own shape.
TEST(TerminalEmulatorShapes, FollowWhatTheProgramAsks) {
  struct Case {
    const char* written;
    platform::display::CaretShape shape;
  };
  const Case cases[] = {
      {"", platform::display::CaretShape::Default},
      {"\x1b[0 q", platform::display::CaretShape::Default},
      {"\x1b[1 q", platform::display::CaretShape::Default},
      {"\x1b[2 q", platform::display::CaretShape::SteadyBlock},
      {"\x1b[3 q", platform::display::CaretShape::BlinkingUnderline},
      {"\x1b[4 q", platform::display::CaretShape::SteadyUnderline},
      {"\x1b[5 q", platform::display::CaretShape::BlinkingBar},
      {"\x1b[6 q", platform::display::CaretShape::SteadyBar},
      {"\x1b[4 q\x1b[?12h", platform::display::CaretShape::BlinkingUnderline},
      {"\x1b[5 q\x1b[?12l", platform::display::CaretShape::SteadyBar},
      {"\x1b[6 q\x1b\x63", platform::display::CaretShape::Default},  // and a full reset (ESC c)
  };
  for (const Case& c : cases) {
    platform::sessions::TerminalEmulator terminal(20, 5);
    terminal.Feed(c.written, strlen(c.written));
    EXPECT_EQ(terminal.CursorShape(), c.shape) << Hex(c.written);
  }
}

TEST_F(TextSessions, TheEndClosesTheWindowAndIsReported) {
  HAPP happ = StartProbe("bye");
  ASSERT_NE(happ, NULLHANDLE);
  PID pid = started_.back();
  ASSERT_TRUE(PumpUntil([&] { return Shows("bye"); }));
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return !EndsTold().empty(); }));
  EXPECT_FALSE(WinIsWindow(session_.hab, frame_));
  EXPECT_FALSE(HasEntry(pid));
  ASSERT_EQ(EndsTold().size(), 1u);
  EXPECT_EQ(EndsTold()[0].happ, happ);
  EXPECT_EQ(EndsTold()[0].code, 7);
  EXPECT_EQ(platform::pm::ActiveWindow(), dialog_) << "the dialog is active again";
}

TEST_F(TextSessions, ThePtyFollowsTheDisplaysSizeBeforeTheNextKey) {
  ASSERT_NE(StartProbe("sized"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("sized"); }));
  // The key right behind the resize: the program must read it at the new
  // size, not once the screen is composed again.
  platform::testing::ResizeDisplay(100, 30);
  Char("q");
  QMSG key{};
  ASSERT_TRUE(platform::pm::NextInputMessage(key));
  EXPECT_EQ(key.msg, static_cast<ULONG>(WM_CHAR));
  EXPECT_EQ(Terminal().Cols(), 98) << "sized before the key is dispatched";
  EXPECT_EQ(Terminal().Rows(), 27);
  WinDispatchMsg(session_.hab, &key);
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  EXPECT_EQ(ParseReport(report_).size, "98x27");
}

// A terminal too small for the dialog hides only the dialog: a windowed
// session in front goes on at that size and takes every key; once the
// dialog is switched to, the notice is in front and says how to go on.
TEST_F(TextSessions, ASessionGoesOnOnATerminalTooSmallForTheDialog) {
  AddDialogEntry();
  ASSERT_NE(StartProbe("inside"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("inside"); }));
  platform::testing::ResizeDisplay(40, 12);
  platform::testing::PumpMessages();
  EXPECT_TRUE(Shows("inside")) << Dump();
  EXPECT_FALSE(Shows(test_dialog::kTitle)) << Dump();
  EXPECT_EQ(Terminal().Cols(), 38);
  EXPECT_EQ(Terminal().Rows(), 9);

  ChooseInWindowList("Quintrel");
  EXPECT_EQ(platform::pm::ActiveWindow(), dialog_);
  EXPECT_TRUE(Shows("Terminal too small")) << Dump();
  EXPECT_TRUE(Shows("F12")) << Dump();
  EXPECT_FALSE(Shows("inside")) << "the notice is in front: " << Dump();
  Char("x");  // reaches nothing hidden
  // The session is the list's last entry (its label, a path, may be cut
  // in a list as narrow as this screen).
  CtrlKey(platform::display::Key::Escape);
  Key(platform::display::Key::End);
  Key(platform::display::Key::Enter);
  platform::testing::PumpMessages();
  platform::testing::PumpMessages();  // the switch is posted
  EXPECT_TRUE(Shows("inside")) << Dump();
  Char("k");
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  ProbeReport report = ParseReport(report_);
  EXPECT_EQ(report.keys, "6b71") << "every key typed to the session, none lost";
  EXPECT_EQ(report.size, "38x9");
}

TEST_F(TextSessions, ForegroundChoosesWhoHasTheFocus) {
  ASSERT_NE(StartProbe("behind", PROG_WINDOWABLEVIO, false), NULLHANDLE);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ActiveWindow(), dialog_);
  EXPECT_EQ(platform::pm::ZOrder().front(), frame_) << "started behind the dialog";
  HWND behind = frame_;
  ASSERT_NE(StartProbe("front"), NULLHANDLE);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ActiveWindow(), frame_);
  EXPECT_EQ(platform::pm::ZOrder().back(), frame_);
  // The window list switches to the one behind.
  EXPECT_EQ(WinSwitchToProgram(WinQuerySwitchHandle(behind, 0)), 0u);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ActiveWindow(), behind);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), platform::pm::FindWindow(behind)->children.front());
}

TEST_F(TextSessions, TheLaunchersEndHangsUpTheProgramsTerminal) {
  ASSERT_NE(StartProbe("waiting"), NULLHANDLE);
  PID pid = started_.back();
  ASSERT_TRUE(PumpUntil([&] { return Shows("waiting"); }));
  WinDestroyWindow(frame_);  // as the end of the launcher's message queue does
  EXPECT_TRUE(WaitUntil([&] { return !HasEntry(pid); })) << "the probe never ended";
}

TEST_F(TextSessions, AFullScreenSessionTakesTheWholeScreenWhileInFront) {
  AddDialogEntry();
  ASSERT_NE(StartProbe("FULL\\e[24;80HZ", PROG_FULLSCREEN), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("FULL"); }));
  // No frame, no desktop, no window list: the program's cells everywhere.
  EXPECT_EQ(platform::testing::FindOnScreen("FULL"), std::make_pair(0, 0));
  platform::display::Screen screen = platform::testing::CurrentScreen();
  EXPECT_EQ(screen.At(79, 23).ch, U'Z');
  EXPECT_EQ(screen.At(79, 23).role, Role::Inked);
  EXPECT_FALSE(Shows(test_dialog::kTitle));
  // The window list brings the desktop back, the list over it.
  CtrlKey(platform::display::Key::Escape);  // Ctrl+Esc
  platform::testing::PumpMessages();
  EXPECT_TRUE(Shows("Window List"));
  EXPECT_TRUE(Shows(test_dialog::kTitle));
  EXPECT_FALSE(Shows("FULL"));
  // Choosing the dialog leaves the session behind, unseen.
  ChooseInWindowList("Quintrel");
  EXPECT_EQ(platform::pm::ActiveWindow(), dialog_);
  EXPECT_FALSE(Shows("FULL"));
  EXPECT_FALSE(Shows("Window List"));
  // Switching to it shows it again, its size unchanged.
  EXPECT_EQ(WinSwitchToProgram(WinQuerySwitchHandle(frame_, 0)), 0u);
  ASSERT_TRUE(PumpUntil([&] { return Shows("FULL"); }));
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  EXPECT_EQ(ParseReport(report_).size, "80x24");
  ASSERT_TRUE(PumpUntil([&] { return Shows(test_dialog::kTitle); })) << "the desktop is back";
}

TEST_F(TextSessions, AWindowIsMaximisedAndRestored) {
  platform::testing::ResizeDisplay(120, 40);
  platform::testing::PumpMessages();
  ASSERT_NE(StartProbe("sizes"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("sizes"); }));
  struct Step {
    bool maximise;
    headless::CellRect frame;
    int cols, rows;
  };
  // Restored: a text window of 80 x 25 at the desktop's top right, the
  // dialog beside it; maximised: the whole desktop.
  const Step steps[] = {{false, {38, 0, 82, 27}, 80, 25}, {true, {0, 0, 120, 39}, 118, 37}};
  for (const Step& step : steps) {
    ASSERT_TRUE(platform::pm::MaximiseWindow(frame_, step.maximise));
    // The program hears of it at once, before anything is drawn.
    EXPECT_EQ(Terminal().Cols(), step.cols);
    EXPECT_EQ(Terminal().Rows(), step.rows);
    platform::testing::PumpMessages();
    headless::CellRect rect = headless::ScreenRectOf(frame_);
    EXPECT_EQ(std::make_tuple(rect.x, rect.y, rect.cx, rect.cy),
              std::make_tuple(step.frame.x, step.frame.y, step.frame.cx, step.frame.cy))
        << (step.maximise ? "maximised" : "restored");
    EXPECT_EQ(Shows("Fields"), !step.maximise) << Dump();
  }
  EXPECT_FALSE(platform::pm::MaximiseWindow(dialog_, false)) << "the dialog has no size to change";
  // A restored window never outgrows the desktop.
  ASSERT_TRUE(platform::pm::MaximiseWindow(frame_, false));
  platform::testing::ResizeDisplay(80, 24);
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  EXPECT_EQ(ParseReport(report_).size, "78x21");
}

TEST_F(TextSessions, TheWindowListSwitchesBetweenEveryEntry) {
  AddDialogEntry();
  ASSERT_NE(StartProbe("first", PROG_WINDOWABLEVIO, false), NULLHANDLE);
  HWND first = frame_;
  ASSERT_NE(StartProbe("second", PROG_WINDOWABLEVIO, false), NULLHANDLE);
  HWND second = frame_;
  platform::testing::PumpMessages();
  ASSERT_EQ(platform::pm::ActiveWindow(), dialog_);
  HWND focus = WinQueryFocus(HWND_DESKTOP);

  // The list names every entry, the active one chosen; Escape puts it away
  // and the focus is where it was.
  CtrlKey(platform::display::Key::Escape);
  platform::testing::PumpMessages();
  HWND popup = platform::pm::WindowListPopup();
  ASSERT_NE(popup, NULLHANDLE);
  auto [x0, y0] = platform::testing::FindOnScreen("Quintrel");
  auto [x1, y1] = platform::testing::FindOnScreen(std::string(kProbe) + " (1)");
  auto [x2, y2] = platform::testing::FindOnScreen(std::string(kProbe) + " (2)");
  EXPECT_TRUE(x0 >= 0 && y1 == y0 + 1 && y2 == y0 + 2 && x1 == x0 && x2 == x0)
      << "one entry a line, oldest first:\n"
      << Dump();
  EXPECT_EQ(platform::testing::CurrentScreen().At(x0, y0).role, Role::WindowListActive);
  Key(platform::display::Key::Escape);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::WindowListPopup(), NULLHANDLE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus);

  // Down twice and Enter: the second session, with the focus.
  ChooseInWindowList(std::string(kProbe) + " (2)");
  EXPECT_EQ(platform::pm::ActiveWindow(), second);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), platform::pm::FindWindow(second)->children.front());
  // Alt+Esc: on to the next entry with a window, round to the first.
  const HWND cycle[] = {dialog_, first, second, dialog_};
  for (HWND expected : cycle) {
    platform::testing::PressKey(platform::display::Key::Escape, true);
    EXPECT_TRUE(PumpUntil([&] { return platform::pm::ActiveWindow() == expected; }));
  }
  // A click on an entry of the list switches to it.
  CtrlKey(platform::display::Key::Escape);
  platform::testing::PumpMessages();
  auto [lx, ly] = platform::testing::FindOnScreen(std::string(kProbe) + " (2)");
  ASSERT_LT(ly, 23);
  platform::testing::Click(lx, ly);
  EXPECT_TRUE(PumpUntil([&] { return platform::pm::ActiveWindow() == second; }));
  EXPECT_EQ(platform::pm::WindowListPopup(), NULLHANDLE);
  // A click on an entry of the bottom line switches to it.
  auto [x, y] = platform::testing::FindOnScreen(std::string(kProbe) + " (1)");
  ASSERT_EQ(y, 23);
  platform::testing::Click(x + 3, y);
  EXPECT_TRUE(PumpUntil([&] { return platform::pm::ActiveWindow() == first; }));
}

TEST_F(TextSessions, ClosingAnEntryHangsUpItsProgram) {
  AddDialogEntry();
  HAPP happ = StartProbe("closing");
  ASSERT_NE(happ, NULLHANDLE);
  PID pid = started_.back();
  ASSERT_TRUE(PumpUntil([&] { return Shows("closing"); }));
  CtrlKey(platform::display::Key::Escape);
  platform::testing::PumpMessages();
  // The dialog's own entry is not a program it started: the alarm rings.
  int alarms = platform::testing::AlarmCount();
  MoveInWindowList("Quintrel");
  Key(platform::display::Key::Delete);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::testing::AlarmCount(), alarms + 1);
  EXPECT_TRUE(WinIsWindow(session_.hab, dialog_));
  // The session: its terminal hangs up, its window closes, its end (by
  // SIGHUP) is reported and its entry goes.
  MoveInWindowList(std::string(kProbe) + " (1)");
  Key(platform::display::Key::Delete);
  ASSERT_TRUE(PumpUntil([&] { return !EndsTold().empty(); }));
  EXPECT_FALSE(WinIsWindow(session_.hab, frame_));
  EXPECT_FALSE(HasEntry(pid));
  EXPECT_EQ(EndsTold()[0].happ, happ);
  EXPECT_EQ(EndsTold()[0].code, 128 + SIGHUP);
  EXPECT_NE(platform::pm::WindowListPopup(), NULLHANDLE) << "the list stays open";
  EXPECT_FALSE(Shows("(1)"));
}

// A window that asks for the focus (a report's message box) while the user
// types into a session, or while a full-screen session owns the screen.
class WindowsThatAskForTheFocus : public TextSessions {
 protected:
  HWND OpenBox() {
    platform::pm::CreateWindowArgs args;
    args.classAtom = platform::pm::kClassFrame;
    args.parent = HWND_DESKTOP;
    args.owner = HWND_DESKTOP;
    args.frameFlags = FCF_TITLEBAR;
    args.text = "Notice";
    args.rect = platform::pm::Rect{0, 0, 20, 5};
    HWND box = platform::pm::CreateWindow(args);
    platform::pm::CentreWindow(box);
    platform::pm::ShowWindow(box, true);
    platform::pm::ActivateWhenTypingPauses(box, box);
    return box;
  }
};

TEST_F(WindowsThatAskForTheFocus, WaitBehindAFullScreenUntilTheDesktopIsBack) {
  AddDialogEntry();
  ASSERT_NE(StartProbe("FULL", PROG_FULLSCREEN), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("FULL"); }));
  HWND box = OpenBox();
  platform::testing::PumpMessages();
  EXPECT_TRUE(Shows("FULL")) << "the full screen stays";
  EXPECT_FALSE(Shows("Notice"));
  EXPECT_EQ(platform::pm::ActiveWindow(), frame_);
  EXPECT_EQ(platform::pm::MillisUntilNextActivation(), -1) << "no timer while it waits";
  // Back on the desktop, the box comes to the front with the focus.
  EXPECT_EQ(WinSwitchToProgram(dialogEntry_), 0u);
  EXPECT_TRUE(PumpUntil([&] { return platform::pm::ActiveWindow() == box; }));
  EXPECT_TRUE(Shows("Notice"));
  EXPECT_FALSE(Shows("FULL"));
  WinDestroyWindow(box);
}

TEST_F(WindowsThatAskForTheFocus, WaitWhileTheUserTypesIntoASession) {
  platform::testing::CurrentHeadlessDisplay()->SetTypingPause(60000);
  ASSERT_NE(StartProbe("typing"), NULLHANDLE);
  ASSERT_TRUE(PumpUntil([&] { return Shows("typing"); }));
  HWND client = WinQueryFocus(HWND_DESKTOP);
  // Enter is typing too in a session: a command line ends with it.
  Char("a");
  Key(platform::display::Key::Enter);
  platform::testing::PumpMessages();
  HWND box = OpenBox();
  platform::testing::PumpMessages();
  EXPECT_TRUE(Shows("Notice")) << "shown at once";
  Key(platform::display::Key::Enter);
  platform::testing::PumpMessages();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the box waits for a pause";
  Char("q");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(report_); }));
  EXPECT_EQ(ParseReport(report_).keys, "610d0d71") << "every key reached the program";
  WinDestroyWindow(box);
}

TEST_F(WindowsThatAskForTheFocus, WaitBehindTheWindowListWhileItIsOpen) {
  AddDialogEntry();
  CtrlKey(platform::display::Key::Escape);
  platform::testing::PumpMessages();
  HWND list = platform::pm::WindowListPopup();
  ASSERT_NE(list, NULLHANDLE);
  HWND box = OpenBox();
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ActiveWindow(), list) << "the keys still go to the list";
  EXPECT_EQ(platform::pm::ZOrder().back(), list);
  Key(platform::display::Key::Escape);
  EXPECT_TRUE(PumpUntil([&] { return platform::pm::ActiveWindow() == box; }));
  WinDestroyWindow(box);
}

}  // namespace
