// `--help` and `--version`: the text is put together whole and written to
// standard output with write(2), so nothing stays in a buffer at the end; a
// failed write (a closed standard output, a full device) is reported on
// standard error with exit status 1, as GNU programs do. The process ends
// with _exit: no destructor or exit handler of a program that has not begun
// runs.
#include "shell/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#ifndef QUINTREL_VERSION
#error "QUINTREL_VERSION comes from the build: the project's version"
#endif

namespace platform::shell {
namespace {

// The name the program was invoked by, without its folders.
std::string_view InvokedName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return "quintrel";
  std::string_view path = argv[0];
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Usage(std::string_view name, const ProgramSummary& summary) {
  std::string text;
  text.append("Usage: ").append(name).append(" [--help | --version]\n");
  text.append(
      "A program starter of the OS/2 Presentation Manager, in the terminal: it\n"
      "opens its dialog in the terminal and starts the programs typed into it;\n");
  text.append(summary.whatItDoes).append("\n");
  text.append(
      "Any other argument is ignored. It reads QUINTREL_DRIVES (more drives, as\n"
      "D=/srv/data;E=/tmp), PATH, TERM, NO_COLOR, ESCDELAY and LANG, LC_ALL,\n"
      "LC_CTYPE from the environment. The manual: man quintrel\n");
  return text;
}

// Writes all of `text` to `fd`; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

[[noreturn]] void Answer(std::string_view name, std::string_view text) {
  if (WriteAll(STDOUT_FILENO, text)) _exit(0);
  std::string message;
  message.append(name).append(": write error: ").append(std::strerror(errno)).append("\n");
  WriteAll(STDERR_FILENO, message);
  _exit(1);
}

}  // namespace

void AnswerOptions(int argc, char** argv, const ProgramSummary& summary) {
  if (argc < 2 || argv[1] == nullptr) return;
  std::string_view option = argv[1];
  std::string_view name = InvokedName(argc, argv);
  if (option == "--help") Answer(name, Usage(name, summary));
  if (option == "--version") {
    std::string text;
    text.append(name).append(" " QUINTREL_VERSION "\n");
    Answer(name, text);
  }
}

}  // namespace platform::shell
