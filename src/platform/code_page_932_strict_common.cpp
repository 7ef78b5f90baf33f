// Code page 932 as the lossy decoding reads it, refused when any character was undefined (every platform).
#include "platform/legacy_code_page.h"
#include "platform/text_codec.h"

namespace quivet {

std::optional<std::string> DecodeCodePage932(std::string_view bytes) {
    bool allDefined = true;
    std::string text = DecodeCodePage932Lossy(bytes, allDefined);
    if (!allDefined) {
        return std::nullopt;
    }
    return text;
}

} // namespace quivet
