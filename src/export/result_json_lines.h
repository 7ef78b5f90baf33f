// Result rows as JSON Lines, for scripts: one object per row, its times in ISO 8601 with the local offset.
#pragma once

#include "engine/stamp_failure.h"
#include "export/result_export.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quivet {

// The kind of a failure as scripts read it ("times_not_set", "folder_not_read", ...); "not_stamped" for none.
std::string_view FailureKindName(FailureKind kind);

// A local "yyyy/MM/dd HH:mm:ss" as "yyyy-MM-ddTHH:mm:ss+hh:mm" with the given offset from UTC.
std::string IsoLocalTime(std::string_view dateText, std::int64_t utcOffsetSeconds);

// One object and its LF:
//   {"mark":"!","type":"folder","path":"/a/b","last_write":"2021-03-04T12:34:56+09:00","last_write_before":...,
//    "creation":...,"creation_before":...,"failure":"times_not_set","reason":"Read-only file system"}
// A time that is not there is null; "failure" and "reason" come only with rows not stamped. A path that is not
// valid UTF-8 is written one character per byte (U+0000 to U+00FF, so Latin-1 gives the bytes back) and
// flagged "path_not_utf8":true.
std::string FormatJsonLinesRow(const ResultRow& row, bool isFile, const StampFailure& failure,
                               std::int64_t utcOffsetSeconds);

} // namespace quivet
