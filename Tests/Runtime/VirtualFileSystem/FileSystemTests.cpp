/*
 * Checks how paths are routed to handlers: a mounted handler that claims a path answers for it,
 * the latest mount first, and the local handler takes the rest. The tests mount in-memory handlers
 * on the one global file system, so each mount and each change of the current directory has to be
 * undone before its test ends. The HandlerChain tests use the same newest-first order inside a
 * single handler, which is bound to entries by hand.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/HandlerChain.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemHandler.h"
#include "Tests/Runtime/VirtualFileSystem/TestFileSystemHandler.h"

namespace
{
const char* HandlerNameFor(const char* path)
{
    return GetFileSystem().FindHandler(path)->GetName();
}

TEST(FileSystem, FindHandlerAnswersTheClaimingHandlerElseLocal)
{
    TestFileSystemHandler archive("archive:/", "TestArchive");
    // Declared after the handler and therefore destroyed before it, so the mount never outlives
    // the object it refers to.
    ScopedMount mount(archive);
    // The prefix counts only at the start of a path: "/data/archive:/a" contains it further in and
    // stays local. An empty path is claimed by nobody and goes to the local handler too.
    const struct
    {
        const char* path;
        const char* handler;
    } cases[] = {
        {"archive:/a", "TestArchive"},
        {"archive:/", "TestArchive"},
        {"globalgamemanagers", "Local"},
        {"/data/archive:/a", "Local"},
        {"", "Local"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.handler, HandlerNameFor(c.path)) << c.path;
}

TEST(FileSystem, MountingRefusesNullAndTheSameHandlerTwice)
{
    FileSystem& fileSystem = GetFileSystem();
    TestFileSystemHandler archive("archive:/", "TestArchive");
    EXPECT_FALSE(fileSystem.MountHandler(nullptr));
    EXPECT_TRUE(fileSystem.MountHandler(&archive));
    EXPECT_FALSE(fileSystem.MountHandler(&archive));
    // One copy only: a single unmount clears it.
    EXPECT_TRUE(fileSystem.UnmountHandler(&archive));
    EXPECT_FALSE(fileSystem.UnmountHandler(&archive));
    EXPECT_STREQ("Local", HandlerNameFor("archive:/a"));
}

TEST(FileSystem, LaterMountWinsAndTheEarlierAnswersAfterItsUnmount)
{
    FileSystem& fileSystem = GetFileSystem();
    TestFileSystemHandler first("archive:/", "First");
    TestFileSystemHandler second("archive:/", "Second");
    ASSERT_TRUE(fileSystem.MountHandler(&first));
    ASSERT_TRUE(fileSystem.MountHandler(&second));
    // Both handlers claim the path. The earlier one stays mounted but hidden until the later one
    // is taken away.
    EXPECT_STREQ("Second", HandlerNameFor("archive:/a"));
    EXPECT_TRUE(fileSystem.UnmountHandler(&second));
    EXPECT_STREQ("First", HandlerNameFor("archive:/a"));
    // Unmounting from the middle keeps the order of those above it.
    ASSERT_TRUE(fileSystem.MountHandler(&second));
    // The order from the bottom is now first, second, third. Taking out the second must leave the
    // third above the first.
    TestFileSystemHandler third("archive:/", "Third");
    ASSERT_TRUE(fileSystem.MountHandler(&third));
    EXPECT_TRUE(fileSystem.UnmountHandler(&second));
    EXPECT_STREQ("Third", HandlerNameFor("archive:/a"));
    // The handlers are local objects mounted by pointer, so they have to be unmounted before they
    // go out of scope.
    EXPECT_TRUE(fileSystem.UnmountHandler(&third));
    EXPECT_TRUE(fileSystem.UnmountHandler(&first));
}

TEST(FileSystem, ToAbsolutePathAsksMountedHandlersThenTheLocalOne)
{
    FileSystem& fileSystem = GetFileSystem();
    // The current directory is shared by the whole process. Its old value is kept here and put
    // back at the end, so later tests are not affected.
    const core::string previous = FileSystem::SetCurrentDirectory("/data/folder");
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    // The archive handler already regards this path as absolute, so it comes back unchanged and
    // without the current directory in front.
    EXPECT_STREQ("archive:/x", fileSystem.ToAbsolutePath("archive:/x").c_str());
    // The test handler does not resolve relative paths, so the local handler does.
    EXPECT_STREQ("/data/folder/level0", fileSystem.ToAbsolutePath("level0").c_str());
    EXPECT_STREQ("/abs", fileSystem.ToAbsolutePath("/abs").c_str());
    EXPECT_TRUE(fileSystem.IsAbsolutePath("archive:/x"));
    EXPECT_TRUE(fileSystem.IsAbsolutePath("/x"));
    EXPECT_FALSE(fileSystem.IsAbsolutePath("x"));
    FileSystem::SetCurrentDirectory(previous);
}

TEST(FileSystem, CurrentDirectoryKeepsRoomForItsTerminator)
{
    const std::string longest(kFilePathMaxLength, 'a');
    const std::string tooLong(kFilePathCapacity + 60, 'b');
    const core::string previous = FileSystem::SetCurrentDirectory(longest.c_str());
    EXPECT_EQ(longest, FileSystem::GetCurrentDirectory().c_str());
    // The call returns the directory it replaces. The old one must come back whole even though the
    // new one is cut to kFilePathMaxLength characters while being stored.
    EXPECT_STREQ(longest.c_str(), FileSystem::SetCurrentDirectory(tooLong.c_str()).c_str());
    EXPECT_EQ(std::string(kFilePathMaxLength, 'b'), FileSystem::GetCurrentDirectory().c_str());
    FileSystem::SetCurrentDirectory(previous);
}

TEST(FileSystem, PlayerDataArchiveIsNotMountedAndTheDefaultStaysLocal)
{
    FileSystem& fileSystem = GetFileSystem();
    // The refused mount must leave the default handler as it was.
    EXPECT_FALSE(fileSystem.MountPlayerDataArchive("/data", "/data/data.zorov3i"));
    EXPECT_STREQ("Local", fileSystem.GetDefaultHandler()->GetName());
    EXPECT_STREQ("Local", fileSystem.GetLocalHandler()->GetName());
}

TEST(FileSystem, FileHelpersGoThroughTheMountedHandlers)
{
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    // These files exist only in the handler's map, so a helper that went straight to the disk
    // would not find them.
    archive.files["archive:/notes.txt"] = "hello";
    EXPECT_TRUE(IsFileCreated("archive:/notes.txt"));
    EXPECT_EQ(5, GetFileLength("archive:/notes.txt"));
    core::string text;
    EXPECT_TRUE(ReadTextFile(text, "archive:/notes.txt"));
    EXPECT_STREQ("hello", text.c_str());
    // The file is not in the map beforehand, so writing has to create it through the handler.
    EXPECT_TRUE(WriteBytesToFile("abc", 3, "archive:/new.bin"));
    EXPECT_EQ("abc", archive.files["archive:/new.bin"]);
    EXPECT_TRUE(DeleteFileOrDirectory("archive:/new.bin"));
    EXPECT_EQ(0u, archive.files.count("archive:/new.bin"));
}

TEST(HandlerChain, AsksMembersNewestFirst)
{
    TestFileSystemHandler older("archive:/", "Older");
    TestFileSystemHandler newer("archive:/", "Newer");
    // The two contents differ in length, 5 and 6 bytes, so the size alone tells which member
    // answered.
    older.files["archive:/both"] = "older";
    newer.files["archive:/both"] = "newer!";
    older.files["archive:/only-older"] = "abc";
    HandlerChain chain;
    chain.Add(&older);
    chain.Add(&newer);

    FileEntry entry("archive:/both");
    // Bind by hand: the chain is not mounted.
    entry.Bind(&chain);
    EXPECT_EQ(6u, chain.Size(entry));
    FileEntry onlyOlder("archive:/only-older");
    onlyOlder.Bind(&chain);
    // The newer member lacks this file, so the question passes on to the older one, which answers
    // 3.
    EXPECT_EQ(3u, chain.Size(onlyOlder));
    EXPECT_TRUE(chain.Exists(onlyOlder));

    FileEntry missing("archive:/missing");
    missing.Bind(&chain);
    EXPECT_FALSE(chain.Exists(missing));
    // Size zero is also what an empty file would give, so only Exists tells a missing file apart.
    EXPECT_EQ(0u, chain.Size(missing));
    EXPECT_STREQ("Chain", chain.GetName());
}

TEST(HandlerChain, OpenRebindsTheEntryToTheMemberThatOpenedIt)
{
    TestFileSystemHandler older("archive:/", "Older");
    TestFileSystemHandler newer("archive:/", "Newer");
    older.files["archive:/f"] = "data";
    HandlerChain chain;
    chain.Add(&older);
    chain.Add(&newer);
    FileEntry entry("archive:/f");
    entry.Bind(&chain);
    // The newer member is asked first and has no such file, so the open goes on to the older one.
    // Success must bind the entry to that member, because later reads need the one that holds the
    // open file.
    ASSERT_TRUE(chain.Open(entry, kFileAccessRead, 0));
    EXPECT_EQ(&older, entry.GetHandler());
    EXPECT_EQ(&older, entry.GetIO());
    char buffer[8];
    uint64_t got = 0;
    // Eight bytes are asked for and four exist. A short read still counts as success.
    EXPECT_TRUE(entry.GetIO()->Read(entry, sizeof(buffer), buffer, got));
    EXPECT_EQ(4u, got);
    EXPECT_TRUE(entry.GetIO()->Close(entry));
    // File I/O never reaches the chain itself.
    EXPECT_FALSE(chain.Read(entry, sizeof(buffer), buffer, got));
}
} // namespace
