// The language of the programs' messages and captions: Japanese under a Japanese locale, English otherwise.
#pragma once

#include <functional>

namespace quivet {

enum class InterfaceLanguage { English, Japanese };

// QUIVET_LANG ("ja" or "en") decides when set; else the locale's first variable that is set, in the C
// library's order (LC_ALL, LC_MESSAGES, LANG): "ja" or "ja_*" gives Japanese, anything else English.
// `variable` returns an environment variable's value, or null when it is not set.
InterfaceLanguage ChooseInterfaceLanguage(const std::function<const char*(const char*)>& variable);

// The language for this process's environment.
InterfaceLanguage SystemInterfaceLanguage();

} // namespace quivet
