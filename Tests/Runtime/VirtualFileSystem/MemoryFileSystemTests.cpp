/*
 * Exercises the file system that keeps its nodes in memory under the "mem:" prefix, covering
 * naming, locking, open modes, copying, deleting, listing and moving. The fixture mounts its own
 * instance in the global FileSystem for the length of a test, so FileEntry and FileAccessor reach
 * it by path, while some tests call the instance directly. The helpers write, read and list by
 * path and report a failure as a value that a comparison can show. The last two tests do without
 * the fixture and acquire and release the FileSystem's own memory file system instead.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// A fresh memory file system mounted over whatever else is there, for each test.
class MemoryFileSystemTest : public testing::Test
{
protected:
    // The FileSystem is given the address of a member, so the destructor has to unmount it before
    // that member is destroyed.
    MemoryFileSystemTest() : m_Memory("mem:/") { GetFileSystem().MountHandler(&m_Memory); }
    ~MemoryFileSystemTest() override { GetFileSystem().UnmountHandler(&m_Memory); }

    // True only if the open, a write of the full length and the close all succeed. The default
    // mode replaces old content; other modes start from what the file already holds.
    static bool WriteFile(const char* path, const std::string& content, int32_t mode = kFileAccessWriteTruncate)
    {
        FileAccessor file;
        uint64_t written = 0;
        return file.Open(path, mode) && file.Write(content.size(), content.data(), written) &&
               written == content.size() && file.Close();
    }

    // Returns a marker text on failure, so a mismatch in EXPECT_EQ tells an unopened file from an
    // unreadable one. An empty file gives an empty string without a read.
    static std::string ReadFile(const char* path)
    {
        FileAccessor file;
        if (!file.Open(path, kFileAccessRead))
            return "<unopened>";
        std::string content(static_cast<size_t>(file.GetSize()), '\0');
        uint64_t read = 0;
        if (!content.empty() && !file.Read(content.size(), &content[0], read))
            return "<unread>";
        return content;
    }

    // Keeps the order of the listing, which the tests compare as well. A failed enumeration puts
    // "<failed>" first, which sets it apart from an empty directory.
    static std::vector<std::string> List(const char* path, bool recursive, uint32_t flags = 0)
    {
        DirectoryListing listing;
        std::vector<std::string> paths;
        if (!GetFileSystem().Enumerate(path, listing, recursive, flags))
            paths.push_back("<failed>");
        for (size_t i = 0; i < listing.size(); ++i)
            paths.push_back(listing[i].path);
        return paths;
    }

    MemoryFileSystem m_Memory;
};

typedef std::vector<std::string> Paths;
} // namespace

TEST_F(MemoryFileSystemTest, PathsDifferingInCaseAndSlashesNameOneNodeShownByItsFirstText)
{
    FileEntry created("mem:/Docs/ReadMe.TXT");
    ASSERT_EQ(&m_Memory, created.GetHandler());
    ASSERT_TRUE(created.CreateAsFile());
    // The key is in lower case and has neither the prefix nor the trailing slash, which is why
    // differently written paths meet at one node.
    EXPECT_EQ("docs/readme.txt", m_Memory.MakeKey("mem:docs/readme.txt/"));

    // The third alias has text in front of the prefix, and that text plays no part in finding the
    // node.
    for (const char* alias : {"mem:docs/readme.txt", "mem://DOCS/readme.txt/", "/some/where/mem:/docs/README.txt"})
    {
        FileEntry entry(alias);
        EXPECT_TRUE(entry.Exists()) << alias;
        // Creation fails because the alias already names a node, so no second one appears in the
        // listing below.
        EXPECT_FALSE(entry.CreateAsFile()) << alias;
    }
    EXPECT_EQ(Paths({"mem:/Docs/ReadMe.TXT"}), List("mem:/", true));
    // A path that only contains the prefix lists relative texts.
    EXPECT_EQ(Paths({"Docs/ReadMe.TXT"}), List("/elsewhere/mem:", true));
}

TEST_F(MemoryFileSystemTest, NodesNeedNoParents)
{
    // Creating c makes no nodes for a or a/b, so asking about the parent finds neither a file nor
    // a directory.
    FileEntry deep("mem:/a/b/c");
    ASSERT_TRUE(deep.CreateAsFile());
    FileEntry parent("mem:/a");
    EXPECT_FALSE(parent.Exists());
    EXPECT_FALSE(parent.IsDirectory());
    EXPECT_TRUE(deep.Exists());
    EXPECT_FALSE(deep.IsDirectory());

    core::string parentPath;
    // The parent text is filled in even though the call returns false. For "mem:/a" the parent is
    // the root, and the call returns true.
    EXPECT_FALSE(m_Memory.GetParentPath("mem:/a/b/c", parentPath));
    EXPECT_STREQ("mem:/a/b", parentPath.c_str());
    EXPECT_TRUE(m_Memory.GetParentPath("mem:/a", parentPath));
}

TEST_F(MemoryFileSystemTest, OneWriterExcludesLaterWritersAndReaders)
{
    ASSERT_TRUE(WriteFile("mem:/f.bin", "first"));
    FileAccessor writer;
    ASSERT_TRUE(writer.Open("mem:/f.bin", kFileAccessReadWrite));
    FileEntry entry("mem:/f.bin");
    // The entry is a separate object from the writer, so the lock is seen through the node and not
    // through the accessor that took it.
    EXPECT_TRUE(entry.IsLocked());

    FileAccessor secondWriter;
    EXPECT_FALSE(secondWriter.Open("mem:/f.bin", kFileAccessAppend));
    FileAccessor reader;
    EXPECT_FALSE(reader.Open("mem:/f.bin", kFileAccessRead));
    // Being shut out by a writer is reported by the return value alone; the entry's error stays 0.
    EXPECT_EQ(0, reader.GetEntry().GetError());

    uint64_t written = 0;
    // kFileAccessReadWrite starts at offset 0, so without this seek the text would overwrite
    // "first".
    ASSERT_TRUE(writer.Seek(0, kFileSeekEnd));
    ASSERT_TRUE(writer.Write(7, " second", written));
    ASSERT_TRUE(writer.Close());
    EXPECT_FALSE(entry.IsLocked());
    EXPECT_EQ("first second", ReadFile("mem:/f.bin"));
}

// Readers do not keep a writer out; once the writer ends, the node is open for reading only.
TEST_F(MemoryFileSystemTest, AWriterThatEndsWhileAReaderIsOpenLeavesTheNodeUnlocked)
{
    ASSERT_TRUE(WriteFile("mem:/f.bin", "first"));
    FileAccessor reader;
    ASSERT_TRUE(reader.Open("mem:/f.bin", kFileAccessRead));
    FileAccessor writer;
    // The append succeeds while the reader is still open, unlike the opposite order in the test
    // above.
    ASSERT_TRUE(writer.Open("mem:/f.bin", kFileAccessAppend));
    uint64_t written = 0;
    ASSERT_TRUE(writer.Write(7, " second", written));
    ASSERT_TRUE(writer.Close());
    FileEntry entry("mem:/f.bin");
    // The reader is still open here, so the lock must end with the writer and not wait for the
    // last accessor.
    EXPECT_FALSE(entry.IsLocked());
    EXPECT_EQ("first second", ReadFile("mem:/f.bin"));
    // A further writer gets in beside the same old reader, which shows that the first one left
    // nothing behind.
    EXPECT_TRUE(WriteFile("mem:/f.bin", "third", kFileAccessAppend));
    ASSERT_TRUE(reader.Close());
    EXPECT_EQ("first secondthird", ReadFile("mem:/f.bin"));
}

TEST_F(MemoryFileSystemTest, OpenModesTruncateAppendOrKeep)
{
    struct Case
    {
        int32_t mode;
        const char* expected;
    };
    // Writing "XY" over "abcdef" leaves just "XY" after truncation, replaces the first two letters
    // in read-write mode, and lands after the old text in append mode.
    const Case cases[] = {
        {kFileAccessWriteTruncate, "XY"},
        {kFileAccessReadWrite, "XYcdef"},
        {kFileAccessAppend, "abcdefXY"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Restores the six letters, since the previous round changed the file.
        ASSERT_TRUE(WriteFile("mem:/m.txt", "abcdef"));
        ASSERT_TRUE(WriteFile("mem:/m.txt", "XY", c.mode));
        EXPECT_EQ(c.expected, ReadFile("mem:/m.txt"));
    }
    FileAccessor missing;
    // Opening for reading does not create a missing file, and a mode value of 7 is refused even
    // for a file that exists.
    EXPECT_FALSE(missing.Open("mem:/none", kFileAccessRead));
    FileAccessor badMode;
    EXPECT_FALSE(badMode.Open("mem:/m.txt", 7));
}

TEST_F(MemoryFileSystemTest, CopyKeepsItsBytesWhenEitherSideIsRewritten)
{
    ASSERT_TRUE(WriteFile("mem:/src", "original"));
    FileEntry source("mem:/src");
    FileEntry copy("mem:/copy");
    ASSERT_TRUE(source.CopyTo(copy, 0));

    // Each side is rewritten in turn and both are read back, so bytes shared in either direction
    // would show.
    ASSERT_TRUE(WriteFile("mem:/src", "rewritten source"));
    EXPECT_EQ("original", ReadFile("mem:/copy"));
    ASSERT_TRUE(WriteFile("mem:/copy", "rewritten copy"));
    EXPECT_EQ("rewritten source", ReadFile("mem:/src"));
    EXPECT_EQ("rewritten copy", ReadFile("mem:/copy"));
}

TEST_F(MemoryFileSystemTest, CopyOntoItselfKeepsTheBytes)
{
    ASSERT_TRUE(WriteFile("mem:/same", "keep me"));
    FileEntry source("mem:/same");
    // Differs from the source only in case, so both entries name the same node. The copy must
    // report success without emptying the file it is about to read.
    FileEntry destination("mem:/SAME");
    EXPECT_TRUE(m_Memory.CopyFile(source, destination));
    EXPECT_EQ("keep me", ReadFile("mem:/same"));
    FileEntry root("mem:/");
    // The root cannot be replaced by a file, and it must still be a directory after the refusal.
    EXPECT_FALSE(m_Memory.CopyFile(source, root));
    EXPECT_TRUE(root.IsDirectory());
}

TEST_F(MemoryFileSystemTest, DeleteRemovesOnlyWhatLiesBelowTheDirectory)
{
    // In byte order '-' comes before '/' and '2' after it, so "dir-x" sorts between "dir" and
    // "dir/sub", and "dir2" sorts after them. Removing what lies below "dir" has to pass over the
    // first sibling and stop before the second.
    for (const char* path : {"mem:/dir", "mem:/dir2", "mem:/dir-x", "mem:/dir/sub"})
        ASSERT_TRUE(FileEntry(path).CreateAsDirectory()) << path;
    ASSERT_TRUE(WriteFile("mem:/dir/sub/file", "x"));
    ASSERT_TRUE(WriteFile("mem:/dir2/file", "y"));

    FileEntry dir("mem:/dir");
    // A plain delete is refused while something lies below the directory; the recursive one takes
    // the whole subtree.
    EXPECT_FALSE(dir.Delete(false));
    EXPECT_TRUE(dir.Delete(true));
    EXPECT_EQ(Paths({"mem:/dir-x", "mem:/dir2", "mem:/dir2/file"}), List("mem:/", true));

    // A sibling sharing the first letters neither blocks a plain delete of an empty directory
    // nor goes with it.
    FileEntry empty("mem:/dir-x");
    EXPECT_TRUE(empty.Delete(false));
    // Even a recursive delete refuses the root, and a path without a node is a failure, not a
    // success with nothing to do.
    EXPECT_FALSE(FileEntry("mem:/").Delete(true));
    EXPECT_FALSE(FileEntry("mem:/never").Delete(true));
}

TEST_F(MemoryFileSystemTest, OpenFileKeepsItsDataAfterTheNodeIsDeleted)
{
    ASSERT_TRUE(WriteFile("mem:/gone", "still here"));
    FileAccessor reader;
    ASSERT_TRUE(reader.Open("mem:/gone", kFileAccessRead));
    // The delete succeeds although a reader is open. The name goes at once, but the bytes must
    // last as long as the accessor needs them.
    ASSERT_TRUE(FileEntry("mem:/gone").Delete(false));
    char out[10];
    uint64_t read = 0;
    ASSERT_TRUE(reader.Read(sizeof(out), out, read));
    EXPECT_EQ("still here", std::string(out, static_cast<size_t>(read)));
}

TEST_F(MemoryFileSystemTest, EnumerateListsChildrenOrEverythingBelowWithFilters)
{
    ASSERT_TRUE(FileEntry("mem:/top").CreateAsDirectory());
    ASSERT_TRUE(FileEntry("mem:/top/sub").CreateAsDirectory());
    // Shares its first letters with "mem:/top" but is not below it, so it must stay out of the
    // listings.
    ASSERT_TRUE(FileEntry("mem:/top.txt").CreateAsFile());
    for (const char* path : {"mem:/top/a.bin", "mem:/top/b.tmp", "mem:/top/sub/c.bin", "mem:/top/.hidden"})
        ASSERT_TRUE(FileEntry(path).CreateAsFile()) << path;

    struct Case
    {
        bool recursive;
        uint32_t flags;
        Paths expected;
    };
    // Entries come in key order, with '.' before the letters. Skipping plain directories drops
    // "sub" itself but still goes down into it, so "sub/c.bin" stays. The last case drops "b.tmp"
    // as temporary and ".hidden" as hidden.
    const Case cases[] = {
        {false, 0, {"mem:/top/.hidden", "mem:/top/a.bin", "mem:/top/b.tmp", "mem:/top/sub"}},
        {true, 0, {"mem:/top/.hidden", "mem:/top/a.bin", "mem:/top/b.tmp", "mem:/top/sub", "mem:/top/sub/c.bin"}},
        {true, kEnumerateDirectoriesOnly, {"mem:/top/sub"}},
        {true, kEnumerateSkipPlainDirectories, {"mem:/top/.hidden", "mem:/top/a.bin", "mem:/top/b.tmp",
                                                "mem:/top/sub/c.bin"}},
        {false, kEnumerateSkipTemporaryFiles | kEnumerateSkipHiddenAndVersionControl,
         {"mem:/top/a.bin", "mem:/top/sub"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.recursive << " " << c.flags);
        EXPECT_EQ(c.expected, List("mem:/top", c.recursive, c.flags));
    }
    EXPECT_EQ(Paths({"<failed>"}), List("mem:/missing", true));

    // The indices rely on the order of the first case above: 0 is ".hidden" and 3 is "sub". Note
    // that isDotNamed is false even for ".hidden".
    DirectoryListing listing;
    ASSERT_TRUE(GetFileSystem().Enumerate("mem:/top", listing, false, 0));
    EXPECT_FALSE(listing[0].isDirectory);
    EXPECT_FALSE(listing[0].isDotNamed);
    EXPECT_TRUE(listing[3].isDirectory);
}

TEST_F(MemoryFileSystemTest, MovingADirectoryCarriesEverythingBelowIt)
{
    ASSERT_TRUE(FileEntry("mem:/Old").CreateAsDirectory());
    ASSERT_TRUE(WriteFile("mem:/Old/One.txt", "1"));
    // No node is made for "deeper", so the move has to find this file by its path and not by
    // walking directory nodes. It is written with "old" in lower case, yet is listed under "New"
    // afterwards, because the destination's text replaces the front of the path.
    ASSERT_TRUE(WriteFile("mem:/old/deeper/two.txt", "2"));
    // Set before the move to show that attributes travel with the node.
    FileEntry(("mem:/Old/One.txt")).SetAttributes(kFileAttributeBit2, kFileAttributeBit2);

    FileEntry source("mem:/Old");
    FileEntry destination("mem:/New");
    ASSERT_TRUE(source.MoveTo(destination, 0));
    // Key order: "deeper" sorts before "one".
    EXPECT_EQ(Paths({"mem:/New", "mem:/New/deeper/two.txt", "mem:/New/One.txt"}), List("mem:/", true));
    EXPECT_EQ("2", ReadFile("mem:/new/deeper/two.txt"));
    FileEntry moved("mem:/new/one.txt");
    EXPECT_TRUE(m_Memory.HasAttributeBit2(moved));
}

TEST_F(MemoryFileSystemTest, MovesWhoseSourceAndDestinationOverlapLoseNothing)
{
    // Onto its parent's place (which has no node): a/b/b/c lands on a/b/c, which must have moved
    // to a/c first.
    ASSERT_TRUE(FileEntry("mem:/a/b").CreateAsDirectory());
    ASSERT_TRUE(WriteFile("mem:/a/b/c", "C"));
    ASSERT_TRUE(WriteFile("mem:/a/b/b/c", "BC"));
    FileEntry source("mem:/a/b");
    FileEntry parent("mem:/a");
    ASSERT_TRUE(m_Memory.MoveFile(source, parent));
    // The node of a/b is now a, a/b/c became a/c, and a/b/b/c became a/b/c. No node is left at a/b
    // itself, so it is not listed.
    EXPECT_EQ(Paths({"mem:/a", "mem:/a/b/c", "mem:/a/c"}), List("mem:/", true));
    EXPECT_EQ("C", ReadFile("mem:/a/c"));
    EXPECT_EQ("BC", ReadFile("mem:/a/b/c"));

    // Into itself.
    FileEntry outer("mem:/a");
    FileEntry inner("mem:/a/inner");
    // The new places lie below the old one: a/c goes to a/inner/c and a/b/c to a/inner/b/c. A node
    // already moved must not be taken for one still to move, or it would end up under
    // a/inner/inner. Afterwards a itself has no node.
    ASSERT_TRUE(m_Memory.MoveFile(outer, inner));
    EXPECT_EQ("C", ReadFile("mem:/a/inner/c"));
    EXPECT_EQ("BC", ReadFile("mem:/a/inner/b/c"));
    EXPECT_FALSE(FileEntry("mem:/a").Exists());
}

TEST_F(MemoryFileSystemTest, MoveRefusals)
{
    ASSERT_TRUE(WriteFile("mem:/file", "f"));
    ASSERT_TRUE(WriteFile("mem:/busy", "b"));
    ASSERT_TRUE(FileEntry("mem:/folder").CreateAsDirectory());
    FileAccessor writer;
    // The writer stays open through the loop below, which keeps "mem:/busy" locked as a
    // destination.
    ASSERT_TRUE(writer.Open("mem:/busy", kFileAccessReadWrite));

    struct Case
    {
        const char* from;
        const char* to;
    };
    // In order: a file onto a directory, a file onto itself under another case, a file onto a
    // locked file, a source without a node, and the root as source.
    const Case cases[] = {
        {"mem:/file", "mem:/folder"}, {"mem:/file", "mem:/FILE"}, {"mem:/file", "mem:/busy"},
        {"mem:/missing", "mem:/x"},   {"mem:/", "mem:/x"},
    };
    for (const Case& c : cases)
    {
        FileEntry from(c.from);
        FileEntry to(c.to);
        EXPECT_FALSE(m_Memory.MoveFile(from, to)) << c.from << " -> " << c.to;
    }
    // The file was the source of three refused moves and must still hold its content.
    EXPECT_EQ("f", ReadFile("mem:/file"));
}

TEST_F(MemoryFileSystemTest, DirectoriesAttributesAndAnswersWithoutAFile)
{
    FileEntry dir("mem:/folder");
    ASSERT_TRUE(dir.CreateAsDirectory());
    EXPECT_EQ(0, dir.GetError());
    // Creating it again fails and sets an error, whereas the first call left the error at 0.
    EXPECT_FALSE(dir.CreateAsDirectory());
    EXPECT_EQ(kFileSystemErrorAlreadyExists, dir.GetError());
    EXPECT_TRUE(dir.IsExistingDirectory());

    ASSERT_TRUE(WriteFile("mem:/sized", "12345"));
    FileEntry sized("mem:/sized");
    EXPECT_EQ(5u, sized.GetSize());
    EXPECT_EQ(0u, dir.GetSize());
    // This call turns the bit on; the later one, with the bit as first argument and 0 as second,
    // turns it off again.
    EXPECT_TRUE(sized.SetAttributes(3, 3 | kFileAttributeBit2));
    EXPECT_TRUE(m_Memory.HasAttributeBit2(sized));
    EXPECT_TRUE(sized.SetAttributes(kFileAttributeBit2, 0));
    EXPECT_FALSE(m_Memory.HasAttributeBit2(sized));
    FileEntry missing("mem:/missing");
    EXPECT_FALSE(missing.SetAttributes(1, 1));

    core::string location;
    uint64_t offset = 0, size = 0;
    // A memory file has no place in a file on disk to point to. The answer is false, but that is
    // not recorded as an error.
    EXPECT_FALSE(sized.GetFileLocation(location, offset, size));
    EXPECT_EQ(0, sized.GetError());
    EXPECT_STREQ("mem:/x/y", m_Memory.ToAbsolutePath("x/y").c_str());
    EXPECT_TRUE(m_Memory.IsAbsolutePath("mem:/x"));
    // A path is absolute only if it starts with the prefix, while ClaimsPath also accepts the
    // prefix further in.
    EXPECT_FALSE(m_Memory.IsAbsolutePath("/tmp/mem:/x"));
    EXPECT_TRUE(m_Memory.ClaimsPath("/tmp/mem:/x"));
    // Both kinds of slash separate components, even when mixed in one path.
    EXPECT_STREQ("c", m_Memory.GetLastComponent("a\\b/c"));
    EXPECT_STREQ("c", m_Memory.GetLastComponent("a\\c"));
}

TEST(MemoryFileSystemMount, AcquiredMemoryFileSystemAnswersMemPaths)
{
    FileSystem& fileSystem = GetFileSystem();
    // The instance can be had before it is acquired; acquiring is what makes it answer "mem:"
    // paths.
    ASSERT_NE(nullptr, fileSystem.GetMemoryFileSystem());
    EXPECT_STREQ("Memory", fileSystem.AcquireMemoryFileSystem()->GetName());
    EXPECT_STREQ("Memory", fileSystem.FindHandler("mem:/x")->GetName());
    fileSystem.ReleaseMemoryFileSystem();
    // After the release another handler answers the same path, so FindHandler still gives a result
    // to call GetName on.
    EXPECT_STRNE("Memory", fileSystem.FindHandler("mem:/x")->GetName());
}

TEST(MemoryFileSystemMount, MovingAMemoryFileOntoAnExistingLocalFileWithBackupReplacesIt)
{
    TemporaryFolder folder;
    const std::string localPath = folder / "target.bin";
    WriteTestFile(localPath, "old local content");

    FileSystem& fileSystem = GetFileSystem();
    fileSystem.AcquireMemoryFileSystem();
    std::string bytes(10000, '\0');
    // The product alone would repeat every 256 bytes. Adding i / 256 shifts each such run, so byte
    // 0 is 0 and byte 256 is 1, and a piece copied to the wrong place would show.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    {
        FileAccessor file;
        uint64_t written = 0;
        ASSERT_TRUE(file.Open("mem:/a.bin", kFileAccessWriteTruncate));
        ASSERT_TRUE(file.Write(bytes.size(), bytes.data(), written));
        ASSERT_TRUE(file.Close());
    }

    FileEntry source("mem:/a.bin");
    FileEntry destination(localPath.c_str());
    // The move crosses from memory to the local disk, so the bytes have to be carried over. On
    // success the old local content is replaced, no ".bak" file remains and the source node is
    // gone.
    EXPECT_TRUE(source.MoveTo(destination, kFileTransferBackupDestination));
    EXPECT_EQ(bytes, ReadTestFile(localPath));
    EXPECT_FALSE(TestPathExists(localPath + ".bak"));
    EXPECT_FALSE(FileEntry("mem:/a.bin").Exists());
    // Pairs with the acquire above, so that "mem:" paths are not left mounted for later tests.
    fileSystem.ReleaseMemoryFileSystem();
}
