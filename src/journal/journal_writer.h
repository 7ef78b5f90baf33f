// Writes a run's undo journal as the run goes: one line per item, each on its way to the system before the item
// is written, forced to disk about once a second and at the end.
#pragma once

#include "engine/stamp_journal.h"
#include "platform/private_file.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace quivet {

class JournalWriter final : public StampJournal {
public:
    // Creates `path` as a new private file and writes the header; throws std::runtime_error naming the file.
    JournalWriter(const std::string& path, std::int64_t startedUnixSeconds);

    IoResult Record(const std::string& path, bool isFolder, const ExactTimes& old, const FileTime* creation,
                    const FileTime* lastAccess, const FileTime* lastWrite) override;
    std::string FolderWrittenInto() const override;
    void BeginTree(const std::string& path, const std::string& realPath) override;
    void RecordedWriteFailed() override { ++_failedWrites; }
    // Writes the end line and closes the journal, forced to disk. After RemoveWhenEmpty (the default folder's
    // journals) a journal of nothing, or of writes that were all refused, is removed instead, and one that stays
    // makes the oldest beyond 20 go.
    IoResult Finish();
    void RemoveWhenEmpty() { _removeWhenEmpty = true; }

    const std::string& Path() const { return _path; }
    std::size_t Count() const { return _count; }

private:
    // `path` below the chosen folder written with the folder's real path.
    std::string RealPathOf(const std::string& path) const;

    std::string _path;
    std::unique_ptr<AppendFile> _file;
    std::size_t _count = 0;
    std::string _treePath;         // the chosen folder the run is in, as the run names it
    std::string _treeRealPath;     // the same without symbolic links
    std::size_t _failedWrites = 0; // recorded items whose write was refused: they were never changed
    std::size_t _unsynced = 0;     // entries since the clock was last looked at
    std::chrono::steady_clock::time_point _lastSync;
    bool _removeWhenEmpty = false;
};

} // namespace quivet
