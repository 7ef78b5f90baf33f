// Option settings files (".fl", INI text): a whole TQuivetOption saved and opened on request.
#pragma once

#include "engine/quivet_option.h"

#include <string>
#include <string_view>

namespace quivet {

// The record a reader starts from: flags off, numbers 0, texts empty.
TQuivetOption ClearedOption();

// Reads an option settings file, or a plain folder list (then `Version` is 110, the root "FolderList" and
// `FolderListItems` the file's text). A file that cannot be opened or read throws std::runtime_error naming the
// file and the system's reason; one that is neither (no option section, and not every line a full path, or no
// line at all) throws std::runtime_error "FILE: not an option settings file".
TQuivetOption ReadOptionFile(const std::string& fileName);
// The same reading from the file's bytes.
TQuivetOption ParseOptionFile(std::string_view bytes);

// The bytes of the option settings file for `option`: UTF-8 with byte-order mark, CR LF.
// Throws std::invalid_argument when a text value holds a line break, which the file cannot carry.
std::string FormatOptionFile(const TQuivetOption& option);
// Writes FormatOptionFile(option) as WriteOutputFile does (a regular file replaced atomically, a device or FIFO in
// place, "-" standard output); throws std::runtime_error naming the file and the system's reason (an old regular
// file then stays as it was).
void WriteOptionFile(const std::string& fileName, const TQuivetOption& option);

} // namespace quivet
