// Text for the real terminal's clipboard: OSC 52 (ESC ] 52 ; c ; <base64>
// BEL), which xterm, tmux, kitty, foot, WezTerm, iTerm2 and others take.
// A terminal that does not know it may show its bytes (the Linux console
// shows the base64 as text), so it is sent only where it is expected.
#pragma once

#include <string>
#include <string_view>

namespace platform::display::terminal {

// Whether a terminal takes OSC 52: its description has the `Ms`
// capability (the terminfo way of saying so), or its type names xterm or
// tmux, or a screen that runs inside tmux (tmux's default type). Never the
// Linux console.
bool TakesOsc52(std::string_view term, bool hasMs, bool insideTmux);
// The same for the terminal open now: its description's `Ms`, $TERM and
// $TMUX.
bool TerminalTakesOsc52();

// The bytes that give `text` to the terminal's clipboard.
std::string Osc52Bytes(std::string_view text);
// `bytes` in base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

}  // namespace platform::display::terminal
