// TZipThread: lists the entries of a ZIP or LZH archive, with their header fields, names and dates.
#pragma once

#include "archive/zip_records.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"
#include "platform/worker_thread.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quivet {

class TZipThread;

// True for names the reader looks into: ".zip" or ".lzh" in any letter case.
bool IsArchiveName(std::string_view name);

// Called once per entry, in file order (ZIP: central directory order); `header` is valid only during the call.
using TZipHeaderEvent = std::function<void(TZipThread& sender, const TZipHeader& header)>;
// Called after every scan step with the part of the file passed, 0 to 100.
using TProgressEvent = std::function<void(TZipThread& sender, std::int32_t value)>;

// Reads the archive named by FileName (".zip" or ".lzh", letter case ignored; other names give no entries)
// without extracting anything and without changing the file. Either run Execute on the calling thread, or
// Start it on a thread of its own and WaitFor it; a reader runs once.
class TZipThread {
public:
    explicit TZipThread(ByteOpener& fs = SystemFileSystem(), const TimeZone& zone = SystemTimeZone());
    ~TZipThread();
    TZipThread(const TZipThread&) = delete;
    TZipThread& operator=(const TZipThread&) = delete;

    std::string FileName;
    TZipHeaderEvent OnZipHeader;
    TProgressEvent OnProgress;

    void Start();
    // Returns once the thread started by Start has ended; at once when none was started.
    void WaitFor();

    // The scan itself. Nothing escapes it: an unreadable file gives no entries, and an error raised by an
    // event handler ends the scan there, the entries reported before it staying reported.
    void Execute();
    // The message of the error that ended the scan early, empty when it ran to the end of the file.
    const std::string& ErrorMessage() const { return _errorMessage; }

private:
    void Scan();

    ByteOpener& _fs;
    const TimeZone& _zone;
    WorkerThread _thread;
    std::string _errorMessage;
};

} // namespace quivet
