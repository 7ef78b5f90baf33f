# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads), the C and C++ runtimes linked in
# statically so the programs run from any folder without DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUIVET_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUIVET_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUIVET_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUIVET_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUIVET_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine when it is there.
find_program(QUIVET_WINE NAMES wine64 wine)
if(QUIVET_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUIVET_WINE})
endif()

# Libraries built for Windows into the build tree (PCRE2, GoogleTest) are searched there as well.
if(QUIVET_WINDOWS_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${QUIVET_WINDOWS_DEPS})
endif()
