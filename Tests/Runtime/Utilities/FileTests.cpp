/*
 * Checks File against real files in a temporary folder: position tracking, reopening, retries and
 * failed closes. The fixture swaps the pause between attempts for a recorder, so retry tests
 * finish at once and can add up the pauses. Where failures are injected, the back end is declared
 * before the File, so the File is destroyed while that back end is still installed.
 */
#include "Runtime/Utilities/File.h"
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Utilities/FileSystemBackend.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Utilities/FileSystemTestBackend.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
// Lives outside the fixture because the sleep hook is a plain function that carries no context;
// SetUp empties it for each test.
std::vector<double> s_Sleeps;

void RecordSleep(double seconds)
{
    s_Sleeps.push_back(seconds);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a folder.
        ASSERT_FALSE(m_Folder.Path().empty());
        s_Sleeps.clear();
        File::SetRetrySleepFunctionForTesting(&RecordSleep);
    }
    // Passing null drops the recorder, so later tests outside this fixture do not keep using it.
    void TearDown() override { File::SetRetrySleepFunctionForTesting(nullptr); }

    TemporaryFolder m_Folder;
};

TEST_F(FileTest, SequentialWritesAndReadsTrackThePosition)
{
    const std::string path = m_Folder / "seq";
    File file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileWriteMode));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Write("hello ", 6));
    EXPECT_TRUE(file.Write("world", 5));
    EXPECT_EQ(11u, file.GetPosition());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ("hello world", ReadAll(path));

    ASSERT_TRUE(file.Open(path.c_str(), kFileReadMode));
    EXPECT_EQ(11, file.GetSize());
    char buffer[16] = {};
    EXPECT_EQ(5u, file.ReadNext(buffer, 5));
    EXPECT_EQ(std::string("hello"), std::string(buffer, 5));
    // Five of the 11 bytes are consumed, so a request for 16 returns the remaining 6.
    EXPECT_EQ(6u, file.ReadNext(buffer, 16)); // short at the end
    EXPECT_EQ(11u, file.GetPosition());

    // A read at an explicit offset also moves the shared position: 8 plus the 3 bytes found gives
    // 11. Past the end it reads nothing, yet the position still becomes the requested 20.
    EXPECT_EQ(3u, file.Read(8, 10, buffer));
    EXPECT_EQ(std::string("rld"), std::string(buffer, 3));
    EXPECT_EQ(11u, file.GetPosition());
    EXPECT_EQ(0u, file.Read(20, 4, buffer));
    EXPECT_EQ(20u, file.GetPosition());
}

TEST_F(FileTest, ReopeningClosesTheFirstFile)
{
    const std::string first = m_Folder / "first";
    const std::string second = m_Folder / "second";
    File file;
    ASSERT_TRUE(file.Open(first.c_str(), kFileWriteMode));
    file.Write("1", 1);
    // There is no Close in between; the first file's content below shows that Open finished it.
    ASSERT_TRUE(file.Open(second.c_str(), kFileWriteMode));
    file.Write("22", 2);
    file.Close();
    EXPECT_EQ("1", ReadAll(first));
    EXPECT_EQ("22", ReadAll(second));
}

TEST_F(FileTest, FailedOpenLeavesTheFileClosed)
{
    File file;
    EXPECT_FALSE(file.Open((m_Folder / "missing").c_str(), kFileReadMode));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(-1, file.GetSize());
    char buffer[4];
    EXPECT_EQ(0u, file.ReadNext(buffer, 4));
    EXPECT_FALSE(file.Write("x", 1));
    // Closing a file that is not open counts as success.
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(s_Sleeps.empty());
}

TEST_F(FileTest, RetryFlagTriesFiveTimesWithPausesBetween)
{
    struct Case
    {
        uint32_t flags;
        int attempts;
    };
    // The last case sets a flag bit that must not trigger retries, so it makes a single attempt.
    const Case cases[] = {{0, 1}, {kFileOpenFlagRetry, 5}, {1, 1}};
    for (const Case& c : cases)
    {
        FileSystemTestBackend backend;
        backend.failOpen = true;
        s_Sleeps.clear();
        File file;
        EXPECT_FALSE(file.Open((m_Folder / "locked").c_str(), kFileReadMode, c.flags));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(c.attempts, backend.openCalls) << c.flags;
        double total = 0;
        for (double pause : s_Sleeps)
            total += pause;
        // Pauses fall between attempts, not after the last: five attempts give four pauses of 0.2,
        // or 0.8 seconds in total.
        EXPECT_EQ(static_cast<size_t>(c.attempts - 1), s_Sleeps.size());
        EXPECT_NEAR(0.2 * (c.attempts - 1), total, 1e-9);
    }
}

TEST_F(FileTest, RetryStopsAtTheFirstSuccess)
{
    const std::string path = m_Folder / "present";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // opened below.
    std::ofstream(path) << "x";
    FileSystemTestBackend backend;
    File file;
    EXPECT_TRUE(file.Open(path.c_str(), kFileReadMode, kFileOpenFlagRetry));
    EXPECT_EQ(1, backend.openCalls);
    EXPECT_TRUE(s_Sleeps.empty());
}

TEST_F(FileTest, FailedClosePostsAnErrorWithThePath)
{
    const std::string path = m_Folder / "closing";
    FileSystemTestBackend backend;
    backend.failClose = true;
    TestLogRecorder log;
    {
        File file;
        ASSERT_TRUE(file.Open(path.c_str(), kFileWriteMode));
        EXPECT_FALSE(file.Close());
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(file.Close()); // nothing left to close
    }
    // One entry only: neither the second Close nor the destructor at the end of the scope reports
    // the failure again.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Closing file " + path, log.Entries()[0].message);
    EXPECT_EQ(1, log.Entries()[0].mode);
    EXPECT_EQ(481, log.Entries()[0].line);

    // The destructor closes too; a whole-file write whose close fails has not reached the disk.
    EXPECT_FALSE(WriteBytesToFile("abc", 3, path.c_str()));
}
} // namespace
