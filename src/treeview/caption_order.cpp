/*
 * Orders sibling names through a case-insensitive QCollator, converting UTF-8 views to QString on
 * every comparison.
 */
#include "treeview/caption_order.h"

namespace quivet {
namespace {

QString Utf16(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CaptionOrder::CaptionOrder() {
    _collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int CaptionOrder::Compare(std::string_view a, std::string_view b) const {
    return _collator.compare(Utf16(a), Utf16(b));
}

} // namespace quivet
