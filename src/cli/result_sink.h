// Result rows streamed out of a run as they come: to a file (TSV/CSV by name) or to standard output (TSV).
#pragma once

#include "files/result_export.h"

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace quivet::cli {

// Rows wait in a temporary spool file, so memory stays flat however many there are; the header, which
// depends on whether any file row came, is written in front of them at the end.
class ResultSink {
public:
    // Without a file name the rows go to `out` as TSV without a byte-order mark.
    ResultSink(std::optional<std::string> fileName, std::ostream& out);
    ~ResultSink();
    ResultSink(const ResultSink&) = delete;
    ResultSink& operator=(const ResultSink&) = delete;

    void Add(const ResultRow& row, bool isFileRow);
    // Writes everything; throws std::runtime_error naming the file when it cannot be written.
    void Finish();

private:
    bool CopySpool(const std::function<bool(const char*, std::size_t)>& put);

    std::optional<std::string> _fileName;
    std::ostream& _out;
    ExportFormat _format;
    std::FILE* _spool;
    bool _hasFileRows = false;
};

} // namespace quivet::cli
