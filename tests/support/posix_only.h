// Marks a test of POSIX behaviour (symbolic links made with std::filesystem, letter case in paths, POSIX path
// text): the Windows build skips it and says why.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define QUIVET_POSIX_ONLY(reason) GTEST_SKIP() << "POSIX only: " << (reason)
#else
#define QUIVET_POSIX_ONLY(reason) static_cast<void>(0)
#endif
