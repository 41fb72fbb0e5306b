# Cross-builds the Windows programs with MinGW-w64 (Debian g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/toolchain-mingw-w64.cmake -DHUEFORGE_BUILD_UI=OFF
# Tests run under Wine (Debian wine64) when it is installed.

# The compilers, search paths and flags Qt for Windows is built with: libraries and headers
# from the MinGW tree only, never from the build machine's /usr. Which programs carry their C
# and C++ runtimes and which share Qt's runtime DLLs is decided in the top CMakeLists.txt.
#
# Both are built without inter-procedural register allocation (-fno-ipa-ra). With it, GCC lets
# a caller keep a value in a register the calling convention lets a call change, when the
# callee, a template or inline function compiled in the same file, leaves that register alone.
# But the linker keeps one copy of such a function out of all files linked together, and the
# copy it keeps may change the register: a statically linked Qt's random generator lost its
# buffer pointer to the program's own copy of std::mt19937's refill that way.
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-qt-mingw-w64.cmake)

# Debian installs the 64-bit loader outside PATH.
find_program(HUEFORGE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(HUEFORGE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HUEFORGE_WINE})
endif()
