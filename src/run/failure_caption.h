// Why an item was not stamped, in the window's language.
#pragma once

#include "engine/stamp_failure.h"

#include <QString>

namespace quivet {

QString FailureCaption(const StampFailure& failure);

} // namespace quivet
