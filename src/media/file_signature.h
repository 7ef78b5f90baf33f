// Whether a file begins with its format's signature: a name's extension says what a file should be, its first
// bytes must agree before anything else in it is read.
#pragma once

#include "exif/exif_stream.h"

#include <cstddef>

namespace quivet {

// Reads the first `size` bytes of `stream` (the position is then just after them); false when the file is
// shorter or they differ from `signature`.
bool StartsWithSignature(ExifStream& stream, const void* signature, std::size_t size);

} // namespace quivet
