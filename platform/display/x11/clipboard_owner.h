// A selection of the desktop (the CLIPBOARD, or PRIMARY: the text last
// selected with the mouse) while it holds text the program offered: answers other programs'
// requests for it, in one property or, for a large text, in INCR chunks, until another program
// takes the clipboard over.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/x11/connection.h"

namespace platform::display::x11 {

// Text above this size goes in chunks of this size.
inline constexpr size_t kIncrChunk = 256 * 1024;

class ClipboardOwner {
 public:
  // `window` is the display's own hidden window that owns `selection`
  // (0: CLIPBOARD).
  ClipboardOwner(Connection& connection, Window window, Atom selection = 0)
      : x_(connection),
        window_(window),
        selection_(selection ? selection : connection.atoms.clipboard) {}

  void Own(const std::string& text);
  bool Owns() const { return owned_; }
  const std::string& Text() const { return *text_; }

  // Serves the event if it is the clipboard owner's; true when it was.
  bool Handle(const XEvent& event);

 private:
  struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    size_t offset = 0;
    std::shared_ptr<const std::string> text;
  };
  void Answer(const XSelectionRequestEvent& request);
  bool Convert(Window requestor, Atom target, Atom property);
  void Continue(Transfer& transfer);

  Connection& x_;
  Window window_;
  Atom selection_;
  bool owned_ = false;
  Time ownedSince_ = 0;
  std::shared_ptr<const std::string> text_ = std::make_shared<const std::string>();
  std::vector<Transfer> transfers_;
};

}  // namespace platform::display::x11
