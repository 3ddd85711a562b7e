// How fast a text session's screen takes a program's output: the same
// bytes fed to libvterm's screen layer (as sessions drew before they had a
// screen of their own), to libvterm's terminal state alone (the parsing
// that every way pays), and to the session's emulator with its own grid.
// The output is made in memory: `seq 1 400000`, and 10 MB of text lines
// like a `cat` of a source file (some longer than the screen is wide).
// Fed in reads of 1024 bytes, as a session reads its pty. Prints the best
// of a few rounds: the total, microseconds per line, and the heap the
// screen holds afterwards. Asserts nothing.
//
//   bench/screen_speed.sh [rounds]
#include <malloc.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sessions/terminal_emulator.h"

namespace {

constexpr size_t kRead = 1024;

struct Output {
  const char* name;
  std::string bytes;
  long lines;
};

Output Seq() {
  Output out{"seq 1 400000", {}, 400000};
  for (int i = 1; i <= 400000; ++i) out.bytes += std::to_string(i) + "\r\n";
  return out;
}

// Lines of words, 0 to 120 columns (a few wrap at 80), in plain text.
Output Text() {
  Output out{"10 MB of text", {}, 0};
  std::mt19937 random(1);
  static const char* kWords[] = {"int",    "return", "const",   "std::string", "value",
                                 "if",     "(x)",    "{",       "}",           "for",
                                 "count;", "// a",   "comment", "=",           "nullptr"};
  while (out.bytes.size() < 10u << 20) {
    int width = static_cast<int>(random() % 121);
    std::string line(static_cast<size_t>(random() % 5) * 2, ' ');
    while (static_cast<int>(line.size()) < width) {
      line += kWords[random() % std::size(kWords)];
      line += ' ';
    }
    out.bytes += line + "\r\n";
    ++out.lines;
  }
  return out;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// libvterm's screen layer as the emulator drove it: damage, moves and the
// cursor told through a callback each, the damage flushed after each read.
class ScreenLayer {
 public:
  ScreenLayer(int cols, int rows) {
    changed_ = [this] { ++changes_; };
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = {
        [](VTermRect, void* user) { return Told(user); },
        [](VTermRect, VTermRect, void* user) { return Told(user); },
        [](VTermPos, VTermPos, int, void* user) { return Told(user); },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~ScreenLayer() { vterm_free(vt_); }
  void Feed(const char* bytes, size_t length) {
    vterm_input_write(vt_, bytes, length);
    vterm_screen_flush_damage(screen_);
  }
  char32_t CharAt(int x, int y) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
    return cell.chars[0];
  }

 private:
  static int Told(void* user) {
    static_cast<ScreenLayer*>(user)->changed_();
    return 1;
  }
  VTerm* vt_;
  VTermScreen* screen_;
  std::function<void()> changed_;
  long changes_ = 0;
};

// libvterm's terminal state with callbacks that do nothing.
class StateOnly {
 public:
  StateOnly(int cols, int rows) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    VTermState* state = vterm_obtain_state(vt_);
    static const VTermStateCallbacks callbacks = {
        [](VTermGlyphInfo*, VTermPos, void*) { return 1; },
        [](VTermPos, VTermPos, int, void*) { return 1; },
        [](VTermRect, int, int, void*) { return 1; },
        nullptr,
        [](VTermRect, int, void*) { return 1; },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    vterm_state_set_callbacks(state, &callbacks, nullptr);
    vterm_state_reset(state, 1);
  }
  ~StateOnly() { vterm_free(vt_); }
  void Feed(const char* bytes, size_t length) { vterm_input_write(vt_, bytes, length); }

 private:
  VTerm* vt_;
};

class Grid {
 public:
  Grid(int cols, int rows) : emulator_(cols, rows) {
    emulator_.OnChange([this] { ++changes_; });
  }
  void Feed(const char* bytes, size_t length) { emulator_.Feed(bytes, length); }
  char32_t CharAt(int x, int y) const { return emulator_.CellAt(x, y).ch; }

 private:
  platform::sessions::TerminalEmulator emulator_;
  long changes_ = 0;
};

struct Figures {
  double ms = 1e300;
  size_t heap = 0;
};

template <typename Screen>
void Round(const Output& output, int cols, int rows, Figures& best) {
  size_t before = HeapInUse();
  auto screen = std::make_unique<Screen>(cols, rows);
  auto start = std::chrono::steady_clock::now();
  for (size_t at = 0; at < output.bytes.size(); at += kRead)
    screen->Feed(output.bytes.data() + at, std::min(kRead, output.bytes.size() - at));
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  best.ms = std::min(best.ms, took.count());
  best.heap = HeapInUse() - before;
}

// One frame's worth of reading the screen, as the session window paints
// it: every cell, and the one to its right.
template <typename Screen>
double PaintMicroseconds(int cols, int rows) {
  Screen screen(cols, rows);
  std::string text;
  for (int y = 0; y < rows; ++y) text += std::string(static_cast<size_t>(cols) - 1, 'x') + "\r\n";
  screen.Feed(text.data(), text.size());
  constexpr int kFrames = 200;
  char32_t sum = 0;
  auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame)
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x)
        sum += screen.CharAt(x, y) + screen.CharAt(x + 1 < cols ? x + 1 : x, y);
  std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  if (sum == 1) std::puts("");  // keeps the reads
  return took.count() / kFrames;
}

void Row(const char* what, const Output& output, const Figures& figures) {
  std::printf("  %-22s %9.1f ms  %6.3f us/line  %8.1f KB held\n", what, figures.ms,
              figures.ms * 1000.0 / static_cast<double>(output.lines),
              static_cast<double>(figures.heap) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const Output outputs[] = {Seq(), Text()};
  const int sizes[][2] = {{80, 24}, {200, 60}};
  std::printf("best of %d rounds; fed in reads of %zu bytes\n", rounds, kRead);
  for (const auto& size : sizes) {
    int cols = size[0], rows = size[1];
    for (const Output& output : outputs) {
      std::printf("%dx%d, %s (%ld lines, %.1f MB)\n", cols, rows, output.name, output.lines,
                  static_cast<double>(output.bytes.size()) / (1 << 20));
      // The three in turn in each round, so that what else the machine
      // does weighs on them alike.
      Figures layer, state, grid;
      for (int round = 0; round < rounds; ++round) {
        Round<ScreenLayer>(output, cols, rows, layer);
        Round<StateOnly>(output, cols, rows, state);
        Round<Grid>(output, cols, rows, grid);
      }
      Row("libvterm screen layer", output, layer);
      Row("libvterm state alone", output, state);
      Row("session grid", output, grid);
      std::printf("  grid / screen layer: %.2f; grid over the state alone: %.3f us/line\n",
                  grid.ms / layer.ms,
                  (grid.ms - state.ms) * 1000.0 / static_cast<double>(output.lines));
    }
    std::printf(
        "%dx%d, reading a frame (every cell and its right neighbour): screen layer %.1f us, "
        "grid %.1f us\n",
        cols, rows, PaintMicroseconds<ScreenLayer>(cols, rows),
        PaintMicroseconds<Grid>(cols, rows));
  }
  return 0;
}
