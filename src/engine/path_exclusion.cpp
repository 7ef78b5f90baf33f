// Compiles each enabled line of an exclusion list as a UTF-8 Perl-compatible pattern and tells
// whether a path is excluded. HasNonBlankMatch walks every match in the path, with match and depth
// limits set per call through MatchResources. It counts only matches that hold a byte above space.
// IsExcluded asks each pattern in list order and stops at the first that counts.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "engine/path_exclusion.h"

#include "vocabulary/text_lines.h"

#include <pcre2.h>

#include <utility>

namespace quivet {
namespace {

// Enough for any sensible path pattern; a catastrophic one gives up instead of hanging the run.
constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kDepthLimit = 10000;

pcre2_code* Code(void* p) {
    return static_cast<pcre2_code*>(p);
}

// Bytes at or below 0x20 are blank; any byte of a multi-byte UTF-8 character is not, and empty
// text counts as blank.
bool IsBlank(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 0x20) {
            return false;
        }
    }
    return true;
}

// After an empty match the next search starts one character (not one byte) further.
PCRE2_SIZE NextCharacter(std::string_view text, PCRE2_SIZE at) {
    // Skips UTF-8 continuation bytes. With a two-byte character at 3 and 4, an empty match ending
    // at 2 resumes at 3, and one ending at 3 resumes at 5.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

struct MatchResources {
    // Both are created for each call and freed together; copying is deleted so that neither is
    // freed twice.
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    pcre2_match_data* data = nullptr;
    explicit MatchResources(pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        pcre2_set_match_limit(context, kMatchLimit);
        pcre2_set_depth_limit(context, kDepthLimit);
    }
    ~MatchResources() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
    }
    MatchResources(const MatchResources&) = delete;
    MatchResources& operator=(const MatchResources&) = delete;
};

} // namespace

CompiledPattern::CompiledPattern(std::string_view pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // Paths are UTF-8 but may hold bytes that are not; such paths are still matched, never rejected.
    _code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                          PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr);
    // A failed pattern keeps its message and offset, and its null code makes HasNonBlankMatch
    // return false.
    if (!_code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        _error = reinterpret_cast<const char*>(message);
        _errorOffset = errorOffset;
    }
}

CompiledPattern::~CompiledPattern() {
    pcre2_code_free(Code(_code));
}

CompiledPattern::CompiledPattern(CompiledPattern&& other) noexcept
    : _code(std::exchange(other._code, nullptr)), _error(std::move(other._error)), _errorOffset(other._errorOffset) {}

CompiledPattern& CompiledPattern::operator=(CompiledPattern&& other) noexcept {
    // Swapping hands this object's former code to other, whose destructor then frees it.
    std::swap(_code, other._code);
    std::swap(_error, other._error);
    std::swap(_errorOffset, other._errorOffset);
    return *this;
}

bool CompiledPattern::HasNonBlankMatch(std::string_view path) const {
    if (!_code) {
        return false;
    }
    MatchResources match(Code(_code));
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(path.data());
    PCRE2_SIZE start = 0;
    std::size_t total = 0;
    // The <= lets an empty match at the very end of the path be tried; NextCharacter stepping past
    // the end ends the loop.
    while (start <= path.size()) {
        const int rc = pcre2_match(Code(_code), subject, path.size(), start, 0, match.data, match.context);
        if (rc == PCRE2_ERROR_NOMATCH) {
            break;
        }
        // Any error other than no match also discards the matches already counted.
        if (rc < 0) {
            return false; // match limit or another matching error: this pattern excludes nothing
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
        const PCRE2_SIZE begin = ovector[0];
        const PCRE2_SIZE end = ovector[1];
        // Example: "x*" on "ab" matches empty at 0, 1 and 2, counts nothing and returns false.
        if (end > begin && !IsBlank(path.substr(begin, end - begin))) {
            total += end - begin;
        }
        if (end < begin) {
            break; // \K can report an end before the start; stop rather than loop
        }
        start = end > begin ? end : NextCharacter(path, end);
    }
    return total > 0;
}

bool MatchesPattern(std::string_view pattern, std::string_view path) {
    return CompiledPattern(pattern).HasNonBlankMatch(path);
}

PathExclusion::PathExclusion(std::string_view listText) {
    for (const std::string& line : SplitLines(listText)) {
        // Lines starting with the unchecked marker are left out. An empty line still compiles, but
        // its only matches are empty, so it excludes nothing.
        if (!line.empty() && line.front() == kUncheckedMarker) {
            continue;
        }
        _patterns.emplace_back(line);
    }
}

bool PathExclusion::IsExcluded(std::string_view path) const {
    for (const CompiledPattern& pattern : _patterns) {
        if (pattern.HasNonBlankMatch(path)) {
            return true;
        }
    }
    return false;
}

} // namespace quivet
