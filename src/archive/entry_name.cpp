#include "archive/entry_name.h"

#include "platform/legacy_code_page.h"

namespace quivet {

// One bad byte costs only its own character, as on Windows.
std::string DecodeEntryName(std::string_view bytes) {
    return DecodeCodePage932Lossy(bytes.substr(0, bytes.find('\0')));
}

} // namespace quivet
