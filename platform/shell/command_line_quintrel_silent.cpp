// quintrel-silent's options (shell/command_line.h), answered before main,
// registered as quintrel's are (command_line_quintrel.cpp).
#include "shell/command_line.h"

namespace {

void AnswerQuintrelSilentOptions(int argc, char** argv, char** /*envp*/) {
  platform::shell::AnswerOptions(argc, argv, {"it does not report their ends."});
}

}  // namespace

extern "C" {
[[gnu::used,
  gnu::section(
      ".init_array.00101")]] platform::shell::InitArrayEntry quintrel_silent_options_entry =
    &AnswerQuintrelSilentOptions;
}
