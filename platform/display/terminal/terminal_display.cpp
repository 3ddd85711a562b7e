// The terminal display. Present() writes only the cells that differ from
// what the terminal shows and lets ncurses send the least output for them.
// ReadInput() drains the resize pipe and then every key that is waiting.
#include "display/terminal/terminal_display.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "display/terminal/curses_keys.h"
#include "display/terminal/ink_style.h"
#include "display/terminal/key_reader.h"
#include "display/terminal/line_drawing.h"
#include "display/terminal/terminal_signals.h"
#include "display/terminal_factory.h"

namespace platform::terminal {

namespace {

// The display that is open, for the restore at exit().
TerminalDisplay* g_open = nullptr;

void ShutdownAtExit() {
  if (g_open != nullptr) g_open->Shutdown();
}

}  // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(std::string& error) {
  std::unique_ptr<TerminalDisplay> display(new TerminalDisplay());
  if (!display->Start(error)) return nullptr;
  return display;
}

bool TerminalDisplay::Start(std::string& error) {
  if (!resizePipe_.Open()) {
    error = "cannot make a pipe";
    return false;
  }
  // Before ncurses starts, so that it leaves these signals to us.
  InstallTerminalSignals(resizePipe_.write.Get());
  if (!OpenTerminal(connection_, error)) {
    RemoveTerminalSignals();
    return false;
  }
  wait_ = std::make_unique<InputWait>(connection_.inFd, resizePipe_.read.Get());
  if (wait_->Fd() < 0) {
    // Without it the message loop would never hear of a key.
    CloseTerminal(connection_);
    RemoveTerminalSignals();
    error = "cannot wait for the terminal's input";
    return false;
  }
  ArmTerminalRestore(connection_.outFd, connection_.inFd, connection_.saved,
                     TerminalResetBytes(connection_));
  open_ = true;
  owner_ = getpid();
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) exitHookInstalled = std::atexit(ShutdownAtExit) == 0;
  g_open = this;
  styles_.Init(connection_.colour);
  return true;
}

TerminalDisplay::~TerminalDisplay() { Shutdown(); }

int TerminalDisplay::Columns() const { return open_ ? COLS : shown_.cols; }

int TerminalDisplay::Rows() const { return open_ ? LINES : shown_.rows; }

void TerminalDisplay::DrawCell(int x, int y, const Cell& cell) {
  if (cell.role == Role::Session) return DrawSessionCell(x, y, cell);
  wchar_t text[2] = {CellGlyph(cell.ch, connection_.utf8), L'\0'};
  CellStyle style = styles_.ForCell(cell);
  cchar_t glyph;
  setcchar(&glyph, text, style.attributes, style.pair, nullptr);
  mvwadd_wch(stdscr, y, x, &glyph);
}

// A cell of a text session: its own colours, and a character two columns
// wide drawn whole (the cell after it, its right half, draws nothing).
void TerminalDisplay::DrawSessionCell(int x, int y, const Cell& cell) {
  if (cell.ch == 0) return;
  bool wide = connection_.utf8 && cell.ch > 0x7f && cell.ch <= 0x10ffff &&
              wcwidth(static_cast<wchar_t>(cell.ch)) == 2 && x + 1 < COLS;
  wchar_t text[2] = {wide ? static_cast<wchar_t>(cell.ch) : CellGlyph(cell.ch, connection_.utf8),
                     L'\0'};
  InkLook look = LookOfInk(cell.ink, connection_.colour);
  int pair = look.pair;
  cchar_t glyph;
  setcchar(&glyph, text, look.attributes, 0, &pair);
  mvwadd_wch(stdscr, y, x, &glyph);
}

void TerminalDisplay::PlaceCaret(const Screen& screen) {
  bool visible = screen.caretVisible && screen.caretX >= 0 && screen.caretY >= 0 &&
                 screen.caretX < COLS && screen.caretY < LINES;
  if (visible != caretVisible_) {
    curs_set(visible ? 1 : 0);
    caretVisible_ = visible;
  }
  if (visible) wmove(stdscr, screen.caretY, screen.caretX);
  leaveok(stdscr, visible ? FALSE : TRUE);
}

void TerminalDisplay::Present(const Screen& screen) {
  if (!open_) return;
  // The model may still be of the size before a resize: draw what fits.
  int cols = std::min(screen.cols, COLS);
  int rows = std::min(screen.rows, LINES);
  bool all = repaintAll_ || screen.cols != shown_.cols || screen.rows != shown_.rows;
  if (all) werase(stdscr);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const Cell& cell = screen.At(x, y);
      if (all || !(cell == shown_.At(x, y))) DrawCell(x, y, cell);
    }
  }
  PlaceCaret(screen);
  wnoutrefresh(stdscr);
  doupdate();
  shown_ = screen;
  repaintAll_ = false;
}

int TerminalDisplay::WaitFd() const { return wait_ ? wait_->Fd() : -1; }

// Takes the new size after a SIGWINCH; true when it changed.
bool TerminalDisplay::NoticeResize() {
  if (!resizePipe_.Drain()) return false;
  winsize size = {};
  if (ioctl(connection_.outFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  if (size.ws_row == LINES && size.ws_col == COLS) return false;
  resizeterm(size.ws_row, size.ws_col);
  return true;
}

// True when the terminal has gone away (its line hung up): the input wait
// would then be readable for ever with nothing to read.
bool TerminalDisplay::HungUp() const {
  pollfd tty = {connection_.inFd, POLLIN, 0};
  if (poll(&tty, 1, 0) != 1) return false;
  return (tty.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Nothing can be shown or typed any more: the process ends as a hangup
// ends it, even where SIGHUP was ignored, rather than wait on a terminal
// that will never answer.
void TerminalDisplay::LoseTerminal() {
  DisarmTerminalRestore();
  RemoveTerminalSignals();
  open_ = false;
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);  // SIGHUP was blocked in this thread
}

void TerminalDisplay::ReadInput(std::vector<InputEvent>& out) {
  if (!open_) return;
  size_t before = out.size();
  bool resized = NoticeResize();
  if (resized) {
    InputEvent resize;
    resize.kind = InputEvent::Kind::Resize;
    out.push_back(resize);
  }
  size_t first = out.size();
  CursesKeySource source;
  TranslateKeys(source, out);
  if (out.size() == before && HungUp()) LoseTerminal();
  resized = resized || std::any_of(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                   [](const InputEvent& event) {
                                     return event.kind == InputEvent::Kind::Resize;
                                   });
  if (!resized) return;
  // After a resize nothing on the terminal can be trusted: redraw it all.
  repaintAll_ = true;
  clearok(curscr, TRUE);
}

void TerminalDisplay::Bell() {
  if (open_) beep();
}

void TerminalDisplay::Shutdown() {
  if (!open_) return;
  open_ = false;
  if (g_open == this) g_open = nullptr;
  // A child forked by this process (one that exits without exec) must not
  // take the terminal away from its parent.
  if (getpid() != owner_) return;
  DisarmTerminalRestore();
  CloseTerminal(connection_);
  RemoveTerminalSignals();
  wait_.reset();
}

}  // namespace platform::terminal

namespace platform {

std::unique_ptr<Display> CreateTerminalDisplay() {
  std::string error;
  std::unique_ptr<terminal::TerminalDisplay> display = terminal::TerminalDisplay::Open(error);
  if (display) return display;
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
  std::exit(EXIT_FAILURE);
}

}  // namespace platform
