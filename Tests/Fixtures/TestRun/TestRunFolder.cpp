/*
 * Makes and removes temporary folders for test runs with mkdtemp and nftw.
 */
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include <ftw.h>
#include <cstdio>
#include <cstdlib>

namespace
{
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    // A non-zero result stops the walk, so the first entry that cannot be removed makes
    // RemoveFolderTree return false.
    return ::remove(path);
}
} // namespace

std::string TemporaryRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root != nullptr && *root != '\0' ? root : P_tmpdir;
}

std::string NewTemporaryFolder(const std::string& prefix)
{
    std::string pattern = TemporaryRoot() + "/" + prefix + "-XXXXXX";
    return ::mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
}

bool RemoveFolderTree(const std::string& path)
{
    // FTW_DEPTH visits a folder after its contents, since remove needs it empty.
    return ::nftw(path.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}
