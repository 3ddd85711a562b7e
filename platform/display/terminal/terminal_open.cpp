// Terminal start-up and tear-down. The dialog reads keys one at a time
// (cbreak), without echo, without signal keys (Ctrl+C, Ctrl+Z and the
// quit key Ctrl+backslash are keys like any other: a text session's
// program gets them, and the desktop ends the launcher on Ctrl+C), without XON/XOFF flow control
// (Ctrl+S and Ctrl+Q are ordinary keys and never freeze the screen), with
// mouse presses reported and pastes bracketed where the terminal knows
// how. The keys are read and decoded by the driver itself,
// not by the terminal library, so the keypad stays in its normal mode.
#include "display/terminal/terminal_open.h"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "display/terminal/capabilities.h"
#include "display/terminal/role_look.h"
#include "display/terminal/terminal_identity.h"

// Last: it defines the terminal capabilities as macros.
#include <term.h>

namespace platform::display::terminal {

namespace {

// Every button event the terminal reports (presses, releases, the wheel):
// ncurses keeps reading (and blocks) after an event outside the mask.
constexpr mmask_t kMouseEvents = ALL_MOUSE_EVENTS;
// Mouse reporting off, for every protocol ncurses may have turned on.
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
constexpr const char* kBracketedPasteOn = "\033[?2004h";
constexpr const char* kBracketedPasteOff = "\033[?2004l";

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Standard input and output when both are the terminal, else the
// controlling terminal of the process.
bool ChooseFiles(TerminalConnection& connection, std::string& error) {
  if (DrawsOnStandardFiles()) {
    connection.input = stdin;
    connection.output = stdout;
    connection.inFd = STDIN_FILENO;
    connection.outFd = STDOUT_FILENO;
    return true;
  }
  int fd = open(kControllingTerminal, O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "no terminal: standard input and output are not a terminal";
    return false;
  }
  int second = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  FILE* input = fdopen(fd, "r");
  FILE* output = second >= 0 ? fdopen(second, "w") : nullptr;
  if (input == nullptr || output == nullptr) {
    if (input != nullptr) fclose(input);  // closes fd
    if (input == nullptr) close(fd);
    if (output != nullptr) fclose(output);  // closes second
    if (output == nullptr && second >= 0) close(second);
    error = "no terminal: cannot open the controlling terminal";
    return false;
  }
  connection.input = input;
  connection.output = output;
  connection.inFd = fd;
  connection.outFd = second;
  connection.ownsFiles = true;
  return true;
}

void ReleaseFiles(TerminalConnection& connection) {
  if (connection.ownsFiles) {
    fclose(connection.input);
    fclose(connection.output);
  }
  connection.input = connection.output = nullptr;
  connection.inFd = connection.outFd = -1;
  connection.ownsFiles = false;
}

// The terminal's description is read once, by newterm(). Until its screen
// has once been left and resumed, ncurses sends every cursor movement out
// in a write of its own; it is left at once, before anything is drawn, so
// that the first update resumes it (with the modes set meanwhile, which
// are the library's own) and every update goes out in one write.
bool StartScreen(TerminalConnection& connection, std::string& error) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || type[0] == '\0') {
    error = "TERM is not set";
    return false;
  }
  connection.screen = newterm(nullptr, connection.output, connection.input);
  if (connection.screen == nullptr) {
    error = std::string("the terminal type \"") + type + "\" is not known";
    return false;
  }
  set_term(connection.screen);
  // A dialog cannot be drawn where the cursor cannot be placed (TERM=dumb
  // and other glass terminals): refused before anything is sent, with the
  // modes that newterm() changed given back.
  if (StringCapability("cup") == nullptr) {
    delscreen(connection.screen);
    connection.screen = nullptr;
    tcsetattr(connection.inFd, TCSANOW, &connection.saved);
    error = std::string("the terminal type \"") + type + "\" cannot place the cursor";
    return false;
  }
  endwin();
  return true;
}

// A padding mark of the terminal's description: "$<" digits, with an
// optional decimal, "*" and "/", then ">".
size_t PaddingLength(const char* text) {
  if (text[0] != '$' || text[1] != '<') return 0;
  size_t i = 2;
  while (text[i] != '\0' && std::strchr("0123456789.*/", text[i]) != nullptr) ++i;
  return text[i] == '>' && i > 2 ? i + 1 : 0;
}

// A capability's bytes without the padding of slow terminals, which is a
// delay for tputs() and would be text for the terminal.
void AppendCapability(std::string& bytes, const char* name) {
  const char* value = StringCapability(name);
  if (value == nullptr) return;
  while (*value != '\0') {
    size_t padding = PaddingLength(value);
    if (padding > 0) {
      value += padding;
    } else {
      bytes += *value++;
    }
  }
}

// The terminal's description names bracketed paste (BE), or the terminal
// reports the mouse the xterm way, as the terminals that know bracketed
// paste do; others are not sent what they might show as text.
bool KnowsBracketedPaste(const TerminalConnection& connection) {
  return StringCapability("BE") != nullptr ||
         (connection.mouse && StringCapability("kmous") != nullptr);
}

void WriteAll(int fd, const char* bytes) {
  size_t length = std::strlen(bytes);
  while (length > 0) {
    ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

// Flow control and signal keys off: the modes the terminal library set
// (its cbreak() turns ISIG on), less IXON/IXOFF and ISIG, kept as the
// library's own and as the dialog's, to be set again after a suspend.
// Signals sent from outside (kill -INT, -TERM, -TSTP) still act.
bool TurnOffFlowControlAndSignalKeys(TerminalConnection& connection) {
  termios modes = {};
  if (tcgetattr(connection.inFd, &modes) != 0) return false;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  if (tcsetattr(connection.inFd, TCSANOW, &modes) != 0) return false;
  def_prog_mode();
  connection.dialog = modes;
  return true;
}

bool SetModes(TerminalConnection& connection, std::string& error) {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  connection.colour =
      !NoColorRequested(std::getenv("NO_COLOR")) && has_colors() && start_color() == OK;
  connection.depth = ChooseColourDepth(ColourFactsOfTerminal(connection.colour));
  connection.mouse = mousemask(kMouseEvents, nullptr) != 0;
  mouseinterval(0);  // report a press at once, not after waiting for a click
  curs_set(0);
  if (!TurnOffFlowControlAndSignalKeys(connection)) {
    error = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  connection.bracketedPaste = KnowsBracketedPaste(connection);
  if (connection.bracketedPaste) WriteAll(connection.outFd, kBracketedPasteOn);
  return true;
}

}  // namespace

bool OpenTerminal(TerminalConnection& connection, std::string& error) {
  connection.utf8 = LocaleIsUtf8();
  if (!ChooseFiles(connection, error)) return false;
  if (tcgetattr(connection.inFd, &connection.saved) != 0) {
    error = "cannot read the terminal's modes";
    ReleaseFiles(connection);
    return false;
  }
  if (!StartScreen(connection, error)) {
    ReleaseFiles(connection);
    return false;
  }
  if (!SetModes(connection, error)) {
    CloseTerminal(connection);
    return false;
  }
  return true;
}

void CloseTerminal(TerminalConnection& connection) {
  if (connection.screen == nullptr) return;
  set_term(connection.screen);
  if (connection.mouse) mousemask(0, nullptr);
  if (connection.bracketedPaste) WriteAll(connection.outFd, kBracketedPasteOff);
  curs_set(1);
  endwin();
  delscreen(connection.screen);
  connection.screen = nullptr;
  // endwin() restores the modes it saved; make sure of the ones we saved.
  tcsetattr(connection.inFd, TCSADRAIN, &connection.saved);
  ReleaseFiles(connection);
}

std::string TerminalResetBytes(const TerminalConnection& connection) {
  std::string bytes;
  AppendCapability(bytes, "sgr0");
  if (connection.mouse) bytes += kMouseOff;
  if (connection.bracketedPaste) bytes += kBracketedPasteOff;
  AppendCapability(bytes, "rmkx");
  AppendCapability(bytes, "cnorm");
  AppendCapability(bytes, "rmcup");
  return bytes;
}

std::string TerminalResumeBytes(const TerminalConnection& connection) {
  std::string bytes;
  AppendCapability(bytes, "smcup");
  AppendCapability(bytes, "sgr0");
  AppendCapability(bytes, "rmkx");
  if (connection.bracketedPaste) bytes += kBracketedPasteOn;
  return bytes;
}

void ResumeTerminal(TerminalConnection& connection) {
  if (connection.screen == nullptr) return;
  set_term(connection.screen);
  while (tcsetattr(connection.inFd, TCSANOW, &connection.dialog) != 0 && errno == EINTR) {
  }
  WriteAll(connection.outFd, TerminalResumeBytes(connection).c_str());
  // The library sends its mouse reporting again for each mask it is given,
  // in the protocol it chose for this terminal.
  if (connection.mouse) mousemask(kMouseEvents, nullptr);
}

}  // namespace platform::display::terminal
