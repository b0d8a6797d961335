/*
 * Exercises file entries and accessors against real temporary folders and against an in-memory
 * handler that answers for paths starting with "archive:/". An entry is bound to a handler by its
 * path, so a copy or move between a disk path and an archive path has to stream the bytes, while
 * one inside the disk stays with the local handler. The archive tests set fault switches on the
 * handler before the call, then compare the disk, the handler's file map and the log afterwards.
 * The last tests cover an entry made from an IFile without a path, and an accessor whose open
 * failed.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/IFile.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/VirtualFileSystem/TestFileSystemHandler.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
TEST(FileEntry, PathIsCutToTheBufferAndKeepsItsTerminator)
{
    // Lengths on both sides of the limit: a path of kFilePathMaxLength characters is stored whole
    // and not flagged, while one of kFilePathCapacity characters is the first to be cut. The flag
    // is needed because a cut path has the same stored length as one that just fits.
    const struct
    {
        size_t length;
        size_t stored;
        bool truncated;
    } cases[] = {
        {0, 0, false},
        {kFilePathMaxLength, kFilePathMaxLength, false},
        {kFilePathCapacity, kFilePathMaxLength, true},
        {kFilePathCapacity + 60, kFilePathMaxLength, true},
    };
    for (const auto& c : cases)
    {
        // The leading slash counts towards the length, so length - 1 letters follow it. Zero is
        // handled apart because 0 - 1 in size_t would wrap to a huge count.
        const std::string path = "/" + std::string(c.length > 0 ? c.length - 1 : 0, 'p');
        FileEntry entry(c.length > 0 ? path.c_str() : "");
        EXPECT_EQ(c.stored, std::strlen(entry.GetPath())) << c.length;
        EXPECT_EQ(c.truncated, entry.IsPathTruncated()) << c.length;
    }
}

TEST(FileEntry, CutPathIsRefusedForWritesAndDeletes)
{
    TemporaryFolder folder;
    // A real file whose path is exactly the longest a buffer holds: what the long path is cut to.
    std::string victim = folder.Path();
    // The path is built from short folders because file systems limit a single name far below the
    // path limit. Each round adds 11 characters and the loop ends 21 to 31 characters below the
    // maximum, so after the slash the file name gets 20 to 30 letters.
    while (victim.size() + 11 < kFilePathMaxLength - 20)
    {
        victim += "/d123456789";
        ASSERT_EQ(0, ::mkdir(victim.c_str(), 0755));
    }
    victim += "/";
    victim += std::string(kFilePathMaxLength - victim.size(), 'v');
    ASSERT_EQ(kFilePathMaxLength, victim.size());
    WriteTestFile(victim, "keep me");
    // The first kFilePathMaxLength characters equal the victim's path, so cutting this longer path
    // yields the name of a different file that really exists.
    const std::string longPath = victim + "-and-more";

    FileEntry entry(longPath.c_str());
    ASSERT_TRUE(entry.IsPathTruncated());
    EXPECT_STREQ(victim.c_str(), entry.GetPath());
    // Queries still work on the cut path and answer for the victim. The calls that would change
    // something are the ones that must be refused.
    EXPECT_TRUE(entry.Exists());
    EXPECT_FALSE(entry.CreateAsFile());
    // The victim exists, so a create could fail for that reason alone. The general failure code is
    // checked as well as the result.
    EXPECT_EQ(kFileSystemErrorFailure, entry.GetError());
    EXPECT_FALSE(entry.CreateAsDirectory());
    EXPECT_FALSE(entry.Delete(false));
    EXPECT_FALSE(entry.Delete(true));
    EXPECT_FALSE(entry.SetAttributes(1, 1));
    EXPECT_FALSE(entry.Lock(kFileLockExclusive, nullptr));
    // Every writing mode is refused at the open, before a truncation could reach the victim, and
    // the reason is left on the accessor's own entry.
    for (int32_t mode : {kFileAccessWriteTruncate, kFileAccessReadWrite, kFileAccessAppend})
    {
        FileAccessor accessor;
        EXPECT_FALSE(accessor.Open(longPath.c_str(), mode)) << mode;
        EXPECT_EQ(kFileSystemErrorFailure, accessor.GetEntry().GetError());
    }
    {
        // Reading through a cut path is allowed, but the open reader still may not change the
        // file's length.
        FileAccessor reader;
        EXPECT_TRUE(reader.Open(longPath.c_str(), kFileAccessRead));
        EXPECT_FALSE(reader.Truncate(0));
    }
    WriteTestFile(folder / "source", "x");
    FileEntry source((folder / "source").c_str());
    // The cut path is tried as destination and as source. The source role matters too, since a
    // successful move removes its source.
    EXPECT_FALSE(source.CopyTo(entry, kFileTransferDeleteDestination));
    EXPECT_FALSE(source.MoveTo(entry, 0));
    FileEntry victimMover(longPath.c_str());
    FileEntry elsewhere((folder / "elsewhere").c_str());
    EXPECT_FALSE(victimMover.MoveTo(elsewhere, 0));
    EXPECT_EQ("keep me", ReadTestFile(victim));
    EXPECT_TRUE(TestPathExists(folder / "source"));
}

TEST(FileEntry, BackslashesBecomeSlashesOnSetButCopiesKeepTheirBytes)
{
    FileEntry entry("a\\b\\c.txt");
    EXPECT_STREQ("a/b/c.txt", entry.GetPath());
    EXPECT_STREQ("c.txt", entry.GetLastComponent());
    // The constructor turns backslashes into slashes, this setter does not. A copy has to take the
    // stored bytes over as they are, or "x\y" would become "x/y" and name another file. The last
    // component is still found behind a backslash.
    FileEntry raw;
    raw.SetPathKeepingSeparators("x\\y");
    FileEntry copy(raw);
    EXPECT_STREQ("x\\y", copy.GetPath());
    EXPECT_STREQ("y", copy.GetLastComponent());
    EXPECT_STREQ("plain", FileEntry("plain").GetLastComponent());
    EXPECT_STREQ("Local", copy.GetHandler()->GetName());
}

TEST(FileEntry, CopyingAnEmptyFileCreatesAnEmptyDestination)
{
    TemporaryFolder folder;
    WriteTestFile(folder / "empty", "");
    FileEntry source((folder / "empty").c_str());
    FileEntry destination((folder / "copy").c_str());
    // With zero bytes to transfer, creating the destination must not depend on a write taking
    // place.
    EXPECT_TRUE(source.CopyTo(destination, 0));
    EXPECT_TRUE(TestPathExists(folder / "copy"));
    EXPECT_EQ("", ReadTestFile(folder / "copy"));
}

TEST(FileEntry, CopyingATreeCopiesByLastComponentOntoAnExistingFolder)
{
    TemporaryFolder folder;
    ::mkdir((folder / "tree").c_str(), 0755);
    ::mkdir((folder / "tree/sub").c_str(), 0755);
    WriteTestFile(folder / "tree/a.txt", "alpha");
    WriteTestFile(folder / "tree/sub/b.txt", std::string(200000, 'b'));
    ::mkdir((folder / "out").c_str(), 0755);
    // The content of "tree" lands directly in "out" without a "tree" level between: tree/sub/b.txt
    // becomes out/sub/b.txt. That "out" already exists is no error.
    FileEntry source((folder / "tree").c_str());
    FileEntry destination((folder / "out").c_str());
    EXPECT_TRUE(source.CopyTo(destination, 0));
    EXPECT_EQ("alpha", ReadTestFile(folder / "out/a.txt"));
    EXPECT_EQ(std::string(200000, 'b'), ReadTestFile(folder / "out/sub/b.txt"));
}

TEST(FileEntry, NoOverwriteKeepsAnExistingDestination)
{
    TemporaryFolder folder;
    WriteTestFile(folder / "new", "new");
    WriteTestFile(folder / "old", "old");
    FileEntry source((folder / "new").c_str());
    FileEntry destination((folder / "old").c_str());
    // Keeping the old file counts as success, so a caller can't tell from the result whether
    // anything was copied. With no flags the same copy replaces the content.
    EXPECT_TRUE(source.CopyTo(destination, kFileTransferNoOverwrite));
    EXPECT_EQ("old", ReadTestFile(folder / "old"));
    EXPECT_TRUE(source.CopyTo(destination, 0));
    EXPECT_EQ("new", ReadTestFile(folder / "old"));
}

TEST(FileEntry, CrossHandlerCopyFailsWhenTheSourceStopsDelivering)
{
    TemporaryFolder folder;
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    archive.files["archive:/big"] = std::string(100000, 'z');
    // Reads answer true with nothing past 70000 bytes: the copy must end, not spin.
    archive.stallReadsAt = 70000;
    FileEntry source("archive:/big");
    FileEntry destination((folder / "big").c_str());
    // Only 70000 of 100000 bytes arrive, so a read that succeeds with nothing has to end as a
    // failed copy. The bound also rules out tiny blocks: nine calls at most for 70000 bytes means
    // more than 7000 bytes a call on average.
    EXPECT_FALSE(source.CopyTo(destination, 0));
    EXPECT_LT(archive.readCalls, 10);
}

TEST(FileEntry, CrossHandlerCopyRepeatsShortWritesUntilEveryByteIsThere)
{
    TemporaryFolder folder;
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    std::string content;
    // The repeating alphabet makes a lost or doubled chunk visible: 1000 % 26 is 12, so skipping
    // one chunk of 1000 bytes shifts all later letters by 12.
    for (int i = 0; i < 70000; ++i)
        content += static_cast<char>('a' + i % 26);
    WriteTestFile(folder / "source", content);
    // Each write takes at most 1000 bytes, so the 70000 bytes need at least 70 writes, each going
    // on where the previous one stopped.
    archive.maxWriteChunk = 1000;
    FileEntry source((folder / "source").c_str());
    FileEntry destination("archive:/copy");
    EXPECT_TRUE(source.CopyTo(destination, 0));
    EXPECT_EQ(content, archive.files["archive:/copy"]);
}

TEST(FileEntry, MoveWithinTheDiskRenames)
{
    TemporaryFolder folder;
    WriteTestFile(folder / "from", "payload");
    FileEntry source((folder / "from").c_str());
    FileEntry destination((folder / "to").c_str());
    // Both paths belong to the local handler. Only the outcome is checked: the old name is gone
    // and the content is found under the new one.
    EXPECT_TRUE(source.MoveTo(destination, 0));
    EXPECT_FALSE(TestPathExists(folder / "from"));
    EXPECT_EQ("payload", ReadTestFile(folder / "to"));
}

TEST(FileEntry, MoveAcrossHandlersCopiesThenDeletesTheSource)
{
    TemporaryFolder folder;
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    archive.files["archive:/doc"] = "moved bytes";
    FileEntry source("archive:/doc");
    FileEntry destination((folder / "doc").c_str());
    // The source may be deleted only after its bytes have reached the destination, since no other
    // copy exists. The empty count shows that the delete went to the archive handler.
    EXPECT_TRUE(source.MoveTo(destination, 0));
    EXPECT_EQ("moved bytes", ReadTestFile(folder / "doc"));
    EXPECT_EQ(0u, archive.files.count("archive:/doc"));
}

TEST(FileEntry, MoveWithBackupLeavesNoBackupAfterSuccess)
{
    TemporaryFolder folder;
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    archive.files["archive:/doc"] = "fresh";
    WriteTestFile(folder / "doc", "stale");
    FileEntry source("archive:/doc");
    FileEntry destination((folder / "doc").c_str());
    // The backup sits beside the destination under its name plus ".bak", and a successful move has
    // to remove it again.
    EXPECT_TRUE(source.MoveTo(destination, kFileTransferBackupDestination));
    EXPECT_EQ("fresh", ReadTestFile(folder / "doc"));
    EXPECT_FALSE(TestPathExists(folder / "doc.bak"));
}

TEST(FileEntry, FailedMoveWithBackupRestoresTheOldContent)
{
    TestLogRecorder log;
    TemporaryFolder folder;
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    archive.files["archive:/doc"] = "fresh";
    // Reads fail while the source still exists, so the move breaks down during the copy, when the
    // old destination must be recoverable.
    archive.failReads = true;
    WriteTestFile(folder / "doc", "stale");
    FileEntry source("archive:/doc");
    FileEntry destination((folder / "doc").c_str());
    EXPECT_FALSE(source.MoveTo(destination, kFileTransferBackupDestination));
    EXPECT_EQ("stale", ReadTestFile(folder / "doc"));
    EXPECT_FALSE(TestPathExists(folder / "doc.bak"));
    EXPECT_EQ(1u, archive.files.count("archive:/doc"));
    // A rollback that works is not logged. The caller learns of the failed move from the result
    // alone.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(FileEntry, FailedCrossHandlerMoveLeavesNoHalfCopy)
{
    TemporaryFolder folder;
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    archive.files["archive:/doc"] = std::string(100000, 'q');
    // The stall comes after 65536 of 100000 bytes, so a destination may already be partly written
    // when the copy gives up. It has to be deleted, and the source kept.
    archive.stallReadsAt = 65536;
    FileEntry source("archive:/doc");
    FileEntry destination((folder / "doc").c_str());
    EXPECT_FALSE(source.MoveTo(destination, 0));
    EXPECT_FALSE(TestPathExists(folder / "doc"));
    EXPECT_EQ(1u, archive.files.count("archive:/doc"));
}

TEST(FileEntry, FailedCleanupAfterAFailedMoveIsLogged)
{
    TestLogRecorder log;
    TemporaryFolder folder;
    TestFileSystemHandler archive("archive:/", "TestArchive");
    ScopedMount mount(archive);
    archive.files["archive:/doc"] = "abc";
    // The destination cannot be written, so the copy fails, and there is nothing to clean up.
    const std::string target = folder / "absent/doc";
    FileEntry source("archive:/doc");
    FileEntry destination(target.c_str());
    EXPECT_FALSE(source.MoveTo(destination, 0));
    // Removing a destination that was never made fails too, and that failure is what gets logged.
    // The failed copy adds no entry of its own.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Unable to cleanup copied data after failed file move operation from 'archive:/doc' to '" + target + "'.",
              log.Entries()[0].message);
    EXPECT_EQ(kLogModeError, log.Entries()[0].mode);
    EXPECT_EQ(1u, archive.files.count("archive:/doc"));
}

// A read-only IFile over a string. ReadAt, Read and Seek share one position, and the writing calls
// answer false.
class StringFile : public IFile
{
public:
    explicit StringFile(std::string text) : m_Text(std::move(text)) {}
    bool IsOpen() override { return true; }
    bool Close() override { return true; }
    // Moves the shared position first, so a following Read continues behind the range. For
    // "adapter text", position 8 and size 4 copy "text" and leave the position at 12.
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        m_Position = position;
        return Read(size, buffer, bytesRead);
    }
    bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        // Clamped to what is left, so a read at the end succeeds with zero bytes. The subtraction
        // is unsigned and relies on the position not lying past the end.
        bytesRead = std::min<uint64_t>(size, m_Text.size() - m_Position);
        std::memcpy(buffer, m_Text.data() + m_Position, static_cast<size_t>(bytesRead));
        m_Position += bytesRead;
        return true;
    }
    bool WriteAt(uint64_t, uint64_t, const void*, uint64_t&) override { return false; }
    bool Write(uint64_t, const void*, uint64_t&) override { return false; }
    // The origin is ignored: each offset counts from the start of the text.
    bool Seek(int64_t offset, int32_t) override
    {
        m_Position = static_cast<uint64_t>(offset);
        return true;
    }
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t) override { return false; }
    uint64_t Size() override { return m_Text.size(); }
    bool ReservedCapability() override { return true; }

private:
    std::string m_Text;
    uint64_t m_Position = 0;
};

TEST(IFileAdapter, PresentsAFileWithoutAPathAndGoesAwayOnClose)
{
    // Allocated under the same memory label that is handed to MakeFileEntryForFile. The test never
    // frees the file itself.
    StringFile* file = VZ_NEW(StringFile, kMemFile)("adapter text");
    FileEntry entry = MakeFileEntryForFile(kMemFile, file, true);
    // Without a path there is no handler to look up, so the calls go through the entry's I/O
    // object instead.
    EXPECT_EQ(nullptr, entry.GetHandler());
    ASSERT_NE(nullptr, entry.GetIO());
    FileAccessorHandler* io = entry.GetIO();
    ASSERT_TRUE(io->Open(entry, kFileAccessRead, 0));
    EXPECT_EQ(12u, entry.GetSize());
    // Zero filled, so the four bytes read below are followed by a terminator and can be compared
    // as a string.
    char buffer[16] = {};
    uint64_t got = 0;
    EXPECT_TRUE(io->ReadAt(entry, 8, 4, buffer, got));
    EXPECT_STREQ("text", buffer);
    EXPECT_TRUE(io->Close(entry));
    // Closing takes the I/O object off the entry, so the io pointer must not be used after this.
    // With neither handler nor I/O object left, the entry can't be opened again.
    EXPECT_EQ(nullptr, entry.GetIO());
    EXPECT_FALSE(entry.Exists());
    FileAccessor accessor;
    EXPECT_FALSE(accessor.OpenEntry(entry, kFileAccessRead));
}

TEST(FileAccessor, FailedOpenStillCountsAsOpenedAndClosesHarmlessly)
{
    TemporaryFolder folder;
    FileAccessor accessor;
    EXPECT_TRUE(accessor.Close());
    EXPECT_FALSE(accessor.Open((folder / "missing").c_str(), kFileAccessRead));
    // Opened here means that an open was attempted, not that it worked. Callers have to go by the
    // result of Open or the entry's error.
    EXPECT_TRUE(accessor.IsOpened());
    EXPECT_EQ(kFileSystemErrorNotFound, accessor.GetEntry().GetError());
    // Closing is harmless after a failed open, when repeated, and, as above, before any open.
    EXPECT_TRUE(accessor.Close());
    EXPECT_TRUE(accessor.Close());
}
} // namespace
