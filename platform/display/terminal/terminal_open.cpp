// Terminal start-up and tear-down. The dialog reads keys one at a time
// (cbreak: Ctrl+C still interrupts), without echo, with the keypad's keys
// decoded, never waiting (nodelay), and with mouse presses reported.
#include "display/terminal/terminal_open.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "display/terminal/role_look.h"

// Last: it defines the terminal capabilities as macros.
#include <term.h>

namespace platform::terminal {

namespace {

// Escape is a key of its own in the dialog: wait only briefly for the rest
// of a sequence that starts with it.
constexpr int kEscapeDelayMs = 25;
// Every button event the terminal reports, though only a press of the
// first button is used: ncurses keeps reading (and blocks) after an event
// outside the mask, such as the release that follows every press.
constexpr mmask_t kMouseEvents = ALL_MOUSE_EVENTS;
// Mouse reporting off, for every protocol ncurses may have turned on.
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Standard input and output when both are the terminal, else the
// controlling terminal of the process.
bool ChooseFiles(TerminalConnection& connection, std::string& error) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    connection.input = stdin;
    connection.output = stdout;
    connection.inFd = STDIN_FILENO;
    connection.outFd = STDOUT_FILENO;
    return true;
  }
  int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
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

// False only for a terminal type that is known and has no cursor
// addressing; an unknown type is left to newterm() to refuse.
bool CanPlaceCursor(const char* type, int fd) {
  int status = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(type, fd, &status) != OK) return true;
  char* cup = tigetstr(const_cast<char*>("cup"));
  bool can = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(set_curterm(saved));
  return can;
}

bool StartScreen(TerminalConnection& connection, std::string& error) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || type[0] == '\0') {
    error = "TERM is not set";
    return false;
  }
  // A dialog cannot be drawn where the cursor cannot be placed (TERM=dumb
  // and other glass terminals): refused before anything is sent.
  if (!CanPlaceCursor(type, connection.outFd)) {
    error = std::string("the terminal type \"") + type + "\" cannot place the cursor";
    return false;
  }
  connection.screen = newterm(nullptr, connection.output, connection.input);
  if (connection.screen == nullptr) {
    error = std::string("the terminal type \"") + type + "\" is not known";
    return false;
  }
  set_term(connection.screen);
  return true;
}

void SetModes(TerminalConnection& connection) {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  connection.colour =
      !NoColorRequested(std::getenv("NO_COLOR")) && has_colors() && start_color() == OK;
  connection.mouse = mousemask(kMouseEvents, nullptr) != 0;
  mouseinterval(0);  // report a press at once, not after waiting for a click
  curs_set(0);
}

void AppendCapability(std::string& bytes, const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  bytes += value;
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
  SetModes(connection);
  // Until its screen has once been left and resumed, ncurses sends every
  // cursor movement out in a write of its own; leaving and resuming before
  // anything is drawn makes each update go out in one write.
  endwin();
  doupdate();
  return true;
}

void CloseTerminal(TerminalConnection& connection) {
  if (connection.screen == nullptr) return;
  set_term(connection.screen);
  if (connection.mouse) mousemask(0, nullptr);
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
  AppendCapability(bytes, "rmkx");
  AppendCapability(bytes, "cnorm");
  AppendCapability(bytes, "rmcup");
  return bytes;
}

}  // namespace platform::terminal
