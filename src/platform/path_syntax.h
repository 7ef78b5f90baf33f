// How native paths are written: their separators and the root at their start.
#pragma once

#include <cstddef>
#include <string_view>

namespace quivet {

#ifdef _WIN32
// "\" is written; "/" is read as a separator too.
inline constexpr std::string_view kPathSeparators = "\\/";
#else
// Only "/" separates on POSIX; ":" is an ordinary character of a name there.
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The separator written between a folder and a name.
inline constexpr char kPreferredSeparator = kPathSeparators[0];

inline constexpr bool IsPathSeparator(char c) {
    return kPathSeparators.find(c) != std::string_view::npos;
}

// The length of the root at the start of `path`, separator included: "/" on POSIX; "C:\", "\\server\share\" or a
// leading "\" on Windows; 0 for a relative path.
std::size_t PathRootLength(std::string_view path);

} // namespace quivet
