/*
 * Checks the conversions between UTF-8 and UTF-16 at two levels: whole-buffer functions that
 * report success and a count, and lower-level ones that advance the caller's pointers and return a
 * status. The decoder gives one unit per character and puts 0xFFFD for characters beyond the BMP,
 * while the encoder does join surrogate pairs. A round trip is therefore not lossless for such
 * characters.
 */
#include "Runtime/Utilities/UTF8.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct Decoded
{
    bool ok;
    std::vector<uint16_t> units;
};

Decoded ToUTF16(const std::vector<uint8_t>& bytes)
{
    // Poisoned so that a wrong count shows up as garbage units.
    std::vector<uint16_t> buffer(bytes.size() + 1, 0xBEEF);
    // Preset to an odd value, so a conversion that fails to set the count shows up in the resize
    // below.
    size_t count = 12345;
    const bool ok = ConvertUTF8toUTF16(reinterpret_cast<const char*>(bytes.data()), bytes.size(), buffer.data(), count);
    buffer.resize(count);
    return {ok, buffer};
}

std::vector<uint8_t> ToUTF8(const std::vector<uint16_t>& units)
{
    // A single unit needs at most three bytes and a pair four, so four per unit is ample. The
    // extra element keeps the buffer non-empty for empty input.
    std::vector<char> buffer(4 * units.size() + 1);
    size_t count = 12345;
    EXPECT_TRUE(ConvertUTF16toUTF8(units.data(), units.size(), buffer.data(), count));
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + count);
}
} // namespace

TEST(UTF8, DecodesWellFormedSequencesOneUnitEach)
{
    // As an example, E2 82 AC carries the bits 2, 02 and 2C: 0x2000 + 0x80 + 0x2C = 0x20AC.
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> units;
    } cases[] = {
        {{0x41}, {0x0041}},
        {{0xC3, 0xA9}, {0x00E9}},
        {{0xE2, 0x82, 0xAC}, {0x20AC}},
        {{0xEF, 0xBF, 0xBF}, {0xFFFF}},
        {{0xF0, 0x9F, 0x98, 0x80}, {0xFFFD}}, // beyond the BMP: replacement, never a pair
        {{0xF4, 0x8F, 0xBF, 0xBF}, {0xFFFD}},
        {{0x61, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0x62}, {0x61, 0xE9, 0xFFFD, 0x62}},
        {{0x61, 0x62, 0xE2, 0x82}, {0x61, 0x62}}, // truncated tail dropped silently
        {{0xF8}, {}},                             // truncated wins over illegal at the end
        {{}, {}},
    };
    for (const Case& c : cases)
    {
        const Decoded d = ToUTF16(c.bytes);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(c.units, d.units);
    }
}

TEST(UTF8, RejectsIllFormedInputWithCountZero)
{
    // The rows hold overlong forms such as C0 80, the encoded surrogate ED A0 80, a stray
    // continuation byte, a value above 0x10FFFF and a lead byte without its continuation. F8 needs
    // its four followers here, because alone it counts as truncated.
    const std::vector<uint8_t> cases[] = {
        {0xC0, 0x80}, {0xC1, 0xBF}, {0xE0, 0x80, 0x80}, {0xE0, 0x9F, 0xBF}, {0xF0, 0x80, 0x80, 0x80},
        {0xED, 0xA0, 0x80}, {0x80}, {0xF4, 0x90, 0x80, 0x80}, {0xF8, 0x88, 0x80, 0x80, 0x80},
        {0xC3, 0x41}, {0x41, 0x42, 0xFF, 0x80, 0x80, 0x80, 0x80, 0x80}, // units before the fault are discarded
    };
    for (const std::vector<uint8_t>& bytes : cases)
    {
        const Decoded d = ToUTF16(bytes);
        EXPECT_FALSE(d.ok) << std::hex << int(bytes[0]);
        EXPECT_TRUE(d.units.empty());
    }
}

TEST(UTF8, DecoderStopsAtTheOffendingSequence)
{
    const uint8_t bytes[] = {0x41, 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0x80, 0x42};
    uint16_t out[8] = {};
    const uint8_t* source = bytes;
    uint16_t* target = out;
    EXPECT_EQ(kUTFSourceIllegal, DecodeUTF8ToUTF16(source, bytes + sizeof(bytes), target));
    // The first two characters take 1 + 3 bytes and give two units. Source stays at the start of
    // the bad sequence, and the 0x42 behind it is not reached.
    EXPECT_EQ(bytes + 4, source);
    EXPECT_EQ(out + 2, target);

    const uint8_t tail[] = {0x41, 0xF0, 0x9F};
    source = tail;
    target = out;
    EXPECT_EQ(kUTFSourceTruncated, DecodeUTF8ToUTF16(source, tail + sizeof(tail), target));
    // Source is left on the lead byte of the incomplete character, not at the end of the input.
    EXPECT_EQ(tail + 1, source);
}

TEST(UTF8, LegalityOfSequenceLengths)
{
    // Five bytes long, so that the length of 5 tested below stays inside the array.
    const uint8_t ascii[] = {0x41, 0x80, 0x80, 0x80, 0x80};
    EXPECT_FALSE(IsLegalUTF8Sequence(ascii, 0));
    EXPECT_TRUE(IsLegalUTF8Sequence(ascii, 1));
    EXPECT_FALSE(IsLegalUTF8Sequence(ascii, 5));
    // Encodes 0x10FFFF, the highest code point.
    const uint8_t maxChar[] = {0xF4, 0x8F, 0xBF, 0xBF};
    EXPECT_TRUE(IsLegalUTF8Sequence(maxChar, 4));
}

TEST(UTF8, EncodesUTF16JoiningPairsAndPassingLoneSurrogates)
{
    // D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its
    // partner, or a pair in the wrong order, becomes three bytes per unit, which the decoder above
    // rejects.
    struct Case
    {
        std::vector<uint16_t> units;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {{0x0041, 0x00E9, 0x20AC}, {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {{0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
        {{0xDBFF, 0xDFFF}, {0xF4, 0x8F, 0xBF, 0xBF}},
        {{0xD800}, {0xED, 0xA0, 0x80}},
        {{0xDC00}, {0xED, 0xB0, 0x80}},
        {{0xD800, 0x0041}, {0xED, 0xA0, 0x80, 0x41}},
        {{0xDC00, 0xD800}, {0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, ToUTF8(c.units));
}

TEST(UTF8, EncoderStopsBeforeACharacterThatDoesNotFit)
{
    const uint16_t units[] = {0x41, 0x20AC};
    uint8_t out[3] = {};
    const uint16_t* source = units;
    uint8_t* target = out;
    // The first unit takes one byte and leaves two, but 0x20AC needs three. Nothing of it is
    // written, and both pointers stay just behind the last complete character.
    EXPECT_EQ(kUTFTargetFull, EncodeUTF16ToUTF8(source, units + 2, target, out + 3));
    EXPECT_EQ(units + 1, source);
    EXPECT_EQ(out + 1, target);
}

TEST(UTF8, RoundTripOfAnAstralCharacterGivesTheReplacement)
{
    const Decoded d = ToUTF16({0xF0, 0x9F, 0x98, 0x80});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ((std::vector<uint8_t>{0xEF, 0xBF, 0xBD}), ToUTF8(d.units));
}
