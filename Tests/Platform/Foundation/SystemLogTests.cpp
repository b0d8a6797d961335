/*
 * Checks the exact text SystemLog writes: its time stamp, its process and thread prefix, its line
 * ends, and that lines stay whole under load. The fixture points the log at a memory stream, each
 * test logs and then takes the text back through Written, and the old stream returns afterwards.
 * The log's stream is shared by the whole process, so threads started by a test must be joined
 * before the fixture lets go of it.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <set>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Platform/Foundation/SystemLog.h"
#include "Tests/Platform/Foundation/FoundationTestEnvironment.h"

namespace
{
// Collects what the log writes into memory for the test's duration.
class SystemLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Stream = ::open_memstream(&m_Buffer, &m_Size);
        ASSERT_NE(m_Stream, nullptr);
        m_Previous = SetSystemLogStream(m_Stream);
    }
    void TearDown() override
    {
        // The log must be off this stream before it is closed. The buffer is freed last, because
        // fclose may still flush into it and move it.
        SetSystemLogStream(m_Previous);
        std::fclose(m_Stream);
        std::free(m_Buffer);
        // A test may have changed the time zone for its own scope.
        ::tzset();
    }
    std::string Written()
    {
        // A memory stream brings its buffer pointer and size up to date only on a flush or close;
        // without this they could be stale or still null.
        std::fflush(m_Stream);
        return std::string(m_Buffer, m_Size);
    }
    // A doubled newline would show up here as an extra empty line, which is why the tests compare
    // the number of lines.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Builds "name[process:thread] ", the part between the time stamp and the message, with its
    // closing blank.
    static std::string Prefix(long threadId)
    {
        return std::string(program_invocation_short_name) + "[" + std::to_string(::getpid()) + ":" +
               std::to_string(threadId) + "] ";
    }

    FILE* m_Stream = nullptr;
    FILE* m_Previous = nullptr;
    char* m_Buffer = nullptr;
    size_t m_Size = 0;
};

TEST_F(SystemLogTest, WritesOneStampedLineWithProcessAndThread)
{
    // Local time is UTC here, so the stamp reads back without daylight-saving doubts.
    ScopedEnvironment environment;
    // The C library takes up the new zone only at tzset. This scope ends before TearDown runs, so
    // the tzset there sees the old zone again.
    environment.Set("TZ", "UTC");
    ::tzset();
    // The clock is read on both sides of the call, so the stamp can be held between two known
    // times.
    timespec before;
    ::clock_gettime(CLOCK_REALTIME, &before);
    SystemLog("answer %d from %s", 42, "here");
    timespec after;
    ::clock_gettime(CLOCK_REALTIME, &after);
    const std::string text = Written();

    std::tm utc = {};
    int milliseconds = -1;
    ASSERT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                          &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &milliseconds),
              7)
        << text;
    // Fields read back and written again give the same text only if each had its full width.
    char stampText[96];
    // A month written as "3" would be read as 3 but come back as "03", and the texts would differ.
    std::snprintf(stampText, sizeof(stampText), "%04d-%02d-%02d %02d:%02d:%02d.%03d", utc.tm_year, utc.tm_mon,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milliseconds);
    // 23 characters: 10 for the date, a blank, 8 for the time, a dot and 3 for the milliseconds.
    ASSERT_EQ(text.substr(0, 23), stampText);
    EXPECT_EQ(text.substr(23), " " + Prefix(static_cast<long>(::syscall(SYS_gettid))) + "answer 42 from here\n");
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    const double stamp = static_cast<double>(::timegm(&utc)) + milliseconds / 1000.0;
    // The stamp has whole milliseconds only, so the lower bound is cut the same way: a start at
    // .1239 may be stamped .123. The upper bound needs no cut, as a stamp rounded down cannot pass
    // it.
    EXPECT_GE(stamp, static_cast<double>(before.tv_sec) + static_cast<double>(before.tv_nsec / 1000000) / 1000.0);
    EXPECT_LE(stamp, static_cast<double>(after.tv_sec) + static_cast<double>(after.tv_nsec) * 1e-9);
}

TEST_F(SystemLogTest, TrailingNewlineIsNotDoubledAndLongMessagesAreWhole)
{
    SystemLog("ends with a newline\n");
    const std::string longMessage(5000, 'x');
    SystemLog("%s|", longMessage.c_str());
    const std::vector<std::string> lines = Lines(Written());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("] ends with a newline"), std::string::npos);
    // The last 5001 characters are compared; the closing bar shows that the message arrived to its
    // end.
    EXPECT_EQ(lines[1].substr(lines[1].size() - longMessage.size() - 1), longMessage + "|");
}

TEST_F(SystemLogTest, LinesFromManyThreadsNeverInterleave)
{
    const int kThreads = 4;
    const int kLines = 200;
    std::vector<std::thread> threads;
    // Sized before any thread starts, so each thread writes its own element and nothing moves; the
    // ids are read only after the joins.
    std::vector<long> ids(kThreads);
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [t, &ids]
            {
                ids[t] = static_cast<long>(::syscall(SYS_gettid));
                for (int i = 0; i < kLines; ++i)
                    SystemLog("thread %d line %d %s", t, i, std::string(300, static_cast<char>('a' + t)).c_str());
            });
    }
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> lines = Lines(Written());
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    // The next line number due from each thread. Lines of different threads may mix freely, but
    // those of one thread must come in order with none lost or repeated.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines)
    {
        int t = -1;
        int i = -1;
        const size_t body = line.find("thread ");
        ASSERT_NE(body, std::string::npos) << line;
        ASSERT_EQ(std::sscanf(line.c_str() + body, "thread %d line %d", &t, &i), 2) << line;
        // Checked before t is used as an index below.
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[t]++) << line;
        EXPECT_NE(line.find(Prefix(ids[t])), std::string::npos) << line;
        // Each thread pads with its own letter, so a foreign piece inside the last 300 characters
        // would be seen.
        EXPECT_EQ(line.substr(line.size() - 300), std::string(300, static_cast<char>('a' + t))) << line;
    }
}
} // namespace
