// The recording painter: each call as one line.
#include "testing/recording_painter.h"

#include <utility>

#include "display/cell_painter.h"
#include "text/utf8.h"

namespace platform::testing {
namespace {

using display::Role;

// Turns each painter call into one line of text, so that a test can compare what a window drew
// with the strings it expects. Small helpers write points, boxes, quoted text and the names of
// edges and roles in one fixed form shared by the calls. Nothing is drawn, but calls that report a
// width compute it from the character box, so the caller's layout still advances. Take hands the
// lines over and starts a new list.
std::string Place(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string Box(const display::Rect& r) {
  return Place(r.x, r.y) + " " + std::to_string(r.cx) + "x" + std::to_string(r.cy);
}

// Quotes inside the text are not escaped: a"b is recorded as "a"b".
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const char* EdgeName(display::Edge edge) {
  switch (edge) {
    case display::Edge::Line:
      return "Line";
    case display::Edge::Etched:
      return "Etched";
    case display::Edge::Raised:
      return "Raised";
    case display::Edge::Sunken:
      return "Sunken";
  }
  // Reached only by a value outside the cases above. With no default label, a compiler that checks
  // enum switches can point out a new edge left without a name.
  return "?";
}

// The default shape adds nothing, which keeps the common line short, as in `Caret 3,4`. Other
// shapes appear as their enum number, so reordering CaretShape changes the recorded lines.
std::string ShapeSuffix(display::CaretShape shape) {
  if (shape == display::CaretShape::Default) return "";
  return " shape " + std::to_string(static_cast<int>(shape));
}

}  // namespace

const char* RoleName(Role role) {
  switch (role) {
    case Role::Desktop:
      return "Desktop";
    case Role::Window:
      return "Window";
    case Role::Border:
      return "Border";
    case Role::Title:
      return "Title";
    case Role::TitleActive:
      return "TitleActive";
    case Role::Field:
      return "Field";
    case Role::FieldFocused:
      return "FieldFocused";
    case Role::Button:
      return "Button";
    case Role::ButtonFocused:
      return "ButtonFocused";
    case Role::Icon:
      return "Icon";
    case Role::WindowList:
      return "WindowList";
    case Role::WindowListActive:
      return "WindowListActive";
    case Role::Notice:
      return "Notice";
    case Role::Selection:
      return "Selection";
    case Role::Inked:
      return "Inked";
  }
  // As in EdgeName, a role added without a case here is recorded as "?".
  return "?";
}

// Moves the lines out and leaves an empty list, so a second Take with no call in between returns
// nothing.
std::vector<std::string> RecordingPainter::Take() { return std::exchange(calls_, {}); }

// With a box 7 wide, a text of 3 columns measures 21.
int RecordingPainter::TextWidth(std::string_view text, bool mnemonics) const {
  return display::TextColumns(text, mnemonics) * charBox_.cx;
}

void RecordingPainter::Target(const display::Rect& area, const display::Rect& clip) {
  // Only the extent is kept: an area at 10,5 of 40x20 makes Width() 40 and Height() 20. The clip
  // is recorded but not applied, so calls outside it still appear.
  window_ = display::Size{area.cx, area.cy};
  calls_.push_back("Target " + Box(area) + " clip " + Box(clip));
}

void RecordingPainter::Fill(const display::Rect& rect, Role role) {
  calls_.push_back("Fill " + Box(rect) + " " + RoleName(role));
}

void RecordingPainter::Line(int x0, int y0, int x1, int y1, Role role) {
  calls_.push_back("Line " + Place(x0, y0) + " " + Place(x1, y1) + " " + RoleName(role));
}

void RecordingPainter::Border(const display::Rect& rect, display::Edge edge, Role role) {
  calls_.push_back("Border " + Box(rect) + " " + EdgeName(edge) + " " + RoleName(role));
}

// The text is recorded as given, mnemonic markers included; the flag reaches TextColumns only for
// the returned width.
int RecordingPainter::Text(int x, int y, std::string_view text, Role role, bool mnemonics) {
  calls_.push_back("Text " + Place(x, y) + " " + Quoted(text) + " " + RoleName(role) +
                   (mnemonics ? " mnemonics" : ""));
  return TextWidth(text, mnemonics);
}

void RecordingPainter::PushButton(const display::Rect& rect, std::string_view text, Role role,
                                  display::ButtonLook look) {
  // The flags come in a fixed order, so a focused default button reads `PushButton 0,0 10x1 "OK"
  // Button focused default`.
  calls_.push_back("PushButton " + Box(rect) + " " + Quoted(text) + " " + RoleName(role) +
                   (look.focused ? " focused" : "") + (look.pressed ? " pressed" : "") +
                   (look.isDefault ? " default" : ""));
}

int RecordingPainter::Mark(int x, int y, display::MarkKind kind, bool on, Role role) {
  calls_.push_back("Mark " + Place(x, y) +
                   (kind == display::MarkKind::Radio ? " Radio" : " Check") +
                   (on ? " on " : " off ") + RoleName(role));
  // Negative means not set, so a test can ask for a width of 0. Unset, a box 7 wide gives 28.
  return markWidth_ >= 0 ? markWidth_ : 4 * charBox_.cx;
}

void RecordingPainter::FocusEmphasis(const display::Rect& rect) {
  calls_.push_back("FocusEmphasis " + Box(rect));
}

void RecordingPainter::WindowFrame(const display::Rect& rect, std::string_view title, bool active,
                                   bool titleBar) {
  calls_.push_back("WindowFrame " + Box(rect) + " " + Quoted(title) +
                   (active ? " active" : " inactive") + (titleBar ? " titleBar" : ""));
}

void RecordingPainter::GridCell(int col, int row, char32_t ch,
                                const char32_t (&combining)[display::kCellCombining],
                                const display::Ink&, bool wide) {
  std::string shown = text::EncodeUtf8(ch);
  // Zero entries are empty slots. The other marks follow the base character inside the same
  // quotes, so the line shows the cell as one composed character. The ink is not recorded.
  for (char32_t mark : combining)
    if (mark != 0) shown += text::EncodeUtf8(mark);
  calls_.push_back("GridCell " + Place(col, row) + " " + Quoted(shown) + (wide ? " wide" : ""));
}

void RecordingPainter::Caret(int x, int y, display::CaretShape shape) {
  calls_.push_back("Caret " + Place(x, y) + ShapeSuffix(shape));
}

void RecordingPainter::GridCaret(int col, int row, display::CaretShape shape) {
  calls_.push_back("GridCaret " + Place(col, row) + ShapeSuffix(shape));
}

}  // namespace platform::testing
