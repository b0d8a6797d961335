/*
 * Builds small archives, attaches them to an ArchiveFileSystem with Mount or AddReader, and checks
 * how their nodes open, read, seek, list and close. ReadNode carries most read checks through one
 * bind, open, read and close cycle. Tests that make a reader themselves call ReadHeader, then
 * ReleaseFile, then AddReader, and keep their own reference until a final Release. Node offsets
 * refer to the uncompressed data, so an expected result is a substring of the data the archive was
 * built from.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/CachedFileHooks.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReaderTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// Reads a whole node through the handler, the way a FileAccessor on a bound entry would.
bool ReadNode(ArchiveFileSystem& fs, const std::string& path, std::string& out)
{
    FileEntry entry;
    entry.SetPath(path.c_str());
    fs.BindEntry(entry);
    // On a failed open, out keeps its earlier content, so callers must look at the result before
    // the string.
    if (!fs.Open(entry, kFileAccessRead, 0))
        return false;
    out.assign(size_t(fs.Size(entry)), '\0');
    uint64_t got = 0;
    // An empty node counts as read without calling Read; got is then still 0.
    const bool ok = out.empty() || fs.Read(entry, out.size(), &out[0], got);
    // Cut to what was delivered, so a short read shows as a shorter string even when Read returned
    // true.
    out.resize(size_t(got));
    EXPECT_TRUE(fs.Close(entry));
    return ok;
}

// Written by the engine's own archive writer: LZ4 chunks, block info first.
std::string WriteLz4Archive(const std::string& path, const std::string& data, const std::vector<TestArchiveNode>& nodes)
{
    // The calls must keep this order: the block is begun before data goes in, and Finalize
    // completes the archive before anyone opens it. Nodes are just ranges over the data, so they
    // may leave parts of it uncovered.
    ArchiveStorageCreator creator;
    EXPECT_TRUE(creator.Begin(path.c_str(), kArchiveCreatorBlockInfoFirst));
    EXPECT_TRUE(creator.BeginBlock(false, kCompressionLz4, 5, 65536));
    EXPECT_TRUE(creator.AddData(data.data(), data.size()));
    for (const TestArchiveNode& node : nodes)
        EXPECT_TRUE(creator.AddNode(node.path.c_str(), node.flags, node.offset, node.size));
    uint32_t checksum = 0;
    EXPECT_TRUE(creator.Finalize(checksum));
    return path;
}

// Directories get a trailing slash so that they can be told from files. The listing's order is
// kept, so callers check the order too.
std::vector<std::string> ListedPaths(ArchiveFileSystem& fs, const std::string& path, bool recursive, uint32_t flags)
{
    FileEntry entry;
    entry.SetPath(path.c_str());
    DirectoryListing listing;
    std::vector<std::string> paths;
    if (!fs.Enumerate(entry, listing, recursive, nullptr, flags))
    {
        // A marker rather than an empty list, so that a refused enumeration can't pass for a
        // directory without entries.
        paths.push_back("<false>");
        return paths;
    }
    for (size_t i = 0; i < listing.size(); ++i)
        paths.push_back(listing[i].path + std::string(listing[i].isDirectory ? "/" : ""));
    return paths;
}

TEST(ArchiveFileSystem, OpensEveryNodeUnderTheRootAndUnderTheArchiveFolder)
{
    const std::string data = MakeCompressibleData(200000);
    const std::vector<TestArchiveNode> nodes = ThreeNodesOver(data.size());
    TemporaryFolder folder;
    const std::string path = WriteLz4Archive(folder / "data.bundle", data, nodes);
    ArchiveFileSystem fs(kMemFile, "archive:/");
    // The root is given with a slash but kept without it.
    EXPECT_EQ("archive:", std::string(fs.GetRoot().c_str()));
    ASSERT_TRUE(fs.Mount(path.c_str(), "bundle/"));
    EXPECT_TRUE(fs.HasReaders());
    for (const TestArchiveNode& node : nodes)
    {
        // The mount prefix stands between either base and the node's path, so one node answers
        // both to the archive root and to the folder that holds the archive file.
        for (const std::string& named : {"archive:/bundle/" + node.path, folder.Path() + "/bundle/" + node.path})
        {
            SCOPED_TRACE(named);
            std::string read;
            ASSERT_TRUE(ReadNode(fs, named, read));
            EXPECT_TRUE(read == data.substr(node.offset, node.size));
            FileEntry entry;
            entry.SetPath(named.c_str());
            EXPECT_TRUE(fs.Exists(entry));
            // This entry has only a path and was not opened; the size must be found from the name.
            EXPECT_EQ(node.size, fs.Size(entry));
            EXPECT_TRUE(fs.ClaimsPath(named.c_str()));
        }
    }
    std::string read;
    EXPECT_FALSE(ReadNode(fs, "archive:/CAB-small", read)); // without the mount prefix
    // A doubled slash is not folded into one, so this is a different, unknown name.
    EXPECT_FALSE(ReadNode(fs, "archive://bundle/CAB-small", read));
    EXPECT_FALSE(fs.ClaimsPath("/somewhere/else"));
    EXPECT_EQ("Archive", std::string(fs.GetName()));
}

TEST(ArchiveFileSystem, OpenRefusesWritingAndMissingNodesAndCloseForgetsTheFile)
{
    const std::string data = MakeCompressibleData(1000);
    TemporaryFolder folder;
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ASSERT_TRUE(fs.Mount(WriteLz4Archive(folder / "a.bundle", data, {{"n", 0, 1000, 0}}).c_str()));
    FileEntry entry;
    entry.SetPath("archive:/n");
    for (int32_t mode : {kFileAccessWriteTruncate, kFileAccessReadWrite, kFileAccessAppend})
        EXPECT_FALSE(fs.Open(entry, mode, 0));
    FileEntry missing;
    missing.SetPath("archive:/m");
    EXPECT_FALSE(fs.Open(missing, kFileAccessRead, 0));
    // None of the refused opens above may leave a file behind in the entry, so there is nothing to
    // close.
    EXPECT_FALSE(fs.Close(entry));
    ASSERT_TRUE(fs.Open(entry, kFileAccessRead, 0));
    // Starts at 1 so that the 0 checked below must have been set by Write.
    uint64_t written = 1;
    EXPECT_FALSE(fs.Write(entry, 1, "x", written));
    EXPECT_EQ(0u, written);
    EXPECT_TRUE(fs.Close(entry));
    EXPECT_EQ(nullptr, entry.GetHandle());
    uint64_t got = 1;
    char byte = 0;
    // The entry still has its path, but Read needs an open file and does not open one itself.
    EXPECT_FALSE(fs.Read(entry, 1, &byte, got));
}

TEST(ArchiveFileSystem, ReadsAndSeeksStayInsideTheNode)
{
    const std::string data = MakeCompressibleData(5000);
    TemporaryFolder folder;
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ASSERT_TRUE(fs.Mount(WriteLz4Archive(folder / "a.bundle", data, {{"n", 1000, 300, 0}}).c_str()));
    FileEntry entry;
    entry.SetPath("archive:/n");
    ASSERT_TRUE(fs.Open(entry, kFileAccessRead, 0));
    // The rows run in order on one entry, so each starts where the last one left off, and a
    // refused seek must not move it. Targets 0 to 299 are accepted in this 300-byte node. Offsets
    // from the end count backwards: 1 lands on 300 - 1 = 299, 0 would land on 300 and 301 on -1,
    // so both are refused. From position 299, a relative -299 reaches 0 while -300 would fall to
    // -1. An origin of 0 is refused whatever the offset.
    const struct
    {
        int64_t offset;
        int32_t origin;
        bool ok;
        uint64_t position;
    } seeks[] = {
        {0, kFileSeekEnd, false, 0},          {1, kFileSeekEnd, true, 299},       {300, kFileSeekBegin, false, 299},
        {0, kFileSeekBegin, true, 0},         {299, kFileSeekCurrent, true, 299}, {1, kFileSeekCurrent, false, 299},
        {-300, kFileSeekCurrent, false, 299}, {-299, kFileSeekCurrent, true, 0},  {5, 0, false, 0},
        {301, kFileSeekEnd, false, 0},
    };
    for (const auto& s : seeks)
    {
        EXPECT_EQ(s.ok, fs.Seek(entry, s.offset, s.origin)) << s.offset << " from " << s.origin;
        EXPECT_EQ(s.position, fs.Position(entry)) << s.offset << " from " << s.origin;
    }
    char buffer[400];
    uint64_t got = 0;
    // Asks for 400 bytes where 300 - 250 = 50 remain: the read succeeds, cut at the node's end
    // instead of running into the archive data behind it. The node starts at 1000, so the bytes
    // are those from 1250.
    ASSERT_TRUE(fs.ReadAt(entry, 250, 400, buffer, got));
    EXPECT_EQ(50u, got);
    EXPECT_EQ(data.substr(1250, 50), std::string(buffer, 50));
    // ReadAt moves the position too, and reading may leave it at 300, a place Seek refuses to go.
    EXPECT_EQ(300u, fs.Position(entry));
    // Reading exactly at the end is a success with 0 bytes; only a start past the end, such as 301
    // below, is an error.
    ASSERT_TRUE(fs.Read(entry, 10, buffer, got));
    EXPECT_EQ(0u, got);
    EXPECT_FALSE(fs.ReadAt(entry, 301, 1, buffer, got));
    EXPECT_TRUE(fs.Close(entry));
}

TEST(ArchiveFileSystem, EnumeratesDirectChildrenOrEverythingBelow)
{
    const std::string data = MakeCompressibleData(100);
    // "dir-x" begins with the same letters as "dir" but is its sibling, so matching a directory by
    // bare prefix would list it wrongly. The hidden file, the temporary file and the nested
    // directory each serve one of the skip flags below.
    const std::vector<TestArchiveNode> nodes = {
        {"a", 0, 10, 0},
        {"dir", 0, 0, kArchiveNodeDirectory},
        {"dir/b", 10, 10, 0},
        {"dir-x", 20, 10, 0},
        {"dir/sub", 0, 0, kArchiveNodeDirectory},
        {"dir/sub/c", 30, 10, 0},
        {"dir/.hidden", 40, 10, 0},
        {"dir/old.TMP", 50, 10, 0},
    };
    TemporaryFolder folder;
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ASSERT_TRUE(fs.Mount(WriteLz4Archive(folder / "a.bundle", data, nodes).c_str()));
    typedef std::vector<std::string> Paths;
    // Asked through the archive root, the paths come back under the folder of the archive file,
    // not under "archive:/".
    EXPECT_EQ(Paths({folder.Path() + "/a", folder.Path() + "/dir/", folder.Path() + "/dir-x"}),
              ListedPaths(fs, "archive:/", false, 0));
    // Not recursive: "dir/sub/" appears but its child "c" does not. The order is by name, not the
    // order in which the nodes were added, so ".hidden" comes first.
    EXPECT_EQ(Paths({folder.Path() + "/dir/.hidden", folder.Path() + "/dir/b", folder.Path() + "/dir/old.TMP",
                     folder.Path() + "/dir/sub/"}),
              ListedPaths(fs, "archive:/dir", false, 0));
    // A relative question gets relative paths, and the trailing slash in "dir/" makes no
    // difference.
    EXPECT_EQ(Paths({"dir/.hidden", "dir/b", "dir/old.TMP", "dir/sub/", "dir/sub/c"}),
              ListedPaths(fs, "dir/", true, 0));
    EXPECT_EQ(Paths({"dir/sub/"}), ListedPaths(fs, "dir", true, kEnumerateSkipPlainFiles));
    // Skipping directories only keeps them out of the result; the walk still enters "dir/sub" and
    // finds "c".
    EXPECT_EQ(Paths({"dir/b", "dir/old.TMP", "dir/sub/c"}),
              ListedPaths(fs, "dir", true, kEnumerateSkipPlainDirectories | kEnumerateSkipHiddenAndVersionControl));
    // The upper-case ".TMP" counts as temporary as well.
    EXPECT_EQ(Paths({"dir/.hidden", "dir/b", "dir/sub/"}), ListedPaths(fs, "dir", false, kEnumerateSkipTemporaryFiles));
    EXPECT_EQ(Paths({"<false>"}), ListedPaths(fs, "archive:/nothing", false, 0));

    FileEntry entry;
    entry.SetPath("archive:/dir/sub");
    EXPECT_TRUE(fs.IsDirectory(entry));
    entry.SetPath("archive:/dir/b");
    EXPECT_FALSE(fs.IsDirectory(entry));
    core::string parent;
    EXPECT_TRUE(fs.GetParentPath("archive:/dir/sub/c", parent));
    EXPECT_EQ("archive:/dir/sub", std::string(parent.c_str()));
    // A node directly under the root has no parent to report, so the call fails rather than
    // returning the root.
    EXPECT_FALSE(fs.GetParentPath("archive:/a", parent));
}

TEST(ArchiveFileSystem, SecondMountOfOnePathFailsAndLeavesTheFirst)
{
    const std::string data = MakeCompressibleData(1000);
    TemporaryFolder folder;
    const std::string path = WriteLz4Archive(folder / "a.bundle", data, {{"n", 0, 1000, 0}});
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ASSERT_TRUE(fs.Mount(path.c_str()));
    // Recording starts after the first mount, so the check below covers the refused one alone: it
    // fails without logging.
    LogRecorder log;
    EXPECT_FALSE(fs.Mount(path.c_str(), "other/"));
    EXPECT_TRUE(log.entries.empty());
    std::string read;
    EXPECT_TRUE(ReadNode(fs, "archive:/n", read));
    EXPECT_TRUE(read == data);
    // The refused mount must not have added names under its own prefix either.
    EXPECT_FALSE(ReadNode(fs, "archive:/other/n", read));
}

TEST(ArchiveFileSystem, FailedMountsLogThroughTheReaderOnly)
{
    TemporaryFolder folder;
    const std::string data = MakeCompressibleData(100000);
    std::string archive;
    {
        const std::string whole = WriteLz4Archive(folder / "whole.bundle", data, ThreeNodesOver(data.size()));
        archive = ReadTestFile(whole);
    }
    // A null message means that the mount must fail silently, as it does for an archive that
    // breaks off in its header or block info. Bytes that are no archive at all give exactly one
    // message, which ends in the path.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"header cut", archive.substr(0, 30), nullptr},
        {"block info cut", archive.substr(0, 70), nullptr},
        {"not an archive", std::string(200, 'z'), "Unable to read header from archive file: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "cut.bundle";
        WriteTestFile(path, c.bytes);
        ArchiveFileSystem fs(kMemFile, "archive:/");
        LogRecorder log;
        EXPECT_FALSE(fs.Mount(path.c_str()));
        // A failed mount must not leave a half-read reader attached.
        EXPECT_FALSE(fs.HasReaders());
        if (c.message == nullptr)
            EXPECT_TRUE(log.entries.empty());
        else
        {
            ASSERT_EQ(1u, log.entries.size());
            EXPECT_EQ(c.message + path, log.entries[0].message);
        }
    }
}

TEST(ArchiveFileSystem, ArchivesCutInsideTheirDataMountButReadShort)
{
    TemporaryFolder folder;
    const std::string data = MakeCompressibleData(200000);
    const std::vector<TestArchiveNode> nodes = ThreeNodesOver(data.size());
    const std::string archive = ReadTestFile(WriteLz4Archive(folder / "whole.bundle", data, nodes));
    const std::string path = folder / "cut.bundle";
    // The writer puts the block info in front of the data, so cutting the file in half loses only
    // data and the mount can still succeed.
    WriteTestFile(path, archive.substr(0, archive.size() / 2));
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ASSERT_TRUE(fs.Mount(path.c_str()));
    std::string read;
    EXPECT_TRUE(ReadNode(fs, "archive:/CAB-small", read));
    // This node is the first 100 bytes of the data, which lie well before the cut.
    EXPECT_TRUE(read == data.substr(0, 100));
    // Both outcomes are allowed, an error or fewer bytes than the node's size; what must not
    // happen is a full-length success.
    const bool ok = ReadNode(fs, "archive:/CAB-rest", read);
    EXPECT_TRUE(!ok || read.size() < nodes[2].size);
}

TEST(ArchiveFileSystem, RemovingAReaderRemovesTheKeysItSharedWithAnother)
{
    const std::string data = MakeCompressibleData(1000);
    TemporaryFolder folder;
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ArchiveStorageReader* readers[2];
    const char* names[] = {"one.bundle", "two.bundle"};
    for (int i = 0; i < 2; ++i)
    {
        // Both archives hold a node called "shared", plus one named after the archive itself,
        // which tells whose names are left after a removal.
        const std::string path =
            WriteLz4Archive(folder / names[i], data, {{"shared", 0, 100, 0}, {names[i], 100, 100, 0}});
        readers[i] = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
        ASSERT_EQ(kArchiveHeaderOk, readers[i]->ReadHeader(FileEntry(path.c_str()), 0, true, true));
        // The reader gives up its file once the header is read; the later node reads still have to
        // work.
        readers[i]->ReleaseFile();
        EXPECT_TRUE(fs.AddReader(readers[i]));
    }
    std::string read;
    EXPECT_TRUE(ReadNode(fs, "archive:/shared", read));
    EXPECT_TRUE(fs.RemoveReader(readers[0]));
    // The name goes away entirely, although the second reader is still attached and has a node of
    // that name: there is no fallback to it. Its unshared name keeps working.
    EXPECT_FALSE(ReadNode(fs, "archive:/shared", read));
    EXPECT_FALSE(ReadNode(fs, "archive:/one.bundle", read));
    EXPECT_TRUE(ReadNode(fs, "archive:/two.bundle", read));
    EXPECT_TRUE(fs.HasReaders());
    EXPECT_TRUE(fs.RemoveReader(readers[1]));
    EXPECT_FALSE(fs.HasReaders());
    // RemoveReader only detaches; the references from creating the readers are still held here and
    // have to be given back.
    for (ArchiveStorageReader* reader : readers)
        reader->Release();
}

namespace
{
// File-level because the hook is a plain function without a context argument. Its content outlives
// a test, so it is cleared before use.
std::vector<std::string> s_ClosedAbove;
void RecordClosedAbove(const core::string& path)
{
    s_ClosedAbove.push_back(path.c_str());
}
} // namespace

// A node opens by its root with or without a slash after it, and a reader above keeps it open by the
// text it was opened with: removing the archive closes it under each.
TEST(ArchiveFileSystem, RemovingAReaderClosesItsNodesUnderEveryNameTheyOpenBy)
{
    const std::string data = MakeCompressibleData(1000);
    TemporaryFolder folder;
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    const std::string path = WriteLz4Archive(folder / "a.bundle", data, {{"n", 0, 100, 0}});
    ASSERT_EQ(kArchiveHeaderOk, reader->ReadHeader(FileEntry(path.c_str()), 0, true, true));
    reader->ReleaseFile();
    ASSERT_TRUE(fs.AddReader(reader));
    std::string read;
    // Both spellings have to be opened before the removal, since the reader is expected to close
    // its nodes under the names used for them.
    for (const char* named : {"archive:/n", "archive:n"})
        EXPECT_TRUE(ReadNode(fs, named, read)) << named;
    s_ClosedAbove.clear();
    // The hook goes in after the reads, so the list holds just what RemoveReader closes. It is
    // shared state, so the earlier hook is put back before any check.
    const CloseCachedFileHook previous = SetCloseCachedFileHook(&RecordClosedAbove);
    EXPECT_TRUE(fs.RemoveReader(reader));
    SetCloseCachedFileHook(previous);
    // Looks for each name rather than comparing lists, so extra closed names and their order don't
    // matter.
    for (const char* named : {"archive:/n", "archive:n"})
        EXPECT_NE(s_ClosedAbove.end(), std::find(s_ClosedAbove.begin(), s_ClosedAbove.end(), named)) << named;
    reader->Release();
}

// An archive held in memory has no path to be opened again by: the reader keeps the entry it was given
// open, through the header and every later read, and the bytes go with the reader.
TEST(ArchiveFileSystem, AnArchiveInMemoryReadsItsNodesThroughTheEntryItWasGiven)
{
    const std::string data = MakeCompressibleData(100000);
    TemporaryFolder folder;
    const std::string bytes = ReadTestFile(WriteLz4Archive(folder / "a.bundle", data, {{"n", 0, 100000, 0}}));
    // The final true passes ownership of this buffer to the entry, which is why the test has no
    // matching free. Buffer and entry use the same memory label.
    void* copy = VZ_MALLOC(kMemFile, bytes.size());
    std::memcpy(copy, bytes.data(), bytes.size());
    const FileEntry entry = OpenMemoryBufferAsEntry(kMemFile, kFileAccessRead, copy, bytes.size(), true);
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    LogRecorder log;
    ASSERT_EQ(kArchiveHeaderOk, reader->ReadHeader(entry, 0, true, true));
    // For an archive in memory this must not drop the entry, as there is no path to get the bytes
    // back from.
    reader->ReleaseFile();
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ASSERT_TRUE(fs.AddReader(reader));
    // The second pass shows that opening and closing a node once does not use up the entry.
    for (int pass = 0; pass < 2; ++pass)
    {
        std::string read;
        ASSERT_TRUE(ReadNode(fs, "archive:/n", read)) << pass;
        EXPECT_TRUE(read == data) << pass;
    }
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(fs.RemoveReader(reader));
    reader->Release();
}

TEST(ArchiveFileSystem, AnOpenFileKeepsItsReaderAfterTheFileSystemIsGone)
{
    const std::string data = MakeCompressibleData(100000);
    TemporaryFolder folder;
    FileEntry entry;
    ArchiveFileSystem* fs = VZ_NEW(ArchiveFileSystem, kMemFile)(kMemFile, "archive:/");
    ASSERT_TRUE(fs->Mount(WriteLz4Archive(folder / "a.bundle", data, {{"n", 0, 100000, 0}}).c_str()));
    entry.SetPath("archive:/n");
    ASSERT_TRUE(fs->Open(entry, kFileAccessRead, 0));
    // Has to be fetched while the entry still holds it; from here on the test owns the file and
    // deletes it at the end.
    IFile* file = static_cast<IFile*>(entry.GetHandle());
    // Take the file out of the entry and unbind it from the handler about to go.
    entry.SetHandle(nullptr);
    entry.SetPath("");
    VZ_DELETE(fs, kMemFile);
    std::string read(100000, '\0');
    uint64_t got = 0;
    // Goes straight to the file, since the handler no longer exists. It can only work if the open
    // file itself keeps the reader alive.
    EXPECT_TRUE(file->ReadAt(0, read.size(), &read[0], got));
    EXPECT_TRUE(read == data);
    VZ_DELETE(file, kMemFile);
}

TEST(ArchiveFileSystem, StoredNodesReportWhereTheyLieInTheArchiveFile)
{
    const std::string data = MakeRandomData(3000);
    TemporaryFolder folder;
    // Without compression, the node's bytes stand in the archive file exactly as they are in the
    // data, so one offset and size can describe them.
    const std::string archive = BuildTestArchive(data, {kCompressionNone, false, 1000}, {{"n", 500, 2000, 0}});
    const std::string path = folder / "stored.bundle";
    WriteTestFile(path, archive);
    ArchiveFileSystem fs(kMemFile, "archive:/");
    ASSERT_TRUE(fs.Mount(path.c_str()));
    FileEntry entry;
    entry.SetPath("archive:/n");
    core::string where;
    uint64_t offset = 0;
    uint64_t size = 0;
    // Works from the path alone, without opening the entry.
    ASSERT_TRUE(fs.GetFileLocation(entry, where, offset, size));
    // The location names the real archive file, not the "archive:/" path, so that the range can be
    // read from disk directly.
    EXPECT_EQ(path, where.c_str());
    // The node covers data bytes 500 to 2499, and the reported range of the file must hold the
    // same 2000 bytes.
    EXPECT_TRUE(archive.substr(offset, size) == data.substr(500, 2000));
}
} // namespace
