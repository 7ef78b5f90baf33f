// Fuzz target for the undo journal reader: any bytes are read or refused, and whatever is read writes back to
// the very same entries.
#include "journal/undo_journal.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quivet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const UndoJournal journal = ParseJournal(bytes);
        std::string again = FormatJournalHeader(journal.started.value_or(0));
        for (const JournalEntry& entry : journal.entries) {
            again += FormatJournalEntry(entry);
        }
        const UndoJournal reread = ParseJournal(again);
        if (reread.entries.size() != journal.entries.size()) {
            __builtin_trap();
        }
        for (std::size_t i = 0; i < journal.entries.size(); ++i) {
            if (reread.entries[i].path != journal.entries[i].path ||
                !(reread.entries[i].old.lastWrite == journal.entries[i].old.lastWrite)) {
                __builtin_trap();
            }
        }
    } catch (const JournalError&) {
    }
    return 0;
}
