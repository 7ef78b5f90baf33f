// The default folder handle: reaches entries by joining their names to the folder's path. For file systems
// whose paths cannot be swapped under a run (the tests' in-memory tree, the readers' inputs).
#include "platform/file_system.h"

namespace quivet {
namespace {

#ifdef _WIN32
constexpr bool kBackslashSeparates = true;
constexpr char kPreferredSeparator = '\\';
#else
constexpr bool kBackslashSeparates = false;
constexpr char kPreferredSeparator = '/';
#endif

bool IsSeparator(char c) {
    return c == '/' || (kBackslashSeparates && c == '\\');
}

// The separator a folder's path already uses, so that joined paths stay of one style: "/" in a path written
// with slashes (the in-memory trees of the tests on every platform), else the platform's own.
char SeparatorFor(const std::string& folder) {
    return folder.find('/') != std::string::npos ? '/' : kPreferredSeparator;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && IsSeparator(folder.back())) {
        return folder + name;
    }
    return folder + SeparatorFor(folder) + name;
}

// The text before the last separator; empty when the path has no parent (a root or a bare name).
std::string ParentText(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) {
        --end;
    }
    std::size_t slash = end;
    while (slash > 0 && !IsSeparator(path[slash - 1])) {
        --slash;
    }
    if (slash == 0 || slash == end) {
        return {};
    }
    return slash == 1 ? path.substr(0, 1) : path.substr(0, slash - 1);
}

class NoLock final : public FolderLock {};

class PathFolderHandle final : public FolderHandle {
public:
    PathFolderHandle(FileSystem& fs, std::string path) : _fs(fs), _path(std::move(path)) {}

    std::unique_ptr<FolderListing> List(std::string* failure) override {
        auto listing = _fs.OpenListing(_path);
        if (!listing && failure) {
            *failure = "cannot be listed";
        }
        return listing;
    }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& name, std::string* failure) override {
        return _fs.OpenFolder(Join(_path, name), failure);
    }

    std::unique_ptr<ItemHandle> OpenItem(const std::string& name, OpenAccess access, std::string* failure) override {
        return Opened(_fs.Open(Join(_path, name), access), failure);
    }

    std::unique_ptr<ItemHandle> OpenSelf(std::string* failure) override {
        auto item = _fs.Open(_path, OpenAccess::ReadWrite);
        return Opened(item ? std::move(item) : _fs.Open(_path, OpenAccess::Read), failure);
    }

    std::unique_ptr<ByteSource> OpenBytes(const std::string& name) override { return _fs.OpenBytes(Join(_path, name)); }

    bool IsVolumeTop() override { return ParentText(_path).empty(); }

    std::unique_ptr<FolderHandle> OpenParent() override {
        const std::string parent = ParentText(_path);
        return parent.empty() ? nullptr : _fs.OpenFolder(parent);
    }

    std::unique_ptr<FolderLock> TryLock(LockMode) override { return std::make_unique<NoLock>(); }

private:
    static std::unique_ptr<ItemHandle> Opened(std::unique_ptr<ItemHandle> item, std::string* failure) {
        if (!item && failure) {
            *failure = "cannot be opened";
        }
        return item;
    }

    FileSystem& _fs;
    std::string _path;
};

} // namespace

std::unique_ptr<FolderHandle> FileSystem::OpenFolder(const std::string& path, std::string* failure) {
    const auto item = Open(path, OpenAccess::Read);
    if (!item || !item->IsFolder()) {
        if (failure) {
            *failure = "not a folder";
        }
        return nullptr;
    }
    return std::make_unique<PathFolderHandle>(*this, path);
}

} // namespace quivet
