/*
 * Picks English or Japanese from environment variables read through an injected function, so tests
 * need no real environment. SystemInterfaceLanguage supplies std::getenv.
 */
#include "launch/interface_language.h"

#include <cstdlib>
#include <string_view>

namespace quivet {
namespace {

bool IsJapanese(std::string_view value) {
    // "ja_JP.UTF-8" and "ja.UTF-8" count as Japanese, while "jam" or "japanese" do not.
    return value == "ja" || value.substr(0, 3) == "ja_" || value.substr(0, 3) == "ja.";
}

} // namespace

InterfaceLanguage ChooseInterfaceLanguage(const std::function<const char*(const char*)>& variable) {
    // Any QUIVET_LANG value other than exactly "ja" or "en" is ignored, and the locale variables
    // decide instead.
    if (const char* chosen = variable("QUIVET_LANG"); chosen != nullptr) {
        const std::string_view value(chosen);
        if (value == "ja" || value == "en") {
            return value == "ja" ? InterfaceLanguage::Japanese : InterfaceLanguage::English;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        // An empty variable counts as unset, so "LC_ALL=" passes the choice on to LC_MESSAGES.
        if (value != nullptr && *value != '\0') {
            return IsJapanese(value) ? InterfaceLanguage::Japanese : InterfaceLanguage::English;
        }
    }
    return InterfaceLanguage::English;
}

InterfaceLanguage SystemInterfaceLanguage() {
    return ChooseInterfaceLanguage([](const char* name) -> const char* { return std::getenv(name); });
}

} // namespace quivet
