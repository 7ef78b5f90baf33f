// Why a typed exclusion pattern will never match: the regular-expression compiler's complaint, for a tool tip.
#pragma once

#include <QString>

namespace quivet {

// Empty when the pattern compiles; otherwise the compiler's message and the character where it stopped.
QString PatternComplaint(const QString& pattern);

} // namespace quivet
