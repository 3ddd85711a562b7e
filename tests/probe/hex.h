// How the probe writes the bytes it read into its report, and how tests
// write the bytes they expect: two lower-case hexadecimal digits a byte.
#pragma once

#include <cstdio>
#include <string>

inline std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    out += digits;
  }
  return out;
}
