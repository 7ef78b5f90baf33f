# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads), linked statically so that the
# programs run on a bare Windows or under Wine without the compiler's DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# PCRE2 and GoogleTest for Windows, built from Debian's sources by scripts/build-mingw-deps.sh.
set(QUIVET_MINGW_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/mingw-deps/prefix" CACHE PATH
    "Where the Windows builds of PCRE2 and GoogleTest are installed")
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${QUIVET_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${QUIVET_MINGW_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# PCRE2 is a static library here; Unicode paths need the wide-character entry points of the system.
set(CMAKE_C_FLAGS_INIT "-DPCRE2_STATIC -DUNICODE -D_UNICODE")
set(CMAKE_CXX_FLAGS_INIT "-DPCRE2_STATIC -DUNICODE -D_UNICODE")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine when it is there.
find_program(QUIVET_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QUIVET_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUIVET_WINE})
endif()
