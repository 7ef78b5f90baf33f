/*
 * Result rows are kept in a scratch file and written out at the end, behind a header that depends
 * on whether any file row came. Add formats each row as table text or JSON Lines and appends it to
 * the spool. Finish flushes and rewinds the spool, then copies the header and rows to the output
 * stream or, through WriteOutputFile, to the named file. The first spool failure is kept in
 * _spoolError and thrown again by Add and Finish, so a failure met on the engine's thread still
 * reaches the caller.
 */
#include "cli/result_sink.h"

#include "export/output_file.h"
#include "export/result_json_lines.h"
#include "platform/scratch_file.h"
#include "platform/text_codec.h"
#include "platform/time_zone.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace quivet::cli {
namespace {

// kStandardOutputName is handled like no file name at all, so the rows go to the stream.
std::optional<std::string> FileNameOrStream(std::optional<std::string> fileName) {
    if (fileName && *fileName == kStandardOutputName) {
        return std::nullopt;
    }
    return fileName;
}

std::FILE* NewSpool() {
    std::string reason;
    std::FILE* spool = CreateScratchFile(reason);
    if (spool == nullptr) {
        throw OutputError(ScratchFolder() + ": cannot create a temporary file for the results: " + reason);
    }
    return spool;
}

// ByFileName turns into CSV only when the file name maps to CSV. Any other name, and no name (the
// stream), gives TSV, so _format never keeps ByFileName.
ResultsFormat ChosenFormat(const std::optional<std::string>& fileName, ResultsFormat format) {
    if (format != ResultsFormat::ByFileName) {
        return format;
    }
    return fileName && FormatForFileName(*fileName) == ExportFormat::Csv ? ResultsFormat::Csv : ResultsFormat::Tsv;
}

ExportFormat TableFormat(ResultsFormat format) {
    return format == ResultsFormat::Csv ? ExportFormat::Csv : ExportFormat::Tsv;
}

// Callers clear errno before the call, so zero here means the call failed without setting it and
// the fixed text is used.
std::string ErrnoText(const char* otherwise) {
    return errno != 0 ? std::strerror(errno) : otherwise;
}

} // namespace

ResultSink::ResultSink(std::optional<std::string> fileName, std::ostream& out, ResultsFormat format)
    : ResultSink(std::move(fileName), out, NewSpool(), format) {}

// Members are initialised in declaration order, so _fileName already has "-" turned into no name
// when ChosenFormat reads it.
ResultSink::ResultSink(std::optional<std::string> fileName, std::ostream& out, std::FILE* spool, ResultsFormat format)
    : _fileName(FileNameOrStream(std::move(fileName))), _out(out), _format(ChosenFormat(_fileName, format)),
      _spool(spool) {}

ResultSink::~ResultSink() {
    std::fclose(_spool);
}

// Only the first failure is kept; a later one would hide the cause.
void ResultSink::NoteSpoolError(const std::string& reason) {
    if (!_spoolError) {
        _spoolError = "temporary file for the results in " + ScratchFolder() + ": " + reason;
    }
}

void ResultSink::Add(const ResultRow& row, bool isFileRow, const StampFailure& failure) {
    // Every row is dropped after a spool failure. Under --quiet with no file, rows whose mark is
    // not NotStamped are dropped before anything is counted, so _anyRows then means some item was
    // not stamped.
    if (_spoolError || (_onlyFailuresOnStream && !_fileName && row.mark != ResultMark::NotStamped)) {
        return;
    }
    _anyRows = true;
    _hasFileRows = _hasFileRows || isFileRow;
    const bool jsonLines = _format == ResultsFormat::JsonLines;
    // Only the table formats put U+FFFD in place of invalid bytes, so JSON Lines rows never set
    // the flag.
    _anyNameNotUtf8 = _anyNameNotUtf8 || (!jsonLines && !IsValidUtf8(row.path));
    // The offset in force now, as every conversion of a file time to local time takes it.
    const std::string line = jsonLines
                                 ? FormatJsonLinesRow(row, isFileRow, failure, SystemTimeZone().CurrentOffsetSeconds())
                                 : FormatResultRow(row, TableFormat(_format));
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), _spool) != line.size()) {
        NoteSpoolError(ErrnoText("the row could not be written"));
        throw OutputError(*_spoolError);
    }
}

// Buffered rows are flushed before the seek so that reading back sees every byte written. A
// failure here, or one kept from Add, is thrown.
void ResultSink::RewindSpool() {
    errno = 0;
    if (std::fflush(_spool) != 0 || std::fseek(_spool, 0, SEEK_SET) != 0) {
        NoteSpoolError(ErrnoText("the rows could not be kept"));
    }
    if (_spoolError) {
        throw OutputError(*_spoolError);
    }
}

// Never throws (it runs inside the output file's writer): a failed read is noted and ends the copy.
bool ResultSink::CopySpool(const std::function<bool(const char*, std::size_t)>& put) {
    // The spool is read 64 KiB at a time. A false from put stops the copy without noting a spool
    // error, so callers can tell a refused destination from a failed read.
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, _spool)) > 0) {
        if (!put(buffer, n)) {
            return false;
        }
    }
    if (std::ferror(_spool)) {
        NoteSpoolError(ErrnoText("the rows could not be read back"));
        return false;
    }
    return true;
}

std::string ResultSink::Header() const {
    return _format == ResultsFormat::JsonLines
               ? std::string()
               : FormatResultHeader(ResultColumnCaptions(_hasFileRows), TableFormat(_format));
}

void ResultSink::WriteToStream() {
    // Under --quiet with no failed rows nothing is written, not even the header.
    if (_onlyFailuresOnStream && !_anyRows) {
        return;
    }
    _out << Header();
    errno = 0;
    // A stream already failed after the header skips the copy and is reported below as a write
    // failure.
    const bool copied = _out && CopySpool([this](const char* data, std::size_t size) {
                            return static_cast<bool>(_out.write(data, static_cast<std::streamsize>(size)));
                        });
    // A failed read-back is reported as the spool's error in preference to any stream error.
    if (_spoolError) {
        throw OutputError(*_spoolError);
    }
    if (!copied || !_out.flush()) {
        throw OutputError("standard output: " + ErrnoText("the results could not be written"));
    }
}

void ResultSink::Finish() {
    // Every row must be safely in the spool before anything is written out.
    RewindSpool();
    if (!_fileName) {
        WriteToStream();
        return;
    }
    try {
        WriteOutputFile(*_fileName, [&](std::FILE* file) {
            // Tables start with a UTF-8 byte-order mark and the header; JSON Lines start with
            // neither. The lambda returns false when any write falls short or the copy stops.
            const std::string start = _format == ResultsFormat::JsonLines ? std::string() : "\xEF\xBB\xBF" + Header();
            return std::fwrite(start.data(), 1, start.size(), file) == start.size() &&
                   CopySpool(
                       [file](const char* data, std::size_t size) { return std::fwrite(data, 1, size, file) == size; });
        });
    } catch (const std::runtime_error& error) {
        // The spool's own failure is the cause when the copy into the file stopped because of it.
        throw OutputError(_spoolError ? *_spoolError : error.what());
    }
}

} // namespace quivet::cli
