/*
 * Checks that replacing a file puts the new contents in place whole or leaves the old ones, even
 * if the process dies halfway, and that leftover temporary files can be cleared. Each test works
 * on real files in its own temporary folder. The crash test forks, so the kill hits a child while
 * the parent inspects what is left on disk.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "Runtime/Utilities/AtomicFileReplace.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
std::string Contents(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so Exists is the one to ask whether
    // it is there.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// SIGKILL cannot be caught, so the process stops at this point without flushing or cleaning up.
void KillSelf(const char*)
{
    ::raise(SIGKILL);
}
} // namespace

TEST(AtomicFileReplaceTest, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    TemporaryFolder folder;
    const std::string path = folder / "values";
    ASSERT_TRUE(ReplaceFileAtomically(core::string_ref("first version"), path.c_str()));
    // Shorter than the first text, so leftover bytes of the old contents would show.
    ASSERT_TRUE(ReplaceFileAtomically(core::string_ref("v2"), path.c_str()));
    EXPECT_EQ(Contents(path), "v2");
    EXPECT_FALSE(Exists(path + ".tmp"));
    // A folder that is not there fails and creates nothing.
    EXPECT_FALSE(ReplaceFileAtomically(core::string_ref("x"), (folder / "missing/values").c_str()));
}

TEST(AtomicFileReplaceTest, AWriterKilledHalfWayLeavesTheOldFile)
{
    TemporaryFolder folder;
    const std::string path = folder / "values";
    ASSERT_TRUE(ReplaceFileAtomically(core::string_ref("old complete save"), path.c_str()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Set after the fork, so the hook exists in the child alone and the parent cannot kill
        // itself.
        SetReplaceHalfwayHook(&KillSelf);
        ReplaceFileAtomically(core::string_ref("new save that never lands"), path.c_str());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Had the hook not run, the child would have reached _exit and this would fail, so the checks
    // below cannot pass by accident.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Contents(path), "old complete save");
    // The first half of the 25 bytes, and no more.
    EXPECT_EQ(Contents(path + ".tmp"), "new save tha");
}

TEST(AtomicFileReplaceTest, StartDeletesLeftoverTemporaryFiles)
{
    TemporaryFolder folder;
    ASSERT_EQ(::mkdir((folder / "events").c_str(), 0755), 0);
    // The last name is the bare suffix with nothing in front of it, and it has to survive both
    // passes.
    for (const char* name : {"values.tmp", "config", "events/e.tmp", "events/e", ".tmp"})
        std::ofstream(folder / name) << "x";
    // Without recursion just values.tmp goes. The recursive pass then also returns 1, for
    // events/e.tmp, since the first file is already gone.
    EXPECT_EQ(DeleteLeftoverReplaceFiles(folder.Path().c_str(), false), 1);
    EXPECT_TRUE(Exists(folder / "events/e.tmp"));
    EXPECT_EQ(DeleteLeftoverReplaceFiles(folder.Path().c_str(), true), 1);
    for (const char* kept : {"config", "events/e", ".tmp"})
        EXPECT_TRUE(Exists(folder / kept)) << kept;
    EXPECT_FALSE(Exists(folder / "values.tmp"));
    EXPECT_FALSE(Exists(folder / "events/e.tmp"));
}
