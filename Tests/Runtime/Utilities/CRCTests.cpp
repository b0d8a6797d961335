/*
 * Checks the CRC-32 helpers against known values and against each other. A checksum starts with
 * Crc32Begin, is fed any number of pieces through a running value passed by reference, and is
 * finished by Crc32End. The value for "abc" returns in several tests as a yardstick for the other
 * ways to feed the same bytes.
 */
#include "Runtime/Utilities/CRC32.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
class CRCTest : public ::testing::Test
{
protected:
    void SetUp() override { RunStaticInitializers(); }
};

uint32_t Crc32Of(const char* text)
{
    // The range ends at strlen, so the closing zero byte is not hashed.
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, text, text + std::strlen(text));
    return Crc32End(crc);
}
} // namespace

TEST_F(CRCTest, MatchesPublishedCheckValues)
{
    const struct
    {
        const char* text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.crc, Crc32Of(c.text)) << c.text;
}

TEST_F(CRCTest, RawAndTableUpdateAgreeAndChainAcrossPieces)
{
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 3));

    uint32_t whole = Crc32Begin();
    Crc32Update(whole, bytes.data(), bytes.data() + bytes.size());

    // The same 1000 bytes in pieces of 1, 0 and 999; the empty piece must leave the running value
    // alone.
    uint32_t pieces = Crc32Begin();
    Crc32Update(pieces, bytes.data(), bytes.data() + 1);
    Crc32Update(pieces, bytes.data() + 1, bytes.data() + 1);
    Crc32Update(pieces, bytes.data() + 1, bytes.data() + bytes.size());

    EXPECT_EQ(whole, pieces);
    // The raw function starts from an explicit all-ones value and returns the unfinished checksum,
    // so it is compared before Crc32End. For a final value the caller inverts it, as the next line
    // does.
    EXPECT_EQ(whole, Crc32Raw(0xFFFFFFFFu, bytes.data(), bytes.size()));
    EXPECT_EQ(0x352441C2u, ~Crc32Raw(0xFFFFFFFFu, "abc", 3));
}

TEST_F(CRCTest, LowBytesFeedOnlyTheLowByteOfEachUnit)
{
    // The low bytes are 61, 62 and 63, the text "abc"; the high bytes FF and 12 must not count.
    const uint16_t units[] = {0x0061, 0xFF62, 0x1263};
    uint32_t crc = Crc32Begin();
    Crc32UpdateLowBytes(crc, units, units + 3);
    EXPECT_EQ(0x352441C2u, Crc32End(crc));
}

TEST_F(CRCTest, ScriptingStringHashesTheUTF8Form)
{
    const uint16_t ascii[] = {'a', 'b', 'c'};
    EXPECT_EQ(0x352441C2u, HashScriptingString(ascii, 3));
    EXPECT_EQ(0u, HashScriptingString(ascii, 0));

    // "é€😀" and the same in UTF-8: C3 A9, E2 82 AC, F0 9F 98 80.
    const uint16_t wide[] = {0x00E9, 0x20AC, 0xD83D, 0xDE00};
    const char utf8[] = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The four units become 2 + 3 + 4 = 9 bytes, because the surrogate pair forms one four-byte
    // sequence and not two separate ones.
    EXPECT_EQ(Crc32Of(utf8), HashScriptingString(wide, 4));

    // Longer than the conversion buffer, with a surrogate pair straddling its boundary.
    std::vector<uint16_t> longText;
    std::string longUtf8;
    // Each round adds three units, or five bytes: 900 units and 1500 bytes in all. Pairs start at
    // every third unit, so their position shifts against a buffer whose size is not a multiple of
    // three.
    for (int i = 0; i < 300; ++i)
    {
        longText.push_back(0xD83D);
        longText.push_back(0xDE00);
        longUtf8 += "\xF0\x9F\x98\x80";
        longText.push_back('x');
        longUtf8 += 'x';
    }
    EXPECT_EQ(Crc32Of(longUtf8.c_str()), HashScriptingString(longText.data(), longText.size()));
}

TEST_F(CRCTest, BitsToWordCountRoundsUp)
{
    // Words hold 32 bits: 32 bits still fit in one word, 33 need two, and 0 bits need none.
    const uint32_t cases[][2] = {{0, 0}, {1, 1}, {31, 1}, {32, 1}, {33, 2}, {64, 2}, {65, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], BitsToWordCount(c[0])) << c[0];
}
