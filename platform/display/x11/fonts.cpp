/*
 * Chooses the fonts and decides, character by character, which one draws what. Open settles the
 * resolution and the pixel size first, as the fonts opened by family need that size, then the
 * system font and its letter box; Grid opens the grid's styles on demand. ForEachRun cuts text
 * into stretches by asking StandIn about each character, and Width adds up the same stretches. The
 * fonts are owned here: the destructor closes them, unless Abandon has let go of them first.
 */
#include "display/x11/fonts.h"

#include <cmath>
#include <cstdlib>

#include "display/x11/remembered_font.h"
#include "text/utf8.h"

namespace platform::display::x11 {
namespace {

// At most this many fonts stand in for characters the others lack.
constexpr size_t kMostStandIns = 8;

int LineHeight(const XftFont* font) { return font->ascent + font->descent; }

}  // namespace

double ScreenDpi(::Display* display, int screen) {
  if (const char* resource = XGetDefault(display, "Xft", "dpi")) {
    char* end = nullptr;
    double dpi = std::strtod(resource, &end);
    // Text that is no number leaves end at the start, and a value outside 24 to 1200 is not
    // believed; either way the screen's size is tried next.
    if (end != resource && dpi >= 24 && dpi <= 1200) return dpi;
  }
  int millimetres = DisplayHeightMM(display, screen);
  if (millimetres > 0) {
    // 25.4 mm make an inch: 1080 pixels over 286 mm give about 95.9.
    double dpi = DisplayHeight(display, screen) * 25.4 / millimetres;
    if (dpi >= 24 && dpi <= 1200) return dpi;
  }
  return 96;
}

std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) out.push_back(text::NextChar(text, pos));
  return out;
}

std::unique_ptr<Fonts> Fonts::Open(::Display* display, int screen, const FontRequest& request,
                                   std::string& error) {
  std::unique_ptr<Fonts> fonts(new Fonts(display, screen));
  fonts->dpi_ = ScreenDpi(display, screen);
  // A point is 1/72 inch: 9 points at 96 dpi are 12 pixels.
  fonts->pixelSize_ = request.points * fonts->dpi_ / 72.0;
  fonts->gridFamily_ = request.gridFamily;
  // The font chosen last time, without fontconfig's configuration; else
  // fontconfig chooses, and the choice is remembered for the next start.
  std::string key = FontChoiceKey(display, request, fonts->dpi_);
  fonts->system_ = OpenRememberedFont(display, key);
  fonts->remembered_ = fonts->system_ != nullptr;
  if (!fonts->system_) {
    fonts->system_ = fonts->OpenFamily(request.family, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN);
    if (!fonts->system_)
      fonts->system_ = fonts->OpenFamily("sans", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN);
    // The server's "fixed" below is not remembered, so the next start tries the families again.
    if (fonts->system_) RememberFont(key, fonts->system_);
  }
  if (!fonts->system_) fonts->system_ = XftFontOpenXlfd(display, screen, "fixed");
  if (!fonts->system_) {
    error = "no font can be opened";
    return nullptr;
  }

  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  XGlyphInfo extents{};
  XftTextExtents8(display, fonts->system_, reinterpret_cast<const FcChar8*>(kLetters.data()),
                  static_cast<int>(kLetters.size()), &extents);
  fonts->charBox_ =
      Size{static_cast<int>(std::lround(extents.xOff / 52.0)), LineHeight(fonts->system_)};
  if (fonts->charBox_.cx < 1) fonts->charBox_.cx = 1;
  // The grid's font waits for the first grid: a dialog has none.
  return fonts;
}

Size Fonts::GridBox() {
  // A width above 0 marks the box as measured already.
  if (gridBox_.cx > 0) return gridBox_;
  XftFont* grid = Grid(false, false);
  XGlyphInfo cell{};
  XftTextExtents8(display_, grid, reinterpret_cast<const FcChar8*>("M"), 1, &cell);
  gridBox_ = Size{cell.xOff > 0 ? cell.xOff : grid->max_advance_width, LineHeight(grid)};
  return gridBox_;
}

void Fonts::Abandon() {
  system_ = nullptr;
  for (XftFont*& font : grid_) font = nullptr;
  standIns_.clear();
  standInFor_.clear();
}

Fonts::~Fonts() {
  std::vector<XftFont*> all{system_};
  for (XftFont* font : grid_) all.push_back(font);
  all.insert(all.end(), standIns_.begin(), standIns_.end());
  std::vector<XftFont*> closed;
  // A pointer held in more than one slot is closed once. Null slots, as after Abandon or a failed
  // Open, are skipped.
  for (XftFont* font : all) {
    if (!font) continue;
    bool done = false;
    for (XftFont* other : closed) done = done || other == font;
    if (done) continue;
    closed.push_back(font);
    XftFontClose(display_, font);
  }
}

XftFont* Fonts::OpenFamily(const std::string& family, int weight, int slant) {
  return XftFontOpen(display_, screen_, XFT_FAMILY, XftTypeString, family.c_str(), XFT_PIXEL_SIZE,
                     XftTypeDouble, pixelSize_, XFT_WEIGHT, XftTypeInteger, weight, XFT_SLANT,
                     XftTypeInteger, slant, nullptr);
}

XftFont* Fonts::Grid(bool bold, bool italic) {
  int style = (bold ? 1 : 0) | (italic ? 2 : 0);
  // Marked as tried even when opening fails, so that a missing style is not looked for at every
  // call.
  if (!gridTried_[style]) {
    gridTried_[style] = true;
    grid_[style] = OpenFamily(gridFamily_, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                              italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  }
  if (grid_[style]) return grid_[style];
  if (style != 0) return Grid(false, false);
  return system_;
}

std::string Fonts::SystemFamily() const {
  FcChar8* family = nullptr;
  if (FcPatternGetString(system_->pattern, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    // The pattern keeps ownership of the string; the caller gets a copy.
    return reinterpret_cast<const char*>(family);
  }
  return {};
}

XftFont* Fonts::StandIn(XftFont* base, char32_t ch) {
  if (XftCharExists(display_, base, ch)) return base;
  // Failures are kept here too: a character that no font has maps to the base font, so fontconfig
  // is not asked about it again.
  if (auto found = standInFor_.find(ch); found != standInFor_.end()) return found->second;
  XftFont* chosen = base;
  for (XftFont* font : standIns_) {
    if (XftCharExists(display_, font, ch)) {
      chosen = font;
      break;
    }
  }
  if (chosen == base && standIns_.size() < kMostStandIns) {
    // Ask fontconfig for a font of this size that has the character.
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, ch);
    XftFont* font = XftFontOpen(display_, screen_, XFT_PIXEL_SIZE, XftTypeDouble, pixelSize_,
                                FC_CHARSET, FcTypeCharSet, wanted, nullptr);
    FcCharSetDestroy(wanted);
    // Fontconfig returns its nearest match, which may still lack the character.
    if (font && XftCharExists(display_, font, ch)) {
      standIns_.push_back(font);
      chosen = font;
    } else if (font) {
      XftFontClose(display_, font);
    }
  }
  // The limit bounds the map; characters beyond it are worked out anew each time.
  if (standInFor_.size() < 4096) standInFor_[ch] = chosen;
  return chosen;
}

void Fonts::ForEachRun(XftFont* base, std::u32string_view text, const RunFn& run) {
  size_t start = 0;
  XftFont* current = nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    XftFont* font = StandIn(base, text[i]);
    if (font != current && i > start) {
      run(current, reinterpret_cast<const FcChar32*>(text.data() + start),
          static_cast<int>(i - start));
      start = i;
    }
    current = font;
  }
  // The last stretch has no change of font after it to end it; empty text makes no call.
  if (text.size() > start) {
    run(current, reinterpret_cast<const FcChar32*>(text.data() + start),
        static_cast<int>(text.size() - start));
  }
}

int Fonts::Width(XftFont* base, std::u32string_view text) {
  int width = 0;
  ForEachRun(base, text, [&](XftFont* font, const FcChar32* chars, int count) {
    XGlyphInfo extents{};
    XftTextExtents32(display_, font, chars, count, &extents);
    // The advance is added, not the inked width, so spaces count and runs join end to end.
    width += extents.xOff;
  });
  return width;
}

}  // namespace platform::display::x11
