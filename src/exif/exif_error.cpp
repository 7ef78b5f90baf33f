/*
 * Maps each of the eight known error codes to its fixed message; any other code, including 0 and
 * positive values, falls to the default message.
 */
#include "exif/exif_error.h"

namespace quivet {

std::string ExifErrorMessage(std::int32_t code) {
    switch (code) {
    case kExifErrorFileNotFound:
        return "ファイルが見つかりません";
    case kExifErrorNotExif:
        return "Exif、またはDCF形式ではありません";
    case kExifErrorUserComment:
        return "ユーザコメントは不明な形式です";
    case kExifErrorNotAscii:
        return "ASCII文字以外は書き込みできません";
    case kExifErrorBadStream:
        return "不正なストリーム";
    case kExifErrorBadIndex:
        return "不正なインデックス";
    case kExifErrorTagNotFound:
        return "タグが見つかりません";
    case kExifErrorUnknownDate:
        return "日時は不明です";
    default:
        return "不明なエラーです";
    }
}

} // namespace quivet
