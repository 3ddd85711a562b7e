# Toolchain for the 32-bit build on a 64-bit Debian host (the multilib
# compiler and the 32-bit ncurses): pointers, long and size_t of 32 bits, so
# that the records have the system's layout.
#   cmake -S . -B build-32 -DCMAKE_TOOLCHAIN_FILE=cmake/m32.cmake \
#         -DQUINTREL_GTEST_SOURCE_DIR=/usr/src/googletest
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
# Libraries of this width live in lib32; never take the 64-bit ones.
set(CMAKE_FIND_LIBRARY_CUSTOM_LIB_SUFFIX 32)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
# The resource compiler runs during the build, and the test probe stands
# for a program of the host: both are built for the host as it is.
set(QUINTREL_HOST_TOOL_OPTIONS -m64)
