// Where a real run notes an item's exact old times before it writes new ones, so the run can be undone.
#pragma once

#include "platform/file_system.h"

#include <string>

namespace quivet {

class StampJournal {
public:
    virtual ~StampJournal() = default;
    // Called before the write of `path`'s times with the times it has and those about to be written (null:
    // left unchanged). A failure keeps the item unwritten and ends the run.
    virtual IoResult Record(const std::string& path, bool isFolder, const ExactTimes& old, const FileTime* creation,
                            const FileTime* lastAccess, const FileTime* lastWrite) = 0;
    // Called when the write just recorded was refused (a read-only file system, another owner's item): the
    // item keeps the times its line gives as old, so the line undoes nothing.
    virtual void RecordedWriteFailed() {}
    // The folder the journal is written into while the run goes; the run leaves it out, or its changes would
    // date the folders above it "now". Empty when there is none.
    virtual std::string FolderWrittenInto() const { return {}; }
    // The run goes into the chosen folder `path`, whose path without symbolic links is `realPath`: the items
    // below it are noted by their real paths, which undo can follow without following a link.
    virtual void BeginTree(const std::string& path, const std::string& realPath) {
        (void)path;
        (void)realPath;
    }
};

} // namespace quivet
