// What the compiler understood of a resource script: its dialog templates,
// each with its frame first and its controls in script order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostic.h"

namespace qrc {

constexpr uint16_t kDefaultCodepage = 437;
constexpr uint16_t kNoFocusItem = 0xffff;

struct ItemDefinition {
  SourceLocation where;
  uint16_t classNumber = 0;  // low word of the WC_ class
  std::string text;
  uint16_t id = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t style = 0;
  uint32_t frameFlags = 0;  // the frame only
};

struct DialogDefinition {
  SourceLocation where;
  uint32_t id = 0;
  uint16_t codepage = kDefaultCodepage;
  uint16_t focusItem = kNoFocusItem;
  std::vector<ItemDefinition> items;  // items[0] is the dialog's frame
};

struct Script {
  std::vector<DialogDefinition> dialogs;
};

}  // namespace qrc
