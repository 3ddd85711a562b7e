// The X11 display: each top-level window of the program as a window of
// its own on the user's X desktop (or XWayland's), painted with the
// system's look, its keyboard through the input method, and the desktop's
// clipboard.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/x11/clipboard_owner.h"
#include "display/x11/connection.h"
#include "display/x11/input_method.h"
#include "display/x11/paste_receiver.h"
#include "display/x11/program_windows.h"
#include "display/x11/top_level_window.h"

namespace platform::display::x11 {

class X11Display final : public Display {
 public:
  // Connects to `name` (null: $DISPLAY) and opens the fonts; null with
  // `error` set ("cannot open display :5") where that fails.
  static std::unique_ptr<X11Display> Open(std::string& error, const char* name = nullptr,
                                          const FontRequest& fonts = FontRequest{});
  ~X11Display() override;

  int Columns() const override;
  int Rows() const override;
  Size CharBox() const override;
  Size GridCellSize() const override;

  bool ShowsWindowsApart() const override { return true; }
  void UpdateTopLevel(const TopLevel& window) override;
  void RemoveTopLevel(uint32_t id) override;
  void PaintTopLevel(uint32_t id, const std::function<void(Painter&)>& paint) override;
  void ActivateTopLevel(uint32_t id) override;
  void WatchProgramWindow(int pid, bool foreground) override;
  bool ActivateProgramWindow(int pid) override;
  bool CloseProgramWindow(int pid) override;
  bool HasProgramWindow(int pid) const override;

  void Present(const Screen& /*screen*/) override {}
  int WaitFd() const override { return fd_; }
  void ReadInput(std::vector<InputEvent>& out) override;
  void Bell() override;
  void SetClipboard(const std::string& text) override;
  void SetPrimarySelection(const std::string& text) override;
  int ReadAgainMillis() const override;
  bool InputQueued() const override;
  int EdgeWidth() const override { return 2; }
  int TextWidth(std::string_view text, bool mnemonics = false) const override;
  std::string DesktopIdentity() const override { return identity_; }
  void Shutdown() override;

  // The X window that shows the top-level window `id` (0: none).
  unsigned long XidOf(uint32_t id) const;
  // The X window found for started program `pid` (0: none yet).
  unsigned long ProgramXid(int pid) const { return programs_ ? programs_->WindowOf(pid) : 0; }
  // True when the system font was the one remembered from an earlier start.
  bool FontRemembered() const { return connection_.fonts && connection_.fonts->Remembered(); }
  // The connection is gone.
  bool Lost() const { return lost_.load(); }

 private:
  X11Display() = default;
  void Dispatch(XEvent& event, std::vector<InputEvent>& out);
  void KeyPressed(XKeyEvent& event, uint32_t id, std::vector<InputEvent>& out);
  void ButtonChanged(const XButtonEvent& event, uint32_t id, std::vector<InputEvent>& out);
  void OpenInputMethod(Window keyWindow);
  // The first frame is shown (or will not be soon): the work that waited
  // for it may run.
  void FirstFrame();
  void CreateInputContext(TopLevelWindow& window);
  TopLevelWindow* WindowOf(Window xid, uint32_t& id);
  bool Usable() const { return connection_.display != nullptr && !lost_.load(); }
  // Checks the connection's descriptor for a hang-up; true when lost.
  bool CheckHangUp();

  Connection connection_;
  int fd_ = -1;
  std::string identity_;
  std::atomic<bool> lost_{false};
  bool lossReported_ = false;
  std::map<uint32_t, std::unique_ptr<TopLevelWindow>> windows_;
  Window hidden_ = 0;  // owns the clipboard, receives pastes
  std::unique_ptr<ClipboardOwner> clipboard_;
  std::unique_ptr<ClipboardOwner> primary_;
  std::unique_ptr<PasteReceiver> paste_;
  std::unique_ptr<ProgramWindows> programs_;
  InputMethod inputMethod_;
  uint32_t focusOnMap_ = 0;  // the window to take the keyboard once mapped
  bool framed_ = false;      // FirstFrame has run
  // The longest the first frame is waited for.
  std::chrono::steady_clock::time_point frameDeadline_;
};

}  // namespace platform::display::x11
