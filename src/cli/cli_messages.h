// The messages of quivet-cli in the interface language. They are written in English and looked up in a small
// table of Japanese translations. Result files are no messages: their captions stay Japanese in both.
#pragma once

#include "engine/stamp_failure.h"
#include "launch/interface_language.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace quivet::cli {

// The language of the messages from now on (English until set).
void SetMessageLanguage(InterfaceLanguage language);
InterfaceLanguage MessageLanguage();

// `text` in the message language, each "%N" (1 to 9) replaced by the N-th of `values`.
std::string Say(std::string_view text, std::initializer_list<std::string_view> values = {});

// Why an item was not stamped or not undone, in the message language; "not stamped" when no reason is known.
std::string FailureText(const StampFailure& failure);

} // namespace quivet::cli
