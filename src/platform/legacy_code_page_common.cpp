// The lossy decoding for callers that need not know whether every character was defined.
#include "platform/legacy_code_page.h"

namespace quivet {

std::string DecodeCodePage932Lossy(std::string_view bytes) {
    bool allDefined = true;
    return DecodeCodePage932Lossy(bytes, allDefined);
}

} // namespace quivet
