/*
 * Checks the string class across its three kinds of storage: inline characters, an owned heap
 * buffer and a reference to foreign characters. Many cases pair a short text with one over fifteen
 * characters, or compare buffer addresses, to show which storage is in use and whether it was
 * replaced. The rest covers memory labels, comparison, searching, formatting and editing,
 * including calls whose source lies inside the string being changed.
 */
#include "Runtime/Utilities/CoreString.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace core
{
// Readable failure output.
void PrintTo(const string& s, std::ostream* os)
{
    *os << '"' << std::string(s.data(), s.size()) << '"';
}
} // namespace core

namespace
{
// Reduces a comparison result to -1, 0 or 1, because compare may return a byte difference such as
// -100.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

TEST(CoreString, FifteenCharactersStayInlineSixteenGoToTheHeapUnderTheLabel)
{
    // Fifteen characters and the terminator fill 16 bytes; one more character needs the heap.
    core::string inlineText("123456789012345", kMemTexture);
    EXPECT_TRUE(inlineText.is_inline());
    EXPECT_EQ(15u, inlineText.capacity());
    // Inline text lives inside the object itself: nothing was allocated for it.
    EXPECT_GE(inlineText.c_str(), reinterpret_cast<const char*>(&inlineText));
    // One past the object, so together with the check before it the text must start within the
    // object's own bytes.
    EXPECT_LT(inlineText.c_str(), reinterpret_cast<const char*>(&inlineText + 1));

    core::string heapText("1234567890123456", kMemTexture);
    EXPECT_FALSE(heapText.is_inline());
    EXPECT_TRUE(heapText.owns_data());
    EXPECT_EQ(16u, heapText.capacity()); // a buffer of capacity + 1 = 17 bytes
    EXPECT_EQ(kMemTexture, heapText.get_memory_label());
    EXPECT_EQ(0, reinterpret_cast<uintptr_t>(heapText.c_str()) % 16);
    EXPECT_STREQ("1234567890123456", heapText.c_str());

    EXPECT_EQ(kMemString, core::string("x").get_memory_label());
    // Pins the object size, so a new or wider field that enlarges the string fails here.
    EXPECT_EQ(40u, sizeof(core::string));
}

TEST(CoreString, CopiesKeepTheSourceLabelAssignmentKeepsTheTarget)
{
    // One text for each storage: the first stays inline, the second needs a heap buffer.
    const char* texts[] = {"short", "a text longer than fifteen characters"};
    for (const char* text : texts)
    {
        core::string source(text, kMemTexture);
        core::string copy(source);
        EXPECT_EQ(kMemTexture, copy.get_memory_label()) << text;
        EXPECT_EQ(source, copy);
        EXPECT_EQ(source.is_inline(), copy.is_inline()) << text;
        if (!source.is_inline())
        {
            EXPECT_NE(source.c_str(), copy.c_str()); // its own buffer, not shared
        }

        core::string relabelled(source, kMemAudio);
        EXPECT_EQ(kMemAudio, relabelled.get_memory_label());

        // Assignment copies the characters only; the label chosen at construction stays with the
        // target.
        core::string target(kMemShader);
        target = source;
        EXPECT_EQ(kMemShader, target.get_memory_label());
        EXPECT_EQ(source, target);
    }
}

TEST(CoreString, ConcatenationTakesTheLabelOfTheStringOperand)
{
    core::string left("left", kMemTexture);
    core::string right("right", kMemAudio);
    EXPECT_EQ(kMemTexture, (left + "x").get_memory_label());
    // With two strings the left operand decides the label.
    EXPECT_EQ(kMemTexture, (left + right).get_memory_label());
    EXPECT_EQ(kMemAudio, ("x" + right).get_memory_label());
    EXPECT_EQ("leftright", left + right);
    EXPECT_EQ("xright", "x" + right);
    EXPECT_EQ("left and a long tail text", left + " and a long tail text");
}

TEST(CoreString, AssigningOwnSubstringMovesInPlace)
{
    core::string s("0123456789abcdefghij");
    const char* buffer = s.c_str();
    const size_t capacity = s.capacity();
    // The source overlaps the destination, so the characters must be moved within the buffer and
    // not read after it was released. Offset 3 and length 5 give "34567".
    s.assign(s.c_str() + 3, 5);
    EXPECT_EQ("34567", s);
    EXPECT_EQ(buffer, s.c_str());
    EXPECT_EQ(capacity, s.capacity());

    // A length running past the text is cut to what is left after the piece.
    core::string t("0123456789");
    // The requested 10 characters would run past the end; from offset 3 only 10 - 3 = 7 are left.
    // The strlen check confirms that the terminator moved as well.
    t.assign(t.c_str() + 3, t.size());
    EXPECT_EQ("3456789", t);
    EXPECT_EQ(7u, std::strlen(t.c_str()));
}

TEST(CoreString, AppendToItselfAndDoublingGrowth)
{
    core::string s("abc");
    s.append(s.c_str(), s.size());
    EXPECT_EQ("abcabc", s);

    core::string h("0123456789abcdef"); // capacity 16 on the heap
    // The text grows to 16 + 16 = 32 and needs a new buffer while the source still points into the
    // old one, so the old one must outlive the copy.
    h.append(h.c_str(), h.size());
    EXPECT_EQ("0123456789abcdef0123456789abcdef", h);
    EXPECT_EQ(32u, h.capacity());
    h += 'x';
    EXPECT_EQ(64u, h.capacity()); // appends double the capacity
    // 33 + 200 = 233 exceeds 2 * 64 = 128, so doubling would not be enough.
    h.append(std::string(200, 'y').c_str());
    EXPECT_EQ(233u, h.capacity()); // beyond twice the capacity: exactly what is needed
}

TEST(CoreString, ExternalReferencesStayExternalUntilModified)
{
    char storage[] = "C:\\dir\\file.txt";
    core::string external;
    external.assign_external(storage, std::strlen(storage));
    EXPECT_TRUE(external.is_external());
    // No spare room is reported, since the characters beyond the text are not the string's to use.
    EXPECT_EQ(external.size(), external.capacity());

    core::string copy(external);
    EXPECT_TRUE(copy.is_external());
    EXPECT_EQ(storage, copy.c_str());

    // The copy shares the foreign characters until this first change, which must give it its own
    // buffer before any separator is replaced.
    ConvertSeparatorsToSlashes(copy);
    EXPECT_FALSE(copy.is_external());
    EXPECT_EQ("C:/dir/file.txt", copy);
    EXPECT_STREQ("C:\\dir\\file.txt", storage);

    // A non-const begin hands out write access, so the string has to take its own copy even though
    // nothing is written here.
    char* begin = external.begin();
    EXPECT_NE(storage, begin);
    EXPECT_TRUE(external.owns_data());
    EXPECT_EQ("C:\\dir\\file.txt", external);
}

TEST(CoreString, ReservingTheCapacityOfAnExternalReferenceOwnsIt)
{
    const char text[] = "external characters";
    core::string s;
    s.assign_external(text, sizeof(text) - 1);
    // For owned text this request would change nothing. An external reference must still copy,
    // because a caller who reserves expects to write into the buffer.
    s.reserve(s.capacity());
    EXPECT_TRUE(s.owns_data());
    EXPECT_NE(text, s.c_str());
    EXPECT_EQ("external characters", s);
}

TEST(CoreString, ChangesToAnExternalReferenceNeverWriteTheForeignCharacters)
{
    char storage[] = "abcdefghij";
    core::string shortened;
    shortened.assign_external(storage, 10);
    // Shortening in place would write a terminator over the 'e' in storage.
    shortened.resize(4);
    EXPECT_EQ("abcd", shortened);
    EXPECT_STREQ("abcdefghij", storage);

    core::string piece;
    piece.assign_external(storage, 10);
    // The piece lies inside the referenced text, but moving it in place, as for an owned buffer,
    // would overwrite storage.
    piece.assign(storage + 2, 3);
    EXPECT_EQ("cde", piece);
    EXPECT_STREQ("abcdefghij", storage);
}

TEST(CoreString, MovedFromStringIsInlineAndEmpty)
{
    // Long enough for the heap, so an unchanged address proves that the buffer was handed over and
    // not copied.
    core::string source("a text longer than fifteen characters", kMemTexture);
    const char* buffer = source.c_str();
    core::string target(std::move(source));
    EXPECT_EQ(buffer, target.c_str());
    EXPECT_EQ(kMemTexture, target.get_memory_label());
    EXPECT_TRUE(source.is_inline());
    EXPECT_TRUE(source.empty());
    EXPECT_STREQ("", source.c_str());
}

TEST(CoreString, CompareWithText)
{
    struct Case
    {
        const char* text;
        // Passed separately because one text contains an embedded NUL, where strlen would stop
        // early.
        size_t length;
        const char* other;
        CompareMode mode;
        int sign;
    } cases[] = {
        {"abc", 3, "ABC", kComparisonIgnoreCase, 0},
        {"abc", 3, "abcd", kComparisonIgnoreCase, -1},
        {"abcd", 4, "abc", kComparisonIgnoreCase, 1},
        {"abc", 3, "ABC", kComparisonCaseSensitive, 1},
        {"abc", 3, "abc", kComparisonCaseSensitive, 0},
        {"\xE9", 1, "a", kComparisonCaseSensitive, 1}, // bytes are unsigned
        {"a\0b", 3, "a", kComparisonCaseSensitive, 1}, // embedded NUL against the end of the text
        {"", 0, "", kComparisonCaseSensitive, 0},
    };
    for (const Case& c : cases)
    {
        core::string s(c.text, c.length, kMemString);
        EXPECT_EQ(c.sign, Sign(s.compare(c.other, c.mode))) << c.text << " vs " << c.other;
    }
    // The end of the shorter text counts as a zero byte, so the result is 0 - 'd'.
    EXPECT_EQ(-'d', core::string("abc").compare("abcd"));
}

TEST(CoreString, OrderingComparesUnsignedPrefixThenLength)
{
    // As an unsigned byte \xE9 is 233 and sorts after 'z', which is 122; as a signed char it would
    // be -23 and sort before it.
    struct Case
    {
        const char* a;
        const char* b;
        bool less, greater;
    } cases[] = {
        {"abc", "abd", true, false}, {"ab", "abc", true, false}, {"abc", "ab", false, true},
        {"abc", "abc", false, false}, {"\xE9", "z", false, true}, {"", "a", true, false},
    };
    for (const Case& c : cases)
    {
        core::string a(c.a), b(c.b);
        EXPECT_EQ(c.less, StringLessThan()(a, b)) << c.a << " < " << c.b;
        EXPECT_EQ(c.greater, a > b) << c.a << " > " << c.b;
        EXPECT_EQ(c.less, a < b);
    }
}

TEST(CoreString, Find)
{
    // The letter 'o' stands at 4 and 7, so a search from 5 gives 7. Results are positions in the
    // whole string, not offsets from the start position.
    core::string s("hello world");
    struct Case
    {
        const char* needle;
        size_t start;
        size_t expected;
    } cases[] = {
        {"world", 0, 6}, {"o", 5, 7}, {"hello", 1, core::string::npos}, {"d", 10, 10},
        {"world!", 0, core::string::npos}, {"x", 11, core::string::npos}, {"", 7, 7}, {"", 40, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, s.find(c.needle, c.start, std::strlen(c.needle))) << c.needle << " at " << c.start;
    EXPECT_EQ(7u, core::string("abc").find("", 7, 0)); // empty needle even past the end
}

TEST(CoreString, FormatCutsAtTheBufferAndLabelsItsResult)
{
    // 15000 characters are requested and 10240 kept: all 10000 of 'a' and the first 240 of 'b'.
    core::string longText = Format("%s%s", std::string(10000, 'a').c_str(), std::string(5000, 'b').c_str());
    EXPECT_EQ(10240u, longText.size());
    EXPECT_EQ('b', longText.back());

    core::string empty = Format("%s", "");
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(kMemString, empty.get_memory_label());

    core::string number = Format("%d-%s", 42, "x");
    EXPECT_EQ("42-x", number);
    // A non-empty result carries the temporary label, and copy construction would keep it.
    // Assigning to a string with its own label does not.
    EXPECT_EQ(kMemTempAlloc, number.get_memory_label());
}

TEST(CoreString, FailedGrowthLeavesTheStringUnchanged)
{
    core::string s("a text longer than fifteen characters");
    const char* buffer = s.c_str();
    // A request of 2^62 bytes cannot be met. The old buffer may be given up only once a new one
    // exists, or the text would be lost.
    s.reserve(static_cast<size_t>(1) << 62);
    EXPECT_EQ(buffer, s.c_str());
    EXPECT_EQ("a text longer than fifteen characters", s);
}

TEST(CoreString, EditingHelpers)
{
    core::string s("path/to/file.txt");
    // The last slash is at 7, so the file name starts at 8.
    EXPECT_EQ("file.txt", s.substr(s.rfind('/') + 1));
    EXPECT_EQ(4u, s.find('/'));
    EXPECT_EQ(12u, s.find_last_of("."));
    s.replace(0, 4, "root");
    EXPECT_EQ("root/to/file.txt", s);
    // Removes "/to", the three characters from index 4.
    s.erase(4, 3);
    EXPECT_EQ("root/file.txt", s);
    s.insert(0, "/");
    EXPECT_EQ("/root/file.txt", s);
    // The source is the string being changed, so its text must be taken as it was before the tail
    // moves to make room.
    s.insert(1, s); // a piece of itself
    EXPECT_EQ("//root/file.txtroot/file.txt", s);
}
