// An RGB picture in memory, read from and written to PNG files, and the
// comparison of two pictures that the screenshot checks use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace x11_probe {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top down

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}

  std::uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  const std::uint8_t* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
};

// Reads any PNG (grey, palette, 16-bit, with alpha) as 8-bit RGB; alpha is
// dropped. False with `error` set when the file cannot be read.
bool ReadPng(const std::string& path, Picture& picture, std::string& error);
// Writes an 8-bit RGB PNG. False with `error` set when it cannot.
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

struct Comparison {
  bool sameSize = false;
  long differing = 0;  // pixels whose largest channel difference exceeds the tolerance
  long total = 0;      // pixels compared
  int largest = 0;     // the largest channel difference seen anywhere
  double DifferingPercent() const { return total == 0 ? 0.0 : 100.0 * differing / total; }
};

// Compares two pictures pixel by pixel; `diff`, when given and the sizes
// agree, receives a copy of `a` faded to grey with the differing pixels in
// pure red.
Comparison Compare(const Picture& a, const Picture& b, int tolerance, Picture* diff);

}  // namespace x11_probe
