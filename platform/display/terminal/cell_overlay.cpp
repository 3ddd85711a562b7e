// The overlay's bytes: the cursor placed by the terminal's own cup, the
// library's attributes by vid_puts() into our buffer, our own SGR after
// them for what it lacks, then the glyph as UTF-8.
#include "display/terminal/cell_overlay.h"

#include <cstdio>

#include "display/terminal/capabilities.h"
#include "text/utf8.h"

// Last: it defines the terminal capabilities as macros.
#include <term.h>

namespace platform::display::terminal {

namespace {

// Where tputs() and vid_puts() put their bytes (one update at a time, on
// the thread that draws).
std::string* g_sink = nullptr;

int ToSink(int byte) {
  g_sink->push_back(static_cast<char>(byte));
  return byte;
}

void Put(const char* capability) {
  if (capability != nullptr) tputs(capability, 1, ToSink);
}

void SetAttributes(attr_t attributes, int pair) { vid_puts(attributes, 0, &pair, ToSink); }

void TrueColour(int select, int rgb) {
  char text[32];
  std::snprintf(text, sizeof text, "\033[%d;2;%d;%d;%dm", select, (rgb >> 16) & 0xff,
                (rgb >> 8) & 0xff, rgb & 0xff);
  *g_sink += text;
}

int RgbValue(uint32_t colour) {
  return (colour != kInkDefault && (colour & kInkRgb)) ? static_cast<int>(colour & 0xffffff) : -1;
}

}  // namespace

void CellOverlay::Init(ColourDepth depth) {
  strikeOn_ = StringCapability("smxx");
  normal_ = StringCapability("sgr0");
  cup_ = StringCapability("cup");
  // Without a way back to normal or to a cell, nothing is written.
  bool usable = cup_ != nullptr && normal_ != nullptr;
  strike_ = usable && strikeOn_ != nullptr;
  trueColour_ = usable && depth == ColourDepth::DirectSgr;
  lastCellScrolls_ = FlagCapability("am") && !FlagCapability("xenl");
  cells_.clear();
}

bool CellOverlay::Wants(const Cell& cell) const {
  if (cell.role != Role::Inked || cell.wideTail) return false;
  if (strike_ && (cell.ink.attributes & kInkStrike)) return true;
  return trueColour_ && (RgbValue(cell.ink.fg) >= 0 || RgbValue(cell.ink.bg) >= 0);
}

void CellOverlay::Add(int x, int y, const Cell& cell, const SessionGlyph& glyph,
                      const InkLook& look) {
  int span = glyph.span + (glyph.blankAfter ? 1 : 0);
  if (lastCellScrolls_ && y == LINES - 1 && x + span >= COLS) return;
  Look wanted;
  wanted.attributes = look.attributes;
  wanted.pair = look.pair;
  wanted.strike = strike_ && (cell.ink.attributes & kInkStrike);
  if (trueColour_) {
    wanted.fg = RgbValue(cell.ink.fg);
    wanted.bg = RgbValue(cell.ink.bg);
  }
  cells_.push_back(Pending{x, y, glyph, wanted});
}

std::string CellOverlay::Take(int cursorY, int cursorX) {
  std::string bytes;
  if (cells_.empty()) return bytes;
  g_sink = &bytes;
  SetAttributes(A_NORMAL, 0);
  Put(normal_);
  Look shown;           // what the terminal has now: normal
  int libraryPair = 0;  // the pair the library believes set
  int atX = -1, atY = -1;
  for (const Pending& cell : cells_) {
    if (cell.x != atX || cell.y != atY) Put(tiparm(cup_, cell.y, cell.x));
    const Look& look = cell.look;
    if (!(look == shown)) {
      // What the library does not know of goes only with a reset.
      bool reset = look.attributes != shown.attributes || (shown.strike && !look.strike) ||
                   (shown.fg >= 0 && look.fg < 0) || (shown.bg >= 0 && look.bg < 0);
      if (reset) {
        SetAttributes(A_NORMAL, 0);
        Put(normal_);
        libraryPair = 0;
      }
      // Both colours our own: the library's pair would only be overwritten.
      if (look.fg < 0 || look.bg < 0) libraryPair = look.pair;
      SetAttributes(look.attributes, libraryPair);
      if (look.strike && (reset || !shown.strike)) Put(strikeOn_);
      if (look.fg >= 0) TrueColour(38, look.fg);
      if (look.bg >= 0) TrueColour(48, look.bg);
      shown = look;
    }
    for (const wchar_t* ch = cell.glyph.text; *ch != L'\0'; ++ch)
      bytes += text::EncodeUtf8(static_cast<char32_t>(*ch));
    if (cell.glyph.blankAfter) bytes += ' ';
    atY = cell.y;
    atX = cell.x + cell.glyph.span + (cell.glyph.blankAfter ? 1 : 0);
  }
  SetAttributes(A_NORMAL, 0);
  Put(normal_);
  Put(tiparm(cup_, cursorY, cursorX));
  g_sink = nullptr;
  cells_.clear();
  return bytes;
}

}  // namespace platform::display::terminal
