// The system font at the screen's resolution, and a family that does not
// exist.
#include <cstdio>

#include "x11_fixture.h"

namespace x11_test {
namespace {

using platform::display::x11::FontRequest;

TEST(X11FontsTest, CharBoxOfTheFontAtNinetySixDpi) {
  XvfbServer server;
  ASSERT_TRUE(server.Running());
  struct FontCase {
    const char* family;
  };
  for (const FontCase& c : {FontCase{"DejaVu Sans"}, FontCase{"No Such Family Anywhere"}}) {
    SCOPED_TRACE(c.family);
    std::string error;
    FontRequest request;
    request.family = c.family;
    auto display = X11Display::Open(error, server.Name().c_str(), request);
    ASSERT_TRUE(display) << error;
    platform::display::Size box = display->CharBox();
    EXPECT_GE(box.cx, 5);
    EXPECT_LE(box.cx, 9);
    EXPECT_GE(box.cy, 12);
    EXPECT_LE(box.cy, 20);
    std::printf("%s: char box %dx%d, font opened in %.2f ms\n", c.family, box.cx, box.cy,
                static_cast<double>(display->FontLoadTime().count()) / 1000.0);
  }
}

}  // namespace
}  // namespace x11_test
