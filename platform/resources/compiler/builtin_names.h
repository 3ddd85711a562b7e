// The platform's names that a resource script may use without defining
// them: window, frame, control and text styles, frame creation flags, the
// dialog command ids and the classes of the system's controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qrc {

struct BuiltinName {
  std::string_view name;
  uint32_t value;  // WC_ classes: 0xffff0000 | the class number
};

// The value of `name`, if the platform defines it.
std::optional<uint32_t> LookUpBuiltin(std::string_view name);

// Every name, for completeness checks against the platform's headers.
const std::vector<BuiltinName>& BuiltinNames();

}  // namespace qrc
