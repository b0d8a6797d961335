/*
 * Covers random bytes, UUID and GUID text, date ticks and the monotonic counter. The random source
 * is replaced with small files, so that a missing device and a short read can be produced on
 * demand. The time tests compare against the system clock or fixed epoch values.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/time.h>
#include <unistd.h>
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/GUIDString.h"
#include "Runtime/Utilities/SystemRandom.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
// A regular file standing in for a random device; removed with the object.
class FakeDevice
{
public:
    explicit FakeDevice(const std::string& content)
    {
        m_Path = TemporaryRoot() + "/vuruz-random-XXXXXX";
        // mkstemp replaces the X characters in the string itself, so m_Path afterwards names the
        // file that was created.
        const int fd = mkstemp(&m_Path[0]);
        if (fd >= 0)
        {
            // A non-fatal check is required here, since the fatal ones return from the function
            // and cannot be used in a constructor.
            EXPECT_EQ(static_cast<ssize_t>(content.size()), write(fd, content.data(), content.size()));
            close(fd);
        }
    }
    ~FakeDevice() { unlink(m_Path.c_str()); }
    const char* Path() const { return m_Path.c_str(); }

private:
    std::string m_Path;
};

const char kMissing[] = "/nonexistent/vuruz-random-device";

struct RestoreDevices
{
    // Runs even when a failed ASSERT leaves the test early, so later tests do not keep the paths
    // of deleted files.
    ~RestoreDevices() { SetRandomDevicePathsForTesting(nullptr, nullptr); }
};
} // namespace

TEST(RandomBytesTest, SystemDeviceFillsTheBuffer)
{
    uint8_t a[64] = {};
    uint8_t b[64] = {};
    ASSERT_TRUE(GetRandomBytes(a, sizeof(a)));
    ASSERT_TRUE(GetRandomBytes(b, sizeof(b)));
    // Two independent 64-byte results would match with a chance of 1 in 2 to the power 512.
    EXPECT_NE(0, std::memcmp(a, b, sizeof(a)));
}

TEST(RandomBytesTest, FallsBackToSecondDeviceAndFailsWithoutEitherOrOnShortRead)
{
    RestoreDevices restore;
    FakeDevice second("0123456789abcdefXYZ");
    FakeDevice shortDevice("0123");
    uint8_t buffer[16];

    // The first path cannot be opened, so the bytes come from the second file, whose 19 bytes
    // cover the 16 requested.
    SetRandomDevicePathsForTesting(kMissing, second.Path());
    ASSERT_TRUE(GetRandomBytes(buffer, sizeof(buffer)));
    EXPECT_EQ(0, std::memcmp(buffer, "0123456789abcdef", 16));

    SetRandomDevicePathsForTesting(shortDevice.Path(), second.Path());
    // The first file opens but holds 4 of 16 bytes. That is a failure, and the second file is not
    // tried even though it has enough.
    EXPECT_FALSE(GetRandomBytes(buffer, sizeof(buffer)));

    SetRandomDevicePathsForTesting(kMissing, kMissing);
    EXPECT_FALSE(GetRandomBytes(buffer, sizeof(buffer)));
}

TEST(RandomBytesTest, UUIDBytesAreFreshVersion4)
{
    uint8_t a[16];
    uint8_t b[16];
    GenerateUUIDBytes(a);
    GenerateUUIDBytes(b);
    EXPECT_NE(0, std::memcmp(a, b, 16));
    // The upper half of byte 6 carries the version, 4, and the top two bits of byte 8 carry the
    // variant, binary 10. The remaining bits are random.
    EXPECT_EQ(0x40, a[6] & 0xF0);
    EXPECT_EQ(0x80, a[8] & 0xC0);
}

TEST(GUIDStringTest, WordsAreHexMostSignificantDigitFirst)
{
    const uint32_t words[4] = {0x0123abcd, 0, 0xFFFFFFFF, 0x89};
    char text[33];
    text[32] = '#';
    GUIDToString(words, text);
    EXPECT_EQ('#', text[32]); // exactly 32 characters written
    // No terminating zero is written, so the length has to be given.
    EXPECT_EQ("0123abcd00000000ffffffff00000089", std::string(text, 32));
    EXPECT_STREQ("0123abcd00000000ffffffff00000089", GUIDToCoreString(words).c_str());
}

TEST(DateTimeTest, TicksCountFromYearOne)
{
    EXPECT_EQ(0, DateTime().ticks);
    // A tick is 100 nanoseconds, so one second is 10,000,000 ticks, and this is the tick count at
    // the Unix epoch.
    EXPECT_EQ(621355968000000000LL, UnixSecondsToTicks(0));
    // 2000-01-01 00:00 UTC is 630822816000000000 ticks.
    EXPECT_EQ(630822816000000000LL, UnixSecondsToTicks(946684800));
    EXPECT_EQ(621355968000000000LL - 10000000LL, UnixSecondsToTicks(-1));

    timeval before;
    gettimeofday(&before, nullptr);
    const int64_t ticks = GetDateTimeUtcTicks();
    timeval after;
    gettimeofday(&after, nullptr);
    // One microsecond is 10 ticks. The two clock readings enclose the value, provided the system
    // clock is not set back in between.
    EXPECT_GE(ticks, UnixSecondsToTicks(before.tv_sec) + before.tv_usec * 10);
    EXPECT_LE(ticks, UnixSecondsToTicks(after.tv_sec) + after.tv_usec * 10);
}

TEST(AbsoluteTimeTest, CounterNeverGoesBack)
{
    const uint64_t first = GetMonotonicAbsoluteTime();
    const uint64_t second = GetMonotonicAbsoluteTime();
    // Equal readings are allowed, as both calls may fall within one step of the counter.
    EXPECT_LE(first, second);
    // A ratio of 1 to 1 means counter values need no scaling.
    EXPECT_EQ(1u, GetAbsoluteTimebase().numerator);
    EXPECT_EQ(1u, GetAbsoluteTimebase().denominator);
}
