/*
 * Checks the string helpers mostly through tables: each row holds an input with its expected
 * result, and a loop feeds it to the function and names the row when it fails. The rows cover
 * comparison, searching, number parsing and formatting, copying, joining, trimming, splitting and
 * replacing. They concentrate on the edges: empty text, limits that fall inside a match, values at
 * the ends of the integer ranges and destinations that are too small. Several tests also check the
 * memory label of the resulting string.
 */
#include "Runtime/Utilities/StringUtilities.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
// Reduces a comparison result to -1, 0 or 1, so that the tests depend on its sign and not its
// size: 5 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

TEST(StringUtilities, ComparisonsOrderBytesAsUnsigned)
{
    struct Case
    {
        const char* a;
        const char* b;
        // Expected signs of the case-sensitive and the case-insensitive comparison.
        int cmp, icmp;
    } cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"abc", "ab", 1, 1},
        {"\xE9", "a", 1, 1}, // high bytes sort above ASCII
        {"", "", 0, 0},
        {"[", "a", -1, -1}, // '[' sits between 'Z' and 'a': folding must not touch it
        {"\xC9", "\xE9", -1, -1}, // Latin-1 capitals are not folded
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.cmp, Sign(StrCmp(c.a, c.b))) << c.a << " vs " << c.b;
        EXPECT_EQ(c.icmp, Sign(StrICmp(c.a, c.b))) << c.a << " vs " << c.b;
    }
}

TEST(StringUtilities, BoundedComparisonsStopAtCountOrNul)
{
    // The strings differ at the fourth character, which a count of 3 leaves out and the count of 4
    // below takes in.
    EXPECT_EQ(0, StrNCmp("abcX", "abcY", 3));
    EXPECT_GT(StrNCmp("abcY", "abcX", 4), 0);
    EXPECT_EQ(0, StrNCmp("ab\0X", "ab\0Y", 4)); // nothing after the NUL of a is looked at
    EXPECT_EQ(0, StrNCmp("a", "b", 0));
    EXPECT_EQ(0, StrNICmp("HeLLo world", "hello WORLD", 11));
    EXPECT_LT(StrNICmp("abc", "ABD", 3), 0);
    // These two codes differ by 0x20, just as 'A' and 'a' do, so folding that ignored the letter
    // range would wrongly make them equal.
    EXPECT_NE(0, StrNICmp("@", "`", 1));
}

TEST(StringUtilities, PrefixAndSuffixTests)
{
    EXPECT_TRUE(BeginsWith("Assets/file", "Assets/"));
    EXPECT_TRUE(BeginsWith("x", ""));
    EXPECT_TRUE(BeginsWith("", ""));
    EXPECT_FALSE(BeginsWith("As", "Assets"));
    EXPECT_FALSE(BeginsWith("assets/file", "Assets/"));
    EXPECT_TRUE(BeginsWithCaseInsensitive("assets/file", "ASSETS/"));

    EXPECT_TRUE(EndsWithCaseInsensitive("File.PNG", 8, ".png", 4));
    EXPECT_FALSE(EndsWith("File.PNG", 8, ".png", 4));
    EXPECT_TRUE(EndsWith("File.PNG", 8, ".PNG", 4));
    EXPECT_TRUE(EndsWith("abc", 3, "", 0));
    // The suffix is longer than the text. The lengths must be compared before they are subtracted,
    // as 3 - 4 is no usable offset.
    EXPECT_FALSE(EndsWith("png", 3, ".png", 4));
    EXPECT_FALSE(EndsWithCaseInsensitive("png", 3, ".png", 4));
}

TEST(StringUtilities, SearchFindsFirstOccurrenceWithinBounds)
{
    const char* text = "abcabcd";
    // The pattern also occurs at offset 4; the result must be the first match and point into the
    // text itself.
    EXPECT_EQ(text + 1, StrStr(text, "bc"));
    EXPECT_EQ(text, StrStr(text, ""));
    EXPECT_EQ(nullptr, StrStr(text, "abcde"));

    struct Case
    {
        const char* pattern;
        size_t length;
        int offset; // -1: not found
    } cases[] = {
        {"abcd", 7, 3}, {"abcd", 6, -1}, // would end one past the limit
        {"bc", 7, 1},   {"", 0, 0},      {"", 5, 0}, {"abcabcdX", 7, -1},
        {"d", 100, 6}, // the NUL ends the text before the length does
        {"X", 100, -1},
    };
    for (const Case& c : cases)
    {
        const char* found = StrNStr(text, c.pattern, c.length);
        // A null result is turned into -1 first, since a null pointer cannot be subtracted from.
        EXPECT_EQ(c.offset, found ? int(found - text) : -1) << c.pattern << " within " << c.length;
    }
}

TEST(StringUtilities, IsAsciiUTF16ChecksEveryUnit)
{
    // 127 is the last ASCII code and 128 the first beyond it, so including the third unit changes
    // the answer.
    const uint16_t units[] = {'a', 127, 128};
    EXPECT_TRUE(IsAsciiUTF16(units, 2));
    EXPECT_FALSE(IsAsciiUTF16(units, 3));
    // With a count of zero the pointer must not be read, so null is accepted.
    EXPECT_TRUE(IsAsciiUTF16(nullptr, 0));
}

TEST(StringUtilities, IntegerParsers)
{
    // One text goes through all four parsers. Leading white space and one sign are accepted, and
    // parsing stops at the first other character. The unsigned forms give 0 for a negative number.
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1, and 2^64 - 1 has all bits set, which reads
    // as -1 when signed.
    struct Case
    {
        const char* text;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        uint64_t u64;
    } cases[] = {
        {"  -42abc", -42, 0, -42, 0},
        {"\t\n\v\f\r+17", 17, 17, 17, 17},
        {"-", 0, 0, 0, 0},
        {"+", 0, 0, 0, 0},
        {"   ", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"x12", 0, 0, 0, 0},
        {"--5", 0, 0, 0, 0},
        {"4294967297", 1, 1, 4294967297LL, 4294967297ULL}, // 32-bit forms wrap
        {"-9223372036854775808", 0, 0, INT64_MIN, 0},
        {"18446744073709551615", -1, 4294967295u, -1, UINT64_MAX},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.i32, StringToInt(c.text)) << c.text;
        EXPECT_EQ(c.u32, StringToUInt(c.text)) << c.text;
        EXPECT_EQ(c.i64, StringToInt64(c.text)) << c.text;
        EXPECT_EQ(c.u64, StringToUInt64(c.text)) << c.text;
    }
}

TEST(StringUtilities, ParsersStopAtTheEndOfTheView)
{
    EXPECT_EQ(12, StringToInt(core::string_ref("1234", 2)));
    // The view ends after the two spaces, so the 7 behind them must not be read.
    EXPECT_EQ(0, StringToInt(core::string_ref("  7", 2)));
    // Preset to a value that no case expects, so a parser that fails to write it is noticed.
    size_t consumed = 99;
    EXPECT_EQ(1.5f, SimpleStringToFloat(core::string_ref("1.57", 3), &consumed));
    EXPECT_EQ(3u, consumed);
}

TEST(StringUtilities, SimpleStringToFloat)
{
    // Unlike the integer parsers, this one does not skip leading white space. An exponent is not
    // read, so "1e5" ends after one character. A point after digits is consumed, as in "7.", but a
    // point alone consumes nothing.
    struct Case
    {
        const char* text;
        float value;
        size_t consumed;
    } cases[] = {
        {"3.25", 3.25f, 4},  {"-0.5x", -0.5f, 4}, {"+2", 2.0f, 2}, {"7.", 7.0f, 2},
        {".5", 0.5f, 2},     {"1e5", 1.0f, 1},    {"0.1", 0.1f, 3}, {"123456.789", 123456.789f, 10},
        {" 1", 0.0f, 0},     {"-", 0.0f, 0},      {".", 0.0f, 0},   {"", 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        size_t consumed = 99;
        EXPECT_EQ(c.value, SimpleStringToFloat(c.text, &consumed)) << c.text;
        EXPECT_EQ(c.consumed, consumed) << c.text;
    }
    // The count of consumed characters is optional.
    EXPECT_EQ(2.0f, SimpleStringToFloat("2"));
    // A long fraction must neither overflow nor lose the leading digits.
    const std::string longFraction = "1." + std::string(400, '5');
    // Allows a few units in the last place, whereas the table above demands the exact float.
    EXPECT_FLOAT_EQ(1.5555556f, SimpleStringToFloat(longFraction.c_str()));
}

TEST(StringUtilities, StrCpyTruncateRespectsTheDestination)
{
    struct Case
    {
        size_t destinationSize, length;
        const char* expected;
    } cases[] = {
        {8, 5, "hello"}, {4, 5, "hel"}, {1, 5, ""}, {8, 2, "he"}, {8, 0, ""},
    };
    for (const Case& c : cases)
    {
        // One byte larger than the largest destination of 8, so the byte just past the destination
        // exists in every case and can serve as a guard.
        char buffer[9];
        std::memset(buffer, '#', sizeof(buffer));
        // The shorter limit wins, and the terminator counts towards the destination: size 4 leaves
        // room for "hel", while length 2 stops at "he" although 8 bytes are free.
        StrCpyTruncate(buffer, "hello", c.destinationSize, c.length);
        EXPECT_STREQ(c.expected, buffer);
        EXPECT_EQ('#', buffer[c.destinationSize]) << "wrote past the destination";
    }

    // A destination of size 0 has no room even for the terminator, so nothing may be written.
    char untouched[2] = {'#', '#'};
    StrCpyTruncate(untouched, "hello", 0, 5);
    EXPECT_EQ('#', untouched[0]);
    EXPECT_EQ('#', untouched[1]);
}

TEST(StringUtilities, NumbersToText)
{
    // The smallest value has no positive counterpart in the same type, so formatting cannot simply
    // negate it.
    EXPECT_EQ("-2147483648", IntToString(INT32_MIN));
    EXPECT_EQ("4294967295", UnsignedIntToString(UINT32_MAX));
    EXPECT_EQ("-9223372036854775808", Int64ToString(INT64_MIN));
    EXPECT_EQ("18446744073709551615", UInt64ToString(UINT64_MAX));
    EXPECT_EQ("0.500000", FloatToString(0.5));
    EXPECT_EQ(317u, FloatToString(-1e308).size()); // sign, 309 digits, ".000000": never cut
    EXPECT_EQ(kMemString, IntToString(1).get_memory_label());
}

TEST(StringUtilities, ConcatAndAppend)
{
    EXPECT_EQ("Assets/Textures", ConcatStrings("Assets/", "Textures"));
    EXPECT_EQ("", ConcatStrings("", ""));
    const core::string base("a fairly long base text", kMemTempAlloc);
    const core::string appended = AppendToString(base, "!");
    EXPECT_EQ("a fairly long base text!", appended);
    // The result takes the string label and not the label of the base, which stays unchanged.
    EXPECT_EQ(kMemString, appended.get_memory_label());
    EXPECT_EQ("a fairly long base text", base);
}

TEST(StringUtilities, JoinWithSeparatorOnlyBetweenNonEmptyParts)
{
    struct Case
    {
        const char *a, *b, *expected;
    } cases[] = {{"a", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"}, {"", "", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, JoinWithSeparator(c.a, "/", c.b));
}

TEST(StringUtilities, TrimString)
{
    // The second text is a set of characters, not a sequence. Members are removed from both ends
    // but kept in the middle, as in "xyx", and an empty set removes nothing.
    struct Case
    {
        const char *text, *set, *expected;
    } cases[] = {
        {"  ab c  ", " ", "ab c"}, {"    ", " ", ""},   {"", " ", ""},
        {"\t x\n", " \t\n", "x"},  {"xyx", "y", "xyx"}, {"abc", "", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TrimString(c.text, c.set)) << "'" << c.text << "'";
}

TEST(StringUtilities, SplitStringHonoursMaximumParts)
{
    // Empty pieces are skipped, and a limit of zero or below means no limit. On reaching the
    // limit, the last piece is the untouched rest: with 2, "a,,b,c" gives "a", the separator after
    // it is dropped and ",b,c" remains.
    struct Case
    {
        const char* text;
        int maxParts;
        std::vector<const char*> pieces;
    } cases[] = {
        {"a,,b,c", 2, {"a", ",b,c"}},
        {"a,,b,c", 3, {"a", "b", "c"}},
        {"a,,b,c", 0, {"a", "b", "c"}},
        {"a,,b,c", -1, {"a", "b", "c"}},
        {"a,,b,c", 1, {"a,,b,c"}},
        {",,a,,", 0, {"a"}},
        {"a,", 2, {"a"}}, // an empty rest is still an empty piece
        {",,,", 0, {}},
        {"", 1, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<core::string> out;
        // Shows that the pieces are appended to what the vector already holds, hence the offset of
        // one below.
        out.emplace_back("kept");
        SplitString(c.text, ',', out, c.maxParts);
        // Stops the test on a wrong count, since the loop below would otherwise index past the
        // end.
        ASSERT_EQ(c.pieces.size() + 1, out.size()) << c.text << " max " << c.maxParts;
        EXPECT_EQ("kept", out[0]);
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(c.pieces[i], out[i + 1]) << c.text << " max " << c.maxParts;
    }
}

TEST(StringUtilities, SplitByCharUsesTheGivenLength)
{
    // The first six characters are "x;;y;z", so the final "w" lies outside and the doubled
    // separator gives no empty piece.
    const std::vector<core::string> pieces = SplitByChar("x;;y;z;w", 6, ';');
    ASSERT_EQ(3u, pieces.size());
    EXPECT_EQ("x", pieces[0]);
    EXPECT_EQ("y", pieces[1]);
    EXPECT_EQ("z", pieces[2]);
}

TEST(StringUtilities, ReplaceAll)
{
    // A match counts if it begins at or after the start: from 2, the "bc" at 1 in "abcabc" stays
    // and the one at 4 is replaced. Matches do not overlap, so "aaaa" holds two of "aa". An empty
    // search text changes nothing.
    struct Case
    {
        const char *text, *from, *to;
        size_t start;
        const char* expected;
    } cases[] = {
        {"a.b.c", ".", "/", 0, "a/b/c"},
        {"a.b.c", ".", "/", 2, "a.b/c"},
        {"abcabc", "bc", "XY", 0, "aXYaXY"},
        {"abcabc", "bc", "XY", 2, "abcaXY"},
        {"aaaa", "aa", "b", 0, "bb"},
        {"abab", "ab", "abab", 0, "abababab"}, // replacements are not rescanned
        {"x--y--", "--", "", 0, "xy"},
        {"x--y", "--", "+++", 3, "x--y"},
        {"abc", "", "Z", 0, "abc"},
        {"abc", "b", "Z", 99, "abc"}, // a start past the end finds nothing
        {"abc", "bc", "", 99, "abc"},
    };
    for (const Case& c : cases)
    {
        core::string text(c.text);
        ReplaceAll(text, c.from, c.to, c.start);
        EXPECT_EQ(c.expected, text) << c.text << " " << c.from << "->" << c.to << " @" << c.start;
    }
}

TEST(StringUtilities, ReplaceAllKeepsTheStringsLabel)
{
    core::string text("one two one two one two", kMemTempAlloc);
    // The replacement is shorter than the match, so the text shrinks; it must do so without moving
    // to another label.
    ReplaceAll(text, "one", "1");
    EXPECT_EQ("1 two 1 two 1 two", text);
    EXPECT_EQ(kMemTempAlloc, text.get_memory_label());
}

TEST(StringUtilities, ReplaceAllOnAnExternalReferenceLeavesTheSourceAlone)
{
    char source[] = "a-b-c";
    core::string text;
    text.assign_external(source, 5);
    // Both texts have the same length, so replacing in place would be possible but would write
    // into the source array. The string must take its own copy first.
    ReplaceAll(text, "-", "+");
    EXPECT_EQ("a+b+c", text);
    EXPECT_STREQ("a-b-c", source);
}
