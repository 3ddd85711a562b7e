// The system font at the screen's resolution, and a family that does not
// exist.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "x11_fixture.h"

namespace x11_test {
namespace {

using platform::display::x11::FontRequest;

// One family a case, each case a process of its own: a display opened
// again in the same process is what the programs never do.
class X11FontsCharBoxTest : public ::testing::TestWithParam<const char*> {};

TEST_P(X11FontsCharBoxTest, CharBoxOfTheFontAtNinetySixDpi) {
  XvfbServer server;
  ASSERT_TRUE(server.Running());
  std::string error;
  FontRequest request;
  request.family = GetParam();
  auto display = X11Display::Open(error, server.Name().c_str(), request);
  ASSERT_TRUE(display) << error;
  platform::display::Size box = display->CharBox();
  EXPECT_GE(box.cx, 5);
  EXPECT_LE(box.cx, 9);
  EXPECT_GE(box.cy, 12);
  EXPECT_LE(box.cy, 20);
}

// A family that exists, and one that falls back through fontconfig.
INSTANTIATE_TEST_SUITE_P(Families, X11FontsCharBoxTest,
                         ::testing::Values("DejaVu Sans", "No Such Family Anywhere"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return info.index == 0 ? std::string("Existing")
                                                  : std::string("Missing");
                         });

// The font fontconfig chose is remembered: the next start opens it without
// fontconfig's configuration, at the same character box; a different size
// asked for, or a remembered file that makes no sense, has fontconfig
// choose again (and the new choice is remembered).
TEST(X11FontsTest, TheChosenFontIsRememberedForTheNextStart) {
  XvfbServer server;
  ASSERT_TRUE(server.Running());
  ASSERT_FALSE(server.CacheFolder().empty());
  struct Open {
    double points;
    bool spoilFirst;
    bool remembered;
  };
  const Open opens[] = {
      {9, false, false},                      // nothing remembered yet
      {9, false, true},                       // the same choice again
      {12, false, false},                     // another size
      {12, false, true},  {12, true, false},  // the file spoilt
      {12, false, true},
  };
  platform::display::Size first{};
  for (const Open& o : opens) {
    SCOPED_TRACE(std::to_string(o.points) + (o.spoilFirst ? " spoilt" : ""));
    if (o.spoilFirst) {
      // The key kept, the font's pattern replaced by one whose file is gone.
      std::string path = server.CacheFolder() + "/quintrel/x11-font";
      std::FILE* file = std::fopen(path.c_str(), "r");
      ASSERT_NE(file, nullptr);
      char key[16384] = {};
      ASSERT_NE(std::fgets(key, sizeof key, file), nullptr);
      std::fclose(file);
      file = std::fopen(path.c_str(), "w");
      ASSERT_NE(file, nullptr);
      std::fputs(key, file);
      std::fputs("DejaVu Sans:file=/nonexistent/font.ttf:pixelsize=12\n", file);
      std::fclose(file);
    }
    // Each start is a process of its own, as a program opens its display
    // once: it tells whether the font was remembered and its box.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      std::string error;
      FontRequest request;
      request.family = "DejaVu Sans";
      request.points = o.points;
      auto display = X11Display::Open(error, server.Name().c_str(), request);
      std::string answer = display ? std::to_string(display->FontRemembered() ? 1 : 0) + " " +
                                         std::to_string(display->CharBox().cx) + " " +
                                         std::to_string(display->CharBox().cy)
                                   : "failed " + error;
      display.reset();
      ssize_t written = write(pipeFds[1], answer.data(), answer.size());
      _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    close(pipeFds[1]);
    char buffer[256] = {};
    ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << buffer;
    int remembered = -1;
    platform::display::Size box{};
    ASSERT_EQ(std::sscanf(buffer, "%d %d %d", &remembered, &box.cx, &box.cy), 3)
        << std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(remembered == 1, o.remembered);
    if (o.points == 9 && !o.remembered) first = box;
    if (o.points == 9 && o.remembered) {
      EXPECT_EQ(box, first);
    }
  }
}

}  // namespace
}  // namespace x11_test
