// Fuzz target for the terminal emulation of text sessions: a program's
// output goes through the TerminalEmulator (the guard, then libvterm's
// screen layer with the alternate screen, in UTF-8), cut into writes as a
// pty would deliver it. The input is that output, except that 0xFF starts a
// command (0xFF 0xFF is one 0xFF byte of output):
//   0xFF 0  cols rows     resize
//   0xFF 1  key mods      a named key typed
//   0xFF 2  lo hi mods    a character typed
//   0xFF 3  x y how       a mouse button pressed or released
//   0xFF 4  n             writes of n + 1 bytes from now on (1024 at first)
//   0xFF other            the output so far is written now
// Checked on every input: no crash, no hang, no overflow (libvterm faults
// show as crashes or hangs), the cursor always on the screen, every cell
// readable; and the guard gives the same bytes whichever way the output is
// cut into writes.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sessions/emulator_input_guard.h"
#include "sessions/terminal_emulator.h"

namespace {

using platform::sessions::EmulatorInputGuard;
using platform::sessions::SessionKey;
using platform::sessions::TerminalEmulator;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "emulator: %s\n", what);
  std::abort();
}

class Run {
 public:
  Run() : terminal_(80, 24) {
    terminal_.OnOutput([this](const char*, size_t length) { answered_ += length; });
  }

  void Output(std::string_view bytes) {
    pending_.append(bytes);
    all_.append(bytes);
  }

  void Write() {
    for (size_t at = 0; at < pending_.size(); at += chunk_) {
      size_t n = std::min(chunk_, pending_.size() - at);
      terminal_.Feed(pending_.data() + at, n);
      std::string_view part = guardInPieces_.Filter(std::string_view(pending_).substr(at, n));
      piecewise_.append(part);
      CheckCursor();
    }
    pending_.clear();
  }

  void Resize(int cols, int rows) {
    Write();
    terminal_.Resize(cols, rows);
    CheckCursor();
    ReadEdges();
  }

  void Key(uint8_t key, uint8_t mods) {
    Write();
    terminal_.SendKey(static_cast<SessionKey>(key % 16), 1 + (key / 16) % 12, mods & 1, mods & 2,
                      mods & 4);
  }

  void Char(char32_t ch, uint8_t mods) {
    Write();
    terminal_.SendChar(ch, mods & 1, mods & 2, mods & 4);
  }

  void Mouse(uint8_t x, uint8_t y, uint8_t how) {
    Write();
    terminal_.SendMouse(x, y, 1 + how % 5, how & 8, how & 16, how & 32, how & 64);
  }

  void Chunk(size_t n) {
    Write();
    chunk_ = n;
  }

  void Finish() {
    Write();
    ReadScreen();
    EmulatorInputGuard whole;
    std::string_view once = whole.Filter(all_);
    if (once != piecewise_) Fail("the guard gives other bytes when the output is cut differently");
  }

 private:
  void CheckCursor() {
    int x = -1, y = -1;
    terminal_.CursorPosition(x, y);
    if (x < 0 || y < 0 || x >= terminal_.Cols() || y >= terminal_.Rows())
      Fail("the cursor is off the screen");
  }

  void Read(int x, int y) {
    platform::display::Cell cell = terminal_.CellAt(x, y);
    checksum_ += static_cast<uint32_t>(cell.ch) + cell.ink.fg + cell.ink.bg + cell.ink.attributes;
  }

  // After a resize, the cells that it moved the edges to (the whole screen
  // after every resize would make inputs of many resizes slow).
  void ReadEdges() {
    for (int x = 0; x < terminal_.Cols(); ++x) Read(x, terminal_.Rows() - 1);
    for (int y = 0; y < terminal_.Rows(); ++y) Read(terminal_.Cols() - 1, y);
  }

  void ReadScreen() {
    for (int y = 0; y < terminal_.Rows(); ++y)
      for (int x = 0; x < terminal_.Cols(); ++x) Read(x, y);
    uint32_t sum = 0;
    sum +=
        static_cast<uint32_t>(terminal_.Title().size()) + static_cast<uint32_t>(terminal_.Bells());
    sum += terminal_.WantsMouse() + terminal_.AlternateScreen() + terminal_.CursorVisible() +
           static_cast<uint32_t>(terminal_.CursorShape());
    checksum_ += sum;
  }

  TerminalEmulator terminal_;
  EmulatorInputGuard guardInPieces_;
  std::string pending_;
  std::string all_;
  std::string piecewise_;
  size_t chunk_ = 1024;
  size_t answered_ = 0;
  uint32_t checksum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run run;
  size_t i = 0;
  size_t plain = 0;  // start of the output not yet taken
  auto arg = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    if (data[i] != 0xff) {
      ++i;
      continue;
    }
    run.Output(std::string_view(reinterpret_cast<const char*>(data) + plain, i - plain));
    ++i;
    uint8_t command = arg();
    switch (command) {
      case 0xff:
        run.Output("\xff");
        break;
      case 0: {
        uint8_t cols = arg(), rows = arg();
        run.Resize(cols % 160, rows % 64);
        break;
      }
      case 1: {
        uint8_t key = arg(), mods = arg();
        run.Key(key, mods);
        break;
      }
      case 2: {
        uint8_t lo = arg(), hi = arg(), mods = arg();
        run.Char(static_cast<char32_t>(lo | (hi << 8)), mods);
        break;
      }
      case 3: {
        uint8_t x = arg(), y = arg(), how = arg();
        run.Mouse(x, y, how);
        break;
      }
      case 4:
        run.Chunk(static_cast<size_t>(arg()) + 1);
        break;
      default:
        run.Write();
        break;
    }
    plain = i;
  }
  run.Output(std::string_view(reinterpret_cast<const char*>(data) + plain, size - plain));
  run.Finish();
  return 0;
}
