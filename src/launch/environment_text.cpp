/*
 * Expands %NAME% references in user-typed text through an EnvironmentLookup, which is a function
 * from a name to an optional value. SystemEnvironment wraps the process environment, and tests can
 * pass their own lookup.
 */
#include "launch/environment_text.h"

#include "platform/environment.h"

#include <algorithm>

namespace quivet {

EnvironmentLookup SystemEnvironment() {
    // The lambda captures nothing, so each call to SystemEnvironment returns an equivalent lookup.
    return [](const std::string& name) -> std::optional<std::string> {
        // A name the environment cannot hold is never set.
        if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string::npos) {
            return std::nullopt;
        }
        return EnvironmentVariable(name);
    };
}

std::string ExpandEnvironmentText(std::string_view text, const EnvironmentLookup& lookup) {
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('%', pos);
        if (open == std::string_view::npos) {
            break;
        }
        // The search for the closing "%" starts after the opener, so "%%" gives an empty name,
        // which is never looked up and stays as written.
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        result.append(text.substr(pos, open - pos));
        const std::string name(text.substr(open + 1, close - open - 1));
        std::optional<std::string> value = name.empty() ? std::nullopt : lookup(name);
        if (value) {
            result += *value;
        } else {
            // The closing "%" of an unset reference is consumed, so in "%A%B%" with A unset, the
            // text after "%A%" is scanned from "B": the result is "%A%B%", and "B" is never looked
            // up.
            result.append(text.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
    // This copies the text after the last handled reference, including an unmatched "%"; when no
    // pair was found, it is the whole text.
    result.append(text.substr(std::min(pos, text.size())));
    return result;
}

} // namespace quivet
