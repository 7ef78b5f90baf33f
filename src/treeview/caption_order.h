// The order of sibling nodes in the result tree: locale-aware, letter case ignored.
#pragma once

#include <QCollator>
#include <QString>

#include <string_view>

namespace quivet {

class CaptionOrder {
public:
    CaptionOrder();
    // Siblings share their folder, so their names decide.
    int Compare(QStringView a, QStringView b) const { return _collator.compare(a, b); }
    int Compare(std::string_view a, std::string_view b) const;

private:
    QCollator _collator;
};

} // namespace quivet
