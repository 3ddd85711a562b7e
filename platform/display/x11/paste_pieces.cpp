#include "display/x11/paste_pieces.h"

#include "text/utf8.h"

namespace platform::display::x11 {

void PastePieces::Add(std::string_view bytes, std::vector<InputEvent>& out) {
  if (full_) return;
  if (taken_ + bytes.size() > most_) {
    // Cut at the limit, where no character is cut in two.
    bytes = bytes.substr(0, text::FitUtf8(bytes, most_ - taken_));
    full_ = true;
  }
  held_.append(bytes);
  taken_ += bytes.size();
  // Keep the last piece back until it is known to be the last.
  while (held_.size() > kPastePiece) {
    size_t length = text::FitUtf8(held_, kPastePiece);
    if (length == 0) length = kPastePiece;
    Emit(length, false, out);
  }
}

void PastePieces::End(std::vector<InputEvent>& out) {
  if (!began_ && held_.empty()) return;
  // A character cut off by the end of the data is no character.
  held_.resize(text::BeforeCutOffChar(held_));
  Emit(held_.size(), true, out);
}

void PastePieces::Emit(size_t length, bool last, std::vector<InputEvent>& out) {
  InputEvent piece;
  piece.kind = InputEvent::Kind::Paste;
  piece.window = window_;
  piece.text = held_.substr(0, length);
  piece.pasteBegins = !began_;
  piece.pasteEnds = last;
  piece.utf8 = true;
  began_ = true;
  held_.erase(0, length);
  out.push_back(std::move(piece));
}

}  // namespace platform::display::x11
