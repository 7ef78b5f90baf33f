#include "cli/result_sink.h"

#include "files/atomic_file.h"

#include <ostream>
#include <stdexcept>

namespace quivet::cli {

ResultSink::ResultSink(std::optional<std::string> fileName, std::ostream& out)
    : _fileName(std::move(fileName)), _out(out), _format(_fileName ? FormatForFileName(*_fileName) : ExportFormat::Tsv),
      _spool(std::tmpfile()) {
    if (!_spool) {
        throw std::runtime_error("cannot create a temporary file for the results");
    }
}

ResultSink::~ResultSink() {
    std::fclose(_spool);
}

void ResultSink::Add(const ResultRow& row, bool isFileRow) {
    _hasFileRows = _hasFileRows || isFileRow;
    const std::string line = FormatResultRow(row, _format);
    std::fwrite(line.data(), 1, line.size(), _spool);
}

bool ResultSink::CopySpool(const std::function<bool(const char*, std::size_t)>& put) {
    std::fflush(_spool);
    std::rewind(_spool);
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, _spool)) > 0) {
        if (!put(buffer, n)) {
            return false;
        }
    }
    return !std::ferror(_spool);
}

void ResultSink::Finish() {
    const std::string header = FormatResultHeader(ResultColumnCaptions(_hasFileRows), _format);
    if (!_fileName) {
        _out << header;
        CopySpool([this](const char* data, std::size_t size) {
            return static_cast<bool>(_out.write(data, static_cast<std::streamsize>(size)));
        });
        _out.flush();
        return;
    }
    CreateParentFolders(*_fileName);
    WriteFileAtomically(*_fileName, [&](std::FILE* file) {
        const std::string start = "\xEF\xBB\xBF" + header;
        return std::fwrite(start.data(), 1, start.size(), file) == start.size() &&
               CopySpool(
                   [file](const char* data, std::size_t size) { return std::fwrite(data, 1, size, file) == size; });
    });
}

} // namespace quivet::cli
