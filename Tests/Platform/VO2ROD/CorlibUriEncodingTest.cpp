/*
 * Checks the native versions of Uri, Encoding, Regex and MemoryStream by calling them directly
 * with managed strings and arrays. Results come back through Text and Bytes as standard C++
 * values, and refusals are compared by the full exception name that RaisedBy returns. The tests
 * share one fixture, which starts the runtime before any managed object is made. Apart from that,
 * each test builds its own objects.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibEncoding.h"
#include "Platform/VO2ROD/CorlibMemoryStream.h"
#include "Platform/VO2ROD/CorlibRegex.h"
#include "Platform/VO2ROD/CorlibUri.h"
#include "Tests/Platform/VO2ROD/CorlibTestSupport.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class CorlibUri : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

std::vector<uint8_t> Bytes(ScriptingArray* array)
{
    // Copies the elements out as raw bytes. The array's length counts elements, so the range is
    // right just for arrays with elements of one byte.
    const uint8_t* first = reinterpret_cast<const uint8_t*>(ScriptingArrayElements(array));
    return std::vector<uint8_t>(first, first + scripting_array_length(array));
}

TEST_F(CorlibUri, ResolvesReferencesAsTheRfcExamplesDo)
{
    System_Uri* base = Uri_New(Managed("http://a/b/c/d;p?q"));
    const struct
    {
        const char* reference;
        const char* expected;
    } rows[] = {
        {"g", "http://a/b/c/g"},         {"./g", "http://a/b/c/g"},      {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},            {"//g", "http://g/"},           {"?y", "http://a/b/c/d;p?y"},
        {"g?y#s", "http://a/b/c/g?y#s"}, {"#s", "http://a/b/c/d;p?q#s"}, {"", "http://a/b/c/d;p?q"},
        {"../g", "http://a/b/g"},        {"../../../g", "http://a/g"},   {"g;x=1/../y", "http://a/b/c/y"},
        {"HTTPS://X:443/a b", "https://x/a%20b"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, Text(Uri_get_AbsoluteUri(Uri_NewResolvedString(base, Managed(row.reference)))))
            << row.reference;
}

TEST_F(CorlibUri, TellsFilesLoopbackAndRelativeReferences)
{
    // An empty host in a file URI counts as loopback, while a named one such as "server" does not.
    // The path keeps its escape: %20 is not turned back into a space.
    System_Uri* local = Uri_New(Managed("file:///tmp/a%20b"));
    EXPECT_TRUE(Uri_get_IsFile(local));
    EXPECT_TRUE(Uri_get_IsLoopback(local));
    EXPECT_EQ("/tmp/a%20b", Text(Uri_get_AbsolutePath(local)));
    EXPECT_FALSE(Uri_get_IsLoopback(Uri_New(Managed("file://server/share"))));
    EXPECT_TRUE(Uri_get_IsLoopback(Uri_New(Managed("http://127.0.0.1:8080/"))));
    System_Uri* relative = Uri_New(Managed("/p?q"), kUriKindRelative);
    EXPECT_FALSE(Uri_get_IsAbsoluteUri(relative));
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([&] { Uri_get_AbsoluteUri(relative); }));
    // In order: no scheme, an empty host, a port above 65535, and a space inside the host.
    for (const char* bad : {"no scheme", "http://", "http://a:99999/", "http://a b/"})
        EXPECT_EQ("System.UriFormatException", RaisedBy([&] { Uri_New(Managed(bad)); })) << bad;
    // The kind is enforced as well: a well-formed absolute URI is refused when a relative one is
    // asked for.
    EXPECT_EQ("System.UriFormatException", RaisedBy([] { Uri_New(Managed("http://a/"), kUriKindRelative); }));
}

TEST_F(CorlibUri, EncodingsConvertThroughIconvAndReplaceWhatTheyCannot)
{
    // 0xE9 is é in ISO-8859-1 and the two bytes C3 A9 in UTF-8, so the text must change its length
    // in both directions.
    const uint8_t latin1[] = {'c', 'a', 'f', 0xE9};
    System_Text_Encoding* encoding = Encoding_GetEncoding(Managed("ISO-8859-1"));
    EXPECT_EQ("caf\xC3\xA9", Text(Encoding_GetStringBytes(encoding, latin1, sizeof(latin1))));
    EXPECT_EQ(std::vector<uint8_t>(latin1, latin1 + 4), Bytes(Encoding_GetBytes(encoding, Managed("caf\xC3\xA9"))));
    // The euro sign has no place in ISO-8859-1. Its three UTF-8 bytes are one character, so they
    // give one question mark and not three.
    EXPECT_EQ(std::vector<uint8_t>({'?'}), Bytes(Encoding_GetBytes(encoding, Managed("\xE2\x82\xAC"))));
    // 0xFF is no character in shift_jis or in ASCII. Decoding must put U+FFFD (EF BF BD) in its
    // place and keep the 'a' before it.
    const uint8_t badUtf8[] = {'a', 0xFF};
    EXPECT_EQ("a\xEF\xBF\xBD", Text(Encoding_GetStringBytes(Encoding_GetEncoding(Managed("shift_jis")), badUtf8, 2)));
    EXPECT_EQ("a\xEF\xBF\xBD", Text(Encoding_GetStringBytes(Encoding_get_ASCII(), badUtf8, 2)));
    // Pointers are compared here: looking the encoding up by name must give the same object as the
    // getter.
    EXPECT_EQ(Encoding_get_UTF8(), Encoding_GetEncoding(Managed("UTF-8")));
    EXPECT_EQ("System.ArgumentException", RaisedBy([] { Encoding_GetEncoding(Managed("no-such-encoding")); }));
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([] { Encoding_GetEncoding(nullptr); }));
}

TEST_F(CorlibUri, RegexSearchesAndRefusesBadPatterns)
{
    System_Text_RegularExpressions_Regex* regex = Regex_New(Managed("^\\w+(\\.\\w+)+$"));
    EXPECT_TRUE(Regex_IsMatch(regex, Managed("www.example.com")));
    EXPECT_FALSE(Regex_IsMatch(regex, Managed("localhost")));
    // The pattern has no anchors, so a hit in the middle of "abc" is enough.
    EXPECT_TRUE(Regex_IsMatch(Regex_New(Managed("B"), kRegexOptionsIgnoreCase), Managed("abc")));
    EXPECT_EQ("System.ArgumentException", RaisedBy([] { Regex_New(Managed("(")); }));
}

TEST_F(CorlibUri, MemoryStreamGrowsPastItsCapacityAndKeepsItsBytes)
{
    System_IO_MemoryStream* stream = MemoryStream_New(1);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 1000; ++i)
    {
        // The cast wraps at 256, so the content repeats 0 to 255 and ends with 231 at i = 999.
        MemoryStream_WriteByte(stream, static_cast<uint8_t>(i));
        expected.push_back(static_cast<uint8_t>(i));
    }
    ScriptingArray* chunk = NewByteArray(expected.data(), 10);
    // The chunk holds 0 to 9, so offset 2 and count 3 append 2, 3 and 4, for 1003 bytes in all.
    MemoryStream_Write(stream, chunk, 2, 3);
    expected.insert(expected.end(), {2, 3, 4});
    MemoryStream_Dispose(stream);
    // Taking the bytes after Dispose must still work; writing after it must not, as the last check
    // shows.
    EXPECT_EQ(expected, Bytes(MemoryStream_ToArray(stream)));
    // Offset 8 plus count 3 is 11, one past the ten bytes of the chunk. A new stream is used
    // because the first one is already disposed.
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { MemoryStream_Write(MemoryStream_New(0), chunk, 8, 3); }));
    EXPECT_EQ("System.ObjectDisposedException", RaisedBy([&] { MemoryStream_WriteByte(stream, 1); }));
}
} // namespace
