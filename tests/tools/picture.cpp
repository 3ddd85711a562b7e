/*
 * Moves pictures between PNG files and memory through libpng's simplified API, and measures how
 * far two pictures differ. Reading and writing share one layout, packed 8-bit RGB rows, so a
 * picture that was read can be compared or written as it stands. A comparison needs equal sizes
 * and can paint its findings into a third picture, ready to be written.
 */
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace x11_probe {

bool ReadPng(const std::string& path, Picture& picture, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;  // grey, palette, 16-bit and alpha are converted
  // Decoded into a local picture and moved out at the end, so `picture` keeps its old contents
  // when decoding fails.
  Picture result(static_cast<int>(image.width), static_cast<int>(image.height));
  // Transparent pixels are laid on white, as a viewer shows them.
  const png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, result.rgb.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  picture = std::move(result);
  return true;
}

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

Comparison Compare(const Picture& a, const Picture& b, int tolerance, Picture* diff) {
  Comparison result;
  // Unequal sizes end here with total 0 and `diff` untouched. DifferingPercent() is then 0 as
  // well, so callers must look at sameSize first.
  result.sameSize = a.width == b.width && a.height == b.height;
  if (!result.sameSize) return result;
  result.total = static_cast<long>(a.width) * a.height;
  if (diff) *diff = Picture(a.width, a.height);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t* p = a.At(x, y);
      const std::uint8_t* q = b.At(x, y);
      int largest = 0;
      // The worst channel counts, not the sum: (10, 20, 30) against (12, 20, 90) gives 60.
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(p[c] - q[c]));
      result.largest = std::max(result.largest, largest);
      const bool differs = largest > tolerance;
      if (differs) ++result.differing;
      if (diff) {
        std::uint8_t* out = diff->At(x, y);
        if (differs) {
          out[0] = 255;
          out[1] = out[2] = 0;
        } else {
          // The unchanged picture, light and grey, so that the red stands out.
          const int grey = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
          // Squeezes grey 0..255 into 160..255: black becomes 160, white stays 255.
          out[0] = out[1] = out[2] = static_cast<std::uint8_t>(160 + grey * 95 / 255);
        }
      }
    }
  }
  return result;
}

}  // namespace x11_probe
