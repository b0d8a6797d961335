/*
 * Checks the managed Guid and DateTime value types as implemented natively: their storage layout,
 * text and calendar conversions, comparisons, refused input and the system clock. Small helpers
 * carry data between C++ values and managed arrays, strings and structs, so that most checks fit
 * on one line. The DateTime fixture also switches the process's time zone through the TZ variable
 * and puts it back after each test. That setting is shared by the whole process, so zone changes
 * should go through SetZone.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/CorlibGuid.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Tests/Platform/VO2ROD/CorlibTestSupport.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class CorlibGuid : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

ScriptingArray* ByteArray(const std::vector<uint8_t>& bytes)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, bytes.size());
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(ScriptingArrayElements(array), bytes.data(), bytes.size());
    return array;
}

// The reverse of ByteArray: copies the elements out, so that vectors can be compared by value.
std::vector<uint8_t> Bytes(ScriptingArray* array)
{
    const uint8_t* first = reinterpret_cast<const uint8_t*>(ScriptingArrayElements(array));
    return std::vector<uint8_t>(first, first + scripting_array_length(array));
}

System_Guid FromBytes(const std::vector<uint8_t>& bytes)
{
    System_Guid guid = {};
    Guid_ctor_bytes(&guid, ByteArray(bytes));
    return guid;
}

// Takes the Guid by value so that it has an address to pass on. A null format goes through as a
// null managed string, not as an empty one.
std::string Format(System_Guid guid, const char* format)
{
    return Text(Guid_ToStringFormat(&guid, format != nullptr ? Managed(format) : nullptr));
}

// The byte form keeps the three leading fields little-endian; the text shows them most significant
// digit first, so the two orders differ in the first eight bytes only.
TEST_F(CorlibGuid, TextFormsFollowTheFieldOrderAndRoundTrip)
{
    // The first field is stored as 33 22 11 00 and reads 00112233; 55 44 reads 4455 and 77 66
    // reads 6677. The digits of the text rise from 00 to ff, so a swapped byte is easy to spot.
    const System_Guid guid = FromBytes({0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC,
                                        0xDD, 0xEE, 0xFF});
    System_Guid copy = guid;
    EXPECT_EQ("00112233-4455-6677-8899-aabbccddeeff", Text(Guid_ToString(&copy)));
    EXPECT_EQ("00112233-4455-6677-8899-aabbccddeeff", Format(guid, "D"));
    EXPECT_EQ("00112233-4455-6677-8899-aabbccddeeff", Format(guid, nullptr));
    EXPECT_EQ("00112233445566778899aabbccddeeff", Format(guid, "N"));
    EXPECT_EQ("00112233445566778899aabbccddeeff", Format(guid, "n"));

    const char* const texts[] = {"00112233445566778899aabbccddeeff", "00112233445566778899AABBCCDDEEFF",
                                 "00112233-4455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-AABBCCDDEEFF"};
    for (const char* text : texts)
    {
        const System_Guid parsed = Guid_Parse(Managed(text));
        EXPECT_TRUE(Guid_op_Equality(parsed, guid)) << text;
    }
    // Every byte value in every position survives bytes -> text -> bytes.
    for (int shift = 0; shift < 16; ++shift)
    {
        // Shift 0 gives 3, 20, 37 and so on, cut to one byte. Stepping by 17 keeps the sixteen
        // bytes of a pattern distinct, so two exchanged positions cannot go unnoticed.
        std::vector<uint8_t> bytes(16);
        for (int i = 0; i < 16; ++i)
            bytes[i] = static_cast<uint8_t>((i + shift) * 17 + 3);
        const System_Guid original = FromBytes(bytes);
        for (const char* format : {"N", "D"})
        {
            System_Guid parsed = Guid_Parse(Managed(Format(original, format).c_str()));
            EXPECT_EQ(bytes, Bytes(Guid_ToByteArray(&parsed))) << format << " shift " << shift;
        }
    }
}

TEST_F(CorlibGuid, MalformedTextAndBytesAreRefused)
{
    struct Case
    {
        const char* text;
        const char* raised;
    };
    // Several of these have a valid length of 32 or 36 and fail on a single character, such as the
    // g, the plus sign, the space or the misplaced hyphen. A parser that checked the length alone
    // would accept them.
    const Case cases[] = {
        {nullptr, "System.ArgumentNullException"},
        {"", "System.FormatException"},
        {"00112233445566778899aabbccddeef", "System.FormatException"},   // 31 digits
        {"00112233445566778899aabbccddeeff0", "System.FormatException"}, // 33
        {"00112233445566778899aabbccddeeg0", "System.FormatException"},
        {"0011223-34455-6677-8899-aabbccddeeff", "System.FormatException"}, // hyphen one place early
        {"00112233-4455-6677-8899+aabbccddeeff", "System.FormatException"},
        {"00112233-4455-6677-8899-aabbccddee f", "System.FormatException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.raised, RaisedBy([&] { Guid_Parse(c.text != nullptr ? Managed(c.text) : nullptr); }))
            << (c.text != nullptr ? c.text : "null");

    System_Guid guid = {};
    EXPECT_EQ("System.FormatException", RaisedBy([&] { Guid_ToStringFormat(&guid, Managed("X")); }));
    // Both letters are valid formats on their own, but a format must be a single letter.
    EXPECT_EQ("System.FormatException", RaisedBy([&] { Guid_ToStringFormat(&guid, Managed("ND")); }));
    // The byte form has to be exactly 16 long, so one byte too few and one too many are both
    // refused.
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { Guid_ctor_bytes(&guid, ByteArray(std::vector<uint8_t>(15))); }));
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { Guid_ctor_bytes(&guid, ByteArray(std::vector<uint8_t>(17))); }));
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([&] { Guid_ctor_bytes(&guid, nullptr); }));
}

// A single set bit anywhere makes a Guid other than the empty one.
TEST_F(CorlibGuid, OnlyAllZeroBytesEqualEmpty)
{
    const System_Guid empty = Guid_get_Empty();
    EXPECT_TRUE(Guid_op_Equality(empty, FromBytes(std::vector<uint8_t>(16))));
    EXPECT_EQ("00000000000000000000000000000000", Format(empty, "N"));
    for (int i = 0; i < 16; ++i)
    {
        // Sets the top bit of one byte at a time. A comparison that left out a byte would call
        // that Guid empty in one of the sixteen rounds.
        std::vector<uint8_t> bytes(16);
        bytes[i] = 0x80;
        System_Guid one = FromBytes(bytes);
        EXPECT_FALSE(Guid_op_Equality(one, empty)) << "byte " << i;
        EXPECT_TRUE(Guid_op_Inequality(one, empty)) << "byte " << i;
        EXPECT_FALSE(Guid_Equals(&one, empty)) << "byte " << i;
    }
    // Boxed: equal values compare and hash alike; other classes and null are never equal.
    System_Guid a = Guid_Parse(Managed("0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
    // The same digits in upper case and with hyphens, so a and b are equal values parsed from
    // different texts.
    System_Guid b = Guid_Parse(Managed("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    ScriptingObject* boxed = Boxed(VO2ROD_CLASS(System_Guid), b);
    EXPECT_TRUE(Guid_EqualsObject(&a, boxed));
    EXPECT_TRUE(VirtualEquals(Boxed(VO2ROD_CLASS(System_Guid), a), boxed));
    // Hashes the bare value on one side and the boxed one through its method table on the other.
    // Both must agree for a boxed Guid to be found as a key.
    EXPECT_EQ(Guid_GetHashCode(&a), VirtualGetHashCode(boxed));
    EXPECT_FALSE(Guid_EqualsObject(&a, nullptr));
    EXPECT_FALSE(Guid_EqualsObject(&a, reinterpret_cast<ScriptingObject*>(Managed("0f1e2d3c4b5a69788796a5b4c3d2e1f0"))));
}

class CorlibDateTime : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
    // Runs even when a test stops at a failed assertion, so a changed zone does not reach the next
    // test. If the zone was never set, this call saves the current one and writes it straight
    // back.
    void TearDown() override { SetZone(nullptr); }

    // Points the C library's local time at a zone, or back at the process's own for null.
    void SetZone(const char* zone)
    {
        // The process's own zone is saved on the first call alone. A later call would otherwise
        // save a zone set by the test and restore that one at the end.
        if (!m_SavedZone)
        {
            const char* current = std::getenv("TZ");
            // An unset TZ and an empty one mean different things to the C library, so the flag
            // records which it was, and restoring either unsets the variable or sets it.
            m_HadZone = current != nullptr;
            // Copied into a string because the pointer from getenv may no longer hold the old
            // value once setenv has run.
            m_Zone = current != nullptr ? current : "";
            m_SavedZone = true;
        }
        if (zone != nullptr)
            setenv("TZ", zone, 1);
        else if (m_HadZone)
            setenv("TZ", m_Zone.c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library read the changed variable again.
        tzset();
    }

private:
    bool m_SavedZone = false;
    bool m_HadZone = false;
    std::string m_Zone;
};

System_DateTime FromTicks(int64_t ticks, int32_t kind)
{
    System_DateTime value = {};
    DateTime_ctor_ticks_kind(&value, ticks, kind);
    return value;
}

// Builds a UTC date, but the kind does not show in the result because get_Ticks returns the count
// without it.
int64_t TicksOf(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0)
{
    System_DateTime value = {};
    DateTime_ctor_parts(&value, year, month, day, hour, minute, second, kDateTimeKindUtc);
    return DateTime_get_Ticks(&value);
}

// The kind sits in the top two bits and never touches the tick count, even at the largest count.
TEST_F(CorlibDateTime, KindIsPackedAboveTheTicks)
{
    struct Case
    {
        int64_t ticks;
        int32_t kind;
        uint64_t word;
    };
    // Utc sets bit 62 and Local bit 63, while Unspecified leaves both clear. The rows with the
    // largest count show that the ticks stay below bit 62, so combining the two loses nothing.
    const Case cases[] = {
        {0, kDateTimeKindUnspecified, 0},
        {0, kDateTimeKindUtc, 0x4000000000000000ull},
        {0, kDateTimeKindLocal, 0x8000000000000000ull},
        {kDateTimeMaxTicks, kDateTimeKindUtc, 0x4000000000000000ull | static_cast<uint64_t>(kDateTimeMaxTicks)},
        {kDateTimeMaxTicks, kDateTimeKindLocal, 0x8000000000000000ull | static_cast<uint64_t>(kDateTimeMaxTicks)},
        {kDateTimeUnixEpochTicks, kDateTimeKindUnspecified, static_cast<uint64_t>(kDateTimeUnixEpochTicks)},
    };
    for (const Case& c : cases)
    {
        System_DateTime value = FromTicks(c.ticks, c.kind);
        EXPECT_EQ(c.word, value._dateData) << c.ticks << " kind " << c.kind;
        EXPECT_EQ(c.ticks, DateTime_get_Ticks(&value));
        EXPECT_EQ(c.kind, DateTime_get_Kind(&value));
    }
    System_DateTime plain = {};
    DateTime_ctor_ticks(&plain, 12345);
    EXPECT_EQ(12345u, plain._dateData) << "the tick constructor gives an unspecified kind";
    // The class library's fourth kind value, an ambiguous local hour, reads as local.
    System_DateTime ambiguous = {0xC000000000000000ull | 777u};
    // Both top bits are set in this word. Reading it gives Local, although the constructor below
    // refuses 3 as a kind.
    EXPECT_EQ(kDateTimeKindLocal, DateTime_get_Kind(&ambiguous));
    EXPECT_EQ(777, DateTime_get_Ticks(&ambiguous));

    System_DateTime value = {};
    // The valid range runs from 0 up to and including the maximum, so these two calls lie one tick
    // outside it on either side.
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { DateTime_ctor_ticks(&value, -1); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { DateTime_ctor_ticks(&value, kDateTimeMaxTicks + 1); }));
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { DateTime_ctor_ticks_kind(&value, 0, 3); }));
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { DateTime_ctor_ticks_kind(&value, 0, -1); }));
}

TEST_F(CorlibDateTime, CalendarDatesGiveTheirTickCounts)
{
    const int64_t day = 86400 * kDateTimeTicksPerSecond;
    EXPECT_EQ(0, TicksOf(1, 1, 1));
    EXPECT_EQ(621355968000000000, TicksOf(1970, 1, 1));
    EXPECT_EQ(631139040000000000, TicksOf(2001, 1, 1));
    // The maximum is the last tick of the last second of year 9999. The start of that second
    // therefore lies one second less one tick before it.
    EXPECT_EQ(kDateTimeMaxTicks - (kDateTimeTicksPerSecond - 1), TicksOf(9999, 12, 31, 23, 59, 59));
    // From 28 February to 1 March is two days when the 29th exists and one when it does not. Years
    // divisible by 100 are leap years only if 400 divides them too.
    EXPECT_EQ(2 * day, TicksOf(2000, 3, 1) - TicksOf(2000, 2, 28)) << "2000 is a leap year";
    EXPECT_EQ(day, TicksOf(1900, 3, 1) - TicksOf(1900, 2, 28)) << "1900 is not";
    // One hour, two minutes and three seconds are 3600 + 120 + 3 = 3723 seconds.
    EXPECT_EQ(3723 * kDateTimeTicksPerSecond, TicksOf(1970, 1, 1, 1, 2, 3) - TicksOf(1970, 1, 1));
    struct Bad
    {
        int32_t year, month, day, hour, minute, second;
    };
    // Each row has one part out of range and the others valid, so a refusal can be traced to that
    // part. The two 29 February rows need the year to be judged, not just the month.
    const Bad bad[] = {{0, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}, {2001, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
                       {2001, 13, 1, 0, 0, 0}, {2001, 4, 31, 0, 0, 0}, {2001, 1, 0, 0, 0, 0},  {2001, 1, 1, 24, 0, 0},
                       {2001, 1, 1, 0, 60, 0}, {2001, 1, 1, 0, 0, 60}, {2001, 1, 1, -1, 0, 0}};
    for (const Bad& b : bad)
    {
        System_DateTime value = {};
        EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] {
                      DateTime_ctor_parts(&value, b.year, b.month, b.day, b.hour, b.minute, b.second, kDateTimeKindUtc);
                  })) << b.year << "-" << b.month << "-" << b.day << " " << b.hour << ":" << b.minute << ":" << b.second;
    }
}

// Reads the clock independently of the code under test. A tick is 100 nanoseconds, so the
// nanoseconds are divided by 100 and the remainder is dropped.
int64_t RealtimeTicks()
{
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return kDateTimeUnixEpochTicks + static_cast<int64_t>(now.tv_sec) * kDateTimeTicksPerSecond + now.tv_nsec / 100;
}

TEST_F(CorlibDateTime, NowIsTheSystemClockInTheLocalZone)
{
    const int64_t hour = 3600 * kDateTimeTicksPerSecond;
    // In a POSIX zone string the offset is what must be added to local time to reach UTC, so a
    // minus sign means east.
    SetZone("XST-3"); // three hours east of UTC, no daylight saving
    System_DateTime local = DateTime_LocalFromUtcTicks(kDateTimeUnixEpochTicks);
    EXPECT_EQ(kDateTimeUnixEpochTicks + 3 * hour, DateTime_get_Ticks(&local));
    // One tick before the epoch is a negative Unix time. Rounding toward zero when splitting it
    // into seconds would land in the second after the epoch, so it has to round down.
    local = DateTime_LocalFromUtcTicks(kDateTimeUnixEpochTicks - 1);
    EXPECT_EQ(kDateTimeUnixEpochTicks - 1 + 3 * hour, DateTime_get_Ticks(&local)) << "the second before the epoch";
    EXPECT_EQ(kDateTimeKindLocal, DateTime_get_Kind(&local));
    // Three hours more would pass the largest count, so the result stays at that maximum.
    local = DateTime_LocalFromUtcTicks(kDateTimeMaxTicks);
    EXPECT_EQ(kDateTimeMaxTicks, DateTime_get_Ticks(&local)) << "kept within the range";

    // The readings are taken in a fixed order so that each one bounds the next. UtcNow must fall
    // between the two raw clock readings, and Now, moved by three hours, between the two UtcNow
    // values. Equality is allowed because neighbouring readings can share a tick.
    const int64_t before = RealtimeTicks();
    System_DateTime utc = DateTime_get_UtcNow();
    System_DateTime now = DateTime_get_Now();
    System_DateTime utcAfter = DateTime_get_UtcNow();
    const int64_t after = RealtimeTicks();
    EXPECT_EQ(kDateTimeKindUtc, DateTime_get_Kind(&utc));
    EXPECT_EQ(kDateTimeKindLocal, DateTime_get_Kind(&now));
    EXPECT_LE(before, DateTime_get_Ticks(&utc));
    EXPECT_LE(DateTime_get_Ticks(&utc), after);
    EXPECT_LE(DateTime_get_Ticks(&utc) + 3 * hour, DateTime_get_Ticks(&now));
    EXPECT_LE(DateTime_get_Ticks(&now), DateTime_get_Ticks(&utcAfter) + 3 * hour);

    SetZone("YST+5");
    // One hour after the start of year 1, less five hours, would be minus four hours, which no
    // tick count can express, so the result is 0.
    local = DateTime_LocalFromUtcTicks(hour);
    EXPECT_EQ(0, DateTime_get_Ticks(&local)) << "five hours west of the first hour of year 1 is clamped";
}
} // namespace
