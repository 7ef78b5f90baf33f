#include "archive/zip_thread.h"

#include "archive/archive_stream.h"
#include "archive/block_scan.h"
#include "archive/lzh_examination.h"
#include "archive/zip_examination.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace quivet {
namespace {

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(
        suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

} // namespace

TZipThread::TZipThread(FileSystem& fs, const TimeZone& zone) : _fs(fs), _zone(zone) {}

TZipThread::~TZipThread() {
    WaitFor();
}

void TZipThread::Start() {
    if (!_thread.joinable()) {
        _thread = std::thread([this] { Execute(); });
    }
}

void TZipThread::WaitFor() {
    if (_thread.joinable()) {
        _thread.join();
    }
}

void TZipThread::Execute() {
    try {
        Scan();
    } catch (const std::exception& e) {
        _errorMessage = e.what();
        if (_errorMessage.empty()) {
            _errorMessage = "error";
        }
    } catch (...) {
        _errorMessage = "unknown error";
    }
}

void TZipThread::Scan() {
    BlockExamination examine;
    if (EndsWithNoCase(FileName, ".zip")) {
        const bool wantEntries = static_cast<bool>(OnZipHeader);
        examine = [wantEntries](ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry) {
            return ExamineZipBlock(stream, block, entry, wantEntries);
        };
    } else if (EndsWithNoCase(FileName, ".lzh")) {
        examine = [this](ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry) {
            return ExamineLzhBlock(stream, block, entry, _zone);
        };
    } else {
        return;
    }
    const auto source = _fs.OpenBytes(FileName);
    if (!source) {
        return;
    }
    ArchiveStream stream(*source);
    EntryReport onEntry;
    if (OnZipHeader) {
        onEntry = [this](const TZipHeader& entry) { OnZipHeader(*this, entry); };
    }
    ProgressReport onProgress;
    if (OnProgress) {
        onProgress = [this](std::int32_t value) { OnProgress(*this, value); };
    }
    RunBlockScan(stream, examine, onEntry, onProgress);
}

} // namespace quivet
