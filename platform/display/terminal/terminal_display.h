// The terminal display: the screen model drawn with ncurses, keyboard and
// mouse read from the terminal, and the terminal given back as it was on
// every way out and on a suspend, and taken again after it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/terminal/cell_overlay.h"
#include "display/terminal/cell_style.h"
#include "display/terminal/colour_pairs.h"
#include "display/terminal/cursor_shape.h"
#include "display/terminal/input_wait.h"
#include "display/terminal/key_reader_tty.h"
#include "display/terminal/shown_cells.h"
#include "display/terminal/terminal_open.h"

namespace platform::display::terminal {

class TerminalDisplay final : public Display {
 public:
  // Opens the terminal; nullptr, with the reason in `error`, when it cannot.
  static std::unique_ptr<TerminalDisplay> Open(std::string& error);
  ~TerminalDisplay() override;

  int Columns() const override;
  int Rows() const override;
  void Present(const Screen& screen) override;
  int WaitFd() const override;
  void ReadInput(std::vector<InputEvent>& out) override;
  void Bell() override;
  void SetClipboard(const std::string& text) override;
  std::string DesktopIdentity() const override;
  void Shutdown() override;

 private:
  TerminalDisplay() = default;
  bool Start(std::string& error);
  // `wide`: the cell after this one is the right half of its character.
  void DrawCell(int x, int y, const Cell& cell, bool wide);
  void DrawSessionCell(int x, int y, const Cell& cell, bool wide);
  // Draws the cells of `screen` that differ from what is shown (all of
  // them with `all`) on `rows` x `cols`; `drawn` marks the rows drawn in.
  void DrawChanges(const Screen& screen, bool all, int cols, int rows, std::vector<bool>& drawn);
  // The cells the overlay writes after this update; true when there are.
  bool CollectOverlay(const Screen& screen, bool all, int cols, int rows, std::vector<bool>& drawn);
  void StartPairsAgain();
  void PlaceCaret(const Screen& screen);
  void ArmRestore();
  void WriteToTerminal(const std::string& bytes);
  bool TakeNewSize();
  void TakeTerminalBack();
  void TakeBackIfContinued();
  [[noreturn]] void LoseTerminal();

  TerminalConnection connection_;
  WakePipe wakePipe_;  // a resize, or a continue after a stop
  std::unique_ptr<InputWait> wait_;
  std::unique_ptr<TtyKeyReader> keys_;
  CellStyles styles_;
  ColourPairs pairs_;             // of session cells
  bool pairsOverflowed_ = false;  // one screen needed more pairs than there are
  CellOverlay overlay_;           // what the library cannot draw of them
  ShownCells shown_;              // what the terminal shows now
  bool painted_ = false;          // the first paint is on the screen
  bool repaintAll_ = true;        // the terminal's contents are not known
  bool layOutAgain_ = false;      // taken back after a stop: tell the window manager
  bool caretVisible_ = false;
  CursorShapes shapes_;       // the caret's shape on the terminal
  std::string pendingShape_;  // ... to be sent after this update
  bool open_ = false;
  int owner_ = 0;  // the process that opened the terminal

  bool osc52_ = false;  // the terminal takes text for its clipboard (OSC 52)
};

}  // namespace platform::display::terminal
