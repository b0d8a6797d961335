/*
 * Checks that a gradient and a plain colour survive being stored and read back. A sample object is
 * written to a byte stream, which is then read two ways: directly with ReadStream, and with
 * ReadConverting, which is also given a type tree describing the layout. The byte tests patch or
 * measure the stream at fixed offsets, so they depend on the field order that the tree test pins
 * down. One further test builds an older layout by hand and reads it through the converting path
 * alone.
 */
#include "Runtime/Math/GradientTransfer.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class GradientTransferTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the call comes ahead of any type tree the test generates.
    void SetUp() override { EnsureCommonStringTable(); }
};

// Byte offsets in the stream form: 8 colours, 16 times, the mode, then the two counts.
constexpr size_t kColorCountOffset = 8 * 16 + 16 * 2 + 4;

// Uses three colour keys and four alpha keys so that swapping the two counts, or the two lists of
// times, shows up as a mismatch. ColoursRoundTripAsFourFloats does not use it.
Gradient SampleGradient()
{
    Gradient gradient;
    const GradientColorKey colors[3] = {
        {ColorRGBAf(1.0f, 0.5f, 0.0f), 0.0f}, {ColorRGBAf(0.1f, 0.2f, 0.3f), 0.4f}, {ColorRGBAf(0, 0, 1), 1.0f}};
    const GradientAlphaKey alphas[4] = {{1.0f, 0.0f}, {0.25f, 0.3f}, {0.75f, 0.6f}, {0.0f, 0.9f}};
    gradient.SetColorKeys(colors, 3);
    gradient.SetAlphaKeys(alphas, 4);
    gradient.SetMode(kGradientModeFixed);
    return gradient;
}

// Every stored field: Equals leaves out the colours of keys past the alpha count.
void ExpectSameFields(const Gradient& expected, const Gradient& actual)
{
    // Walks all the slots rather than the counts in use, so leftover data in unused slots has to
    // match as well.
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        EXPECT_EQ(expected.GetKey(i), actual.GetKey(i)) << i;
        EXPECT_EQ(expected.GetColorTime(i), actual.GetColorTime(i)) << i;
        EXPECT_EQ(expected.GetAlphaTime(i), actual.GetAlphaTime(i)) << i;
    }
    EXPECT_EQ(expected.GetNumColorKeys(), actual.GetNumColorKeys());
    EXPECT_EQ(expected.GetNumAlphaKeys(), actual.GetNumAlphaKeys());
    EXPECT_EQ(expected.GetMode(), actual.GetMode());
}

TEST_F(GradientTransferTest, TreeLayout)
{
    Gradient gradient;
    TypeTree tree;
    GenerateTree(gradient, tree);
    // The colour nodes' flags reach their channels too: the generator hands a field's flags down.
    std::vector<NodeView> expected = {{0, "Gradient", "Base", 166, 0, 0x8000, 0, 2}};
    for (int i = 0; i < 8; ++i)
    {
        expected.push_back({1, "ColorRGBA", "key" + std::to_string(i), 16, 0, 0x200001, 0, 1});
        for (const char* channel : {"r", "g", "b", "a"})
            expected.push_back({2, "float", channel, 4, 0, 0x200001, 0, 1});
    }
    // All eight colour times come before the first alpha time; the two lists are not interleaved.
    for (const char* prefix : {"ctime", "atime"})
        for (int i = 0; i < 8; ++i)
            expected.push_back({1, "UInt16", prefix + std::to_string(i), 2, 0, 0x1, 0, 1});
    expected.push_back({1, "int", "m_Mode", 4, 0, 0x1, 0, 1});
    expected.push_back({1, "UInt8", "m_NumColorKeys", 1, 0, 0x1, 0, 1});
    expected.push_back({1, "UInt8", "m_NumAlphaKeys", 1, 0, 0x4001, 0, 1});
    // Every node takes the next index.
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i].index = static_cast<int32_t>(i);
    // The list holds 60 nodes: the root, 8 colours with 4 channels each, 16 times, the mode and 2
    // counts. The root's 166 bytes are the plain sum 128 + 32 + 4 + 2, without the padding that a
    // written stream ends with.
    EXPECT_EQ(expected, ViewNodes(tree));
}

TEST_F(GradientTransferTest, RoundTripsThroughBothReadKinds)
{
    Gradient written = SampleGradient();
    const std::vector<uint8_t> bytes = WriteStream(written);
    // Padded to 4 after the two counts.
    EXPECT_EQ(168u, bytes.size());
    // The offset works out as 128 + 32 + 4 = 164, so the colour count is byte 164 and the alpha
    // count byte 165.
    EXPECT_EQ(3, bytes[kColorCountOffset]);
    EXPECT_EQ(4, bytes[kColorCountOffset + 1]);
    TypeTree tree;
    GenerateTree(written, tree);

    Gradient streamed;
    EXPECT_TRUE(ReadStream(bytes, streamed));
    ExpectSameFields(written, streamed);
    Gradient converted;
    EXPECT_TRUE(ReadConverting(tree, bytes, converted));
    ExpectSameFields(written, converted);
}

TEST_F(GradientTransferTest, StoredKeyCountsEndInTwoToEight)
{
    struct Case
    {
        uint8_t stored;
        int read;
    };
    // Counts above 8 come back as 8 and counts below 2 as 2. The value 200 also shows that the
    // byte is taken as unsigned: as a signed byte it would be -56 and end up as 2.
    const Case cases[] = {{200, 8}, {9, 8}, {8, 8}, {5, 5}, {1, 2}, {0, 2}};
    Gradient written = SampleGradient();
    TypeTree tree;
    GenerateTree(written, tree);
    for (const Case& c : cases)
    {
        // The cast makes the trace print a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.stored));
        // A fresh stream for each case keeps one case's patched counts out of the next.
        std::vector<uint8_t> bytes = WriteStream(written);
        bytes[kColorCountOffset] = c.stored;
        bytes[kColorCountOffset + 1] = c.stored;
        Gradient streamed;
        EXPECT_TRUE(ReadStream(bytes, streamed));
        Gradient converted;
        EXPECT_TRUE(ReadConverting(tree, bytes, converted));
        for (const Gradient* read : {&streamed, &converted})
        {
            EXPECT_EQ(c.read, read->GetNumColorKeys());
            EXPECT_EQ(c.read, read->GetNumAlphaKeys());
            // Evaluation and the lookup table stay within the eight keys.
            read->Evaluate(0.5f);
        }
    }
}

TEST_F(GradientTransferTest, PackedKeysOfVersionOneConvertByteByByte)
{
    // "rgba" holds the bytes r, g, b, a in stored order whatever the byte order of the data.
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        StoredObject stored("Gradient");
        // Marks the hand-built root as version 1, which goes with the packed four-byte keys added
        // below.
        stored.Tree().Nodes()[0].m_Version = 1;
        for (int i = 0; i < 8; ++i)
        {
            const TypeTreeIterator key = stored.Add(stored.Root(), "ColorRGBA", ("key" + std::to_string(i)).c_str(), 4);
            stored.Add(key, "unsigned int", "rgba", 4);
        }
        stored.Add(stored.Root(), "UInt16", "ctime1", 2);
        stored.Add(stored.Root(), "UInt8", "m_NumColorKeys", 1);
        // key0 is 0x800000FF as a little-endian word; key1 a mid grey; the other keys black.
        stored.Bytes({0xFF, 0x00, 0x00, 0x80, 0x40, 0x80, 0xC0, 0xFF});
        // Six black keys of four bytes each complete the eight keys that the tree declares. The
        // bytes must follow the order in which the nodes were added.
        stored.Bytes(std::vector<uint8_t>(6 * 4, 0));
        // Of the stored values only this one is written according to the byte order. 40000 is
        // 0x9C40, so a missing swap would read 0x409C, which is 16540.
        stored.Value<uint16_t>(40000, bigEndian).Value<uint8_t>(2);

        Gradient gradient;
        stored.ReadWith([&](ConvertingReadTransfer& transfer) { transfer.Transfer(gradient, "Base"); },
                        bigEndian ? kSwapEndianess : kNoTransferInstructionFlags);
        EXPECT_FALSE(stored.WasOutOfBounds());
        EXPECT_EQ(ColorRGBAf(1.0f, 0.0f, 0.0f, 128.0f / 255.0f), gradient.GetKey(0));
        EXPECT_NEAR(0.50196f, gradient.GetKey(0).a, 0.000005f);
        EXPECT_EQ(ColorRGBAf(64.0f / 255.0f, 128.0f / 255.0f, 192.0f / 255.0f, 1.0f), gradient.GetKey(1));
        EXPECT_EQ(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), gradient.GetKey(7));
        EXPECT_EQ(40000, gradient.GetColorTime(1));
        // Fields the old data lacks keep their values.
        EXPECT_EQ(65535, gradient.GetAlphaTime(1));
        EXPECT_EQ(2, gradient.GetNumAlphaKeys());
    }
}

TEST_F(GradientTransferTest, ColoursRoundTripAsFourFloats)
{
    // The values -1 and 2.5 lie outside 0 to 1, so clamping in either direction would fail the
    // test. All four are exact in binary, which allows exact comparison.
    ColorRGBAf written(0.25f, -1.0f, 2.5f, 0.125f);
    const std::vector<uint8_t> bytes = WriteStream(written);
    ASSERT_EQ(16u, bytes.size());
    // The stream must equal the colour's memory image byte for byte, not just read back to equal
    // values.
    EXPECT_EQ(0, std::memcmp(&written, bytes.data(), 16));
    TypeTree tree;
    GenerateTree(written, tree);
    const std::vector<NodeView> view = ViewNodes(tree);
    ASSERT_EQ(5u, view.size());
    EXPECT_EQ("ColorRGBA", view[0].type);
    EXPECT_EQ(16, view[0].byteSize);

    ColorRGBAf streamed(0, 0, 0, 0);
    EXPECT_TRUE(ReadStream(bytes, streamed));
    EXPECT_EQ(written, streamed);
    ColorRGBAf converted(0, 0, 0, 0);
    EXPECT_TRUE(ReadConverting(tree, bytes, converted));
    EXPECT_EQ(written, converted);
}
} // namespace
