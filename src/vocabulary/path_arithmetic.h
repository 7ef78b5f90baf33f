// Parent and name of a native path, as the walk towards the root and the name dates use them.
#pragma once

#include <string>
#include <string_view>

namespace quivet {

// The text up to the last separator; that separator is dropped unless it is the root's own ("/" stays "/").
std::string ParentOfPath(std::string_view path);
// The text after the last separator; empty for the root and for a path ending in a separator.
std::string NameOfPath(std::string_view path);
// The same two as parts of `path` itself, for callers that keep the path anyway.
std::string_view ParentPart(std::string_view path);
std::string_view NamePart(std::string_view path);
// The path without one trailing separator, except that the root stays the root.
std::string WithoutTrailingSeparator(std::string_view path);

// folder + separator + name, without doubling the root's separator.
std::string ChildPath(std::string_view folder, std::string_view name);

} // namespace quivet
