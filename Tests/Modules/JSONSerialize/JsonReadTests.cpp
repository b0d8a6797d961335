/*
 * Tests parsing of JSON object texts and the conversion of their members into C++ values.
 * ParsedJson owns a text, the error and the reader built over them, and the tests pull members out
 * through Transfer, TransferArray, TransferText or BeginTransfer and EndTransfer pairs. One-value
 * conversions go through ReadMember, whose start value comes back when the read writes nothing.
 * The reader keeps a current node and the outcome of its last read, so levels must be closed in
 * order and FieldWasRead checked before the next read. Padded and unpadded texts are parsed side
 * by side, with the unpadded result as the reference.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Modules/JSONSerialize/JsonParseObjectText.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// A parse of its own writable copy of the text (padded: with the padding the block scan may read);
// the reader's current node is the root object.
class ParsedJson
{
public:
    // Check Parsed() after construction: a text that does not parse leaves no reader, only the
    // error.
    explicit ParsedJson(const std::string& text, uint32_t extraFlags = 0, bool padded = false)
        : m_Text(text.begin(), text.end())
    {
        // The one extra byte is the zero that ends the text. Padding comes after it and is zero as
        // well, so the text still ends at the same place in both forms.
        m_Text.resize(text.size() + 1 + (padded ? kJsonTextPadding : 0), '\0');
        m_Reader = ParseJsonObjectText(m_Text.data(), m_Error, extraFlags, padded);
    }
    // The body runs before the members are destroyed, so the text buffer is still alive while the
    // reader is torn down. After a failed parse the pointer is null.
    ~ParsedJson() { DestroyJsonRead(m_Reader); }
    // A copy would hold the same reader pointer, and both destructors would destroy it.
    ParsedJson(const ParsedJson&) = delete;
    ParsedJson& operator=(const ParsedJson&) = delete;
    // Dereferences without a check, so it is valid only once Parsed() has returned true.
    JSONRead& Reader() { return *m_Reader; }
    bool Parsed() const { return m_Reader != nullptr; }
    std::string Error() const { return std::string(m_Error.c_str()); }

private:
    std::vector<char> m_Text;
    core::string m_Error;
    JSONRead* m_Reader = nullptr;
};

// The text of every message logged while it lives.
class CapturedLog
{
public:
    // The callback is registered with this object's address, so the object must not move or be
    // copied, and the destructor must pass the same function and address to take it out again.
    CapturedLog() { GetGlobalCallbacks().logCallbacks.Register(&CapturedLog::Capture, this); }
    ~CapturedLog() { GetGlobalCallbacks().logCallbacks.Unregister(&CapturedLog::Capture, this); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    std::vector<std::string> messages;

private:
    static void Capture(void* userData, const LogRecord& record, LogType, bool)
    {
        // Building a std::string from a null pointer is undefined, so a record without a message
        // is kept as an empty string and still counts as one entry.
        static_cast<CapturedLog*>(userData)->messages.push_back(record.message != nullptr ? record.message : "");
    }
};

// The value is raw JSON, so a string needs its own quotes: "\"42abc\"" becomes {"v":"42abc"}. Pick
// a start value that differs from the expected result, or a read that wrote nothing would pass
// unnoticed.
template <class T>
T ReadMember(const std::string& value, T start, uint32_t metaFlags = 0)
{
    ParsedJson json("{\"v\":" + value + "}");
    EXPECT_TRUE(json.Parsed()) << value << ": " << json.Error();
    T result = start;
    // The failed expectation above does not stop the function, so the reader has to be checked
    // again before use; the caller then gets the start value back.
    if (json.Parsed())
        json.Reader().Transfer(result, "v", metaFlags);
    return result;
}
} // namespace

TEST(JsonParseObjectText, EveryReachableFailureCarriesItsOwnText)
{
    struct Row
    {
        const char* text;
        const char* message;
    };
    // Most rows break a single rule of the grammar. The last three are well-formed JSON whose root
    // is not an object, and their message lacks the "JSON parse error: " prefix.
    const Row rows[] = {
        {"", "JSON parse error: The document is empty."},
        {"  \n\t", "JSON parse error: The document is empty."},
        {"{} x", "JSON parse error: The document root must not follow by other values."},
        {"{\"a\":tru}", "JSON parse error: Invalid value."},
        {"{\"a\":Infinit}", "JSON parse error: Invalid value."},
        {"{\"a\":1,}", "JSON parse error: Missing a name for object member."},
        {"{\"a\" 1}", "JSON parse error: Missing a colon after a name of object member."},
        {"{\"a\":1 \"b\":2}", "JSON parse error: Missing a comma or '}' after an object member."},
        {"{\"a\":[1 2]}", "JSON parse error: Missing a comma or ']' after an array element."},
        {"{\"a\":\"\\u12G4\"}", "JSON parse error: Incorrect hex digit after \\u escape in string."},
        {"{\"a\":\"\\uD800x\"}", "JSON parse error: The surrogate pair in string is invalid."},
        {"{\"a\":\"\\q\"}", "JSON parse error: Invalid escape character in string."},
        {"{\"a\":\"\x01\"}", "JSON parse error: Invalid escape character in string."},
        {"{\"a\":\"abc", "JSON parse error: Missing a closing quotation mark in string."},
        {"{\"a\":1e309}", "JSON parse error: Number too big to be stored in double."},
        {"{\"a\":1.}", "JSON parse error: Miss fraction part in number."},
        {"{\"a\":1e}", "JSON parse error: Miss exponent in number."},
        {"[1]", "JSON must represent an object type."},
        {"null", "JSON must represent an object type."},
        {"\"text\"", "JSON must represent an object type."},
    };
    for (const Row& row : rows)
    {
        ParsedJson json(row.text);
        EXPECT_FALSE(json.Parsed()) << row.text;
        EXPECT_EQ(row.message, json.Error()) << row.text;
    }
    // A code without a text of its own falls back to the general message.
    EXPECT_STREQ("Unknown error.", JsonParseErrorMessage(18));
}

TEST(JsonParseObjectText, AcceptsSurroundingBlanksAndTheNonFiniteWords)
{
    ParsedJson json(" \r\n{\"a\":NaN,\"b\":-Infinity,\"c\":Inf} \t\n");
    ASSERT_TRUE(json.Parsed()) << json.Error();
    // No extra flags were passed, so the reader carries exactly the default set.
    EXPECT_EQ(kJsonUtilityTransferFlags, json.Reader().GetFlags());
    float a = 0, b = 0, c = 0;
    json.Reader().Transfer(a, "a");
    json.Reader().Transfer(b, "b");
    json.Reader().Transfer(c, "c");
    // NaN compares unequal to itself, so EXPECT_EQ could not check this one.
    EXPECT_TRUE(std::isnan(a));
    EXPECT_EQ(-INFINITY, b);
    EXPECT_EQ(INFINITY, c);
}

TEST(JsonParseObjectText, DeepNestingParsesWithoutExhaustingTheStack)
{
    // A parser that used one stack frame per bracket would need 100000 of them here.
    const size_t depth = 100000;
    for (bool padded : {false, true})
    {
        ParsedJson json("{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"b\":7}", 0, padded);
        ASSERT_TRUE(json.Parsed()) << json.Error();
        int32_t b = 0;
        // Member b follows the deep array, so finding 7 shows that the parse climbed back out
        // through every level and went on with the root object.
        json.Reader().Transfer(b, "b");
        EXPECT_EQ(7, b);
    }
}

// Padded texts parse recursively and hand deeper values to the iterative parse: around that depth
// and past it, good and bad values give what the iterative parse of an unpadded text gives.
TEST(JsonParseObjectText, PaddedTextsNestedAroundTheHandOverReadAsUnpaddedOnes)
{
    // Good and broken values are mixed on purpose: missing commas, colons and names, texts cut
    // short, a wrong closing bracket and surplus closing brackets. Both parse paths must agree on
    // the error as well as on the tree.
    const std::string values[] = {"1",          "[1,{\"a\":[]},\"x\"]", "{\"a\":{\"b\":[null]}}", "[1,]",
                                  "[1 2]",      "{\"a\" 1}",              "{\"a\":1,}",             "{\"a\":1 \"b\":2}",
                                  "[",          "{",                       "{\"a\":",                "tru",
                                  "\"abc",      "{\"a\":[1,2]]",          "[{}]]]]]]]]]]]]]]]]]]",     "-"};
    // The values bring up to a few levels of their own, so the depths from 62 to 66 place the
    // change of parser before, inside and after them.
    for (size_t depth : {0, 1, 62, 63, 64, 65, 66, 300})
        for (const std::string& value : values)
        {
            // For depth 2 and value 1 the text is {"v":[[1]],"w":[7,{}]}. The member w checks that
            // parsing carries on correctly after the nested value is finished.
            const std::string text =
                "{\"v\":" + std::string(depth, '[') + value + std::string(depth, ']') + ",\"w\":[7,{}]}";
            ParsedJson plain(text);
            ParsedJson padded(text, 0, true);
            // This must be an ASSERT: the tree comparison below checks only the plain parse before
            // it dereferences both readers.
            ASSERT_EQ(plain.Parsed(), padded.Parsed()) << text;
            EXPECT_EQ(plain.Error(), padded.Error()) << text;
            if (plain.Parsed())
            {
                // Nothing has been opened, so the current node is still the root and the
                // comparison covers the whole document.
                EXPECT_TRUE(*plain.Reader().GetCurrentNode() == *padded.Reader().GetCurrentNode()) << text;
            }
        }
}

// The block scan of padded texts against the byte scan: strings that start at every offset of a
// block and end around the first block, the first 64 bytes and past them, escapes before, inside
// and after a run, a decoded zero, bad strings, and texts that end inside a string.
TEST(JsonParseObjectText, PaddedTextsReadAsUnpaddedOnes)
{
    // The run is 29 bytes long, more than a block of 16, so it crosses a block boundary wherever
    // it starts. It includes bytes above 0x7F, which must not be taken for control characters or
    // quotes.
    const std::string run = "Spiel starten \xe9\x96\x8b\xe5\xa7\x8b row_07@#";
    const std::string values[] = {"\"\"",
                                  "\"" + run + "\"",
                                  "\"\\n" + run + "\\t" + run + "\\\"\"",
                                  "\"" + run + "\\u00e9\\/" + run + "\"",
                                  "\"ab\\u0000" + run + "\"",
                                  "\"" + run + "\x01\"",
                                  "\"" + run,
                                  "\"" + run + "\\x\"",
                                  "\"" + std::string(15, 'a') + "\"",
                                  "\"" + std::string(16, 'a') + "\"",
                                  "\"" + std::string(47, 'a') + "\\n\"",
                                  "\"" + std::string(63, 'a') + "\"",
                                  "\"" + std::string(64, 'a') + "\"",
                                  "\"" + run + run + run + "\\r" + run + "\"",
                                  "\"" + run + run + run + run + run + "\x1f\""};
    // The blanks after the brace move the opening quote one byte further each round, through all
    // 16 positions within a block.
    for (size_t shift = 0; shift < 16; ++shift)
        for (const std::string& value : values)
        {
            const std::string text = "{" + std::string(shift, ' ') + "\"v\":" + value + ",\"w\":\"" + run + "\"}";
            ParsedJson plain(text);
            ParsedJson padded(text, 0, true);
            ASSERT_EQ(plain.Parsed(), padded.Parsed()) << text;
            EXPECT_EQ(plain.Error(), padded.Error()) << text;
            // For a broken string the equal errors are the whole result; there is no reader to
            // query.
            if (!plain.Parsed())
                continue;
            for (const char* name : {"v", "w"})
            {
                core::string_ref plainText, paddedText;
                core::string plainScratch, paddedScratch;
                ASSERT_TRUE(plain.Reader().TransferText(plainText, plainScratch, name));
                ASSERT_TRUE(padded.Reader().TransferText(paddedText, paddedScratch, name));
                EXPECT_EQ(std::string(plainText.data(), plainText.size()),
                          std::string(paddedText.data(), paddedText.size()))
                    << text;
            }
        }
    // The closing quote is missing, so the text ends inside the string at every position from 6 to
    // 105 bytes. The scan may read into the padding but must report the end at the terminating
    // zero.
    for (size_t length = 0; length < 100; ++length)
    {
        const std::string text = "{\"v\":\"" + std::string(length, 'a');
        ParsedJson plain(text);
        ParsedJson padded(text, 0, true);
        EXPECT_FALSE(padded.Parsed()) << text;
        EXPECT_EQ(plain.Error(), padded.Error()) << text;
    }
}

TEST(JsonRead, SInt32Conversions)
{
    EXPECT_EQ(3, ReadMember<int32_t>("3.9", 99));
    // A negative number with a fraction does not truncate to -2. It takes the path for doubles,
    // which clamps to the unsigned 32-bit range, so anything below zero gives 0. The integer -5
    // below keeps its sign.
    EXPECT_EQ(0, ReadMember<int32_t>("-2.5", 99));
    EXPECT_EQ(-5, ReadMember<int32_t>("-5", 99));
    // Above the signed maximum the 32 bits are kept and reinterpreted, which gives -1294967296.
    EXPECT_EQ(static_cast<int32_t>(3000000000u), ReadMember<int32_t>("3000000000", 99));
    // 1e20 clamps to 4294967295, whose bits read as a signed number are -1.
    EXPECT_EQ(-1, ReadMember<int32_t>("1e20", 99));
    // Strings are read as a leading number: blanks in front are skipped and the text after the
    // digits is ignored.
    EXPECT_EQ(42, ReadMember<int32_t>("\"42abc\"", 99));
    EXPECT_EQ(-7, ReadMember<int32_t>("\"  -7\"", 99));
    EXPECT_EQ(0, ReadMember<int32_t>("true", 99));
    EXPECT_EQ(0, ReadMember<int32_t>("NaN", 99));
    // Narrow types take the low bits of the 32-bit result: 70000 - 65536 = 4464.
    EXPECT_EQ(static_cast<int16_t>(70000), ReadMember<int16_t>("70000", 99));
}

TEST(JsonRead, UnsignedAndBooleanIntegerConversions)
{
    // With the flag, booleans and the words true and false in any case count as 1 and 0. Other
    // words such as "yes" give 0, and without the flag even a real true gives 0.
    EXPECT_EQ(1u, ReadMember<uint8_t>("true", 9, kJsonReadBoolAsInteger));
    EXPECT_EQ(1u, ReadMember<uint8_t>("\"TRUE\"", 9, kJsonReadBoolAsInteger));
    EXPECT_EQ(0u, ReadMember<uint8_t>("\"False\"", 9, kJsonReadBoolAsInteger));
    EXPECT_EQ(0u, ReadMember<uint8_t>("\"yes\"", 9, kJsonReadBoolAsInteger));
    EXPECT_EQ(0u, ReadMember<uint8_t>("true", 9));
    EXPECT_EQ(0u, ReadMember<uint32_t>("-3", 9));
    EXPECT_EQ(4294967295u, ReadMember<uint32_t>("Infinity", 9));
    // 820 is 0x334, and the low byte 0x34 is what remains.
    EXPECT_EQ(0x34u, ReadMember<uint8_t>("\"820\"", 9));
}

TEST(JsonRead, EightByteConversions)
{
    EXPECT_EQ(5000000000, ReadMember<int64_t>("5000000000", 1));
    // An integer is read in full, but a number with a fraction goes through the unsigned 32-bit
    // clamp even for an eight-byte target, so 5000000000.5 ends at 4294967295.
    EXPECT_EQ(4294967295, ReadMember<int64_t>("5000000000.5", 1));
    EXPECT_EQ(-9, ReadMember<int64_t>("\" -9x\"", 1));
    // Null, objects and arrays write nothing to an eight-byte integer, so the start value stays.
    EXPECT_EQ(11, ReadMember<int64_t>("null", 11));
    EXPECT_EQ(11, ReadMember<int64_t>("{}", 11));
    EXPECT_EQ(18446744073709551615ull, ReadMember<uint64_t>("18446744073709551615", 1));
    EXPECT_EQ(12u, ReadMember<uint64_t>("[]", 12));
}

TEST(JsonRead, HexFormNeedsExactlySixteenDigits)
{
    // The digit pairs are bytes in memory order, lowest first: the leading 01 becomes the lowest
    // byte and the closing 08 the highest.
    EXPECT_EQ(0x0807060504030201ll, ReadMember<int64_t>("\"0102030405060708\"", 5, kJsonReadHex64));
    EXPECT_EQ(0xefcdab8967452301ull, ReadMember<uint64_t>("\"0123456789aBcDeF\"", 5, kJsonReadHex64));
    // With the flag set, 15 or 17 digits, a character that is not a hex digit, or a plain number
    // leaves the target unchanged. There is no fallback to a decimal read.
    EXPECT_EQ(5, ReadMember<int64_t>("\"010203040506070\"", 5, kJsonReadHex64));
    EXPECT_EQ(5, ReadMember<int64_t>("\"01020304050607080\"", 5, kJsonReadHex64));
    EXPECT_EQ(5u, ReadMember<uint64_t>("\"01020304050607g8\"", 5, kJsonReadHex64));
    EXPECT_EQ(5, ReadMember<int64_t>("12", 5, kJsonReadHex64));
}

TEST(JsonRead, FloatBoolAndStringConversions)
{
    // The number in a string is read without an exponent, so "1e5" stops at the e and gives 1.
    EXPECT_EQ(1.0f, ReadMember<float>("\"1e5\"", 7));
    EXPECT_EQ(0.0f, ReadMember<float>("true", 7));
    // Text passes through float precision even when the target is a double; the unquoted 0.1 below
    // keeps full double precision.
    EXPECT_EQ(static_cast<double>(0.1f), ReadMember<double>("\"0.1\"", 7));
    EXPECT_EQ(0.1, ReadMember<double>("0.1", 7));
    EXPECT_TRUE(ReadMember<bool>("\"TrUe\"", false));
    // NaN differs from zero, and that is enough to count as true.
    EXPECT_TRUE(ReadMember<bool>("NaN", false));
    EXPECT_FALSE(ReadMember<bool>("0", true));
    // Null is written as false here and as an empty string below, unlike the eight-byte integers,
    // which keep their value.
    EXPECT_FALSE(ReadMember<bool>("null", true));
    // Numbers with a fraction are written with six decimals, integers without any.
    EXPECT_STREQ("1.500000", ReadMember<core::string>("1.5", core::string("x")).c_str());
    EXPECT_STREQ("-3", ReadMember<core::string>("-3", core::string("x")).c_str());
    EXPECT_STREQ("18446744073709551615",
                 ReadMember<core::string>("18446744073709551615", core::string("x")).c_str());
    EXPECT_STREQ("false", ReadMember<core::string>("false", core::string("x")).c_str());
    EXPECT_STREQ("", ReadMember<core::string>("null", core::string("x")).c_str());
    // The check compares C strings, so it covers only the part before the decoded zero.
    EXPECT_STREQ("ab", ReadMember<core::string>("\"ab\\u0000cd\"", core::string("x")).c_str());
}

TEST(JsonRead, LooksUpByExactKeyAndFirstDuplicate)
{
    ParsedJson json("{\"Key\":1,\"key\":2,\"key\":3}");
    ASSERT_TRUE(json.Parsed());
    int32_t value = 0;
    json.Reader().Transfer(value, "key");
    EXPECT_EQ(2, value);
    EXPECT_TRUE(json.Reader().FieldWasRead());
    // Set to a value that no member holds, so a wrong match on a key of different case would show.
    value = 9;
    json.Reader().Transfer(value, "KEY");
    EXPECT_EQ(9, value);
    EXPECT_FALSE(json.Reader().FieldWasRead());
}

TEST(JsonRead, KeysSharingTheirFirstByteOrPrefixAndTheEmptyKeyStayApart)
{
    ParsedJson json("{\"ab\":1,\"ac\":2,\"abc\":3,\"\":4,\"b\":5}");
    ASSERT_TRUE(json.Parsed());
    const struct
    {
        const char* name;
        int32_t expected; // -1: not found
    } cases[] = {{"ab", 1}, {"ac", 2}, {"abc", 3}, {"", 4}, {"b", 5}, {"a", -1}, {"ad", -1}, {"abcd", -1}};
    for (const auto& c : cases)
    {
        // A miss leaves the start value -1, which is also what the table expects for absent names.
        int32_t value = -1;
        json.Reader().Transfer(value, c.name);
        EXPECT_EQ(c.expected, value) << c.name;
        EXPECT_EQ(c.expected != -1, json.Reader().FieldWasRead()) << c.name;
    }
}

// Reads in the members' order and out of it, repeated, of duplicate keys, of keys sharing a first
// byte and inside a nested object between them: each finds the first member of its name.
TEST(JsonRead, LookUpsInAnyOrderFindTheFirstMemberOfTheirName)
{
    ParsedJson json("{\"a\":1,\"b\":2,\"a\":3,\"c\":4,\"ab\":5,\"o\":{\"a\":6,\"c\":7,\"a\":8},\"d\":9,\"c\":10}",
                    0, true);
    ASSERT_TRUE(json.Parsed());
    JSONRead& reader = json.Reader();
    // "o." reads inside "o"; -1: not found.
    const std::map<std::string, int32_t> expected = {{"a", 1},   {"b", 2},   {"c", 4},    {"ab", 5},   {"d", 9},
                                                     {"o.a", 6}, {"o.c", 7}, {"o.b", -1}, {"x", -1}, {"abc", -1}};
    // The orders aim at a search that resumes where the last one ended. After a and b the next
    // member is the second a, yet the read must give 1 and not 3; after d the next is the second
    // c, yet the read must give 4 and not 10.
    const std::vector<std::vector<std::string>> orders = {
        {"a", "b", "a", "c", "ab", "d", "c"},
        {"a", "b", "c", "ab", "o.a", "o.c", "o.a", "d"},
        {"a", "b", "o.a", "c", "o.c", "ab", "d"},
        {"d", "c", "ab", "b", "a"},
        {"b", "a", "x", "c", "abc", "ab", "o.b", "o.a", "o.c", "d"},
        {"a", "a", "b", "b", "ab", "ab", "c", "c"},
    };
    for (const std::vector<std::string>& order : orders)
        for (const std::string& name : order)
        {
            const bool nested = name.compare(0, 2, "o.") == 0;
            JSONRead::OpenRead open{};
            if (nested)
            {
                // The reader moves into o, so the lookups that follow see only its members until
                // EndTransfer brings it back to the root.
                open = reader.BeginTransfer("o", "Probe", 0, false);
                ASSERT_TRUE(open.found);
            }
            int32_t value = -1;
            // Skips the "o." prefix, which belongs to the test table and not to the key.
            reader.Transfer(value, name.c_str() + (nested ? 2 : 0));
            EXPECT_EQ(expected.at(name), value) << name;
            EXPECT_EQ(expected.at(name) != -1, reader.FieldWasRead()) << name;
            if (nested)
                reader.EndTransfer(open);
        }
}

TEST(JsonRead, FormerFieldNamesAreFoundUnderTheCurrentTypeName)
{
    RegisterFieldRename("JsonRenameProbe", "oldSpeed", "speed");
    ParsedJson json("{\"a\":{\"oldSpeed\":4},\"b\":{\"oldSpeed\":4,\"speed\":5},\"oldSpeed\":6}");
    ASSERT_TRUE(json.Parsed());
    JSONRead& reader = json.Reader();
    int32_t speed = 0;
    reader.Transfer(speed, "speed");
    EXPECT_EQ(0, speed) << "the outermost object has no type name to key renames";
    // Object a has only the former name and gives 4. Object b has both, and the current name wins
    // with 5.
    for (const char* member : {"a", "b"})
    {
        const JSONRead::OpenRead open = reader.BeginTransfer(member, "JsonRenameProbe", 0, false);
        ASSERT_TRUE(open.found);
        reader.Transfer(speed, "speed");
        reader.EndTransfer(open);
        EXPECT_EQ(member[0] == 'a' ? 4 : 5, speed) << member;
    }
    // Closing the last level restores the root's state, which has no type name.
    EXPECT_EQ(nullptr, reader.GetTypeName());
}

TEST(JsonRead, LevelsInheritMetaFlagsAndKnowTheirVersion)
{
    ParsedJson json("{\"none\":{\"f\":\"true\"},\"text\":{\"serializedVersion\":\"2\"},\"num\":{\"serializedVersion\":3.7}}");
    ASSERT_TRUE(json.Parsed());
    JSONRead& reader = json.Reader();
    JSONRead::OpenRead open = reader.BeginTransfer("none", "Probe", kJsonReadBoolAsInteger, false);
    uint8_t flag = 0;
    // No flag is passed here; "true" becomes 1 only because the enclosing level was opened with
    // the flag.
    reader.Transfer(flag, "f");
    EXPECT_EQ(1u, flag);
    // An object without a serializedVersion member counts as version 1. The levels below show that
    // the version may be a string or a number, with its fraction cut off: 3.7 gives 3.
    EXPECT_EQ(1, reader.ReadSerializedVersion());
    reader.EndTransfer(open);
    open = reader.BeginTransfer("text", "Probe", 0, false);
    EXPECT_EQ(2, reader.ReadSerializedVersion());
    reader.EndTransfer(open);
    open = reader.BeginTransfer("num", "Probe", 0, false);
    EXPECT_EQ(3, reader.ReadSerializedVersion());
    reader.EndTransfer(open);
    reader.Transfer(flag, "none");
    EXPECT_EQ(0u, flag) << "flags end with their level";
}

TEST(JsonRead, SkipsEditorOnlyFieldsOnlyWhenAsked)
{
    // Built by hand because this test sets the reader's flags directly. The buffer needs its own
    // terminating zero and must outlive the reader.
    std::vector<char> text{'{', '"', 'v', '"', ':', '3', '}', '\0'};
    JSONRead reader(text.data(), 0x2, false);
    int32_t value = 1;
    // Reader and member are the same in both reads; only the meta flag on this one makes it skip
    // the field.
    reader.Transfer(value, "v", kJsonReadSkipWhenNoEditorFields);
    EXPECT_EQ(1, value);
    reader.Transfer(value, "v");
    EXPECT_EQ(3, value);
}

TEST(JsonRead, PositionalLookUpsStopAtTheArrayEnd)
{
    ParsedJson json("{\"a\":[1,2]}");
    ASSERT_TRUE(json.Parsed());
    JSONRead& reader = json.Reader();
    const JSONRead::OpenRead open = reader.BeginTransfer("a", "vector", 0, false);
    ASSERT_TRUE(open.found);
    // One slot more than the array has elements; the 9 must survive both the named read and the
    // read past the end.
    int32_t values[3] = {0, 0, 9};
    reader.Transfer(values[2], "named");
    EXPECT_EQ(9, values[2]) << "named reads inside an array find nothing";
    for (int32_t& value : values)
        reader.Transfer(value, nullptr);
    reader.EndTransfer(open);
    EXPECT_EQ(1, values[0]);
    EXPECT_EQ(2, values[1]);
    EXPECT_EQ(9, values[2]);
}

TEST(JsonRead, ArraysResizeToTheirNodeAndRejectOtherKinds)
{
    ParsedJson json("{\"n\":[true,\"TRUE\",\"yes\",2],\"empty\":[],\"null\":null,\"text\":\"1,2\"}");
    ASSERT_TRUE(json.Parsed());
    JSONRead& reader = json.Reader();
    // Starts with more elements than the node has, so the read must shrink the array as well as
    // overwrite it.
    dynamic_array<uint8_t> bytes{7, 7, 7, 7, 7, 7};
    reader.TransferArray(bytes, "n", "UInt8", kJsonReadBoolAsInteger);
    ASSERT_EQ(4u, bytes.size());
    EXPECT_EQ(1u, bytes[0]);
    EXPECT_EQ(1u, bytes[1]);
    EXPECT_EQ(0u, bytes[2]);
    EXPECT_EQ(2u, bytes[3]);
    // The same node without the flag: both true and "TRUE" turn into 0.
    dynamic_array<int32_t> ints{5};
    reader.TransferArray(ints, "n", "int");
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 2}), std::vector<int32_t>(ints.begin(), ints.end()));
    reader.TransferArray(ints, "empty", "int");
    EXPECT_EQ(0u, ints.size());
    ints.push_back(4);
    // A null node empties the array just as an empty one does.
    reader.TransferArray(ints, "null", "int");
    EXPECT_EQ(0u, ints.size());
    ints.push_back(4);
    // Created only now, so the list holds nothing but what the rejected read logs.
    CapturedLog logged;
    reader.TransferArray(ints, "text", "int");
    // The member exists, so it counts as read although its string value was refused and the array
    // kept its content.
    EXPECT_TRUE(reader.FieldWasRead());
    ASSERT_EQ(1u, ints.size());
    EXPECT_EQ(4, ints[0]);
    EXPECT_EQ(std::vector<std::string>{"Unexpected node type."}, logged.messages);
}
