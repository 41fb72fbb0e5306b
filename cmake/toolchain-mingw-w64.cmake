# Cross-builds the Windows programs with MinGW-w64 (Debian g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/toolchain-mingw-w64.cmake -DHUEFORGE_BUILD_UI=OFF
# Tests run under Wine (Debian wine64) when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HUEFORGE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HUEFORGE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HUEFORGE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HUEFORGE_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW tree only, never from the build machine's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${HUEFORGE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each .exe carries its C and C++ runtimes, so it can be copied alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# No inter-procedural register allocation. With it, GCC lets a caller keep a value in a
# register the calling convention lets a call change, when the callee, a template or inline
# function compiled in the same file, leaves that register alone. But the linker keeps one
# copy of such a function out of all files, here and in the static Qt, and the copy it keeps
# may change the register: Qt's random generator lost its buffer pointer to the program's
# own copy of std::mt19937's refill that way. Qt is built with the same flag.
set(CMAKE_C_FLAGS_INIT "-fno-ipa-ra")
set(CMAKE_CXX_FLAGS_INIT "-fno-ipa-ra")

# Debian installs the 64-bit loader outside PATH.
find_program(HUEFORGE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(HUEFORGE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HUEFORGE_WINE})
endif()
