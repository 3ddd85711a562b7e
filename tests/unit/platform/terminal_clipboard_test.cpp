// Text for the real terminal's clipboard: OSC 52 with the text in base64,
// sent only to a terminal known to take it (never to the Linux console,
// which would show it). The terminal display is run on a pseudo-terminal
// in a child that leads a session of its own there (pty_session_child.h).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <memory>
#include <string>

#include "display/terminal/clipboard_osc52.h"
#include "display/terminal/terminal_display.h"
#include "pty_session_child.h"

namespace platform::display::terminal {
namespace {

TEST(Osc52, Base64OfTheStandardsExamples) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(Base64(text), encoded) << text;
  EXPECT_EQ(Base64(std::string("\xff\xfe\x00", 3)), "//4A") << "bytes past 127 and NUL";
  EXPECT_EQ(Osc52Bytes("héllo\n"), "\033]52;c;aMOpbGxvCg==\a");
}

struct TakesCase {
  const char* name;
  const char* term;
  bool hasMs;       // its description has the Ms capability
  bool insideTmux;  // TMUX is set
  bool takes;
};

class Osc52Terminals : public ::testing::TestWithParam<TakesCase> {};

TEST_P(Osc52Terminals, SentOnlyWhereTheTerminalTakesIt) {
  const TakesCase& c = GetParam();
  EXPECT_EQ(TakesOsc52(c.term, c.hasMs, c.insideTmux), c.takes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Osc52Terminals,
    ::testing::Values(TakesCase{"XtermWithMs", "xterm-256color", true, false, true},
                      TakesCase{"XtermWithoutMs", "xterm", false, false, true},
                      TakesCase{"Tmux", "tmux-256color", false, false, true},
                      TakesCase{"Foot", "foot", true, false, true},
                      TakesCase{"ScreenInsideTmux", "screen", false, true, true},
                      TakesCase{"ScreenOutsideTmux", "screen-256color", false, false, false},
                      TakesCase{"LinuxConsole", "linux", false, false, false},
                      TakesCase{"LinuxConsoleWithMs", "linux", true, false, false},
                      TakesCase{"Vt100", "vt100", false, false, false},
                      TakesCase{"Dumb", "dumb", false, false, false},
                      TakesCase{"NoTerm", "", true, false, false}),
    [](const ::testing::TestParamInfo<TakesCase>& info) { return std::string(info.param.name); });

constexpr char kCopied[] = "copied text";
constexpr char kEncoded[] = "\033]52;c;Y29waWVkIHRleHQ=\a";

// Opens the display as `term`, offers kCopied to its clipboard and gives
// the terminal back; 1 once opened, 0 when it could not be.
int OfferToTheClipboard(const char* term) {
  setenv("TERM", term, 1);
  unsetenv("TMUX");
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  std::string error;
  std::unique_ptr<TerminalDisplay> display = TerminalDisplay::Open(error);
  if (!display) return 0;
  display->SetClipboard(kCopied);
  display->Shutdown();
  return 1;
}

TEST(Osc52, TheTerminalDisplaySendsItToXtermAndNotToTheConsole) {
  const std::pair<const char*, bool> cases[] = {{"xterm-256color", true}, {"linux", false}};
  for (const auto& [term, sent] : cases) {
    std::string output;
    int status = RunInPtySession(
        {}, [&] { return OfferToTheClipboard(term); }, output);
    if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 1) {
      ADD_FAILURE() << term << " could not be opened (is it described on this system?)";
      continue;
    }
    EXPECT_EQ(output.find(kEncoded) != std::string::npos, sent) << term;
    EXPECT_EQ(output.find("]52;") != std::string::npos, sent) << term;
  }
}

}  // namespace
}  // namespace platform::display::terminal
