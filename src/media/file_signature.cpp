/*
 * Compares a file's first bytes with a given signature, seeking to the start and reading exactly
 * the signature's length.
 */
#include "media/file_signature.h"

#include <cstring>
#include <vector>

namespace quivet {

bool StartsWithSignature(ExifStream& stream, const void* signature, std::size_t size) {
    if (stream.Size() < size) {
        return false;
    }
    std::vector<unsigned char> start(size);
    stream.Seek(0);
    stream.Read(start.data(), size);
    return std::memcmp(start.data(), signature, size) == 0;
}

} // namespace quivet
