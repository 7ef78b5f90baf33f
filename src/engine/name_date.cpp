#define PCRE2_CODE_UNIT_WIDTH 8
#include "engine/name_date.h"

#include <pcre2.h>

#include <memory>

namespace quivet {
namespace {

// A year 1900-2099 and, before the first ".", five more digit pairs that could be month, day, hour, minute, second.
constexpr std::string_view kNameDatePattern =
    "^(20|19)[0-9][0-9][^.]*[0-1][0-9][^.]*[0-3][0-9][^.]*[0-2][0-9][^.]*[0-5][0-9][^.]*[0-5][0-9]";

class NameDateCheck {
public:
    NameDateCheck() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        _code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kNameDatePattern.data()), kNameDatePattern.size(), 0, &error,
                              &offset, nullptr);
    }
    ~NameDateCheck() { pcre2_code_free(_code); }
    NameDateCheck(const NameDateCheck&) = delete;
    NameDateCheck& operator=(const NameDateCheck&) = delete;

    bool Matches(std::string_view name) const {
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(_code, nullptr), &pcre2_match_data_free);
        return pcre2_match(_code, reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0, 0, data.get(), nullptr) >=
               0;
    }

private:
    pcre2_code* _code = nullptr;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Drops characters until `rest` starts with a digit pair whose first digit is at most `maxFirst`,
// then takes that pair; keeps `field` when no such pair remains.
void ScanField(std::string_view& rest, char maxFirst, int& field) {
    while (!rest.empty() && !(rest.size() >= 2 && rest[0] >= '0' && rest[0] <= maxFirst && IsDigit(rest[1]))) {
        rest.remove_prefix(1);
    }
    if (rest.size() >= 2) {
        field = (rest[0] - '0') * 10 + (rest[1] - '0');
        rest.remove_prefix(2);
    }
}

} // namespace

std::optional<TDateTime> DateFromFileName(std::string_view name) {
    static const NameDateCheck check;
    if (!check.Matches(name)) {
        return std::nullopt;
    }
    DateTimeFields f;
    f.year = std::stoi(std::string(name.substr(0, 4)));
    f.month = 99;
    f.day = 99;
    std::string_view rest = name.substr(4);
    ScanField(rest, '1', f.month);
    ScanField(rest, '3', f.day);
    ScanField(rest, '2', f.hour);
    ScanField(rest, '5', f.minute);
    ScanField(rest, '5', f.second);
    return EncodeDateTime(f);
}

} // namespace quivet
