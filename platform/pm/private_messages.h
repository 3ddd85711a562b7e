// The platform's private messages: ids of its own, which no program sends.
// They all lie in one reserved range below WM_USER, so that no message of
// the system and none of a program's own (WM_USER and up) can be taken
// for one of them.
#pragma once

#include <array>
#include <cstddef>

#include "os2/windows.h"

namespace platform::pm {

inline constexpr ULONG kFirstPrivateMessage = 0x0f00;
inline constexpr ULONG kLastPrivateMessage = 0x0fff;

// A turn of the mouse wheel, sent like WM_BUTTON1DOWN to the window under
// the pointer: mp1 the point in the window, mp2 the notches turned (-1 away
// from the user, 1 towards) in its low word and the KC_ shift flags in its
// high word.
inline constexpr ULONG kWheelMessage = 0x0f10;

// A paste to a window that takes every key (a text session's): the bytes
// exactly as pasted are DispatchedKeyText(), mp1's low word holds
// kPasteBegins on the first piece of a paste and kPasteEnds on the last (a
// paste in one piece has both). A long paste comes in several messages.
inline constexpr ULONG kPasteMessage = 0x0f11;
inline constexpr USHORT kPasteBegins = 1;
inline constexpr USHORT kPasteEnds = 2;

// A key sent through the window list to a window that takes every key: as
// WM_CHAR, but the window hands it to its program even where it keeps the
// key for itself (a session's Shift+PageUp scrolls its view; sent this
// way, the program gets it).
inline constexpr ULONG kProgramKeyMessage = 0x0f12;

// To a session's frame: its program ended.
inline constexpr ULONG kSessionEndedMessage = 0x0fe0;

// The request of RequestActivation; never reaches a window procedure.
inline constexpr ULONG kActivationRequestMessage = 0x0ff0;
// The call of PostSystemCall, held by mp1; never reaches a window procedure.
inline constexpr ULONG kSystemCallMessage = 0x0ff1;

// Every private message, for the checks below.
inline constexpr std::array kPrivateMessages = {kWheelMessage,
                                                kPasteMessage,
                                                kProgramKeyMessage,
                                                kSessionEndedMessage,
                                                kActivationRequestMessage,
                                                kSystemCallMessage};

constexpr bool PrivateMessagesInRange() {
  for (ULONG id : kPrivateMessages)
    if (id < kFirstPrivateMessage || id > kLastPrivateMessage) return false;
  return true;
}

constexpr bool PrivateMessagesDistinct() {
  for (size_t i = 0; i < kPrivateMessages.size(); ++i)
    for (size_t j = i + 1; j < kPrivateMessages.size(); ++j)
      if (kPrivateMessages[i] == kPrivateMessages[j]) return false;
  return true;
}

static_assert(kLastPrivateMessage < WM_USER, "the private range lies below programs' messages");
static_assert(PrivateMessagesInRange(), "a private message outside the reserved range");
static_assert(PrivateMessagesDistinct(), "two private messages share an id");

}  // namespace platform::pm
