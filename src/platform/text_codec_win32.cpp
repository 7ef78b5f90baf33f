// Code page 932 through MultiByteToWideChar.
#include "platform/text_codec.h"

#include "platform/code_page_win32.h"

namespace quivet {

std::optional<std::string> DecodeCodePage932(std::string_view bytes) {
    return win32::DecodeCodePage932Strict(bytes);
}

} // namespace quivet
