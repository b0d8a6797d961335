/*
 * Pins the exact text made by the printf-style, hex, indexed and byte-count formatters, mainly
 * where they cut, drop or stop. Output buffers are filled with a marker beforehand, so a stray
 * write or a missing terminator can be seen. FormatToBuffer and FormatString cut results that are
 * too long, while FormatWithArgs returns the 3005 characters of its long case whole.
 */
#include "Runtime/Utilities/Format.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

TEST(FormatToBuffer, TerminatesAndReportsTruncation)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(5, FormatToBuffer(buffer, sizeof(buffer), "%d-%s", 12, "ab"));
    EXPECT_STREQ("12-ab", buffer);

    // A cut result returns the buffer size, not the 10 characters that snprintf would report.
    // Seven characters and the terminator fill the 8 bytes.
    EXPECT_EQ(8, FormatToBuffer(buffer, sizeof(buffer), "%s", "0123456789"));
    EXPECT_STREQ("0123456", buffer);

    // With room for one byte, only the terminator fits.
    char one[1] = {'#'};
    EXPECT_EQ(1, FormatToBuffer(one, 1, "abc"));
    EXPECT_EQ(0, one[0]);

    char none[1] = {'#'};
    EXPECT_EQ(0, FormatToBuffer(none, 0, "abc"));
    EXPECT_EQ('#', none[0]) << "a zero-sized buffer must not be written";
}

TEST(HexString, BytesToHexUsesLowerCaseWithoutTerminator)
{
    const uint8_t bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    char out[10];
    std::memset(out, '#', sizeof(out));
    BytesToHexString(bytes, sizeof(bytes), out);
    // Four bytes give 8 digits, and the ninth character must still be the marker, which proves
    // that no terminator was written.
    EXPECT_EQ("000fa5ff#", std::string(out, 9));
}

TEST(HexString, HexToBytesAcceptsBothCases)
{
    uint8_t out[4] = {};
    // The count is in bytes, not digits: 8 digits fill 4 bytes.
    EXPECT_EQ(4u, HexStringToBytes("0fA5ffC3", 4, out));
    EXPECT_EQ(0x0F, out[0]);
    EXPECT_EQ(0xA5, out[1]);
    EXPECT_EQ(0xFF, out[2]);
    EXPECT_EQ(0xC3, out[3]);

    const uint8_t bytes[] = {0x12, 0xAB, 0x00, 0xFE};
    char text[8];
    BytesToHexString(bytes, 4, text);
    uint8_t back[4] = {};
    // The text has no terminator, so its length must be given explicitly.
    HexStringToBytes(core::string_ref(text, 8), 4, back);
    EXPECT_EQ(0, std::memcmp(bytes, back, 4));
}

TEST(HexString, HexToBytesNeverReadsPastTheText)
{
    // "12345" followed by bytes that must not be read; a lone last digit is not a byte.
    const char storage[] = "12345ABCDEF0";
    uint8_t out[5];
    std::memset(out, 0x77, sizeof(out));
    // Five digits hold two whole bytes, so 2 is returned. The other two of the four requested
    // bytes are set to zero, and the fifth keeps its marker.
    EXPECT_EQ(2u, HexStringToBytes(core::string_ref(storage, 5), 4, out));
    EXPECT_EQ(0x12, out[0]);
    EXPECT_EQ(0x34, out[1]);
    EXPECT_EQ(0, out[2]);
    EXPECT_EQ(0, out[3]);
    EXPECT_EQ(0x77, out[4]) << "wrote beyond the byte count";
}

TEST(FormatString, FormatsAndCutsLongResults)
{
    EXPECT_EQ("7 apples", FormatString("%d %s", 7, "apples"));
    EXPECT_EQ("", FormatString("%s", ""));
    const std::string big(20000, 'x');
    const core::string cut = FormatString("%s", big.c_str());
    // The limit is 10240 characters with the terminator; the rest is dropped without an error.
    EXPECT_EQ(10239u, cut.size());
    EXPECT_EQ(big.substr(0, 10239), std::string(cut.c_str()));
    EXPECT_EQ(kMemString, cut.get_memory_label());
}

TEST(FormatWithArgs, SubstitutesIndexedTexts)
{
    // In "{{0}}" each doubled brace yields one, and the 0 between them is plain text, so no
    // substitution takes place.
    struct Case
    {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"{1}{0}", "BA"},
        {"{0} and {1} and {0}", "A and B and A"},
        {"{5}", "{5}"},           // no such text: braces and digit kept
        {"{5 x}y", "{5 x}y"},     // ... with everything up to the brace
        {"{{0}}", "{0}"},
        {"{0:x2}!", "A!"},        // anything after the digit is skipped
        {"{name}!", "!"},         // not an index: dropped
        {"{}", ""},
        {"a}b", "a}b"},           // a single closing brace is plain text
        {"abc{0", "abc"},         // never closed: the output ends
        {"abc{", "abc"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FormatWithArgs(c.pattern, "A", "B")) << c.pattern;
}

TEST(FormatWithArgs, WithoutTextsReturnsThePatternUnchanged)
{
    // Without texts the pattern is not parsed at all, so even doubled braces stay doubled. A null
    // in first place counts as no texts.
    EXPECT_EQ("{{0}} {1}", FormatWithArgs("{{0}} {1}"));
    EXPECT_EQ("{{0}} {1}", FormatWithArgs("{{0}} {1}", nullptr));
}

TEST(FormatWithArgs, ReadsTextsUpToTheFirstNullAndAtMostTen)
{
    // The null ends the list before "C", so index 1 has no text and its placeholder is kept.
    EXPECT_EQ("A{1}", FormatWithArgs("{0}{1}", "A", nullptr, "C"));
    // The index is a single digit, so "{9}" reaches the tenth text and the eleventh cannot be
    // addressed.
    EXPECT_EQ("9", FormatWithArgs("{9}", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"));
}

TEST(FormatWithArgs, LongResultsLeaveTheStackBuffer)
{
    const std::string part(1500, 'p');
    const core::string result = FormatWithArgs("{0}|{0}|{1}", part.c_str(), "end");
    EXPECT_EQ(part + "|" + part + "|end", std::string(result.c_str()));
    EXPECT_EQ(kMemString, result.get_memory_label());
}

TEST(FormatBytes, PicksTheUnitAtTheBoundaries)
{
    // The unit changes at half of the next one: 511 stays in bytes, 512 becomes 0.5 KB. Just below
    // a boundary the value rounds up, so 524287 / 1024 = 511.999 prints as 512.0 KB. Gigabytes
    // show two decimals, the smaller units one.
    struct Case
    {
        int64_t count;
        const char* expected;
    } cases[] = {
        {-1, "Unknown"},        {0, "0 B"},           {511, "511 B"},
        {512, "0.5 KB"},        {1536, "1.5 KB"},     {524287, "512.0 KB"},
        {524288, "0.5 MB"},     {536870911, "512.0 MB"}, {536870912, "0.50 GB"},
        {5368709120LL, "5.00 GB"}, {INT64_MAX, "8589934592.00 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FormatBytes(c.count)) << c.count;
}
