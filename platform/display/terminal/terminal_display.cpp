// The terminal display. Present() writes only the cells that differ from
// what the terminal shows and lets ncurses send the least output for them.
// ReadInput() drains the wake-up pipe (a resize, a continue after a stop)
// and then every key that is waiting.
#include "display/terminal/terminal_display.h"

#include <errno.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "display/terminal/clipboard_osc52.h"
#include "display/terminal/ink_style.h"
#include "display/terminal/key_reader_tty.h"
#include "display/terminal/line_drawing.h"
#include "display/terminal/session_glyph.h"
#include "display/terminal/terminal_identity.h"
#include "display/terminal/terminal_signals.h"
#include "host/after_first_paint.h"

namespace platform::display::terminal {

namespace {

// Escape is a key of its own in the dialog: wait only briefly for the rest
// of a sequence that starts with it.
constexpr int kEscapeDelayMs = 25;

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
  if (!wakePipe_.Open()) {
    error = "cannot make a pipe";
    return false;
  }
  // Before ncurses starts, so that it leaves these signals to us.
  InstallTerminalSignals(wakePipe_.write.Get());
  if (!OpenTerminal(connection_, error)) {
    RemoveTerminalSignals();
    return false;
  }
  wait_ = std::make_unique<InputWait>(connection_.inFd, wakePipe_.read.Get());
  if (wait_->Fd() < 0) {
    // Without it the message loop would never hear of a key.
    CloseTerminal(connection_);
    RemoveTerminalSignals();
    error = "cannot wait for the terminal's input";
    return false;
  }
  shapes_ = CursorShapesOfTerminal();
  osc52_ = TerminalTakesOsc52();
  ArmRestore();
  keys_ = std::make_unique<TtyKeyReader>(connection_.inFd, connection_.utf8,
                                         EscapeDelayMs(kEscapeDelayMs));
  open_ = true;
  owner_ = getpid();
  // What the program starts that nobody sees waits for the first paint.
  host::HoldUntilFirstPaint();
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) exitHookInstalled = std::atexit(ShutdownAtExit) == 0;
  g_open = this;
  styles_.Init(connection_.colour);
  pairs_.Reset(CellStyles::kFirstFreePair);
  overlay_.Init(connection_.depth);
  return true;
}

TerminalDisplay::~TerminalDisplay() { Shutdown(); }

// What a fatal signal or a suspend writes to give the terminal back; the
// cursor's shape only once it was changed.
void TerminalDisplay::ArmRestore() {
  std::string reset = TerminalResetBytes(connection_);
  if (shapes_.Changed()) reset += shapes_.Reset();
  ArmTerminalRestore(connection_.outFd, connection_.inFd, connection_.saved, reset);
}

int TerminalDisplay::Columns() const { return open_ ? COLS : shown_.Columns(); }

int TerminalDisplay::Rows() const { return open_ ? LINES : shown_.Rows(); }

void TerminalDisplay::DrawCell(int x, int y, const Cell& cell, bool wide) {
  // The right half of a wide character: drawn with its left half.
  if (cell.wideTail) return;
  if (cell.role == Role::Inked) return DrawSessionCell(x, y, cell, wide);
  wchar_t text[2] = {CellGlyph(cell.ch, connection_.utf8), L'\0'};
  CellStyle style = styles_.ForCell(cell);
  cchar_t glyph;
  setcchar(&glyph, text, style.attributes, style.pair, nullptr);
  mvwadd_wch(stdscr, y, x, &glyph);
}

// A cell of a text session: its own colours, its combining marks, and a
// character two columns wide (`wide`: its right half follows) drawn whole.
// Where the terminal cannot show it two columns wide, a stand-in and a
// blank take its cells.
void TerminalDisplay::DrawSessionCell(int x, int y, const Cell& cell, bool wide) {
  SessionGlyph glyph = GlyphOfSessionCell(cell, wide, connection_.utf8, x + 1 < COLS);
  InkLook look = LookOfInk(cell.ink, connection_.depth, pairs_);
  int pair = look.pair;
  cchar_t drawn;
  setcchar(&drawn, glyph.text, look.attributes, 0, &pair);
  mvwadd_wch(stdscr, y, x, &drawn);
  if (glyph.blankAfter) {
    wchar_t blank[2] = {L' ', L'\0'};
    setcchar(&drawn, blank, look.attributes, 0, &pair);
    mvwadd_wch(stdscr, y, x + 1, &drawn);
  }
}

// Bytes of our own to the terminal, past the terminal library.
void TerminalDisplay::WriteToTerminal(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(connection_.outFd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

void TerminalDisplay::PlaceCaret(const Screen& screen) {
  bool visible = screen.caretVisible && screen.caretX >= 0 && screen.caretY >= 0 &&
                 screen.caretX < COLS && screen.caretY < LINES;
  if (visible != caretVisible_) {
    curs_set(visible ? 1 : 0);
    caretVisible_ = visible;
  }
  if (visible) {
    wmove(stdscr, screen.caretY, screen.caretX);
    // Written after the update (the terminal library buffers its output
    // apart from ours).
    bool changedBefore = shapes_.Changed();
    pendingShape_ = shapes_.Change(screen.caretShape);
    if (shapes_.Changed() != changedBefore) ArmRestore();
  }
  leaveok(stdscr, visible ? FALSE : TRUE);
}

void TerminalDisplay::DrawChanges(const Screen& screen, bool all, int cols, int rows,
                                  std::vector<bool>& drawn) {
  if (all) werase(stdscr);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const Cell& cell = screen.At(x, y);
      if (!all && shown_.Same(x, y, cell)) continue;
      // A changed right half is drawn with its left half.
      int lead = cell.wideTail && x > 0 ? x - 1 : x;
      bool wide = lead + 1 < screen.cols && screen.At(lead + 1, y).wideTail;
      DrawCell(lead, y, screen.At(lead, y), wide);
      drawn[y] = true;
    }
  }
}

// The library writes only in the rows it updates, save one way: where the
// rows at the bottom are all blank it may clear the screen from the first
// of them that changed down. Any row that may have been written in has its
// overlaid cells written again, and a cell that had some and has them no
// more is written plain (the library may see no change in it).
bool TerminalDisplay::CollectOverlay(const Screen& screen, bool all, int cols, int rows,
                                     std::vector<bool>& drawn) {
  if (!overlay_.Active()) return false;
  int blankFrom = rows;
  while (blankFrom > 0) {
    bool blank = true;
    for (int x = 0; x < cols && blank; ++x) {
      const Cell& cell = screen.At(x, blankFrom - 1);
      blank = cell.ch == U' ' && cell.combining[0] == 0 && !cell.wideTail;
    }
    if (!blank) break;
    --blankFrom;
  }
  for (int y = blankFrom; y < rows; ++y) {
    if (!drawn[y]) continue;
    for (int below = y; below < rows; ++below) drawn[below] = true;
    break;
  }
  for (int y = 0; y < rows; ++y) {
    if (!all && !drawn[y]) continue;
    for (int x = 0; x < cols; ++x) {
      const Cell& cell = screen.At(x, y);
      bool wanted = overlay_.Wants(cell) ||
                    (!all && !shown_.Same(x, y, cell) && overlay_.Wants(shown_.At(x, y)));
      if (!wanted || cell.wideTail) continue;
      bool wide = x + 1 < screen.cols && screen.At(x + 1, y).wideTail;
      SessionGlyph glyph = GlyphOfSessionCell(cell, wide, connection_.utf8, x + 1 < COLS);
      overlay_.Add(x, y, cell, glyph, LookOfInk(cell.ink, connection_.depth, pairs_));
    }
  }
  return !overlay_.Empty();
}

// Every session pair is made anew, the library's table emptied first (a
// pair it still has would have it look through the whole screen for the
// cells of that pair each time one is made again), the roles' pairs made
// again, and the whole screen repainted.
void TerminalDisplay::StartPairsAgain() {
  reset_color_pairs();
  styles_.Init(connection_.colour);
  pairs_.StartAgain();
}

void TerminalDisplay::Present(const Screen& screen) {
  if (!open_) return;
  TakeBackIfContinued();
  // The model may still be of the size before a resize: draw what fits.
  int cols = std::min(screen.cols, COLS);
  int rows = std::min(screen.rows, LINES);
  bool all = repaintAll_ || screen.cols != shown_.Columns() || screen.rows != shown_.Rows();
  // A full table of pairs is started again with a repaint of everything;
  // not for each update while one screen alone needs more pairs than the
  // terminal has (its other cells then show light grey on black), only at
  // a repaint that comes anyway.
  bool fresh = false;
  if (pairs_.Full() && (all || !pairsOverflowed_)) {
    StartPairsAgain();
    all = fresh = true;
  }
  std::vector<bool> drawn(static_cast<size_t>(rows), false);
  DrawChanges(screen, all, cols, rows, drawn);
  if (pairs_.Full() && !fresh && !pairsOverflowed_) {
    StartPairsAgain();
    all = fresh = true;
    DrawChanges(screen, all, cols, rows, drawn);
  }
  if (fresh) pairsOverflowed_ = pairs_.Full();
  PlaceCaret(screen);
  bool overlay = CollectOverlay(screen, all, cols, rows, drawn);
  // The library then leaves the cursor where curscr says, even a hidden one.
  if (overlay) leaveok(stdscr, FALSE);
  wnoutrefresh(stdscr);
  doupdate();
  if (overlay) WriteToTerminal(overlay_.Take(getcury(curscr), getcurx(curscr)));
  if (!pendingShape_.empty()) WriteToTerminal(pendingShape_);
  pendingShape_.clear();
  shown_.Record(screen);
  repaintAll_ = false;
  if (!painted_) {
    painted_ = true;
    host::FirstPaintDone();
  }
}

int TerminalDisplay::WaitFd() const { return wait_ ? wait_->Fd() : -1; }

// Takes the terminal's size; true when it changed.
bool TerminalDisplay::TakeNewSize() {
  winsize size = {};
  if (ioctl(connection_.outFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  if (size.ws_row == LINES && size.ws_col == COLS) return false;
  resizeterm(size.ws_row, size.ws_col);
  return true;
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

// After a stop (by a suspend of ours, or by SIGSTOP and a shell that then
// used the terminal): every mode of the dialog set again, whatever the
// terminal shows now, the caret as last shown, the size the terminal may
// have taken while the process was stopped, and the whole screen to be
// laid out and drawn again.
void TerminalDisplay::TakeTerminalBack() {
  NoteTerminalTakenBack();
  ResumeTerminal(connection_);
  // The terminal library sends a visibility only when it changes.
  curs_set(caretVisible_ ? 0 : 1);
  curs_set(caretVisible_ ? 1 : 0);
  WriteToTerminal(shapes_.Again());
  TakeNewSize();
  layOutAgain_ = true;
  repaintAll_ = true;
  clearok(curscr, TRUE);
}

// Whichever comes first after a continue, an update or the reading of the
// input, takes the terminal back: nothing is drawn on the shell's screen.
void TerminalDisplay::TakeBackIfContinued() {
  if (TakeContinued()) TakeTerminalBack();
}

void TerminalDisplay::ReadInput(std::vector<InputEvent>& out) {
  if (!open_) return;
  bool woken = wakePipe_.Drain();
  TakeBackIfContinued();
  // A resize, or a continue even at the same size: the window manager lays
  // out and presents the whole screen again, all of it redrawn.
  if ((woken && TakeNewSize()) || layOutAgain_) {
    layOutAgain_ = false;
    InputEvent resize;
    resize.kind = InputEvent::Kind::Resize;
    out.push_back(resize);
    repaintAll_ = true;
    clearok(curscr, TRUE);
  }
  if (!keys_->Read(out)) LoseTerminal();
}

void TerminalDisplay::Bell() {
  if (open_) beep();
}

void TerminalDisplay::SetClipboard(const std::string& text) {
  if (open_ && osc52_) WriteToTerminal(Osc52Bytes(text));
}

std::string TerminalDisplay::DesktopIdentity() const { return TerminalIdentity(connection_.outFd); }

void TerminalDisplay::Shutdown() {
  if (!open_) return;
  open_ = false;
  if (g_open == this) g_open = nullptr;
  // A child forked by this process (one that exits without exec) must not
  // take the terminal away from its parent.
  if (getpid() != owner_) return;
  DisarmTerminalRestore();
  if (shapes_.Changed()) WriteToTerminal(shapes_.Reset());
  CloseTerminal(connection_);
  RemoveTerminalSignals();
  wait_.reset();
  keys_.reset();
}

}  // namespace platform::display::terminal
