// Leaving files out of a run by Perl-compatible patterns matched against their full paths.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quivet {

// One compiled pattern. A pattern that does not compile never matches.
class CompiledPattern {
public:
    explicit CompiledPattern(std::string_view pattern);
    ~CompiledPattern();
    CompiledPattern(CompiledPattern&&) noexcept;
    CompiledPattern& operator=(CompiledPattern&&) noexcept;

    bool IsValid() const { return _code != nullptr; }
    // The compiler's complaint and its offset, for patterns that do not compile.
    const std::string& Error() const { return _error; }
    std::size_t ErrorOffset() const { return _errorOffset; }

    // True when the matches of the pattern in `path` that are not blank add up to at least one character.
    // A match that runs into the match limit counts as no match.
    bool HasNonBlankMatch(std::string_view path) const;

private:
    void* _code = nullptr; // pcre2_code_8
    std::string _error;
    std::size_t _errorOffset = 0;
};

bool MatchesPattern(std::string_view pattern, std::string_view path);

// The enabled patterns of an exclusion list text, compiled once for a run; the first match decides.
class PathExclusion {
public:
    explicit PathExclusion(std::string_view listText);
    bool IsExcluded(std::string_view path) const;

private:
    std::vector<CompiledPattern> _patterns;
};

} // namespace quivet
