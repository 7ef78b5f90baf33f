#include "run/list_compare.h"

#include <cstdint>

namespace quivet {
namespace {

char32_t FoldAscii(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - (U'a' - U'A') : c;
}

int Sign(std::int64_t d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Decodes one code point; a malformed byte stands for itself so every input still has an order.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    int extra = 0;
    char32_t cp = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        cp = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    }
    if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0) || i + extra > text.size()) {
        return 0xDC00 + lead; // a lone low surrogate: where UTF-16 would keep an undecodable byte
    }
    for (int k = 0; k < extra; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// Code points weighed so that their order is that of their UTF-16 forms: a supplementary character's
// high surrogate (D800-DBFF) sorts after everything below D800 but before E000-FFFF.
std::int64_t Utf16Weight(char32_t cp) {
    if (cp >= 0xE000 && cp <= 0xFFFF) {
        return static_cast<std::int64_t>(cp) + 0x200000;
    }
    return cp;
}

} // namespace

int CompareListText(QStringView a, QStringView b) {
    const qsizetype n = a.size() < b.size() ? a.size() : b.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t x = FoldAscii(a[i].unicode());
        const char32_t y = FoldAscii(b[i].unicode());
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return Sign(static_cast<std::int64_t>(a.size()) - static_cast<std::int64_t>(b.size()));
}

int CompareListText(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = FoldAscii(NextCodePoint(a, i));
        const char32_t y = FoldAscii(NextCodePoint(b, j));
        if (x != y) {
            return Sign(Utf16Weight(x) - Utf16Weight(y));
        }
    }
    return (i < a.size()) - (j < b.size());
}

} // namespace quivet
