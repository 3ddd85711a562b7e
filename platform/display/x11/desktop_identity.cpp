/*
 * Reduces the spellings of a display name to one string, so that two names can be compared as
 * text: "host/unix:00" gives "x11:host:0.0". A name without a colon, or whose display or screen is
 * not all digits, is kept whole after "x11:". A null name counts as empty and gives "x11:".
 */
#include "display/x11/desktop_identity.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform::display::x11 {
namespace {

bool AllDigits(std::string_view text) {
  // Refusing empty text keeps ":" and ":0." as they were written.
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Leading zeros say nothing: ":00" is ":0".
std::string Number(std::string_view digits) {
  size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

}  // namespace

std::string IdentityOfDisplay(const char* name) {
  std::string_view whole = name ? name : "";
  // The last colon counts, since a host may contain colons itself, as an IPv6 address does.
  size_t colon = whole.rfind(':');
  if (colon == std::string_view::npos) return "x11:" + std::string(whole);
  std::string_view host = whole.substr(0, colon);
  std::string_view rest = whole.substr(colon + 1);
  // "unix:0" and "host/unix:0" are the local socket, as ":0" is.
  if (host == "unix") host = {};
  if (size_t slash = host.find('/');
      slash != std::string_view::npos && host.substr(slash + 1) == "unix") {
    host = host.substr(0, slash);
  }
  std::string_view display = rest;
  std::string_view screen = "0";
  if (size_t dot = rest.find('.'); dot != std::string_view::npos) {
    display = rest.substr(0, dot);
    screen = rest.substr(dot + 1);
  }
  if (!AllDigits(display) || !AllDigits(screen)) return "x11:" + std::string(whole);
  return "x11:" + std::string(host) + ":" + Number(display) + "." + Number(screen);
}

std::string ChosenX11Identity() { return IdentityOfDisplay(std::getenv("DISPLAY")); }

}  // namespace platform::display::x11
