// Test helpers on a headless display: a Presentation Manager session for
// one test, a dialog procedure that records the messages it receives, and
// the comparison of message sequences (expected and actual are both printed
// on a mismatch).
#pragma once

#include <os2.h>

#include <string>
#include <vector>

#include "testing/headless.h"

namespace headless {

// WinInitialize and a queue of 20 messages on a headless display; undone
// (queue, anchor block, display) at the end of the test.
class Session {
 public:
  explicit Session(int cols = 80, int rows = 24);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
  // Destroys the queue now (the windows hear WM_DESTROY).
  void DestroyQueue();
};

struct Msg {
  HWND hwnd;
  ULONG msg;
  ULONG mp1;
  ULONG mp2;
  bool operator==(const Msg&) const = default;
};

std::string Describe(const std::vector<Msg>& msgs);

// Every message that RecordingDlgProc received since the last Take, in
// order; with `only`, the messages of those kinds alone.
std::vector<Msg> TakeMessages(const std::vector<ULONG>& only = {});

// A dialog procedure that records each message and hands everything to
// WinDefDlgProc except WM_INITDLG and the commands of the dialog's own
// buttons (Escape's DID_CANCEL among them), which it only records. At
// WM_INITDLG it limits every entry field to 256 bytes and, in the
// launcher's dialog, does what the launcher does (500 for the environment
// field, "No" checked).
MRESULT EXPENTRY RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The ends of programs (WM_APPTERMINATENOTIFY) that RecordingDlgProc
// received, in order. Reading them takes every recorded message.
class EndNotes {
 public:
  struct Note {
    HWND hwnd;
    ULONG happ;  // the application handle, or the session id the watcher posts
    LONG code;   // the result code
    bool operator==(const Note&) const = default;
  };
  // Every note since this was made.
  const std::vector<Note>& All();

 private:
  std::vector<Note> notes_;
};

// Loads dialog 600 with RecordingDlgProc.
HWND LoadLauncherDialog();

// The screen rectangle of a window: column, row, width, height.
struct CellRect {
  int x, y, cx, cy;
};
CellRect ScreenRectOf(HWND hwnd);
// Clicks the first cell of a window.
void ClickOn(HWND hwnd);

}  // namespace headless

// Compares message sequences and prints both in full when they differ.
#define EXPECT_MESSAGES(expected, actual)                                      \
  EXPECT_EQ(expected, actual) << "expected:\n"                                 \
                              << ::headless::Describe(expected) << "actual:\n" \
                              << ::headless::Describe(actual)
