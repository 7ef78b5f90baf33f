// Code page 932 through one iconv conversion, stepping over what it does not define the way Windows does.
#include "platform/code_page_932_bytes.h"
#include "platform/legacy_code_page.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace quivet {
namespace {

using cp932::CharacterSize;
using cp932::kReplacement;
using cp932::WindowsOnlyByte;

} // namespace

std::string DecodeCodePage932Lossy(std::string_view bytes, bool& allDefined) {
    allDefined = true;
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (const char c : bytes) {
            out += static_cast<unsigned char>(c) < 0x80 ? std::string_view(&c, 1) : kReplacement;
        }
        allDefined = false;
        return out;
    }
    // At most three UTF-8 bytes per input byte, the replacement included.
    std::vector<char> buffer(bytes.size() * 3 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ (undefined here) or EINVAL (cut off at the end): a Windows-only byte or one replacement.
        const std::string_view mapped = WindowsOnlyByte(static_cast<unsigned char>(*in));
        const std::size_t skip = mapped.empty() ? CharacterSize(in, inLeft) : 1;
        out += mapped.empty() ? kReplacement : mapped;
        allDefined = allDefined && !mapped.empty();
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

} // namespace quivet
