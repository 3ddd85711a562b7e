/*
 * Runs one selection transfer at a time as a small state machine kept in busy_. Request starts it
 * through Convert, Handle moves it on as X events arrive, and Finish emits the last piece and
 * frees the slot. The answer is either the whole text or the start of an INCR transfer, whose
 * chunks come as property changes. For those, the window must have PropertyChangeMask selected.
 */
#include "display/x11/paste_receiver.h"

#include <climits>

#include "display/x11/latin1.h"

namespace platform::display::x11 {

void PasteReceiver::Request(Atom selection, uint32_t target) {
  if (busy_) return;
  busy_.emplace();
  busy_->target = target;
  busy_->selection = selection;
  busy_->pieces = PastePieces(target);
  Convert(x_.atoms.utf8String);
}

// Uses its own PastePieces, so a transfer waiting in busy_ is not disturbed.
void PasteReceiver::DeliverOwn(const std::string& text, uint32_t target,
                               std::vector<InputEvent>& out) {
  PastePieces pieces(target);
  pieces.Add(text, out);
  pieces.End(out);
}

void PasteReceiver::Convert(Atom target) {
  busy_->asked = target;
  busy_->stage = Stage::Answer;
  busy_->deadline = Clock::now() + kPasteWait;
  // A value left from an earlier transfer must not be taken for this answer.
  XDeleteProperty(x_.display, window_, x_.atoms.pasteProperty);
  XConvertSelection(x_.display, busy_->selection, target, x_.atoms.pasteProperty, window_,
                    x_.lastEventTime);
  // Without the flush the request could sit in Xlib's buffer while the deadline runs.
  XFlush(x_.display);
}

bool PasteReceiver::TakeProperty(std::string& bytes, Atom& type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Read no more than a paste delivers; deleting drops the rest.
  long longs = static_cast<long>(kMostPasted / 4 + 1);
  int status = XGetWindowProperty(x_.display, window_, x_.atoms.pasteProperty, 0, longs, True,
                                  AnyPropertyType, &actualType, &format, &count, &after, &data);
  if (status != Success || actualType == kNoXid) {
    if (data) XFree(data);
    return false;
  }
  type = actualType;
  // Xlib hands over format 32 items as C longs, 8 bytes each on 64-bit Linux, not as 4-byte
  // values.
  size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
  bytes.assign(reinterpret_cast<const char*>(data), data ? count * unit : 0);
  if (data) XFree(data);
  return true;
}

void PasteReceiver::Feed(const std::string& bytes, std::vector<InputEvent>& out) {
  // Latin-1 bytes convert one by one, so chunk borders do not matter. A UTF-8 character split
  // between chunks is joined again in the pieces' held text.
  if (busy_->asked == XA_STRING) {
    busy_->pieces.Add(Latin1ToUtf8(bytes), out);
  } else {
    busy_->pieces.Add(bytes, out);
  }
}

void PasteReceiver::Finish(std::vector<InputEvent>& out) {
  busy_->pieces.End(out);
  busy_.reset();
}

bool PasteReceiver::Handle(const XEvent& event, std::vector<InputEvent>& out) {
  if (event.type == SelectionNotify) {
    if (event.xselection.requestor != window_) return false;
    // Also covers an answer for another selection or a second answer during INCR; it is consumed
    // without touching the transfer.
    if (!busy_ || busy_->stage != Stage::Answer || event.xselection.selection != busy_->selection) {
      return true;  // an answer that came too late
    }
    if (event.xselection.property == kNoXid) {
      // Refused: ask for plain Latin-1 text, else there is nothing.
      if (busy_->asked == x_.atoms.utf8String) {
        // Convert sets a new deadline, so the second question gets a full kPasteWait of its own.
        Convert(XA_STRING);
      } else {
        Finish(out);
      }
      return true;
    }
    std::string bytes;
    Atom type = 0;
    if (!TakeProperty(bytes, type)) {
      Finish(out);
    } else if (type == x_.atoms.incr) {
      // Reading the INCR property also deleted it, which tells the owner to send the first chunk.
      busy_->stage = Stage::Chunks;
      busy_->deadline = Clock::now() + kPasteWait;
    } else {
      Feed(bytes, out);
      Finish(out);
    }
    XFlush(x_.display);
    return true;
  }
  if (event.type == PropertyNotify && event.xproperty.window == window_ &&
      event.xproperty.atom == x_.atoms.pasteProperty) {
    // Our own deletes arrive here as PropertyDelete, and the owner's first write comes while the
    // stage is still Answer; neither is a chunk.
    if (!busy_ || busy_->stage != Stage::Chunks || event.xproperty.state != PropertyNewValue) {
      return true;
    }
    std::string bytes;
    Atom type = 0;
    // An empty property is INCR's end mark.
    if (!TakeProperty(bytes, type) || bytes.empty()) {
      Finish(out);
    } else {
      Feed(bytes, out);
      busy_->deadline = Clock::now() + kPasteWait;
    }
    XFlush(x_.display);
    return true;
  }
  return false;
}

void PasteReceiver::CheckDeadline(Clock::time_point now, std::vector<InputEvent>& out) {
  // The deadline moves with every chunk, so it limits silence and not the length of the transfer.
  if (busy_ && now >= busy_->deadline) Finish(out);
}

int PasteReceiver::MillisToDeadline(Clock::time_point now) const {
  if (!busy_) return -1;
  // Rounded up, so a wait of this length does not end just before the deadline: 0.4 ms left gives
  // 1.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(busy_->deadline - now).count();
  return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

}  // namespace platform::display::x11
