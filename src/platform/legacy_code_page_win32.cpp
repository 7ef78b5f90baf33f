// Code page 932 through MultiByteToWideChar, one character at a time where the whole text is not defined, so
// that an undefined character becomes U+FFFD whatever the system's default character for the code page is.
#include "platform/code_page_932_bytes.h"
#include "platform/legacy_code_page.h"
#include "platform/win32_support.h"

namespace quivet {
namespace {

constexpr UINT kCodePage = 932;

// The text of defined bytes; nullopt when the conversion refuses any of them.
std::optional<std::string> DecodeDefined(std::string_view bytes) {
    const int size =
        MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                        size);
    return win32::Utf8(wide);
}

bool HasWindowsOnlyByte(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += cp932::CharacterSize(bytes.data() + i, bytes.size() - i)) {
        if (!cp932::WindowsOnlyByte(static_cast<unsigned char>(bytes[i])).empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string DecodeCodePage932Lossy(std::string_view bytes, bool& allDefined) {
    allDefined = true;
    if (bytes.empty()) {
        return {};
    }
    // The usual case, a text of defined characters only, in one call.
    if (!HasWindowsOnlyByte(bytes)) {
        if (std::optional<std::string> text = DecodeDefined(bytes)) {
            return *text;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t size = cp932::CharacterSize(bytes.data() + i, bytes.size() - i);
        const auto first = static_cast<unsigned char>(bytes[i]);
        const std::string_view mapped = cp932::WindowsOnlyByte(first);
        std::optional<std::string> character;
        if (!mapped.empty()) {
            character = std::string(mapped);
        } else if (size == 2 || !cp932::IsLeadByte(first)) {
            character = DecodeDefined(bytes.substr(i, size));
        }
        out += character ? *character : std::string(cp932::kReplacement);
        allDefined = allDefined && character.has_value();
        i += size;
    }
    return out;
}

} // namespace quivet
