// A temporary folder on the real disk for a test, with helpers to make files and set their times.
#pragma once

#include "platform/file_system.h"

#include <string>

namespace quivet::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& relative) const { return _path + "/" + relative; }

    // Creates a folder (and its parents) below the temporary folder; returns its full path.
    std::string MakeFolder(const std::string& relative) const;
    // Creates a file (and its folders) with the given bytes; returns its full path.
    std::string MakeFile(const std::string& relative, const std::string& content = {}) const;

private:
    std::string _path;
};

// Sets the last-access and last-write times of a real path (not following links).
void SetRealTimes(const std::string& path, FileTime lastWrite, FileTime lastAccess = 0);
// The real times of a path, read without following links.
ItemTimes RealTimes(const std::string& path);
// Unix seconds as a file time.
FileTime FromUnixSeconds(long long seconds);

} // namespace quivet::test
