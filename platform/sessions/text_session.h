// A running text session as its window holds it: the pty's launcher end,
// watched in the message loop of the window's thread, the terminal
// emulator that the program's output goes to and its keys come from, and
// the pace at which the output is taken and shown.
#pragma once

#include <functional>
#include <string>

#include "pm/descriptor_watch.h"
#include "pm/window.h"
#include "sessions/output_pacing.h"
#include "sessions/program_input.h"
#include "sessions/terminal_emulator.h"

namespace platform::sessions {

class TextSession : public pm::ControlState {
 public:
  // Takes `master` (closed with the session: the program's terminal hangs
  // up). `onChange` is called when the screen changed; while the program
  // writes without pause, at most once a frame (OutputPacing).
  TextSession(int master, int cols, int rows, std::function<void()> onChange);
  ~TextSession() override;

  TerminalEmulator& Terminal() { return emulator_; }
  // The size of the screen, for the emulator and for the pty.
  void Resize(int cols, int rows);
  // How often the program rang its bell since the last call.
  int TakeBells();
  // True while the program's end of the pty is open.
  bool Connected() const { return watch_ != 0; }

 private:
  void OnReady(short revents);
  void OnShowTurn();
  void ScreenChanged();
  void Show();
  void WatchFor();
  void Send(const char* bytes, size_t length);
  void Flush();
  void Disconnect();

  int master_;
  ProgramInput input_;  // keys and answers on their way to the program
  pm::WatchId watch_ = 0;
  TerminalEmulator emulator_;
  std::function<void()> onChange_;
  OutputPacing pacing_;
  bool feeding_ = false;  // output is being taken: changes wait for Show
  bool changed_ = false;  // the screen changed since it was last shown
  int bellsTaken_ = 0;    // of the emulator's count
};

}  // namespace platform::sessions
