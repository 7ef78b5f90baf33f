#include "journal/journal_folder.h"

#include "platform/file_system.h"
#include "platform/path_info.h"
#include "platform/private_file.h"
#include "vocabulary/date_time.h"
#include "vocabulary/path_arithmetic.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace quivet {
namespace {

constexpr std::string_view kPrefix = "run-";
constexpr std::string_view kSuffix = ".journal";
constexpr int kSameSecondRuns = 100;
// Beside a journal whose run was undone to its end: the journal stays (undo may be run again on purpose), but
// the window no longer offers it.
constexpr std::string_view kUndoneMark = ".undone";

// Journal names of `folder`, oldest first.
std::vector<std::string> JournalNames(const std::string& folder) {
    std::vector<std::string> names;
    if (auto listing = SystemFileSystem().OpenListing(folder)) {
        FolderEntry entry;
        while (listing->Next(entry)) {
            if (entry.kind == EntryKind::File && entry.name.starts_with(kPrefix) && entry.name.ends_with(kSuffix)) {
                names.push_back(entry.name);
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string StartText(std::int64_t unixSeconds) {
    const DateTimeFields f = DecodeDateTime(25569.0 + static_cast<double>(unixSeconds) / 86400.0);
    char text[80];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return text;
}

} // namespace

std::optional<std::string> DefaultJournalFolder() {
    const std::optional<std::string> data = UserDataFolder();
    return data ? std::optional<std::string>(ChildPath(ChildPath(*data, "quivet"), "journals")) : std::nullopt;
}

std::string NewJournalPath(const std::string& folder, std::int64_t startedUnixSeconds) {
    if (const IoResult made = MakePrivateFolders(folder); !made.Ok()) {
        throw std::runtime_error(folder + ": cannot create the folder of undo journals: " + made.failure);
    }
    const std::vector<std::string> names = JournalNames(folder);
    const std::string stem = std::string(kPrefix) + StartText(startedUnixSeconds) + "-";
    for (int run = 0; run < kSameSecondRuns; ++run) {
        const std::string name = stem + (run < 10 ? "0" : "") + std::to_string(run) + std::string(kSuffix);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            return ChildPath(folder, name);
        }
    }
    throw std::runtime_error(folder + ": too many runs in one second");
}

void PruneJournals(const std::string& folder, std::size_t keep) {
    const std::vector<std::string> names = JournalNames(folder);
    for (std::size_t i = 0; i + keep < names.size(); ++i) {
        RemoveFile(ChildPath(folder, names[i]));
        RemoveFile(ChildPath(folder, names[i]) + std::string(kUndoneMark));
    }
}

std::unique_ptr<JournalWriter> StartRunJournal(const std::optional<std::string>& file) {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (file) {
        return std::make_unique<JournalWriter>(*file, now);
    }
    const std::optional<std::string> folder = DefaultJournalFolder();
    if (!folder) {
        throw std::runtime_error(std::string("no folder for the undo journal (") + UserDataFolderUnknownReason() + ")");
    }
    // Another run starting in the same second may take the free name between the look and the creation (the
    // creation never opens an existing file); the next free name is then taken.
    std::unique_ptr<JournalWriter> journal;
    for (int attempt = 0; !journal; ++attempt) {
        try {
            journal = std::make_unique<JournalWriter>(NewJournalPath(*folder, now), now);
        } catch (const std::runtime_error&) {
            if (attempt + 1 >= kSameSecondRuns) {
                throw;
            }
        }
    }
    // A run that changed nothing leaves no journal, so the newest one is always of a run that can be undone;
    // a journal that stays makes the oldest beyond the kept number go.
    journal->RemoveWhenEmpty();
    return journal;
}

std::vector<std::string> UndoableJournals(const std::string& folder) {
    std::vector<std::string> journals;
    const std::vector<std::string> names = JournalNames(folder);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        const std::string path = ChildPath(folder, *name);
        if (SystemPathInfo().Kind(path + std::string(kUndoneMark)) == PathKind::Missing) {
            journals.push_back(path);
        }
    }
    return journals;
}

IoResult MarkUndone(const std::string& journal) {
    const std::string path = journal + std::string(kUndoneMark);
    if (SystemPathInfo().Kind(path) != PathKind::Missing) {
        return {};
    }
    std::string failure;
    const std::unique_ptr<AppendFile> mark = CreatePrivateFile(path, &failure);
    return mark ? mark->Close() : IoResult::Failed(failure);
}

std::optional<std::string> LatestJournal(const std::string& folder) {
    const std::vector<std::string> names = JournalNames(folder);
    return names.empty() ? std::nullopt : std::optional<std::string>(ChildPath(folder, names.back()));
}

} // namespace quivet
