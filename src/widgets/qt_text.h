// Conversions between the core's UTF-8 text and Qt's strings.
#pragma once

#include <QString>

#include <string>

namespace quivet {

inline QString QStr(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string StdStr(const QString& text) {
    return text.toStdString();
}

} // namespace quivet
