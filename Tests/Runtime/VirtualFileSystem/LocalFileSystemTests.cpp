/*
 * Tests the local disk handler with real files: open modes, range reads, path rules, enumeration
 * filters, deletion, locks and application folders. Most tests build a temporary folder, act
 * through an entry, an accessor or the handler itself, and then look at the disk with plain system
 * calls or test helpers. The current directory, the HOME variable and the shell path functions
 * belong to the whole process, so tests that change them save the old value first and restore it
 * last. Tests that depend on kernel files or extended attributes are skipped where the system
 * lacks them.
 */
#include "Runtime/VirtualFileSystem/FileLockQuery.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// Lists a folder and cuts the folder's path and one separator off each result, so a nested file
// appears as "Sub/inner.txt". A set is used because the order in which a directory hands out its
// entries is not fixed.
std::set<std::string> ListNames(const std::string& path, uint32_t flags, bool recursive = false)
{
    DirectoryListing listing;
    EXPECT_TRUE(GetFileSystem().Enumerate(path.c_str(), listing, recursive, flags));
    std::set<std::string> names;
    for (uint64_t i = 0; i < listing.size(); ++i)
        names.insert(std::string(listing[i].path).substr(path.size() + 1));
    return names;
}

TEST(LocalFileSystem, OpenModes)
{
    TemporaryFolder folder;
    const std::string path = folder / "file";
    {
        // Opening for reading must fail on a missing file without creating it.
        FileAccessor reader;
        EXPECT_FALSE(reader.Open(path.c_str(), kFileAccessRead));
        EXPECT_EQ(kFileSystemErrorNotFound, reader.GetEntry().GetError());
        EXPECT_FALSE(TestPathExists(path));
    }
    // Truncating drops the old content. Read and write keeps it and starts at the front, so "XY"
    // over "abcdef" gives "XYcdef". Appending starts at the end. All three modes create a missing
    // file.
    const struct
    {
        int32_t mode;
        const char* before; // null: no file
        const char* written;
        const char* after;
    } cases[] = {
        {kFileAccessWriteTruncate, nullptr, "one", "one"},
        {kFileAccessWriteTruncate, "old content", "new", "new"},
        // Read and write: the second attempt creates the missing file.
        {kFileAccessReadWrite, nullptr, "rw", "rw"},
        {kFileAccessReadWrite, "abcdef", "XY", "XYcdef"},
        {kFileAccessAppend, "head", "+tail", "head+tail"},
        {kFileAccessAppend, nullptr, "only", "only"},
    };
    for (const auto& c : cases)
    {
        ::unlink(path.c_str());
        // The file was removed at the start of the round, so a null "before" really means that
        // none exists.
        if (c.before != nullptr)
            WriteTestFile(path, c.before);
        FileAccessor writer;
        ASSERT_TRUE(writer.Open(path.c_str(), c.mode)) << c.mode;
        uint64_t written = 0;
        EXPECT_TRUE(writer.Write(std::strlen(c.written), c.written, written));
        EXPECT_TRUE(writer.Close());
        EXPECT_EQ(c.after, ReadTestFile(path)) << c.mode;
    }
}

TEST(LocalFileSystem, ReadingAtTheEndAnswersFalseWithNothing)
{
    TemporaryFolder folder;
    WriteTestFile(folder / "f", "12345");
    FileAccessor reader;
    ASSERT_TRUE(reader.Open((folder / "f").c_str(), kFileAccessRead));
    char buffer[8];
    uint64_t got = 0;
    // Eight bytes are asked for from position 3 of a 5 byte file, so two arrive and the read still
    // succeeds. The position ends at 5.
    EXPECT_TRUE(reader.ReadAt(3, 8, buffer, got));
    EXPECT_EQ(2u, got);
    EXPECT_EQ(5u, reader.Position());
    // With nothing left the read answers false but sets no error. That is how a caller tells the
    // end of the file from a failure.
    EXPECT_FALSE(reader.Read(8, buffer, got));
    EXPECT_EQ(0u, got);
    EXPECT_EQ(kFileSystemErrorNone, reader.GetEntry().GetError());
    // Two back from the end of 5 bytes is position 3.
    EXPECT_TRUE(reader.Seek(-2, kFileSeekEnd));
    EXPECT_EQ(3u, reader.Position());
    EXPECT_EQ(5u, reader.GetSize());
}

// The kernel's symbol list hands out about a page per read() however much is asked for, so it
// stands in for the files whose reads stop short (pipes behind a path, network file systems).
TEST(LocalFileSystem, ARangeReadGoesOnWhereAReadStoppedShortOfTheRequest)
{
    const char* path = "/proc/kallsyms";
    const int descriptor = ::open(path, O_RDONLY);
    // Only systems with this kernel file can run the test.
    if (descriptor < 0)
        GTEST_SKIP() << "no " << path;
    // The first 256 KiB are read with plain system calls and serve as the reference for the range
    // reads below.
    std::string expected(256 * 1024, '\0');
    size_t have = 0;
    ssize_t got = 0;
    bool stoppedShort = false;
    while (have < expected.size() && (got = ::read(descriptor, &expected[have], expected.size() - have)) > 0)
    {
        // A read counts as short only if it leaves part of the request open. The one that fills
        // the last piece of the buffer does not.
        stoppedShort = stoppedShort || have + static_cast<size_t>(got) < expected.size();
        have += static_cast<size_t>(got);
    }
    ::close(descriptor);
    // Without a full reference, or if a single read delivered everything, the ranges below would
    // prove nothing about continuing after a short read.
    if (have < expected.size() || !stoppedShort)
        GTEST_SKIP() << path << " is too short or reads whole here";

    // The ranges start on and off page boundaries. The furthest ends at 131073 + 65536 = 196609,
    // which is inside the 262144 reference bytes.
    const struct
    {
        uint64_t position;
        uint64_t size;
    } ranges[] = {{0, 65536}, {10000, 100001}, {131073, 65536}};
    FileAccessor reader;
    ASSERT_TRUE(reader.Open(path, kFileAccessRead));
    std::string buffer;
    for (const auto& r : ranges)
    {
        buffer.assign(r.size, '\0');
        uint64_t count = 0;
        EXPECT_TRUE(reader.ReadAt(r.position, r.size, &buffer[0], count));
        // The full count is required. A range read that stopped at the first short read would
        // return less, though more data follows.
        ASSERT_EQ(r.size, count) << r.position;
        // Compared as a plain condition, so a mismatch does not print two very long strings.
        EXPECT_TRUE(buffer == expected.substr(r.position, r.size)) << r.position;
        EXPECT_EQ(r.position + r.size, reader.Position());
    }
}

TEST(LocalFileSystem, ClosedEntryAnswersFalseOrZero)
{
    TemporaryFolder folder;
    WriteTestFile(folder / "f", "abc");
    LocalFileSystemPosix local;
    FileEntry entry((folder / "f").c_str());
    char buffer[4];
    uint64_t count = 0;
    // The entry was never opened, so there is no descriptor to work on. The file calls must notice
    // this and answer false or zero.
    EXPECT_FALSE(local.Read(entry, 4, buffer, count));
    EXPECT_FALSE(local.Write(entry, 1, "x", count));
    EXPECT_FALSE(local.Seek(entry, 0, kFileSeekBegin));
    EXPECT_EQ(0u, local.Position(entry));
    // Closing an entry that is not open counts as success.
    EXPECT_TRUE(local.Close(entry));
    // Size goes by the path and works without an open file.
    EXPECT_EQ(3u, local.Size(entry));
}

TEST(LocalFileSystem, ToAbsolutePath)
{
    LocalFileSystemPosix local;
    const core::string previous = FileSystem::SetCurrentDirectory("/work/data");
    const char* home = std::getenv("HOME");
    const std::string homeText = home != nullptr ? home : "";
    // Absolute paths stay as they are, relative ones get the current directory in front, and a
    // leading tilde is replaced by HOME, which leaves "/notes" if HOME is not set.
    const struct
    {
        const char* path;
        std::string expected;
    } cases[] = {
        {"/abs/file", "/abs/file"},
        {"rel/file", "/work/data/rel/file"},
        {"~/notes", homeText + "/notes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, local.ToAbsolutePath(c.path).c_str()) << c.path;
    EXPECT_FALSE(local.IsAbsolutePath(nullptr));
    FileSystem::SetCurrentDirectory(previous);
}

TEST(LocalFileSystem, GetParentPath)
{
    LocalFileSystemPosix local;
    // Trailing separators of both kinds are dropped before the split, so "a/b/" has the parent
    // "a". "/top" has a parent, though it is empty, while "/" and "name" have none. The result,
    // not the text, tells these apart.
    const struct
    {
        const char* path;
        bool found;
        const char* parent;
    } cases[] = {
        {"/", false, ""},        {"name", false, ""}, {"a/b/", true, "a"},
        {"a\\b\\\\", true, "a"}, {"/top", true, ""},  {"/x/y/z", true, "/x/y"},
    };
    for (const auto& c : cases)
    {
        // Starts with a text that no case expects, so a successful call that forgot to fill it
        // would be noticed.
        core::string parent("unchanged");
        EXPECT_EQ(c.found, local.GetParentPath(c.path, parent)) << c.path;
        if (c.found)
        {
            EXPECT_STREQ(c.parent, parent.c_str()) << c.path;
        }
    }
    // A slash takes precedence: "a/b\c" is split only at the slash and gives "b\c". Backslashes
    // separate only when the path has no slash.
    EXPECT_STREQ("b\\c", local.GetLastComponent("a/b\\c"));
    EXPECT_STREQ("c", local.GetLastComponent("a\\b\\c"));
}

// Fills a fresh folder for each test with names picked to fall on both sides of the filters, such
// as a folder "A.TMP" beside a file "B.TMP".
class LocalEnumeration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folders come first because Sub/inner.txt needs its parent.
        for (const char* directory : {"Sub", "CVS", ".hidden-dir", "A.TMP"})
            ::mkdir((m_Folder / directory).c_str(), 0755);
        for (const char* file : {"plain.txt", "x~", ".dotfile", "B.TMP", "Sub/inner.txt"})
            WriteTestFile(m_Folder / file, "12345");
    }

    TemporaryFolder m_Folder;
};

TEST_F(LocalEnumeration, FilterFlags)
{
    typedef std::set<std::string> Names;
    // Skipping hidden and version control names drops "CVS", the dot names and also "x~". Skipping
    // temporary files drops only the file "B.TMP": the folder "A.TMP" and the file "x~" stay. The
    // plain and dot filters come in pairs, one for files and one for folders, and are combined
    // here to cover both.
    const struct
    {
        uint32_t flags;
        Names expected;
    } cases[] = {
        {0, {"Sub", "CVS", ".hidden-dir", "A.TMP", "plain.txt", "x~", ".dotfile", "B.TMP"}},
        {kEnumerateDirectoriesOnly, {"Sub", "CVS", ".hidden-dir", "A.TMP"}},
        {kEnumerateSkipHiddenAndVersionControl, {"Sub", "A.TMP", "plain.txt", "B.TMP"}},
        {kEnumerateSkipTemporaryFiles, {"Sub", "CVS", ".hidden-dir", "A.TMP", "plain.txt", "x~", ".dotfile"}},
        {kEnumerateSkipDotFiles | kEnumerateSkipDotDirectories, {"Sub", "CVS", "A.TMP", "plain.txt", "x~", "B.TMP"}},
        {kEnumerateSkipPlainFiles | kEnumerateSkipPlainDirectories, {".hidden-dir", ".dotfile"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ListNames(m_Folder.Path(), c.flags)) << c.flags;
}

TEST_F(LocalEnumeration, RecursiveListingAndSizeMode)
{
    const std::set<std::string> names = ListNames(m_Folder.Path(), kEnumerateDirectoriesOnly, true);
    // Only the four folders at the top: "Sub" contains a file but no further folder.
    EXPECT_EQ(4u, names.size());
    const std::set<std::string> all = ListNames(m_Folder.Path(), 0, true);
    EXPECT_EQ(1u, all.count("Sub/inner.txt"));

    FileEntry entry(m_Folder.Path().c_str());
    // In size mode the listing stays empty and the file sizes go to the total instead.
    DirectoryListing listing;
    uint64_t total = 0;
    EXPECT_TRUE(
        entry.GetHandler()->Enumerate(entry, listing, true, &total, kEnumerateSizeMode | kEnumerateSkipTemporaryFiles));
    EXPECT_EQ(0u, listing.size());
    // plain.txt, x~, .dotfile and Sub/inner.txt: five bytes each.
    EXPECT_EQ(20u, total);
    // Reset so that the next result can't be left over from the first call.
    total = 0;
    EXPECT_TRUE(entry.GetHandler()->Enumerate(entry, listing, false, &total, kEnumerateSizeMode));
    // The same sum from a different set: B.TMP now counts, and Sub/inner.txt is left out because
    // the call is not recursive. Four files of five bytes give 20 again.
    EXPECT_EQ(20u, total);

    DirectoryListing missing;
    EXPECT_FALSE(GetFileSystem().Enumerate((m_Folder / "nope").c_str(), missing, false, 0));
}

TEST(DirectoryListing, RecordsNeverMoveAcrossBlocks)
{
    DirectoryListing listing;
    // The address is kept across 100 more appends. Code that holds a reference to a record depends
    // on it staying valid while the listing grows.
    DirectoryListingRecord* first = &listing.Append("first", false, false, false, 7);
    for (int i = 0; i < 100; ++i)
        listing.Append(std::to_string(i).c_str(), true, false, false, i);
    EXPECT_EQ(first, &listing[0]);
    EXPECT_EQ(101u, listing.size());
    // Index 0 holds "first", so the number 99 is at index 100.
    EXPECT_STREQ("99", listing[100].path);
    const std::string longPath(kFilePathCapacity + 10, 'r');
    // A record cuts a long path to the same limit as an entry does.
    EXPECT_EQ(kFilePathMaxLength, std::strlen(listing.Append(longPath.c_str(), false, false, false, 0).path));
}

TEST(LocalFileSystem, DeleteRecursivelyAndThroughSymbolicLinks)
{
    TemporaryFolder folder;
    ::mkdir((folder / "tree").c_str(), 0755);
    ::mkdir((folder / "tree/deep").c_str(), 0755);
    WriteTestFile(folder / "tree/deep/file", "x");
    ::mkdir((folder / "target").c_str(), 0755);
    WriteTestFile(folder / "target/kept", "x");
    ASSERT_EQ(0, ::symlink((folder / "target").c_str(), (folder / "link").c_str()));

    FileEntry tree((folder / "tree").c_str());
    // A folder that is not empty can't be deleted without the recursive flag, and the refusal must
    // leave it in place for the next call.
    EXPECT_FALSE(tree.Delete(false));
    EXPECT_TRUE(tree.Delete(true));
    EXPECT_FALSE(TestPathExists(folder / "tree"));

    FileEntry link((folder / "link").c_str());
    // Even a recursive delete has to remove the link itself. Following it would empty the target
    // folder, which lies outside what was asked for.
    EXPECT_TRUE(link.Delete(true));
    EXPECT_FALSE(TestPathExists(folder / "link"));
    EXPECT_TRUE(TestPathExists(folder / "target/kept"));
}

TEST(LocalFileSystem, ExclusiveLockIsHeldAgainstASecondEntry)
{
    TemporaryFolder folder;
    const std::string path = folder / "lockfile";
    FileEntry first(path.c_str());
    FileEntry second(path.c_str());
    // The file does not exist yet, which counts as not locked.
    EXPECT_FALSE(first.IsLocked());
    FileAccessor lockedFile;
    // The lock is tied to this entry. The second entry on the same path plays the part of another
    // user of the file.
    ASSERT_TRUE(first.Lock(kFileLockExclusive, &lockedFile));
    // Locking created the file; the accessor writes through the lock's descriptor.
    EXPECT_TRUE(TestPathExists(path));
    uint64_t written = 0;
    EXPECT_TRUE(lockedFile.Write(4, "busy", written));
    EXPECT_FALSE(second.Lock(kFileLockExclusive, nullptr));
    // A refused lock must not leave an open handle behind on the entry.
    EXPECT_EQ(nullptr, second.GetHandle());
    EXPECT_TRUE(second.IsLocked());
    FileEntry folderEntry(folder.Path().c_str());
    EXPECT_TRUE(folderEntry.IsLocked());
    EXPECT_TRUE(IsFileLocked(path.c_str()));
    EXPECT_TRUE(IsFileLocked(folder.Path().c_str())); // a folder is locked while a file inside it is

    EXPECT_TRUE(first.Lock(kFileLockUnlock, nullptr));
    EXPECT_FALSE(second.IsLocked());
    EXPECT_FALSE(IsFileLocked(folder.Path().c_str()));
    // The lock is already gone, so there is nothing left to release and the call answers false.
    EXPECT_FALSE(first.Lock(kFileLockUnlock, nullptr));
    EXPECT_EQ("busy", ReadTestFile(path));
    // Shared locks get along with each other, so two entries can hold one on the same file.
    EXPECT_TRUE(second.Lock(kFileLockShared, nullptr));
    FileEntry third(path.c_str());
    EXPECT_TRUE(third.Lock(kFileLockShared, nullptr));
    EXPECT_TRUE(third.Lock(kFileLockUnlock, nullptr));
    EXPECT_TRUE(second.Lock(kFileLockUnlock, nullptr));
}

TEST(LocalFileSystem, CreateMoveCopyAndQueries)
{
    TemporaryFolder folder;
    FileEntry file((folder / "made").c_str());
    EXPECT_TRUE(file.CreateAsFile());
    // A file that already exists is a failure here, not a success without effect. The same goes
    // for folders, which also report the reason.
    EXPECT_FALSE(file.CreateAsFile());
    FileEntry directory((folder / "dir").c_str());
    EXPECT_TRUE(directory.CreateAsDirectory());
    EXPECT_FALSE(directory.CreateAsDirectory());
    EXPECT_EQ(kFileSystemErrorAlreadyExists, directory.GetError());
    EXPECT_TRUE(directory.IsExistingDirectory());
    EXPECT_FALSE(file.IsExistingDirectory());

    WriteTestFile(folder / "exec", "#!/bin/sh\n");
    ::chmod((folder / "exec").c_str(), 0750);
    FileEntry source((folder / "exec").c_str());
    FileEntry copy((folder / "exec-copy").c_str());
    EXPECT_TRUE(source.CopyTo(copy, 0));
    struct stat info;
    ASSERT_EQ(0, ::stat((folder / "exec-copy").c_str(), &info));
    // The copy takes over the permission bits, so a script stays executable. The mask removes the
    // file type, which st_mode holds as well.
    EXPECT_EQ(0750u, info.st_mode & 07777);

    // The cast holds because no mounted handler claims this path, so the entry is bound to the
    // local handler.
    LocalFileSystemPosix& local = *static_cast<LocalFileSystemPosix*>(source.GetHandler());
    EXPECT_GT(local.GetModificationTime(source), 621355968000000000LL);
    FileEntry none((folder / "none").c_str());
    // Zero is the answer for a file that isn't there.
    EXPECT_EQ(0, local.GetModificationTime(none));
    EXPECT_TRUE(local.SetReadOnly(source, true));
    EXPECT_TRUE(local.IsReadOnly(source));
    EXPECT_TRUE(local.SetReadOnly(source, false));
    EXPECT_FALSE(local.IsReadOnly(source));
    core::string location;
    // The offset starts at 1, so the expected 0 shows that the call wrote it. The size of 10 is
    // the nine characters of "#!/bin/sh" and the line end.
    uint64_t offset = 1, size = 0;
    EXPECT_TRUE(source.GetFileLocation(location, offset, size));
    EXPECT_EQ(0u, offset);
    EXPECT_EQ(10u, size);
    EXPECT_FALSE(local.IsPlainLocalFile(source, 1));
    EXPECT_TRUE(local.IsPlainLocalFile(source, 0));

    FileEntry missing((folder / "missing").c_str());
    FileEntry target((folder / "target").c_str());
    EXPECT_FALSE(local.MoveFile(missing, target));
    // The error of a failed move is read from the source entry.
    EXPECT_EQ(kFileSystemErrorNotFound, missing.GetError());
    uint64_t freeBytes = 0;
    EXPECT_TRUE(GetFileSystem().GetFreeSpace(folder.Path().c_str(), freeBytes));
    EXPECT_GT(freeBytes, 0u);
}

// A file "f" in the folder without the backup marker; false when the file system refuses user
// extended attributes.
bool MakeUnmarkedFile(TemporaryFolder& folder, std::string& path)
{
    WriteTestFile(folder / "f", "x");
    path = folder / "f";
    unsigned char probe = 1;
    // Whether the attribute is supported can only be learned by setting it. It is removed again so
    // that the test starts from a known state.
    if (::setxattr(path.c_str(), kNoBackupAttributeName, &probe, 1, 0) != 0)
        return false;
    ::removexattr(path.c_str(), kNoBackupAttributeName);
    return true;
}

TEST(LocalFileSystemiPhone, BackupMarkerFollowsTheAttributes)
{
    TemporaryFolder folder;
    std::string path;
    if (!MakeUnmarkedFile(folder, path))
        GTEST_SKIP() << "this file system refuses user extended attributes";
    // With a null buffer and size 0, getxattr returns the length of the value, so 1 means that the
    // marker is there. A missing attribute gives -1.
    auto hasMarker = [&] { return ::getxattr(path.c_str(), kNoBackupAttributeName, nullptr, 0) == 1; };

    LocalFileSystemiPhone local;
    FileEntry entry(path.c_str());
    // Each step starts from the marker the previous one left. In these steps the marker changes
    // only if the mask includes 2 or 8, and is then set if the value includes one of them: 11/3
    // sets it through 2, and 8/0 removes it. 1/0 touches neither, so the marker from the first
    // step stays.
    const struct
    {
        uint32_t mask;
        uint32_t value;
        bool marker;
    } steps[] = {
        {10, 10, true}, {1, 0, true}, {8, 0, false}, {11, 3, true}, {2, 2, true}, {9, 0, false},
    };
    for (const auto& step : steps)
    {
        EXPECT_TRUE(local.SetAttributes(entry, step.mask, step.value)) << step.mask << "/" << step.value;
        EXPECT_EQ(step.marker, hasMarker()) << step.mask << "/" << step.value;
    }
}

TEST(LocalFileSystemiPhone, ExcludedFromBackupSetsOneByteAndRemovingAMissingMarkerSucceeds)
{
    TemporaryFolder folder;
    std::string path;
    if (!MakeUnmarkedFile(folder, path))
        GTEST_SKIP() << "this file system refuses user extended attributes";
    // Switching the marker on or off twice in a row succeeds, while a missing file fails both
    // ways. A marker size of -1 means that "f" has none.
    const struct
    {
        const char* name;
        bool on;
        bool expected;
        ssize_t markerSize;
    } steps[] = {
        {"f", false, true, -1}, {"f", true, true, 1}, {"f", true, true, 1},
        {"f", false, true, -1}, {"missing", true, false, -1}, {"missing", false, false, -1},
    };
    for (const auto& step : steps)
    {
        const std::string target = folder / step.name;
        EXPECT_EQ(step.expected, ShellSetExcludedFromBackup(target.c_str(), step.on)) << step.name << " " << step.on;
        unsigned char value = 0;
        // Read from "f" even when the step names the missing file, which shows that "f" is left
        // alone. The buffer holds one byte, and a longer value would make the call fail, so 1
        // proves the exact size.
        EXPECT_EQ(step.markerSize, ::getxattr(path.c_str(), kNoBackupAttributeName, &value, 1)) << step.name;
        if (step.markerSize == 1)
        {
            EXPECT_EQ(1, value);
        }
    }
}

TEST(LocalFileSystemiPhone, ApplicationFoldersComeFromTheShell)
{
    // Functions that are not set here stay null, so the test may only ask for folders that come
    // from these three.
    ShellPathFunctions functions = {};
    functions.bundlePath = [] { return core::string("/app/Game.app"); };
    functions.libraryPath = [] { return core::string("/app/Library"); };
    functions.cachesPath = [] { return core::string("/app/Library/Caches"); };
    // The functions are shared by the whole process, so the previous set is kept and put back
    // after the last query that needs them.
    const ShellPathFunctions previous = SetShellPathFunctions(functions);
    LocalFileSystemiPhone local;
    EXPECT_STREQ("/app/Game.app", local.GetApplicationContentsPath().c_str());
    // The data and managed folders are built from the bundle path, while the library and caches
    // folders are taken from the shell as they are.
    EXPECT_STREQ("/app/Game.app/Data", local.GetDataFolder().c_str());
    EXPECT_STREQ("/app/Game.app/Data/Managed", local.GetManagedFolder().c_str());
    EXPECT_STREQ("/app/Library", local.GetLibraryFolder().c_str());
    EXPECT_STREQ("/app/Library/Caches", local.GetCachesFolder().c_str());
    SetShellPathFunctions(previous);

    // The plain handler has no application path, so its data folder stays relative.
    LocalFileSystemPosix posix;
    EXPECT_STREQ("", posix.GetApplicationPath().c_str());
    EXPECT_STREQ("Data", posix.GetDataFolder().c_str());
}

TEST(LocalFileSystem, UserConfigFolderIsMadeUnderHome)
{
    TemporaryFolder home;
    const char* previous = std::getenv("HOME");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    LocalFileSystemPosix local;
    // Asking for the folder also creates it, including the missing ".config" above it.
    EXPECT_EQ(home / ".config/zorov3i", local.GetUserConfigFolder().c_str());
    EXPECT_TRUE(TestPathExists(home / ".config/zorov3i"));
    EXPECT_EQ(home / ".config/zorov3i/Caches", local.GetCachesFolder().c_str());
    EXPECT_TRUE(TestPathExists(home / ".config/zorov3i/Caches"));
    ::setenv("HOME", "", 1);
    // With an empty HOME the answer is empty too, instead of a path that starts at the root.
    EXPECT_STREQ("", local.GetUserConfigFolder().c_str());
    EXPECT_STREQ("", local.GetCachesFolder().c_str());
    // A variable that was not set has to be removed again, since an empty value is not the same as
    // none.
    if (previous != nullptr)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}
} // namespace
