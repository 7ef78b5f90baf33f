/*
 * Runs one listing of an archive: Scan picks a block examination from the file's extension, opens
 * the file, wraps the owner's event handlers so they receive this reader as sender, and then reads
 * the entries. A ZIP file is first tried through its directory, and the block scan runs only when
 * that fails; an LZH file always goes to the block scan. Execute wraps Scan so that any exception
 * ends the run with a message in _errorMessage instead of leaving the thread.
 */
#include "archive/zip_thread.h"

#include "vocabulary/text_case.h"

#include "archive/archive_stream.h"
#include "archive/block_scan.h"
#include "archive/lzh_examination.h"
#include "archive/zip_directory.h"
#include "archive/zip_examination.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace quivet {
TZipThread::TZipThread(ByteOpener& fs, const TimeZone& zone) : _fs(fs), _zone(zone) {}

// Start's lambda captures this; the worker is finished in the destructor body, before the object's
// members are destroyed.
TZipThread::~TZipThread() {
    _thread.Finish();
}

void TZipThread::Start() {
    _thread.Start([this] { Execute(); });
}

void TZipThread::WaitFor() {
    _thread.WaitFor();
}

void TZipThread::Execute() {
    try {
        Scan();
    } catch (const std::exception& e) {
        _errorMessage = e.what();
        // An empty what() is replaced so that a non-empty ErrorMessage always marks a scan that
        // ended early.
        if (_errorMessage.empty()) {
            _errorMessage = "error";
        }
    } catch (...) {
        _errorMessage = "unknown error";
    }
}

bool IsArchiveName(std::string_view name) {
    return EndsWithIgnoringCase(name, ".zip") || EndsWithIgnoringCase(name, ".lzh");
}

void TZipThread::Scan() {
    BlockExamination examine;
    const bool zip = EndsWithIgnoringCase(FileName, ".zip");
    if (zip) {
        // Read once here and copied into the lambda, so it reflects whether OnZipHeader was set
        // when the scan began.
        const bool wantEntries = static_cast<bool>(OnZipHeader);
        examine = [wantEntries](ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry) {
            return ExamineZipBlock(stream, block, entry, wantEntries);
        };
    } else if (EndsWithIgnoringCase(FileName, ".lzh")) {
        // Captures this only to reach _zone, which LZH level-2 dates need to be turned into local
        // time.
        examine = [this](ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry) {
            return ExamineLzhBlock(stream, block, entry, _zone);
        };
    } else {
        // Any other name returns with no entries and an empty ErrorMessage.
        return;
    }
    const auto source = _fs.OpenBytes(FileName);
    if (!source) {
        return;
    }
    ArchiveStream stream(*source);
    EntryReport onEntry;
    // Left empty when no handler is set, so the readers test the wrapper before calling it.
    if (OnZipHeader) {
        onEntry = [this](const TZipHeader& entry) { OnZipHeader(*this, entry); };
    }
    ProgressReport onProgress;
    if (OnProgress) {
        onProgress = [this](std::int32_t value) { OnProgress(*this, value); };
    }
    // A sound ZIP archive is read through its directory; a damaged one, or one that holds more than its
    // records account for, is searched block by block.
    if (zip && ReadZipDirectory(stream, onEntry, onProgress)) {
        // ReadZipDirectory reports nothing when it returns false, so running the block scan
        // afterwards never repeats an entry.
        return;
    }
    RunBlockScan(stream, examine, onEntry, onProgress);
}

} // namespace quivet
