/*
 * Counters are bumped on the engine thread and one carriage-return line on standard error is
 * repainted from the main thread. The counts are atomics and only the latest path sits behind a
 * mutex, so Draw holds the lock just long enough to copy the path.
 */
#include "cli/progress_line.h"

#include <ostream>

namespace quivet::cli {

void ProgressLine::Count(const std::string& path, bool isFile) {
    ++(isFile ? _files : _folders);
    const std::lock_guard lock(_pathLock);
    _path = path;
}

void ProgressLine::Draw() {
    std::string line = std::to_string(_entries.load()) + " entries scanned, " + std::to_string(_folders.load()) +
                       " folders, " + std::to_string(_files.load()) + " files  ";
    {
        const std::lock_guard lock(_pathLock);
        // Keep the line short enough for a terminal: the end of a long path tells most.
        line += _path.size() > 60 ? "..." + _path.substr(_path.size() - 57) : _path;
    }
    const std::size_t width = line.size();
    // A carriage return does not erase, so a shorter line is padded over the rest of the last one:
    // drawn 80 wide, now 70, adds 10 spaces.
    if (width < _drawn) {
        line.append(_drawn - width, ' ');
    }
    _err << '\r' << line << std::flush;
    _drawn = width;
}

void ProgressLine::Clear() {
    if (_drawn > 0) {
        _err << '\r' << std::string(_drawn, ' ') << '\r' << std::flush;
        _drawn = 0;
    }
}

} // namespace quivet::cli
