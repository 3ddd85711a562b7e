// A paste from the desktop: the selection (CLIPBOARD, or PRIMARY for the
// middle button) converted to text for our hidden window, its bytes
// delivered as Paste events to the window that asked. Driven by events
// alone: the owner's answer, then (INCR) its chunks; an owner that stays
// silent for kPasteWait ends the paste with what came. Without a timer,
// that limit is checked when events come and when input is read.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/input_event.h"
#include "display/x11/connection.h"
#include "display/x11/paste_pieces.h"

namespace platform::display::x11 {

inline constexpr std::chrono::milliseconds kPasteWait{2000};

class PasteReceiver {
 public:
  using Clock = std::chrono::steady_clock;
  PasteReceiver(Connection& connection, Window window) : x_(connection), window_(window) {}

  // Asks for `selection` for the top-level window `target`. A paste that
  // is still coming makes this one wait for it: it is dropped.
  void Request(Atom selection, uint32_t target);
  // Delivers `text` at once (the clipboard is our own).
  void DeliverOwn(const std::string& text, uint32_t target, std::vector<InputEvent>& out);
  bool Busy() const { return busy_.has_value(); }

  // Takes the event if it belongs to the paste; true when it did.
  bool Handle(const XEvent& event, std::vector<InputEvent>& out);
  // Ends a paste whose owner stayed silent too long.
  void CheckDeadline(Clock::time_point now, std::vector<InputEvent>& out);
  // Milliseconds until the running paste's limit, -1 without one.
  int MillisToDeadline(Clock::time_point now) const;

 private:
  enum class Stage { Answer, Chunks };
  struct Pending {
    uint32_t target = 0;
    Atom selection = 0;
    Atom asked = 0;  // UTF8_STRING, then STRING
    Stage stage = Stage::Answer;
    Clock::time_point deadline;
    PastePieces pieces{0};
  };
  void Convert(Atom target);
  // Reads and deletes our property; false when it is not there.
  bool TakeProperty(std::string& bytes, Atom& type);
  void Feed(const std::string& bytes, std::vector<InputEvent>& out);
  void Finish(std::vector<InputEvent>& out);

  Connection& x_;
  Window window_;
  std::optional<Pending> busy_;
};

}  // namespace platform::display::x11
