#include "journal/journal_writer.h"

#include "journal/journal_folder.h"
#include "journal/undo_journal.h"
#include "vocabulary/path_arithmetic.h"

#include <chrono>
#include <stdexcept>

namespace quivet {
namespace {

// The journal is forced to disk about once a second: a crash of the machine loses at most the last second's
// entries, a crash of the program none (each line is the system's before its item is written). A forced write
// costs milliseconds, so it is not done per batch of entries, which a fast local run fills many times a second.
constexpr std::chrono::milliseconds kSyncInterval{1000};
// The clock is looked at once per this many entries.
constexpr std::size_t kEntriesPerClockLook = 256;

std::optional<ExactTime> Written(const FileTime* time) {
    return time ? std::optional<ExactTime>(ExactFromFileTime(*time)) : std::nullopt;
}

} // namespace

JournalWriter::JournalWriter(const std::string& path, std::int64_t startedUnixSeconds)
    : _path(path), _lastSync(std::chrono::steady_clock::now()) {
    std::string failure;
    _file = CreatePrivateFile(path, &failure);
    if (!_file) {
        throw std::runtime_error(path + ": cannot create the undo journal: " + failure);
    }
    if (const IoResult written = _file->Append(FormatJournalHeader(startedUnixSeconds)); !written.Ok()) {
        throw std::runtime_error(path + ": cannot write the undo journal: " + written.failure);
    }
}

IoResult JournalWriter::Record(const std::string& path, bool isFolder, const ExactTimes& old, const FileTime* creation,
                               const FileTime* lastAccess, const FileTime* lastWrite) {
    JournalEntry entry;
    entry.path = RealPathOf(path);
    entry.isFolder = isFolder;
    entry.old = old;
    entry.newCreation = Written(creation);
    entry.newAccess = Written(lastAccess);
    entry.newWrite = Written(lastWrite);
    if (IoResult written = _file->Append(FormatJournalEntry(entry)); !written.Ok()) {
        written.failure = _path + ": " + written.failure;
        return written;
    }
    ++_count;
    if (++_unsynced < kEntriesPerClockLook) {
        return {};
    }
    _unsynced = 0;
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastSync < kSyncInterval) {
        return {};
    }
    _lastSync = now;
    if (IoResult synced = _file->Sync(); !synced.Ok()) {
        synced.failure = _path + ": " + synced.failure;
        return synced;
    }
    return {};
}

void JournalWriter::BeginTree(const std::string& path, const std::string& realPath) {
    _treePath = path;
    _treeRealPath = realPath;
}

std::string JournalWriter::RealPathOf(const std::string& path) const {
    if (_treePath == _treeRealPath) {
        return path;
    }
    if (path == _treePath) {
        return _treeRealPath;
    }
    // Only what lies below the folder: "/a/bc" is not inside "/a/b".
    const std::string inside = ChildPath(_treePath, "");
    return path.starts_with(inside) ? ChildPath(_treeRealPath, "") + path.substr(inside.size()) : path;
}

std::string JournalWriter::FolderWrittenInto() const {
    const std::string folder = ParentOfPath(_path);
    return folder.empty() ? std::string(".") : folder;
}

IoResult JournalWriter::Finish() {
    const std::string folder = ParentOfPath(_path);
    // A run whose every write was refused (a read-only file system) changed nothing, so it has nothing to undo.
    if (_removeWhenEmpty && _count == _failedWrites) {
        _file->Close();
        return RemoveFile(_path);
    }
    // Only a journal that stays makes an old one go, so runs that changed nothing never shorten the history.
    if (_removeWhenEmpty) {
        PruneJournals(folder);
    }
    IoResult done = _file->Append(FormatJournalEnd(_count));
    if (done.Ok()) {
        done = _file->Sync();
    }
    const IoResult closed = _file->Close();
    if (done.Ok()) {
        done = closed;
    }
    if (!done.Ok()) {
        done.failure = _path + ": " + done.failure;
    }
    return done;
}

} // namespace quivet
