// Faults: X errors are logged once and the program goes on; the loss of
// the server ends it through one Close, with nothing touched after.
#include "display/x11/x_errors.h"
#include "x11_fixture.h"

namespace x11_test {
namespace {

using FaultsTest = X11Fixture;
using platform::display::Painter;
using platform::display::Role;

size_t Occurrences(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(FaultsTest, AnErrorIsLoggedOnceAndTheProgramGoesOn) {
  ShowWindow(1, 0, 0, 100, 50);
  Window xid = Xid(1);
  platform::display::x11::ForgetLoggedErrors();
  ::testing::internal::CaptureStderr();
  // Another program destroys our window: each request on it fails.
  XDestroyWindow(probe_, xid);
  XSync(probe_, False);
  for (int i = 0; i < 3; ++i) {
    display_->UpdateTopLevel(TopLevel{1, 0, "gone " + std::to_string(i), {0, 0, 100, 50}});
    PumpFor(std::chrono::milliseconds(50));
  }
  std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Occurrences(logged, "X error: BadWindow"), 1u) << logged;
  // Still working: another window shows.
  ShowWindow(2, 0, 0, 100, 50);
  EXPECT_TRUE(Viewable(Xid(2)));
}

TEST_F(FaultsTest, TheServerGoingAwayGivesOneCloseOfNoWindow) {
  ShowWindow(1, 0, 0, 100, 50);
  server_.Kill();
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Close).empty(); }));
  PumpFor(std::chrono::milliseconds(50));
  auto closes = EventsOf(InputEvent::Kind::Close);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes.front().window, 0u);
  EXPECT_TRUE(display_->Lost());
  // Nothing after it reaches Xlib, nothing crashes.
  display_->UpdateTopLevel(TopLevel{3, 0, "late", {0, 0, 10, 10}, false, true});
  display_->PaintTopLevel(1, [](Painter& p) { p.Fill({0, 0, 10, 10}, Role::Window); });
  display_->ActivateTopLevel(1);
  display_->SetClipboard("late");
  display_->Bell();
  display_->RemoveTopLevel(1);
  std::vector<InputEvent> more;
  display_->ReadInput(more);
  EXPECT_TRUE(more.empty());
  display_->Shutdown();
  display_->Shutdown();
  probeLost_ = true;  // the probe's server is gone too
}

TEST(X11OpenTest, ADisplayThatIsNotThereSaysSo) {
  std::string error;
  auto display = X11Display::Open(error, ":987");
  EXPECT_EQ(display, nullptr);
  EXPECT_EQ(error, "cannot open display :987");
}

}  // namespace
}  // namespace x11_test
