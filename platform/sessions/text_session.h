// A running text session as its window holds it: the pty's launcher end,
// watched in the message loop of the window's thread, and the terminal
// emulator that the program's output goes to and its keys come from.
#pragma once

#include <functional>
#include <string>

#include "pm/descriptor_watch.h"
#include "pm/window.h"
#include "sessions/terminal_emulator.h"

namespace platform::sessions {

class TextSession : public pm::ControlState {
 public:
  // Takes `master` (closed with the session: the program's terminal hangs
  // up). `onChange` is called when the screen changed.
  TextSession(int master, int cols, int rows, std::function<void()> onChange);
  ~TextSession() override;

  TerminalEmulator& Terminal() { return emulator_; }
  // The size of the screen, for the emulator and for the pty.
  void Resize(int cols, int rows);
  // True while the program's end of the pty is open.
  bool Connected() const { return watch_ != 0; }

  // At most this much of the program's output is taken in one wake-up of
  // the message loop, so that a program that writes without pause never
  // keeps the loop from its messages and its input.
  static constexpr size_t kReadBudget = 64 * 1024;

 private:
  void OnReady(short revents);
  void Send(const char* bytes, size_t length);
  void Flush();
  void Disconnect();

  int master_;
  pm::WatchId watch_ = 0;
  TerminalEmulator emulator_;
  std::string pending_;  // keys the pty did not take yet
};

}  // namespace platform::sessions
