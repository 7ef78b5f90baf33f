// The folders of the results list's rows, each kept once: a row names its folder by a number and keeps only its
// own name, so that the thousand files of a folder do not repeat its path a thousand times.
#pragma once

#include "run/chunked_array.h"
#include "run/text_store.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quivet {

class FolderTable {
public:
    // The number of the folder text `folder` (a path up to and with its last separator, or empty) of the top
    // folder `group` (-1 for a run over one folder), added when new.
    std::uint32_t Intern(std::string_view folder, std::int32_t group);
    std::string_view Text(std::uint32_t id) const { return _texts.At(_folders[id].text); }
    std::int32_t Group(std::uint32_t id) const { return _folders[id].group; }
    std::size_t Count() const { return _folders.size(); }
    void Clear();

private:
    struct Folder {
        TextStore::Offset text = 0;
        std::int32_t group = -1;
        std::uint32_t hash = 0;
    };

    static std::uint32_t HashOf(std::string_view folder, std::int32_t group);
    // The folder of `folder` and `group`, or -1.
    std::int64_t Find(std::string_view folder, std::int32_t group, std::uint32_t hash) const;
    void PutSlot(std::uint32_t id);
    void Grow();

    TextStore _texts;
    ChunkedArray<Folder> _folders;
    std::vector<std::uint32_t> _slots; // open addressing, a power of two long: folder + 1, 0 for a free slot
    std::int64_t _last = -1;           // rows of one folder mostly come one after another
};

} // namespace quivet
