/*
 * Checks that the persistent data and temporary cache paths come from the shell's folders, that
 * missing folders are created, and that the result is empty when this cannot be done. The fixture
 * swaps in shell functions that return two static strings, which each case sets before computing
 * the paths.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include "Runtime/Misc/PersistentDataPath.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
// The replacement shell functions take no arguments, so the current case reaches them through
// these statics.
std::string s_Documents;
std::string s_Caches;
core::string Documents()
{
    return core::string(s_Documents.c_str());
}
core::string Caches()
{
    return core::string(s_Caches.c_str());
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class PersistentDataPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShellPathFunctions shell = GetDefaultShellPathFunctions();
        shell.documentsPath = &Documents;
        shell.cachesPath = &Caches;
        // Keeps the previous functions so that TearDown can put them back for later tests.
        m_Before = SetShellPathFunctions(shell);
        // An ordinary file that two of the cases use as an obstacle.
        ASSERT_TRUE(WriteBytesToFile("x", 1, (m_Root / "file").c_str()));
    }
    void TearDown() override { SetShellPathFunctions(m_Before); }

    TemporaryFolder m_Root;
    ShellPathFunctions m_Before;
};

TEST_F(PersistentDataPathTest, TheShellsFolderIsMadeWithItsParentsOrGivesNothing)
{
    const struct
    {
        const char* what;
        std::string folder;
        bool made;
    } cases[] = {
        {"missing with its parents", m_Root / "Container/Data/Documents", true},
        {"already there", m_Root.Path(), true},
        // Nothing can be made under a file.
        {"parent is a file", m_Root / "file/Documents", false},
        {"the path is a file", m_Root / "file", false},
        {"no folder from the shell", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_Documents = c.folder;
        // An empty folder stays empty here; appending to it would give "/Caches", a path at the
        // file system root.
        s_Caches = c.folder.empty() ? "" : c.folder + "/Caches";
        const std::string persistent = ComputePersistentDataPath().c_str();
        EXPECT_EQ(c.made ? c.folder : "", persistent);
        EXPECT_EQ(c.made, IsFolder(c.folder));
        // The caches folder goes the same way (one level deeper).
        const std::string cache = ComputeTemporaryCachePath().c_str();
        EXPECT_EQ(c.made ? s_Caches : "", cache);
        EXPECT_EQ(c.made, IsFolder(s_Caches));
    }
    EXPECT_STREQ("Shared", GetSharedFolderName());
}
} // namespace
