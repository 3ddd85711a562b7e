// The terminal display on a pseudo-terminal across a suspend and a
// continue: the suspend gives the terminal back as on exit, and the dialog
// takes it again with every mode it had set and a repaint of the whole
// screen, before anything is drawn; a continue alone (as after SIGSTOP)
// sets the modes again too.
// The display runs in a child that leads a session of its own on the
// pseudo-terminal (pty_session_child.h); its process group is orphaned, so the system discards
// the stop itself and the handler goes on at once, as it does after a
// continue. The bytes of a suspend and of a resume hold no padding of the
// terminal's description.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "display/terminal/terminal_display.h"
#include "display/terminal/terminal_open.h"
#include "pty_session_child.h"

// Last: it defines the terminal capabilities as macros.
#include <term.h>

namespace platform::display::terminal {
namespace {

constexpr char kProbe[] = "QUINTREL-PROBE";
constexpr char kChanged[] = "CHANGED-AFTER-STOP";
// Written by the child between the steps, to split what the terminal got.
constexpr char kPainted[] = "<painted>";
constexpr char kStopped[] = "<stopped>";
constexpr char kTakenBack[] = "<taken-back>";

// What the child found itself, as bits of its exit status.
enum ChildCheck {
  kOpened = 1,
  kModesGivenBack = 2,  // the saved modes while given back (suspend only)
  kResizeEvent = 4,     // the window manager was told to lay out again
  kDialogModes = 8,     // cbreak, no echo, no flow control again
};

struct StopCase {
  const char* name;
  int signo;       // raised by the display's process
  bool givesBack;  // the terminal is given back before the stop
  bool drawFirst;  // an update comes before the input is read
};

struct Written {
  std::string painted;    // start-up and the first update
  std::string stopped;    // the suspend (or nothing)
  std::string takenBack;  // the continue and the update after it
};

// Splits the terminal's output at the child's markers.
Written Split(const std::string& all) {
  Written parts;
  size_t painted = all.find(kPainted);
  size_t stopped = all.find(kStopped);
  size_t taken = all.find(kTakenBack);
  if (painted == std::string::npos || stopped == std::string::npos || taken == std::string::npos ||
      !(painted < stopped && stopped < taken))
    return parts;
  parts.painted = all.substr(0, painted);
  size_t from = painted + sizeof kPainted - 1;
  parts.stopped = all.substr(from, stopped - from);
  from = stopped + sizeof kStopped - 1;
  parts.takenBack = all.substr(from, taken - from);
  return parts;
}

void Mark(const char* marker) {
  (void)!write(STDOUT_FILENO, marker, std::char_traits<char>::length(marker));
}

// Cbreak, no echo, no signal keys, no flow control.
bool IsDialogModes(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (modes.c_iflag & (IXON | IXOFF)) == 0;
}

void PutText(Screen& screen, int x, int y, const char* text) {
  for (int i = 0; text[i] != '\0'; ++i) {
    Cell& cell = screen.At(x + i, y);
    cell.ch = static_cast<char32_t>(text[i]);
    cell.role = Role::Window;
  }
}

// The display's side: opens the terminal, paints, stops, takes the
// terminal back and paints the same screen again; what it found is its
// exit status.
int RunDisplay(StopCase stop) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  termios user = {};
  tcgetattr(STDIN_FILENO, &user);

  std::string error;
  std::unique_ptr<TerminalDisplay> display = TerminalDisplay::Open(error);
  if (!display) return 0;
  int found = kOpened;
  Screen screen;
  screen.Resize(display->Columns(), display->Rows());
  PutText(screen, 2, 1, kProbe);
  screen.caretVisible = true;
  screen.caretX = 4;
  screen.caretY = 3;
  screen.caretShape = CaretShape::SteadyUnderline;
  display->Present(screen);
  Mark(kPainted);

  raise(stop.signo);
  termios now = {};
  tcgetattr(STDIN_FILENO, &now);
  if (now.c_lflag == user.c_lflag && now.c_iflag == user.c_iflag) found |= kModesGivenBack;
  Mark(kStopped);

  if (stop.drawFirst) {
    PutText(screen, 2, 2, kChanged);
    display->Present(screen);
  }
  std::vector<InputEvent> events;
  display->ReadInput(events);
  for (const InputEvent& event : events)
    if (event.kind == InputEvent::Kind::Resize) found |= kResizeEvent;
  tcgetattr(STDIN_FILENO, &now);
  if (IsDialogModes(now)) found |= kDialogModes;
  display->Present(screen);
  Mark(kTakenBack);
  display->Shutdown();
  return found;
}

void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

class TerminalSuspendAndResume : public ::testing::TestWithParam<StopCase> {};

TEST_P(TerminalSuspendAndResume, TakesEveryModeBackAndRepaintsTheWholeScreen) {
  StopCase stop = GetParam();
  std::string output;
  int status = RunInPtySession(
      {}, [&] { return RunDisplay(stop); }, output);
  ASSERT_GE(status, 0) << "no pseudo-terminal";
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  int found = WEXITSTATUS(status);
  if (found == 0) GTEST_SKIP() << "xterm-256color is not described on this system";
  ASSERT_TRUE(found & kOpened) << "the child failed before opening the display: " << found;
  Written written = Split(output);
  ASSERT_FALSE(written.painted.empty()) << "markers missing in the output";
  ASSERT_NE(written.painted.find(kProbe), std::string::npos);

  // xterm-256color's own spellings.
  struct Expected {
    const char* what;
    const char* bytes;
  };
  const Expected givenBack[] = {
      {"bracketed paste off", "\033[?2004l"}, {"mouse reporting off", "\033[?1000l"},
      {"the normal screen", "\033[?1049l"},   {"the terminal's own cursor shape", "\033[2 q"},
      {"the cursor shown", "\033[?25h"},
  };
  const Expected takenBack[] = {
      {"the alternate screen", "\033[?1049h"}, {"mouse reporting on", "\033[?1006;1000h"},
      {"bracketed paste on", "\033[?2004h"},   {"the caret's shape", "\033[4 q"},
      {"the caret shown", "\033[?25h"},        {"the whole screen repainted", kProbe},
  };
  for (const Expected& expected : givenBack) {
    bool sent = written.stopped.find(expected.bytes) != std::string::npos;
    EXPECT_EQ(sent, stop.givesBack) << expected.what << (sent ? " sent" : " not sent");
  }
  for (const Expected& expected : takenBack)
    EXPECT_NE(written.takenBack.find(expected.bytes), std::string::npos)
        << expected.what << " not sent after the continue";

  if (stop.givesBack) {
    EXPECT_TRUE(found & kModesGivenBack) << "the user's modes were not set";
  }
  if (stop.drawFirst) {
    size_t changed = written.takenBack.find(kChanged);
    ASSERT_NE(changed, std::string::npos) << "the update after the stop not drawn";
    EXPECT_LT(written.takenBack.find("\033[?1049h"), changed)
        << "drawn before the terminal was taken back";
  }
  EXPECT_TRUE(found & kResizeEvent) << "the window manager was not told to present again";
  EXPECT_TRUE(found & kDialogModes) << "the dialog's modes were not set again";
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalSuspendAndResume,
    ::testing::Values(StopCase{"Suspend", SIGTSTP, true, false},
                      StopCase{"ContinueAlone", SIGCONT, false, false},
                      StopCase{"SuspendThenAnUpdateFirst", SIGTSTP, true, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The terminal's description of a slow terminal asks for delays ("$<2>"
// in vt100's sgr0): they are no text for the terminal.
struct BytesCase {
  const char* term;
  bool bracketedPaste;
};

void PrintTo(const BytesCase& bytes, std::ostream* out) { *out << bytes.term; }

class TerminalModeBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(TerminalModeBytes, HoldNoPaddingAndPasteOnlyWhereItWasTurnedOn) {
  int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(nowhere, 0);
  TERMINAL* saved = cur_term;
  int status = 0;
  if (setupterm(GetParam().term, nowhere, &status) != OK) {
    close(nowhere);
    GTEST_SKIP() << GetParam().term << " is not described on this system";
  }
  TerminalConnection connection;
  connection.mouse = true;
  connection.bracketedPaste = GetParam().bracketedPaste;
  std::string reset = TerminalResetBytes(connection);
  std::string resume = TerminalResumeBytes(connection);
  del_curterm(set_curterm(saved));
  close(nowhere);

  EXPECT_NE(reset.find("\033[m"), std::string::npos) << "attributes not reset";
  EXPECT_NE(resume.find("\033[m"), std::string::npos) << "attributes not reset";
  EXPECT_EQ(reset.find("$<"), std::string::npos) << "padding in the reset bytes";
  EXPECT_EQ(resume.find("$<"), std::string::npos) << "padding in the resume bytes";
  bool paste = GetParam().bracketedPaste;
  EXPECT_EQ(reset.find("\033[?2004l") != std::string::npos, paste);
  EXPECT_EQ(resume.find("\033[?2004h") != std::string::npos, paste);
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalModeBytes,
                         ::testing::Values(BytesCase{"vt100", false},
                                           BytesCase{"xterm-256color", true}),
                         [](const ::testing::TestParamInfo<BytesCase>& info) {
                           std::string name = info.param.term;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace platform::display::terminal
