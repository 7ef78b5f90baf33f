/*
 * Converts an undo journal to and from its text form: a header line of the magic word and version,
 * a "started" line with the run's Unix seconds, one "T" line per item and an "ended" line counting
 * them. The Format functions build each line with its newline. ParseJournal splits the bytes at
 * newlines and reads each line through a LineReader that knows its line number, so every rejection
 * throws JournalError naming the line. Parsing accepts only what the Format functions produce,
 * apart from trailing zero bytes and an unfinished last line.
 */
#include "journal/undo_journal.h"

#include <charconv>

namespace quivet {
namespace {

constexpr std::string_view kMagic = "quivet-undo-journal";
constexpr std::string_view kStarted = "started";
constexpr std::string_view kEnded = "ended";
constexpr std::string_view kNone = "-";
constexpr char kHex[] = "0123456789ABCDEF";

// Bytes that would split a line or a field, and "%" itself, travel as %XX.
bool NeedsEscape(unsigned char c) {
    // Bytes up to and including space, "%" and DEL are escaped, so a path can neither end a line
    // nor split the space-separated fields; bytes from 0x80 up pass unchanged.
    return c <= 0x20 || c == '%' || c == 0x7F;
}

std::string EscapePath(std::string_view path) {
    std::string text;
    text.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            text += '%';
            // High nibble then low, in upper case: a space (0x20) becomes "%20" and "%" becomes
            // "%25".
            text += kHex[c >> 4];
            text += kHex[c & 0xF];
        } else {
            text += ch;
        }
    }
    return text;
}

std::string FormatTime(const ExactTime& time) {
    // The nanoseconds are padded with leading zeros to nine digits: {5, 42} becomes "5.000000042".
    std::string digits = std::to_string(time.nanoseconds % 1000000000);
    return std::to_string(time.seconds) + "." + std::string(9 - digits.size(), '0') + digits;
}

std::string FormatOptional(const std::optional<ExactTime>& time) {
    return time ? FormatTime(*time) : std::string(kNone);
}

// The fields of one line, split at single spaces.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = line.find(' ', start);
        // Every space starts a new field, so two spaces in a row give an empty field and an empty
        // line gives one empty field; f[0] therefore always exists.
        fields.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) {
            return fields;
        }
        start = space + 1;
    }
}

template <typename Number> std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12x" and "" are both refused, as are values outside the
    // type's range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

class LineReader {
public:
    explicit LineReader(std::size_t number) : _number(number) {}

    [[noreturn]] void Fail(std::string_view what) const {
        throw JournalError("line " + std::to_string(_number) + ": " + std::string(what));
    }

    ExactTime Time(std::string_view text) const {
        const std::size_t dot = text.find('.');
        if (dot == std::string_view::npos || text.size() - dot - 1 != 9) {
            Fail("a time is not seconds.nanoseconds");
        }
        const auto seconds = ParseNumber<std::int64_t>(text.substr(0, dot));
        const auto nanoseconds = ParseNumber<std::uint32_t>(text.substr(dot + 1));
        // A sign after the dot is refused, so only the seconds may be negative.
        if (!seconds || !nanoseconds || text[dot + 1] == '-' || text[dot + 1] == '+') {
            Fail("a time is not seconds.nanoseconds");
        }
        return {*seconds, *nanoseconds};
    }

    std::optional<ExactTime> OptionalTime(std::string_view text) const {
        return text == kNone ? std::nullopt : std::optional<ExactTime>(Time(text));
    }

    std::string Path(std::string_view text) const {
        if (text.empty()) {
            Fail("the path is empty");
        }
        std::string path;
        path.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%') {
                path += text[i];
                continue;
            }
            // An escape needs two characters after the "%"; a "%" in either of the last two
            // positions is broken.
            const auto value = i + 2 < text.size() ? HexByte(text.substr(i + 1, 2)) : std::nullopt;
            if (!value) {
                Fail("a %-escape in the path is broken");
            }
            path += static_cast<char>(*value);
            i += 2;
        }
        return path;
    }

private:
    static std::optional<unsigned> HexByte(std::string_view two) {
        unsigned value = 0;
        for (const char c : two) {
            // Only the upper-case digits of kHex are found, so a lower-case escape such as "%2f"
            // is refused.
            const std::size_t digit = std::string_view(kHex).find(c);
            if (digit == std::string_view::npos || digit >= 16) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return value;
    }

    std::size_t _number;
};

JournalEntry ParseEntry(const std::vector<std::string_view>& f, const LineReader& reader) {
    // T kind old-write new-write old-access new-access old-creation new-creation path
    if (f.size() != 9 || (f[1] != "F" && f[1] != "D")) {
        // The old write and access times must be numbers; the new times and the old creation time
        // may be "-" for none. An unescaped space in the path gives more than nine fields and is
        // refused.
        reader.Fail("not an entry of 9 fields");
    }
    JournalEntry entry;
    entry.isFolder = f[1] == "D";
    entry.old.lastWrite = reader.Time(f[2]);
    entry.newWrite = reader.OptionalTime(f[3]);
    entry.old.lastAccess = reader.Time(f[4]);
    entry.newAccess = reader.OptionalTime(f[5]);
    entry.old.creation = reader.OptionalTime(f[6]);
    entry.newCreation = reader.OptionalTime(f[7]);
    entry.path = reader.Path(f[8]);
    return entry;
}

void ParseHeader(std::string_view line, UndoJournal& journal) {
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() != 2 || f[0] != kMagic) {
        throw JournalError("not an undo journal of quivet");
    }
    const auto version = ParseNumber<int>(f[1]);
    if (!version || *version < 1) {
        throw JournalError("not an undo journal of quivet");
    }
    if (*version > kUndoJournalVersion) {
        throw JournalError("journal version " + std::to_string(*version) + " is newer than this program reads (" +
                           std::to_string(kUndoJournalVersion) + ")");
    }
    journal.version = *version;
}

} // namespace

std::string FormatJournalHeader(std::int64_t startedUnixSeconds) {
    return std::string(kMagic) + " " + std::to_string(kUndoJournalVersion) + "\n" + std::string(kStarted) + " " +
           std::to_string(startedUnixSeconds) + "\n";
}

std::string FormatJournalEntry(const JournalEntry& entry) {
    std::string line = entry.isFolder ? "T D " : "T F ";
    line += FormatTime(entry.old.lastWrite) + " " + FormatOptional(entry.newWrite) + " ";
    line += FormatTime(entry.old.lastAccess) + " " + FormatOptional(entry.newAccess) + " ";
    line += FormatOptional(entry.old.creation) + " " + FormatOptional(entry.newCreation) + " ";
    line += EscapePath(entry.path);
    line += '\n';
    return line;
}

std::string FormatJournalEnd(std::size_t entryCount) {
    return std::string(kEnded) + " " + std::to_string(entryCount) + "\n";
}

UndoJournal ParseJournal(std::string_view bytes) {
    // A killed run leaves the space it had allocated ahead as zero bytes after what it wrote.
    while (!bytes.empty() && bytes.back() == '\0') {
        bytes.remove_suffix(1);
    }
    UndoJournal journal;
    std::size_t number = 0;
    // Lines are taken up to each newline; number counts complete lines from 1, and the reader
    // built from it puts that number into every error.
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            // The run stopped while writing this line: its item was never written.
            journal.cutShort = true;
            break;
        }
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        ++number;
        const LineReader reader(number);
        if (number == 1) {
            ParseHeader(line, journal);
            continue;
        }
        if (journal.ended) {
            reader.Fail("a line after the end of the run");
        }
        const std::vector<std::string_view> f = Fields(line);
        if (f[0] == "T") {
            journal.entries.push_back(ParseEntry(f, reader));
        } else if (f[0] == kStarted && f.size() == 2 && number == 2) {
            journal.started = ParseNumber<std::int64_t>(f[1]);
            if (!journal.started) {
                reader.Fail("the start time is not a number");
            }
        } else if (f[0] == kEnded && f.size() == 2) {
            const auto count = ParseNumber<std::size_t>(f[1]);
            if (!count || *count != journal.entries.size()) {
                reader.Fail("the end line does not count the entries above it");
            }
            journal.ended = true;
        } else {
            reader.Fail("not a line of an undo journal");
        }
    }
    // A run killed before its header was complete wrote no item: an empty journal, unless it is something else.
    if (number == 0 && !std::string_view(FormatJournalHeader(0)).starts_with(bytes)) {
        throw JournalError("not an undo journal of quivet");
    }
    // A journal with only a partial first line is returned with no entries and cutShort set.
    if (number == 0) {
        journal.cutShort = true;
    }
    return journal;
}

} // namespace quivet
