// quintrel's options (shell/command_line.h), answered before main.
//
// glibc calls each function of .init_array with the program's argc, argv
// and envp before main. This entry sits in .init_array.00101, the first
// priority open to programs, which the linker places before every other
// static initialiser of the program and the platform: nothing has opened
// the terminal or started a thread when it runs. Nothing calls it: the
// quintrel program asks the linker for it by name (CMakeLists.txt), so the
// tests, which link the same platform, keep options of their own.
#include "shell/command_line.h"

namespace {

void AnswerQuintrelOptions(int argc, char** argv, char** /*envp*/) {
  platform::shell::AnswerOptions(argc, argv, {"it reports the end of each one."});
}

}  // namespace

extern "C" {
[[gnu::used,
  gnu::section(".init_array.00101")]] platform::shell::InitArrayEntry quintrel_options_entry =
    &AnswerQuintrelOptions;
}
