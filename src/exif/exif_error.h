// Errors of the photo reader: the codes, their fixed messages and the exception that carries them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quivet {

enum : std::int32_t {
    kExifErrorFileNotFound = -1,
    kExifErrorNotExif = -2,
    kExifErrorUserComment = -3,
    kExifErrorNotAscii = -4,
    kExifErrorBadStream = -5,
    kExifErrorBadIndex = -6,
    kExifErrorTagNotFound = -7,
    kExifErrorUnknownDate = -8,
};

// The message shown for a code; every code outside the table has the "unknown error" message.
std::string ExifErrorMessage(std::int32_t code);

class EExifError : public std::runtime_error {
public:
    explicit EExifError(std::int32_t code) : std::runtime_error(ExifErrorMessage(code)), _code(code) {}
    std::int32_t Code() const { return _code; }

private:
    std::int32_t _code;
};

} // namespace quivet
