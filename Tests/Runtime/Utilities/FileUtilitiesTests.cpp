/*
 * Exercises the path, folder, deletion, whole-file, listing, flag and temporary directory helpers
 * on the real disk. Tests work inside the fixture's temporary folder, where P builds an absolute
 * path and S converts results back for comparison. The current directory set through
 * SetCurrentDirectory outlives a test, so TearDown resets it. Failures that a disk will not give
 * on demand come from a FileSystemTestBackend declared inside the test, which is active from that
 * declaration to the end of its scope.
 */
#include "Runtime/Utilities/FileUtilities.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Utilities/FileSystemTestBackend.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
std::string S(const core::string& text)
{
    // Passes the size along, so text with embedded zero bytes is compared whole.
    return std::string(text.c_str(), text.size());
}

void WriteFile(const std::string& path, const std::string& contents)
{
    // The unnamed stream is destroyed with this statement, which flushes and closes the file
    // before the helper returns.
    std::ofstream(path, std::ios::binary) << contents;
}

bool IsFolder(const std::string& path)
{
    // Asks the system directly, so checks of created folders do not rest on the functions under
    // test.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class FileUtilitiesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_Folder.Path().empty()); }
    // Runs even after a failed assertion has ended the body early, so the override cannot leak
    // into the next test.
    void TearDown() override { ResetCurrentDirectory(); }

    core::string P(const std::string& name) const { return core::string((m_Folder / name).c_str()); }

    TemporaryFolder m_Folder;
};

TEST_F(FileUtilitiesTest, RelativePathsResolveAgainstTheCurrentDirectory)
{
    const core::string previous = SetCurrentDirectory(m_Folder.Path().c_str());
    // The return value is the previous override, which is empty at first, and not the working
    // directory of the process.
    EXPECT_TRUE(previous.empty());
    EXPECT_EQ(m_Folder / "x/y", S(ToAbsolutePath("x/y")));
    EXPECT_EQ("/abs/path", S(ToAbsolutePath("/abs/path")));
    EXPECT_EQ(m_Folder.Path(), S(GetCurrentDirectory()));

    WriteFile(m_Folder / "rel.txt", "abc");
    EXPECT_TRUE(IsFileCreated("rel.txt"));
    EXPECT_EQ(3, GetFileLength("rel.txt"));

    // Hands back the folder set at the top of the test; the new value is dropped by the reset that
    // follows.
    EXPECT_EQ(m_Folder.Path(), S(SetCurrentDirectory("/elsewhere")));
    ResetCurrentDirectory();
    char working[4096];
    ASSERT_NE(nullptr, getcwd(working, sizeof(working)));
    // With no override left, the answer falls back to the working directory of the process.
    EXPECT_EQ(std::string(working), S(GetCurrentDirectory()));
}

TEST_F(FileUtilitiesTest, QueriesTellFilesFromFolders)
{
    WriteFile(m_Folder / "file", "12345");
    ASSERT_TRUE(CreateDirectory(P("folder")));

    EXPECT_TRUE(IsFileCreated(P("file")));
    EXPECT_FALSE(IsDirectoryCreated(P("file")));
    EXPECT_TRUE(IsDirectoryCreated(P("folder")));
    EXPECT_FALSE(IsFileCreated(P("folder")));
    EXPECT_FALSE(IsFileCreated(P("missing")));
    EXPECT_FALSE(IsDirectoryCreated(P("missing")));
    EXPECT_EQ(5, GetFileLength(P("file")));
    // A missing file reports -1, which keeps it apart from an empty one with length 0.
    EXPECT_EQ(-1, GetFileLength(P("missing")));
}

TEST_F(FileUtilitiesTest, CreateDirectoryOverAFileFailsAndAnExistingFolderSucceeds)
{
    WriteFile(m_Folder / "file", "x");
    ASSERT_TRUE(CreateDirectory(P("folder")));
    EXPECT_TRUE(CreateDirectory(P("folder")));
    EXPECT_FALSE(CreateDirectory(P("file")));
}

TEST_F(FileUtilitiesTest, CreateDirectoryFailurePrintsPathErrorAndCurrentDirectory)
{
    // A plain file used as a parent makes creation fail with ENOTDIR whatever the user's
    // permissions, so the message can be predicted.
    WriteFile(m_Folder / "file", "x");
    // This folder need not exist; the message only has to repeat the text set here.
    SetCurrentDirectory("/current/dir");
    TestLogRecorder log;
    EXPECT_FALSE(CreateDirectory(P("file/sub")));
    const std::string expected = "CreateDirectory '" + (m_Folder / "file/sub") + "' failed: " +
                                 std::strerror(ENOTDIR) + " (current dir: /current/dir)";
    EXPECT_NE(std::string::npos, log.Text().find(expected)) << log.Text();
}

TEST_F(FileUtilitiesTest, CreateDirectoryAcceptsAFolderARivalMadeFirst)
{
    FileSystemTestBackend backend;
    // The folder is there by the time creation reports "exists", so the call has to succeed and
    // print no failure.
    backend.racedDirectoryCreation = true;
    TestLogRecorder log;
    EXPECT_TRUE(CreateDirectory(P("raced")));
    EXPECT_TRUE(IsFolder(m_Folder / "raced"));
    EXPECT_EQ(std::string::npos, log.Text().find("CreateDirectory"));
}

TEST_F(FileUtilitiesTest, CreateDirectoryRecursiveMakesEachMissingParent)
{
    // One parent exists beforehand, so the recursion has to accept it and create only what lies
    // below.
    ASSERT_TRUE(CreateDirectory(P("a")));
    EXPECT_TRUE(CreateDirectoryRecursive(P("a/b/c")));
    EXPECT_TRUE(IsFolder(m_Folder / "a/b"));
    EXPECT_TRUE(IsFolder(m_Folder / "a/b/c"));

    // The trailing slash must not count as one more, nameless folder.
    EXPECT_TRUE(CreateDirectoryRecursive(P("x/y/z/")));
    EXPECT_TRUE(IsFolder(m_Folder / "x/y/z"));

    WriteFile(m_Folder / "file", "x");
    TestLogRecorder log;
    // A file blocks the first level, so the failure has to travel up and nothing below may be
    // created.
    EXPECT_FALSE(CreateDirectoryRecursive(P("file/b/c")));
    EXPECT_FALSE(IsFolder(m_Folder / "file/b"));
}

TEST_F(FileUtilitiesTest, CreateFromTextAndCreateFileIfMissing)
{
    WriteFile(m_Folder / "file", "x");
    EXPECT_FALSE(CreateDirectoryFromText(P("file").c_str(), true));
    EXPECT_TRUE(CreateDirectoryFromText(P("p/q").c_str(), true));
    EXPECT_TRUE(IsFolder(m_Folder / "p/q"));
    TestLogRecorder log;
    // With false, parents are not created, so this fails because "r" is missing. The next call
    // succeeds because "p/q" already exists.
    EXPECT_FALSE(CreateDirectoryFromText(P("r/s").c_str(), false));
    EXPECT_TRUE(CreateDirectoryFromText(P("p/q").c_str(), false));

    EXPECT_TRUE(CreateFileIfMissing(P("new").c_str()));
    EXPECT_EQ(0, GetFileLength(P("new")));
    EXPECT_TRUE(CreateFileIfMissing(P("file").c_str()));
    EXPECT_EQ(1, GetFileLength(P("file"))); // left as it was
    // A folder already holds this name, so no file can stand there.
    EXPECT_FALSE(CreateFileIfMissing(P("p").c_str()));
}

TEST_F(FileUtilitiesTest, DeletingRecursesIntoFolders)
{
    ASSERT_TRUE(CreateDirectoryRecursive(P("tree/a/b")));
    WriteFile(m_Folder / "tree/a/b/f", "x");
    WriteFile(m_Folder / "tree/g", "y");

    // Without recursion a folder that has contents is refused and must stay as it was; a single
    // file goes either way.
    EXPECT_FALSE(DeletePathIfExists(P("tree").c_str(), false)); // not empty
    EXPECT_TRUE(IsFolder(m_Folder / "tree"));
    EXPECT_TRUE(DeletePathIfExists(P("tree/g").c_str(), false));
    // This call takes no flag and removes the remaining "a/b/f" along with the folders.
    EXPECT_TRUE(DeleteFileOrDirectory(P("tree")));
    EXPECT_FALSE(IsDirectoryCreated(P("tree")));
    // Finding nothing to delete gives false, even with recursion on.
    EXPECT_FALSE(DeletePathIfExists(P("tree").c_str(), true));
    EXPECT_FALSE(DeleteFileOrDirectory(P("tree")));
}

TEST_F(FileUtilitiesTest, ReadAndWriteWholeFiles)
{
    // The length is passed because the text has a zero at index 4, where a plain string
    // constructor would stop. Both directions must carry all 8 bytes.
    const std::string bytes("line\0two", 8);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), P("data")));
    core::string text;
    ASSERT_TRUE(ReadTextFile(text, P("data")));
    EXPECT_EQ(bytes, S(text));

    char part[3] = {};
    // The offset comes before the count: skipping 5 bytes passes "line" and the zero, and 3 bytes
    // remain.
    EXPECT_TRUE(ReadFromFile(P("data"), part, 5, 3));
    EXPECT_EQ(std::string("two"), std::string(part, 3));

    ASSERT_TRUE(WriteBytesToFile("", 0, P("empty")));
    // Stale content is put in first, so the check shows that reading an empty file clears the
    // text.
    text = "old";
    EXPECT_TRUE(ReadTextFile(text, P("empty")));
    EXPECT_TRUE(text.empty());
}

TEST_F(FileUtilitiesTest, ReadFailuresLeaveOrEmptyTheText)
{
    core::string text("kept");
    EXPECT_FALSE(ReadTextFile(text, P("missing")));
    EXPECT_EQ("kept", S(text));

    ASSERT_TRUE(CreateDirectory(P("folder")));
    // A folder cannot be read as a text file, and here too the caller's text is left alone.
    EXPECT_FALSE(ReadTextFile(text, P("folder")));
    EXPECT_EQ("kept", S(text));

    char buffer[4];
    EXPECT_FALSE(ReadFromFile(P("missing"), buffer, 0, 4));
    // Writing does not create missing parent folders.
    EXPECT_FALSE(WriteBytesToFile("abc", 3, P("no/such/folder/file")));
}

TEST_F(FileUtilitiesTest, ShortReadEmptiesTheText)
{
    // A size above the content stands in for a file that shrinks while it is read.
    class ShrinkingBackend : public FileSystemTestBackend
    {
    public:
        // For the 3-byte file below this reports 13, so the read comes back 10 bytes short. By
        // then the text has been given up, so it ends empty and not "kept" as when the file is
        // missing.
        int64_t GetSize(const char* path) override { return PosixFileSystemBackend::GetSize(path) + 10; }
    };
    WriteFile(m_Folder / "short", "abc");
    ShrinkingBackend backend;
    core::string text("kept");
    EXPECT_FALSE(ReadTextFile(text, P("short")));
    EXPECT_TRUE(text.empty());
}

TEST_F(FileUtilitiesTest, FolderContentsInTheThreeForms)
{
    ASSERT_TRUE(CreateDirectoryRecursive(P("list/sub")));
    // "b" is made before "a", yet the listings below are expected in name order.
    WriteFile(m_Folder / "list/b", "");
    WriteFile(m_Folder / "list/a", "");

    FolderContents asEnumerated;
    EXPECT_TRUE(GetFolderContentsAtPath(P("list"), 0, asEnumerated, kFolderContentsAsEnumerated, ""));
    EXPECT_EQ((FolderContents{P("list/a"), P("list/b"), P("list/sub")}), asEnumerated);

    FolderContents fromBase;
    // The base is cut off together with its slash, so "list/a" becomes "a".
    GetFolderContentsAtPath(P("list"), 0, fromBase, kFolderContentsRelativeToBase, P("list"));
    EXPECT_EQ((FolderContents{"a", "b", "sub"}), fromBase);

    // The third form resolves "list" against this folder and keeps the "list/" prefix in its
    // results.
    SetCurrentDirectory(m_Folder.Path().c_str());
    FolderContents fromCurrent;
    GetFolderContentsAtPath("list", 0, fromCurrent, kFolderContentsRelativeToCurrentDirectory, "");
    EXPECT_EQ((FolderContents{"list/a", "list/b", "list/sub"}), fromCurrent);

    FolderContents none;
    // A missing folder is not an error; it gives true and an empty list.
    EXPECT_TRUE(GetFolderContentsAtPath(P("missing"), 0, none, kFolderContentsAsEnumerated, ""));
    EXPECT_TRUE(none.empty());
}

TEST_F(FileUtilitiesTest, FileFlagsAreMergedUnderTheMask)
{
    WriteFile(m_Folder / "flagged", "x");
    const std::string path = m_Folder / "flagged";
    // The probe tries a harmless attribute first, because a refusal by the file system says
    // nothing about SetFileFlags.
    uint32_t probe = 0;
    if (::setxattr(path.c_str(), "user.vuruz.probe", &probe, sizeof(probe), 0) != 0)
        GTEST_SKIP() << "this file system refuses user extended attributes";

    ASSERT_TRUE(SetFileFlags(P("flagged"), 10, 10));
    // The mask comes before the value: (10 & ~3) | (1 & 3) is 8 | 1, which is 9.
    ASSERT_TRUE(SetFileFlags(P("flagged"), 3, 1));
    uint32_t word = 0;
    ASSERT_EQ(static_cast<ssize_t>(sizeof(word)),
              ::getxattr(path.c_str(), PosixFileSystemBackend::kFileFlagsAttribute, &word, sizeof(word)));
    EXPECT_EQ(9u, word); // bit 3 kept, bit 1 cleared, bit 0 set
    EXPECT_FALSE(SetFileFlags(P("missing"), 1, 0));
}

TEST_F(FileUtilitiesTest, UniqueTemporaryDirectoryIsBasePlus32HexDigits)
{
    // The base is a plain prefix and the digits are appended directly, so the slash has to be part
    // of it.
    const std::string base = m_Folder.Path() + "/";
    const core::string first = CreateUniqueTemporaryDirectory(base.c_str(), 3);
    const core::string second = CreateUniqueTemporaryDirectory(base.c_str(), 3);
    ASSERT_EQ(base.size() + 32, first.size());
    EXPECT_EQ(base, S(first).substr(0, base.size()));
    // The search starts behind the base, whose own characters need not be hex digits.
    EXPECT_EQ(std::string::npos, S(first).find_first_not_of("0123456789abcdef", base.size()));
    EXPECT_TRUE(IsFolder(S(first)));
    EXPECT_NE(S(first), S(second));
}

TEST_F(FileUtilitiesTest, UniqueTemporaryDirectoryWarnsAndGivesUp)
{
    const std::string base = m_Folder.Path() + "/";
    FileSystemTestBackend backend;
    {
        TestLogRecorder log;
        // With no attempts allowed, the call returns empty before it asks the back end anything or
        // logs a warning.
        EXPECT_TRUE(CreateUniqueTemporaryDirectory(base.c_str(), 0).empty());
        EXPECT_EQ(0, backend.existsCalls);
        EXPECT_TRUE(log.Entries().empty());
    }
    {
        // Every candidate name now looks taken, so each of the two attempts logs one warning and
        // the call then gives up.
        backend.reportEverythingExists = true;
        TestLogRecorder log;
        EXPECT_TRUE(CreateUniqueTemporaryDirectory(base.c_str(), 2).empty());
        ASSERT_EQ(2u, log.Entries().size());
        for (const TestLogRecorder::Entry& entry : log.Entries())
        {
            EXPECT_EQ(0, entry.message.find("Temporary cache directory '" + base)) << entry.message;
            // The lead-in up to the quote has 27 characters, the name adds the base and 32 digits,
            // and 8 more characters end the message.
            EXPECT_EQ(base.size() + 27 + 32 + 8, entry.message.size()) << entry.message;
            EXPECT_EQ(0x200, entry.mode);
            EXPECT_EQ(369, entry.line);
        }
    }
    {
        // Names must look free again, or the attempts would stop at the existence check and never
        // reach the failing creation.
        backend.reportEverythingExists = false;
        backend.failDirectoryCreation = true;
        TestLogRecorder log;
        EXPECT_TRUE(CreateUniqueTemporaryDirectory(base.c_str(), 3).empty());
        ASSERT_EQ(3u, log.Entries().size());
        EXPECT_EQ(0, log.Entries()[0].message.find("Failed to create temporary cache directory '" + base));
        EXPECT_EQ(0x200, log.Entries()[0].mode);
        EXPECT_EQ(376, log.Entries()[0].line);
    }
}
} // namespace
