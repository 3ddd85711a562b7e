/*
 * Takes a selection for offered text and serves the requests that arrive as events through Handle.
 * A request goes to Answer, which checks that the selection was held at the request's time, then
 * to Convert, which writes the result on the requestor's window. Text above kIncrChunk becomes a
 * Transfer, moved on one chunk by Continue at each deletion of its property. A transfer shares the
 * text it began with, so a new Own or the loss of the selection does not change what is being
 * sent.
 */
#include "display/x11/clipboard_owner.h"

#include <algorithm>

namespace platform::display::x11 {
namespace {

// Other programs served in chunks at once; a further one is refused.
constexpr size_t kMostTransfers = 8;

}  // namespace

void ClipboardOwner::Own(const std::string& text) {
  text_ = std::make_shared<const std::string>(text);
  ownedSince_ = x_.lastEventTime;
  XSetSelectionOwner(x_.display, selection_, window_, ownedSince_);
  owned_ = true;
  XFlush(x_.display);
}

bool ClipboardOwner::Handle(const XEvent& event) {
  switch (event.type) {
    case SelectionRequest:
      if (event.xselectionrequest.owner != window_ ||
          event.xselectionrequest.selection != selection_) {
        return false;
      }
      Answer(event.xselectionrequest);
      return true;
    case SelectionClear:
      if (event.xselectionclear.window != window_ ||
          event.xselectionclear.selection != selection_) {
        return false;
      }
      owned_ = false;
      text_ = std::make_shared<const std::string>();
      return true;
    case PropertyNotify:
      for (Transfer& transfer : transfers_) {
        if (transfer.requestor == event.xproperty.window &&
            transfer.property == event.xproperty.atom && event.xproperty.state == PropertyDelete) {
          // Continue may erase the finished transfer from transfers_, which invalidates the loop's
          // reference and iterator, so the loop must be left at once.
          Continue(transfer);
          return true;
        }
      }
      return false;
    case DestroyNotify: {
      auto gone = [&](const Transfer& t) { return t.requestor == event.xdestroywindow.window; };
      size_t before = transfers_.size();
      // A requestor that is gone will not delete the property again; its transfers would otherwise
      // keep their slots and their text.
      std::erase_if(transfers_, gone);
      return transfers_.size() != before;
    }
    default:
      return false;
  }
}

void ClipboardOwner::Answer(const XSelectionRequestEvent& request) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = x_.display;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // A reply without a property means refusal, so this stands unless Convert succeeds.
  reply.xselection.property = kNoXid;
  // Requestors of old send no property: the target names it.
  Atom property = request.property != kNoXid ? request.property : request.target;
  bool ours = owned_ && request.selection == selection_ &&
              (request.time == CurrentTime || request.time >= ownedSince_);
  if (ours && Convert(request.requestor, request.target, property)) {
    reply.xselection.property = property;
  }
  XSendEvent(x_.display, request.requestor, False, NoEventMask, &reply);
  XFlush(x_.display);
}

bool ClipboardOwner::Convert(Window requestor, Atom target, Atom property) {
  const Atoms& a = x_.atoms;
  if (target == a.targets) {
    Atom targets[] = {a.targets, a.timestamp, a.utf8String, XA_STRING, a.text};
    // Xlib takes format 32 data as an array of longs, even where a long has 64 bits; hence the
    // Atom array here and the long values below.
    XChangeProperty(x_.display, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(targets), 5);
    return true;
  }
  if (target == a.timestamp) {
    long time = static_cast<long>(ownedSince_);
    XChangeProperty(x_.display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&time), 1);
    return true;
  }
  if (target != a.utf8String && target != XA_STRING && target != a.text) return false;
  // UTF-8 under each of the text targets.
  Atom type = target == XA_STRING ? XA_STRING : a.utf8String;
  if (text_->size() <= kIncrChunk) {
    XChangeProperty(x_.display, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text_->data()),
                    static_cast<int>(text_->size()));
    return true;
  }
  if (transfers_.size() >= kMostTransfers) return false;
  // INCR: the size announced, then a chunk each time the requestor deletes
  // the property, ending with an empty one.
  XSelectInput(x_.display, requestor, PropertyChangeMask | StructureNotifyMask);
  long size = static_cast<long>(text_->size());
  // The requestor's events are selected before this write: a quick requestor could otherwise
  // delete the property unnoticed, and the transfer would never move on.
  XChangeProperty(x_.display, requestor, property, a.incr, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&size), 1);
  // A repeated request for the same window and property starts over, so two transfers never feed
  // one property.
  std::erase_if(transfers_, [&](const Transfer& t) {
    return t.requestor == requestor && t.property == property;
  });
  transfers_.push_back(Transfer{requestor, property, type, 0, text_});
  return true;
}

void ClipboardOwner::Continue(Transfer& transfer) {
  // Once the text is used up this is 0, and the empty property written then tells the requestor
  // that it has everything. 600000 bytes go as 262144, 262144, 75712 and 0.
  size_t length = std::min(kIncrChunk, transfer.text->size() - transfer.offset);
  XChangeProperty(x_.display, transfer.requestor, transfer.property, transfer.type, 8,
                  PropModeReplace,
                  reinterpret_cast<const unsigned char*>(transfer.text->data() + transfer.offset),
                  static_cast<int>(length));
  transfer.offset += length;
  if (length == 0) {
    // Copied first, as transfer refers into the vector that is erased from.
    Window requestor = transfer.requestor;
    Atom property = transfer.property;
    std::erase_if(transfers_, [&](const Transfer& t) {
      return t.requestor == requestor && t.property == property;
    });
    bool more = std::any_of(transfers_.begin(), transfers_.end(),
                            [&](const Transfer& t) { return t.requestor == requestor; });
    // While another transfer to this window is under way, its deletions must still be reported.
    if (!more) XSelectInput(x_.display, requestor, NoEventMask);
  }
  XFlush(x_.display);
}

}  // namespace platform::display::x11
