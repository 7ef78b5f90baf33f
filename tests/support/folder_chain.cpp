/*
 * Descends by descriptor, one folder name per call, so no long path is ever formed.
 */
#include "folder_chain.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quivet::test {

int MakeFolderChain(int top, int levels, const std::string& name) {
    // A copy, so the loop's closes leave the caller's top open.
    int fd = dup(top);
    for (int i = 0; i < levels; ++i) {
        EXPECT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
        const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
    }
    return fd;
}

} // namespace quivet::test
