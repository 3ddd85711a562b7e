// The static control: a text (SS_TEXT, wrapped with DT_WORDBREAK), a group
// box (SS_GROUPBOX: a frame with its text in the top line), or a message
// box's icon.
#include <string>
#include <utility>

#include "controls/controls.h"
#include "controls/wrap_text.h"
#include "pm/canvas.h"
#include "pm/window.h"
#include "text/columns.h"

namespace platform::controls {

// Breaks `text` into lines of at most `width` columns at spaces (and at
// line ends); a word longer than a line is cut.
std::vector<std::string> WrapText(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::string word;
  auto flushWord = [&] {
    while (pm::TextColumns(word) > width) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      size_t cut = text::FitColumns(word, width);
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    if (word.empty()) return;
    int need = pm::TextColumns(line) + (line.empty() ? 0 : 1) + pm::TextColumns(word);
    if (need > width && !line.empty()) lines.push_back(std::exchange(line, {}));
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      if (c == '\n') lines.push_back(std::exchange(line, {}));
    } else {
      word += c;
    }
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

namespace {

void Paint(pm::Window& w, pm::Canvas& canvas) {
  ULONG kind = w.style & 0x000f;
  if (kind == SS_GROUPBOX) {
    canvas.Box(0, 0, canvas.Width(), canvas.Height(), Role::Border);
    if (!w.text.empty()) canvas.Text(1, 0, " " + w.text + " ", Role::Window, true);
    return;
  }
  if (kind == kSsIcon) {
    canvas.Text(0, 0, w.text, Role::Icon);
    return;
  }
  if ((w.style & DT_WORDBREAK) == 0) {
    canvas.Text(0, 0, w.text, Role::Window, true);
    return;
  }
  int row = 0;
  for (const auto& line : WrapText(w.text, canvas.Width()))
    canvas.Text(0, row++, line, Role::Window);
}

}  // namespace

MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      if (pm::Window* w = pm::FindWindow(hwnd)) Paint(*w, *static_cast<pm::Canvas*>(mp1));
      return nullptr;
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_STATIC);
    case WM_HITTEST:
      // Texts and group boxes let clicks through to the window beneath.
      return MRFROMSHORT(HT_TRANSPARENT);
    default:
      return DefControlProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform::controls
