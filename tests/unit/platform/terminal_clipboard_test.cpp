// Text for the real terminal's clipboard: OSC 52 with the text in base64,
// sent only to a terminal known to take it (never to the Linux console,
// which would show it). The terminal display is run on a pseudo-terminal
// in a child that leads a session of its own there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "display/terminal/clipboard_osc52.h"
#include "display/terminal/terminal_display.h"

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

TEST(Osc52, SentOnlyWhereTheTerminalTakesIt) {
  struct Case {
    const char* term;
    bool hasMs;
    bool insideTmux;
    bool takes;
  };
  const Case cases[] = {
      {"xterm-256color", true, false, true},
      {"xterm", false, false, true},
      {"tmux-256color", false, false, true},
      {"foot", true, false, true},
      {"screen", false, true, true},
      {"screen-256color", false, false, false},
      {"linux", false, false, false},
      {"linux", true, false, false},
      {"vt100", false, false, false},
      {"dumb", false, false, false},
      {"", true, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TakesOsc52(c.term, c.hasMs, c.insideTmux), c.takes)
        << c.term << (c.hasMs ? " with Ms" : "") << (c.insideTmux ? " in tmux" : "");
}

constexpr char kCopied[] = "copied text";
constexpr char kEncoded[] = "\033]52;c;Y29waWVkIHRleHQ=\a";

// Opens the display as `term` on the pseudo-terminal, offers kCopied to
// its clipboard and gives the terminal back; exit status 1 once opened.
[[noreturn]] void RunDisplay(const char* terminalName, const char* term) {
  alarm(10);
  if (setsid() < 0) _exit(100);
  int terminal = open(terminalName, O_RDWR);
  if (terminal < 0) _exit(101);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  close(terminal);
  setenv("TERM", term, 1);
  unsetenv("TMUX");
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  std::string error;
  std::unique_ptr<TerminalDisplay> display = TerminalDisplay::Open(error);
  if (!display) _exit(0);
  display->SetClipboard(kCopied);
  display->Shutdown();
  _exit(1);
}

// Everything the terminal got, and whether the display opened.
bool RunOnPseudoTerminal(const char* term, std::string& output) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
  winsize size = {24, 80, 0, 0};
  ioctl(master, TIOCSWINSZ, &size);
  std::string name = ptsname(master);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    RunDisplay(name.c_str(), term);
  }
  char buffer[4096];
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;  // EIO: the child's side is closed
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(Osc52, TheTerminalDisplaySendsItToXtermAndNotToTheConsole) {
  const std::pair<const char*, bool> cases[] = {{"xterm-256color", true}, {"linux", false}};
  for (const auto& [term, sent] : cases) {
    std::string output;
    if (!RunOnPseudoTerminal(term, output)) {
      ADD_FAILURE() << term << " could not be opened (is it described on this system?)";
      continue;
    }
    EXPECT_EQ(output.find(kEncoded) != std::string::npos, sent) << term;
    EXPECT_EQ(output.find("]52;") != std::string::npos, sent) << term;
  }
}

}  // namespace
}  // namespace platform::display::terminal
