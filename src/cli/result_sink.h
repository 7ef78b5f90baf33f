// Result rows streamed out of a run as they come: to a file (TSV/CSV by name) or to standard output (TSV), or in
// the format the command line chose (TSV, CSV, JSON Lines).
#pragma once

#include "engine/stamp_failure.h"
#include "export/result_export.h"
#include "request/option_table.h"

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

namespace quivet::cli {

// The results could not be written completely: the message names the file (or the spool) and the reason.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rows wait in a temporary spool file (in TMPDIR), so memory stays flat however many there are; the header,
// which depends on whether any file row came, is written in front of them at the end.
class ResultSink {
public:
    // Without a file name, or with "-", the rows go to `out` (TSV unless `format` says) without a byte-order
    // mark. JSON Lines have neither a header nor a byte-order mark. Throws OutputError when the spool cannot be
    // created.
    ResultSink(std::optional<std::string> fileName, std::ostream& out,
               ResultsFormat format = ResultsFormat::ByFileName);
    // Takes over `spool`, an open read-write file (tests give one that fails).
    ResultSink(std::optional<std::string> fileName, std::ostream& out, std::FILE* spool,
               ResultsFormat format = ResultsFormat::ByFileName);
    ~ResultSink();
    ResultSink(const ResultSink&) = delete;
    ResultSink& operator=(const ResultSink&) = delete;

    // Throws OutputError when the spool cannot take the row; later rows are dropped and Finish throws the same
    // error again, so a failure seen on the engine's thread still reaches the caller.
    // `failure` is why a row not stamped was not (JSON Lines show it).
    void Add(const ResultRow& row, bool isFileRow, const StampFailure& failure = {});
    // --quiet: `out` gets only the rows of items not stamped, and nothing at all when there are none. A file
    // still gets every row.
    void ShowOnlyFailuresOnStream() { _onlyFailuresOnStream = true; }
    // Writes everything; throws OutputError naming the file and the reason when any part of it could not be
    // written (nothing is then presented as complete). Makes no folder: a file in a missing one is refused.
    void Finish();
    // True when a row's name was not valid UTF-8, so its text shows U+FFFD in place of some bytes (JSON Lines
    // keep the bytes and never do).
    bool AnyNameNotUtf8() const { return _anyNameNotUtf8; }

private:
    void RewindSpool();
    bool CopySpool(const std::function<bool(const char*, std::size_t)>& put);
    void NoteSpoolError(const std::string& reason);
    void WriteToStream();
    std::string Header() const;

    std::optional<std::string> _fileName;
    std::ostream& _out;
    ResultsFormat _format; // never ByFileName
    std::FILE* _spool;
    bool _onlyFailuresOnStream = false;
    bool _anyRows = false;
    bool _hasFileRows = false;
    bool _anyNameNotUtf8 = false;
    std::optional<std::string> _spoolError;
};

} // namespace quivet::cli
