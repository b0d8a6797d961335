#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

// In place of GoogleTest's own main: the run's temporary files go to a folder of its own, removed
// at the end. A death test's child never gets back here: what it made lies in its parent's folder.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const std::string folder = NewTemporaryFolder("vuruz-test");
    if (folder.empty())
    {
        std::perror(("cannot make a temporary folder in " + TemporaryRoot()).c_str());
        return 1;
    }
    ::setenv("TMPDIR", folder.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    // Said, not failed: a thread the tests left running may still be writing there.
    if (!RemoveFolderTree(folder))
        std::fprintf(stderr, "could not remove the run's temporary folder %s\n", folder.c_str());
    return result;
}
