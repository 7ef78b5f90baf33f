// The EXIF block of a HEIF image (HEIC, HEIF, HIF, AVIF): the item of type "Exif" that the meta box's item
// information box names and its item location box places.
#pragma once

#include "exif/exif_stream.h"
#include "media/byte_range_source.h"
#include "media/iso_box_walker.h"

#include <optional>
#include <vector>

namespace quivet {

// The file extents of the first "Exif" item of `meta`, in order; nullopt when there is none or it is stored
// in a way not read here (inside another item). Raises EStreamReadError on boxes that leave the file.
std::optional<std::vector<ByteExtent>> FindHeifExifItem(ExifStream& stream, const IsoBox& meta);

} // namespace quivet
