// The screenshot comparison of x11_probe, run as the end-to-end tests run
// it, on small pictures drawn here: what counts as the same picture, what
// differs, and the picture of the differences.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "picture.h"
#include "temp_folder.h"

extern char** environ;

namespace {

using test_support::TempFolder;
using x11_probe::Picture;

struct ProbeRun {
  // Stays -1 when the probe cannot be started or is ended by a signal, so it equals none of the
  // codes the tests expect (0, 1 and 2).
  int exitCode = -1;
  std::string output;
};

// Runs the probe to its end and collects what it printed. Output goes to a file in place of a
// pipe, so nobody has to read while the probe runs, and each run truncates the text of the run
// before.
ProbeRun RunProbe(const TempFolder& folder, std::vector<std::string> args) {
  const std::string outputPath = folder.PathOf("output.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added: standard output is already the file here, so
  // standard error joins it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The program's own name comes first, as argv expects. It is inserted before the pointers are
  // gathered, since inserting moves the strings about.
  args.insert(args.begin(), X11_PROBE_PATH);
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not change until posix_spawn has
  // returned.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ProbeRun run;
  pid_t pid = 0;
  int error = posix_spawn(&pid, X11_PROBE_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself and does not report through errno.
  if (error != 0) {
    ADD_FAILURE() << "cannot start x11_probe: " << std::strerror(error);
    return run;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  std::ifstream in(outputPath);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

// A 20 x 20 picture (400 pixels: one pixel is 0.25 %) in a mid grey, so
// that a change can go either way.
Picture Grey(int width = 20, int height = 20) {
  Picture picture(width, height);
  std::fill(picture.rgb.begin(), picture.rgb.end(), 128);
  return picture;
}

// Takes the picture by value, so the change works on a copy and a case can be written as one
// expression.
Picture With(Picture picture, std::function<void(Picture&)> change) {
  change(picture);
  return picture;
}

// A failed ASSERT leaves only this function; the calling test goes on with the failure recorded.
void Save(const std::string& path, const Picture& picture) {
  std::string error;
  ASSERT_TRUE(x11_probe::WritePng(path, picture, error)) << error;
}

struct CompareCase {
  const char* name;
  Picture a;
  Picture b;
  std::vector<std::string> options;
  int exitCode;  // 0 the same picture, 1 different
};

TEST(X11ProbeCompare, TellsTheSamePictureFromADifferentOne) {
  // The cases sit at the edges of the defaults: 48 levels a channel, and 0.5 % of the pixels,
  // which is 2 of 400. The swapped sizes both hold 400 pixels, so a count of pixels or bytes alone
  // could not tell them apart.
  const CompareCase cases[] = {
      {"identical", Grey(), Grey(), {}, 0},
      {"every pixel off by exactly the tolerance",
       Grey(),
       With(Grey(),
            [](Picture& p) {
              // 128 + 48 = 176, a difference of exactly 48: the tolerance itself still counts as
              // the same.
              for (auto& c : p.rgb) c = 128 + 48;
            }),
       {},
       0},
      {"every pixel one past the tolerance",
       Grey(),
       With(Grey(),
            [](Picture& p) {
              // 128 - 49 = 79, a difference of 49 in all 400 pixels, this time towards the dark
              // side.
              for (auto& c : p.rgb) c = 128 - 49;
            }),
       {},
       1},
      {"one pixel beyond: 0.25 % is within the default 0.5 %",
       Grey(),
       With(Grey(), [](Picture& p) { p.At(3, 4)[0] = 255; }),
       {},
       0},
      {"three pixels beyond: 0.75 % is not",
       Grey(),
       With(Grey(),
            [](Picture& p) {
              // Each pixel is off in a different channel, by 127 or 128 levels, so one channel is
              // enough to make a pixel differ. 3 of 400 is 0.75 %.
              p.At(0, 0)[0] = 255;
              p.At(19, 19)[1] = 0;
              p.At(10, 5)[2] = 255;
            }),
       {},
       1},
      {"only the blue channel differs",
       Grey(),
       With(Grey(),
            [](Picture& p) {
              // One row is 20 of 400 pixels, or 5 %, well past the limit if blue is looked at.
              for (int x = 0; x < 20; ++x) p.At(x, 7)[2] = 0;
            }),
       {},
       1},
      {"one pixel beyond with no differing pixel allowed",
       Grey(),
       With(Grey(), [](Picture& p) { p.At(3, 4)[0] = 255; }),
       {"--max-differing", "0"},
       1},
      {"a small change with no tolerance",
       Grey(),
       With(Grey(),
            [](Picture& p) {
              for (auto& c : p.rgb) c = 129;
            }),
       {"--tolerance", "0"},
       1},
      {"a large change with the largest tolerance",
       Grey(),
       With(Grey(),
            [](Picture& p) {
              // 127 levels off; with a tolerance of 255 no two 8-bit values can differ.
              for (auto& c : p.rgb) c = 255;
            }),
       {"--tolerance", "255"},
       0},
      {"a row more", Grey(20, 20), Grey(20, 21), {}, 1},
      {"width and height swapped", Grey(10, 40), Grey(40, 10), {}, 1},
  };
  TempFolder folder("x11-probe-compare");
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.name);
    Save(folder.PathOf("a.png"), c.a);
    Save(folder.PathOf("b.png"), c.b);
    std::vector<std::string> args{"compare", folder.PathOf("a.png"), folder.PathOf("b.png")};
    // The options follow the two paths; a case without options runs with the defaults.
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProbeRun run = RunProbe(folder, args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    // The figures are printed either way, for the test's log.
    EXPECT_FALSE(run.output.empty());
  }
}

// Another encoder's file of the same picture: grey-scale with alpha,
// 16 bits a channel. Read as RGB, it is the RGB picture.
TEST(X11ProbeCompare, ReadsOtherPixelFormatsAsTheSameColours) {
  TempFolder folder("x11-probe-compare");
  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 4;
  image.height = 2;
  image.format = PNG_FORMAT_GA;
  // Opaque grey levels 0, 85, 170, 255 on two rows.
  const std::uint8_t ga[] = {0, 255, 85, 255, 170, 255, 255, 255,
                             0, 255, 85, 255, 170, 255, 255, 255};
  // A row stride of 0 lets libpng work out tightly packed rows from the width and format; no
  // colour map is needed.
  ASSERT_TRUE(png_image_write_to_file(&image, folder.PathOf("grey.png").c_str(), 0, ga, 0, nullptr))
      << image.message;
  Picture rgb(4, 2);
  // The step of 2 skips the alpha bytes. Both rows hold the same levels, so y does not enter the
  // index.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) std::fill(rgb.At(x, y), rgb.At(x, y) + 3, ga[x * 2]);
  Save(folder.PathOf("rgb.png"), rgb);
  // With both limits at zero, a single level of difference in one pixel would fail the test.
  ProbeRun run = RunProbe(folder, {"compare", folder.PathOf("grey.png"), folder.PathOf("rgb.png"),
                                   "--tolerance", "0", "--max-differing", "0"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(X11ProbeCompare, DrawsTheDifferingPixelsInRed) {
  TempFolder folder("x11-probe-compare");
  Picture a = Grey();
  Picture b = With(Grey(), [](Picture& p) {
    p.At(2, 3)[1] = 0;         // beyond the tolerance
    p.At(5, 6)[1] = 128 + 20;  // within it
  });
  Save(folder.PathOf("a.png"), a);
  Save(folder.PathOf("b.png"), b);
  ProbeRun run = RunProbe(folder, {"compare", folder.PathOf("a.png"), folder.PathOf("b.png"),
                                   "--diff", folder.PathOf("diff.png")});
  // One differing pixel of 400 is 0.25 %, within the default 0.5 %: the result is "the same", and
  // the difference picture is written all the same.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  Picture diff;
  std::string error;
  ASSERT_TRUE(x11_probe::ReadPng(folder.PathOf("diff.png"), diff, error)) << error;
  ASSERT_EQ(diff.width, 20);
  ASSERT_EQ(diff.height, 20);
  auto isRed = [&](int x, int y) {
    const std::uint8_t* p = diff.At(x, y);
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
  };
  // Exactly one pixel may be pure red. The pixel at 5,6 is only 20 levels off and must not be
  // marked; the colour of the unmarked pixels is left open.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(isRed(x, y), x == 2 && y == 3) << x << "," << y;
}

TEST(X11ProbeCompare, AnUnreadablePictureIsAnErrorNotADifference) {
  TempFolder folder("x11-probe-compare");
  Save(folder.PathOf("a.png"), Grey());
  std::ofstream(folder.PathOf("broken.png")) << "not a picture";
  const char* others[] = {"missing.png", "broken.png"};
  // A file that does not exist and one that is no PNG both give 2, apart from the 1 of a real
  // difference.
  for (const char* other : others) {
    SCOPED_TRACE(other);
    ProbeRun run = RunProbe(folder, {"compare", folder.PathOf("a.png"), folder.PathOf(other)});
    EXPECT_EQ(run.exitCode, 2) << run.output;
  }
}

}  // namespace
