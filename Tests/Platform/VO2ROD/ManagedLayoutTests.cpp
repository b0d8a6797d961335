/*
 * Pins the memory layout of managed strings, arrays and boxed values to fixed byte offsets, and
 * checks text conversion between UTF-8 and UTF-16. Layout tests read raw bytes beside the field
 * records, so the two must agree. Conversion tests compare against independent references: iconv
 * for well-formed text, and a plain decoder that takes one sequence at a time for ill-formed or
 * truncated text, at many positions and alignments.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <iconv.h>
#include <cstring>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/Utilities/UTF8.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class ManagedLayout : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

std::string IconvUTF16ToUTF8(const std::vector<uint16_t>& units)
{
    // Naming the byte order matches how the units lie in memory on a little-endian machine and
    // keeps iconv from looking for a byte order mark.
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_NE(reinterpret_cast<iconv_t>(-1), cd);
    std::vector<char> in(reinterpret_cast<const char*>(units.data()),
                         reinterpret_cast<const char*>(units.data()) + units.size() * 2);
    // A single unit needs at most three bytes and a surrogate pair four for its two units, so four
    // per unit can't run out.
    std::vector<char> out(units.size() * 4 + 16);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // iconv advances the pointers and counts down the bytes left, so the text written is the
    // buffer size less outLeft.
    EXPECT_NE(static_cast<size_t>(-1), iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft));
    iconv_close(cd);
    return std::string(out.data(), out.size() - outLeft);
}
// One sequence at a time, as the conversion is defined: an ill-formed byte gives U+FFFD, a truncated
// last sequence is dropped, characters past U+FFFF give a surrogate pair.
std::vector<uint16_t> DecodeOneAtATime(const std::string& text)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t length = text.size();
    std::vector<uint16_t> units;
    for (size_t i = 0; i < length;)
    {
        const uint8_t lead = bytes[i];
        // Gives the number of continuation bytes the lead asks for, or -1 for a byte that can't
        // start a sequence. 0xE4 gives 2, while 0x80 and 0xFF give -1. 0xC0 and 0xC1 pass here as
        // two-byte leads and are refused by the legality check below.
        const int extra = lead < 0x80 ? 0 : lead < 0xC0 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : -1;
        // The last byte of the sequence is at i + extra and must lie inside the text. For
        // "a\xE2\x82", i is 1 and extra 2, so 3 >= 3 ends the loop. This comes before the legality
        // check so that no byte past the end is read, and it drops everything from that lead on:
        // "\xE4!" loses its "!" too.
        if (extra > 0 && i + extra >= length)
            break;
        if (extra < 0 || !IsLegalUTF8Sequence(bytes + i, extra + 1))
        {
            // Only one byte is skipped, so the rest of a bad sequence is judged again from its
            // next byte. "\xED\xA0\x80" gives three replacement units: the lead is refused, then
            // each continuation byte stands alone.
            units.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. For E4 B8 AD, 0xE4 gives 4, then 4 << 6 | 0x38 is 0x138, and 0x138
        // << 6 | 0x2D is 0x4E2D.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | (bytes[i + k] & 0x3F);
        i += extra + 1;
        if (code >= 0x10000)
        {
            // Example for U+1F600: less 0x10000 it is 0xF600, whose upper bits 0x3D give 0xD83D
            // and whose lower ten bits 0x200 give 0xDE00.
            units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(static_cast<uint16_t>(code));
    }
    return units;
}
} // namespace

TEST_F(ManagedLayout, StringHasItsLengthAt16AndItsFirstUnitAt20)
{
    // Four bytes go in and three units come out, as the last two bytes encode the single character
    // U+00E9.
    ScriptingString* string = scripting_string_new("AB\xC3\xA9");
    const char* bytes = reinterpret_cast<const char*>(string);
    int32_t length;
    // Copied out by byte offset instead of read through the struct, so the check does not depend
    // on how the struct is declared.
    std::memcpy(&length, bytes + 16, 4);
    EXPECT_EQ(3, length);
    uint16_t units[4];
    std::memcpy(units, bytes + 20, sizeof(units));
    EXPECT_EQ(u'A', units[0]);
    EXPECT_EQ(u'B', units[1]);
    EXPECT_EQ(0xE9, units[2]);
    EXPECT_EQ(0, units[3]) << "a zero unit follows the text";
    EXPECT_EQ(VO2ROD_CLASS(System_String), string->object.klass);
    // The field records must name the same offsets that the raw reads above used.
    EXPECT_EQ(16u, scripting_field_get_offset(scripting_class_get_field_from_name(VO2ROD_CLASS(System_String), "m_stringLength")));
    EXPECT_EQ(20u, scripting_field_get_offset(scripting_class_get_field_from_name(VO2ROD_CLASS(System_String), "m_firstChar")));
}

TEST_F(ManagedLayout, ArrayElementsStartAt32AfterBoundsAndLength)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Int32), 4, 5);
    ASSERT_NE(nullptr, array);
    const char* bytes = reinterpret_cast<const char*>(array);
    // The bounds pointer is null for this one-dimensional array; its length stands in the
    // pointer-sized word after it.
    void* bounds;
    std::memcpy(&bounds, bytes + 16, sizeof(bounds));
    EXPECT_EQ(nullptr, bounds);
    uintptr_t length;
    std::memcpy(&length, bytes + 24, sizeof(length));
    EXPECT_EQ(5u, length);
    EXPECT_EQ(bytes + 32, scripting_array_element_address(array, 4, 0));
    // Element 3 of four bytes each lies 12 bytes into the data, at offset 44.
    EXPECT_EQ(bytes + 32 + 4 * 3, scripting_array_element_address(array, 4, 3));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0, *static_cast<int32_t*>(scripting_array_element_address(array, 4, i))) << "zero-filled";
    // Asking for the rank 1 array class gives the very class object the array already has, so
    // array classes can be compared by pointer.
    EXPECT_EQ(scripting_array_class_get(VO2ROD_CLASS(System_Int32), 1), array->object.klass);
    EXPECT_EQ(5, scripting_array_length(array));
    EXPECT_EQ(0, scripting_array_length(nullptr));
    EXPECT_EQ(0, scripting_array_length32(nullptr));
}

TEST_F(ManagedLayout, BoxedValueFollowsTheHeader)
{
    VuruzTests_Vector2 value = {1.5f, -2.0f};
    ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(VuruzTests_Vector2), &value);
    EXPECT_EQ(VO2ROD_CLASS(VuruzTests_Vector2), boxed->klass);
    // Unboxing gives a pointer into the boxed object, just past its 16-byte header, and not a
    // copy.
    EXPECT_EQ(reinterpret_cast<char*>(boxed) + 16, scripting_object_unbox(boxed));
    EXPECT_EQ(0, std::memcmp(&value, scripting_object_unbox(boxed), sizeof(value)));
    // Field records of value types use boxed offsets.
    EXPECT_EQ(16u, scripting_field_get_offset(scripting_class_get_field_from_name(VO2ROD_CLASS(VuruzTests_Vector2), "x")));
    EXPECT_EQ(20u, scripting_field_get_offset(scripting_class_get_field_from_name(VO2ROD_CLASS(VuruzTests_Vector2), "y")));
    // A reference "boxes" to itself.
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Thrower));
    // The function takes the address of the value; for a reference class the value is the
    // reference itself, hence the address of the variable.
    EXPECT_EQ(object, scripting_value_box(VO2ROD_CLASS(VuruzTests_Thrower), &object));
}

TEST_F(ManagedLayout, FiveHundredUnitStringWithSurrogatePairsConvertsLikeIconv)
{
    std::vector<uint16_t> units;
    const uint16_t pattern[] = {u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, 0x4E2D, 0xD800, 0xDC00, u'z'};
    // The pattern holds two surrogate pairs, one being the lowest possible, D800 DC00. The last
    // index is 499, and 499 % 9 is 4, so the text ends on 0xDE00 with its pair whole. The test
    // after the loop matters if the length or pattern changes: iconv reports an error for a high
    // surrogate at the end of its input.
    while (units.size() < 500)
        units.push_back(pattern[units.size() % 9]);
    // Do not end inside a pair.
    if (units.back() >= 0xD800 && units.back() < 0xDC00)
        units.back() = u'.';
    ASSERT_EQ(500u, units.size());
    ScriptingString* string = scripting_string_new_utf16(units.data(), units.size());
    std::string converted = scripting_string_to_utf8(string);
    EXPECT_EQ(IconvUTF16ToUTF8(units), converted);
    // And back: the UTF-8 text gives the same units.
    ScriptingString* again = scripting_string_new_len(converted.data(), converted.size());
    ASSERT_EQ(500, scripting_string_length(again));
    EXPECT_EQ(0, std::memcmp(units.data(), scripting_string_chars(again), 500 * 2));
}

TEST_F(ManagedLayout, StringConversionEdges)
{
    EXPECT_EQ("", scripting_string_to_utf8(nullptr));
    EXPECT_EQ("", scripting_string_to_utf8(scripting_string_new("")));
    // Null text gives a null string, while empty text gives a string object of length zero;
    // converting either back gives "".
    EXPECT_EQ(nullptr, scripting_string_new(nullptr));
    struct Case
    {
        // The length is kept apart from the text because some cases contain a zero byte, where
        // strlen would stop early.
        const char* utf8;
        size_t length;
        std::vector<uint16_t> units;
    };
    // Several literals are split in two because a hex escape takes in every hex digit after it:
    // "\xFFb" would be read as one escape.
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", 4, {0xD83D, 0xDE00}},
        {"a\xFF" "b", 3, {u'a', 0xFFFD, u'b'}},   // ill-formed byte
        {"a\xE2\x82", 3, {u'a'}},                 // truncated last sequence
        {"a\0b", 3, {u'a', 0, u'b'}},             // the length counts, not the terminator
        // Eight-byte ASCII runs next to other forms.
        {"abcdefgh\xC3\xA9", 10, {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', 0xE9}},
        {"abc\xFF" "defghijk", 12, {u'a', u'b', u'c', 0xFFFD, u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k'}},
        {"\xE4\xB8\xAD" "abcdefghi", 12, {0x4E2D, u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i'}},
        {"abcdefgh\xE2\x82", 10, {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h'}},
        {"abcdefg\x80", 8, {u'a', u'b', u'c', u'd', u'e', u'f', u'g', 0xFFFD}},
        {"abcdefgh\xC3\xA9xy", 12, {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', 0xE9, u'x', u'y'}},
        // Two- and three-byte forms at their edges: an encoded surrogate and overlong forms are
        // ill-formed byte by byte, as is a lead whose continuation is missing.
        {"\xD0\x9F\xE0\xA0\x80\xEF\xBF\xBD", 8, {0x041F, 0x0800, 0xFFFD}},
        {"\xED\xA0\x80", 3, {0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xE0\x80\x80" "a", 4, {0xFFFD, 0xFFFD, 0xFFFD, u'a'}},
        {"\xC0\x80\xC1\xBF", 4, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xE4\xB8" "a\xD0", 4, {0xFFFD, 0xFFFD, u'a'}},
        // The same inside runs of their form, with bytes to spare behind them.
        {"\xE4\xB8\xAD\xE4\xB8\xAD\xED\xA0\x80" "ab", 11, {0x4E2D, 0x4E2D, 0xFFFD, 0xFFFD, 0xFFFD, u'a', u'b'}},
        {"\xE4\xB8\xAD\xE0\x80\x80" "ab", 8, {0x4E2D, 0xFFFD, 0xFFFD, 0xFFFD, u'a', u'b'}},
        {"\xE4\xB8\xAD\xE4\xB8" "abc", 8, {0x4E2D, 0xFFFD, 0xFFFD, u'a', u'b', u'c'}},
        {"\xD0\x9F\xD0\x9F\xC0\x80\xD0" "ab", 9, {0x041F, 0x041F, 0xFFFD, 0xFFFD, 0xFFFD, u'a', u'b'}},
        {"\xD0\x9F\xEF\xBF\xBD\xD0\x9F" "a", 8, {0x041F, 0xFFFD, 0x041F, u'a'}},
    };
    for (const Case& c : cases)
    {
        ScriptingString* string = scripting_string_new_len(c.utf8, c.length);
        // The length is asserted first, so that the comparison of the units does not read past a
        // string that came out too short.
        ASSERT_EQ(static_cast<int32_t>(c.units.size()), scripting_string_length(string));
        EXPECT_EQ(0, std::memcmp(c.units.data(), scripting_string_chars(string), c.units.size() * 2));
    }
    // Short and long texts take different scratch paths and convert alike.
    std::string shortText(499, 'x');
    std::string longText(500, 'x');
    EXPECT_EQ(shortText, scripting_string_to_utf8(scripting_string_new(shortText.c_str())));
    EXPECT_EQ(longText, scripting_string_to_utf8(scripting_string_new(longText.c_str())));
    // The three-byte character becomes one unit, so 1003 bytes give 500 + 1 + 500 units, and it
    // lands at index 500.
    const std::string longMixed = longText + "\xE4\xB8\xAD" + longText;
    ScriptingString* mixed = scripting_string_new_len(longMixed.data(), longMixed.size());
    ASSERT_EQ(1001, scripting_string_length(mixed));
    EXPECT_EQ(0x4E2D, scripting_string_chars(mixed)[500]);
    EXPECT_EQ(longMixed, scripting_string_to_utf8(mixed));
}

// ASCII runs of every length up to past two blocks, before and after other forms and ill-formed
// bytes, at every alignment of the text, on the short and the long path.
TEST_F(ManagedLayout, StringConversionMatchesTheOneAtATimeDecoding)
{
    const std::string pieces[] = {"", "\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80", "\xFF",
                                  "\xED\xA0\x80", "\xE0\x80\x80", "\xE2\x82"};
    std::string ascii;
    for (int k = 0; k < 33; ++k)
        ascii += static_cast<char>('!' + k * 3);
    std::vector<std::string> texts;
    // 34 run lengths, 8 pieces and 5 arrangements make 1360 texts, each converted at 16 offsets.
    // The 520-byte fillers put the same joins into long texts.
    for (size_t run = 0; run <= 33; ++run)
        for (const std::string& piece : pieces)
        {
            const std::string head = ascii.substr(0, run);
            texts.push_back(head + piece);
            texts.push_back(piece + head);
            texts.push_back(head + piece + ascii.substr(0, run % 17) + piece + head);
            texts.push_back(std::string(520, 'x') + piece + head + piece);
            texts.push_back(piece + std::string(520, 'x') + head);
        }
    std::vector<char> buffer;
    for (const std::string& text : texts)
    {
        const std::vector<uint16_t> expected = DecodeOneAtATime(text);
        // Sixteen consecutive offsets cover every alignment modulo 16, wherever the buffer itself
        // begins.
        for (size_t offset = 0; offset < 16; ++offset)
        {
            // The bytes around the text are continuation bytes, so reading past the given length
            // changes the result: a text ending in "\xE2\x82" would gain a third byte and become a
            // whole character instead of being dropped.
            buffer.assign(text.size() + 32, '\x80');
            std::memcpy(buffer.data() + offset, text.data(), text.size());
            ScriptingString* string = scripting_string_new_len(buffer.data() + offset, text.size());
            ASSERT_EQ(static_cast<int32_t>(expected.size()), scripting_string_length(string)) << text;
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), scripting_string_chars(string))) << text;
            // The zero unit after the text is not counted in the length and has to be there even
            // if the text is empty.
            ASSERT_EQ(0, scripting_string_chars(string)[expected.size()]);
        }
    }
}

// Every form, well- or ill-formed, cut off or whole, at every place of the first 140 bytes, after
// ASCII and after three-byte forms: the wide decoding takes texts in steps of 64 bytes, each form
// checked where it starts, so forms that cross a step or end the text are the edges.
TEST_F(ManagedLayout, FormsAtEveryPlaceConvertLikeTheOneAtATimeDecoding)
{
    // Several probes sit on a boundary: E0 A0 80 is the first legal three-byte form and E0 9F BF
    // is overlong just below it; ED 9F BF is the last before the surrogates and ED A0 80 the first
    // of them. EF BF BD is the well-formed replacement character, which must not be mistaken for
    // an error.
    const std::string probes[] = {"\xC3\xA9",
                                  "\xE4\xB8\xAD",
                                  "\xE0\xA0\x80",
                                  "\xE0\x9F\xBF",
                                  "\xED\x9F\xBF",
                                  "\xEF\xBF\xBD",
                                  "\xF0\x9F\x98\x80",
                                  "\xFF",
                                  "\x80",
                                  "\xC2",
                                  "\xC1\xBF",
                                  "\xE2\x82",
                                  "\xED\xA0\x80",
                                  "\xE0\x80\x80",
                                  "\xE4\xB8\xAD\xD0\x9F",
                                  "\xE4\xB8!",
                                  "\xD0\x9F\x80"};
    std::vector<char> buffer;
    // 140 places reach past the step edges at 64 and 128. With two heads, 17 probes and two tails
    // this makes 9520 texts.
    for (size_t place = 0; place < 140; ++place)
        for (const bool threeByteLead : {false, true})
        {
            // The head is exactly place bytes long: three-byte forms as far as they fit, then up
            // to two letters. As 64 is not a multiple of 3, the form that starts at byte 63
            // crosses into the next step.
            std::string head;
            if (threeByteLead)
                while (head.size() + 3 <= place)
                    head += "\xE6\x96\x87";
            head += std::string(place - head.size(), 'a');
            for (const std::string& probe : probes)
                for (const std::string& tail : {std::string(), std::string("\xE6\x96\x87xy\xC3\xA9z")})
                {
                    // Without a tail a cut-off probe ends the text and is dropped. With one, the
                    // next byte is a new lead, so the same probe is ill-formed and gives
                    // replacement units.
                    const std::string text = head + probe + tail;
                    const std::vector<uint16_t> expected = DecodeOneAtATime(text);
                    buffer.assign(text.size() + 80, '\x80');
                    // Starting at 3 of 80 spare bytes leaves 77 behind the text, more than one
                    // whole step, all of them continuation bytes.
                    std::memcpy(buffer.data() + 3, text.data(), text.size());
                    ScriptingString* string = scripting_string_new_len(buffer.data() + 3, text.size());
                    ASSERT_EQ(static_cast<int32_t>(expected.size()), scripting_string_length(string)) << place;
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), scripting_string_chars(string)))
                        << place << " " << probe.size();
                    ASSERT_EQ(0, scripting_string_chars(string)[expected.size()]);
                }
        }
}
