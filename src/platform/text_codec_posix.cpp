// Code page 932 through iconv.
#include "platform/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace quivet {

std::optional<std::string> DecodeCodePage932(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out;
    // Each input byte becomes at most three UTF-8 bytes, so this buffer holds the whole result and
    // one iconv call converts everything.
    std::vector<char> buffer(bytes.size() * 3 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Invalid or incomplete input makes iconv return -1, and the caller then gets nullopt.
    if (rc == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(buffer.data(), buffer.size() - outLeft);
}

} // namespace quivet
