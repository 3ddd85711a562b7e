// The launcher's clipboard: the text last copied from a session window,
// which Shift+Insert pastes into an entry field or a session. One string,
// safe from any thread.
#pragma once

#include <cstddef>
#include <string>

namespace platform::pm {

// The most bytes the clipboard keeps of a copy: 1 MiB.
inline constexpr size_t kClipboardLimit = size_t{1} << 20;

// Keeps `text` in place of what was copied before: its first
// kClipboardLimit bytes, never half a character. Gives what it kept.
std::string SetClipboardText(std::string text);
// What was copied last; empty before the first copy.
std::string ClipboardText();
bool ClipboardEmpty();

}  // namespace platform::pm
