// What an uncaught exception does in the programs: the process aborts, as
// it does with the C++ runtime's own handler, but without that handler's
// message, which names the exception's type and so links the runtime's
// demangler (over 100 KB of text that every start would map) into a
// program that carries its runtime.
#include <cstdlib>

namespace __gnu_cxx {

// The runtime's default std::terminate handler, replaced at link time.
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
