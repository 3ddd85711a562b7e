// The programs' own two options, answered before their main runs: a first
// argument `--help` prints the usage, `--version` the program's name and
// version, each on standard output, and the process ends there. Any other
// command line is left to the program, which ignores it.
#pragma once

namespace platform::shell {

// What the usage says the program does after opening its dialog: one
// sentence, for the program that calls it.
struct ProgramSummary {
  const char* whatItDoes;
};

// Answers `--help` or `--version` in argv[1] and ends the process (exit
// status 0, or 1 when standard output cannot be written); returns for any
// other command line. Runs before anything of the platform has started:
// it calls the C library only.
void AnswerOptions(int argc, char** argv, const ProgramSummary& summary);

// A function of .init_array, as glibc calls it: with argc, argv and envp.
using InitArrayEntry = void (*)(int argc, char** argv, char** envp);

}  // namespace platform::shell
