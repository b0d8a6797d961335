#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexDataTransfer.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
VertexStreamsLayout StreamsOf(std::initializer_list<std::pair<int, int>> placement)
{
    VertexStreamsLayout layout = GetDefaultStreamsLayout();
    int k = 0;
    for (const auto& p : placement)
        layout.channels[k++] = static_cast<uint8_t>((p.first << 4) | p.second);
    return layout;
}

// One channel of one vertex, converted from the source bytes to the destination pair.
std::vector<uint8_t> Convert(int channel, VertexFormatAndDimension from, const void* bytes,
                             VertexFormatAndDimension to)
{
    VertexData src;
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    formats[channel] = from;
    src.Resize(1, 1u << channel, 0, GetDefaultStreamsLayout(), formats);
    std::memcpy(src.MakeStrideIterator(channel).pointer, bytes, GetChannelSize(src.GetChannel(channel)));
    formats[channel] = to;
    VertexData dst(kMemTempAlloc, src, 1u << channel, GetDefaultStreamsLayout(), formats);
    const uint8_t* p = dst.MakeStrideIterator(channel).pointer;
    return std::vector<uint8_t>(p, p + GetChannelSize(dst.GetChannel(channel)));
}

float FloatAt(const std::vector<uint8_t>& bytes, int i)
{
    float f;
    std::memcpy(&f, bytes.data() + i * 4, 4);
    return f;
}

class VertexDataTest : public ::testing::Test
{
protected:
    void SetUp() override { InitializeFloatToHalfTable(); }
    TestLogRecorder m_Log;
};
} // namespace

TEST_F(VertexDataTest, StreamsStartOnSixteenByteBoundariesWithZeroedSpareBytes)
{
    VertexData vd;
    // Position (12 bytes) in stream 0, two UV sets... one UV set of 8 bytes in stream 1.
    vd.Resize(3, 1u | (1u << kShaderChannelTexCoord0), 0,
              StreamsOf({{0, kShaderChannelVertex}, {1, kShaderChannelTexCoord0}}), kDefaultVertexChannelFormats);
    EXPECT_EQ(12u, vd.GetStream(0).stride);
    EXPECT_EQ(8u, vd.GetStream(1).stride);
    EXPECT_EQ(0u, vd.GetStream(0).offset);
    EXPECT_EQ(48u, vd.GetStream(1).offset);
    EXPECT_EQ(72u, vd.GetDataSize());
    ASSERT_NE(nullptr, vd.GetData());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(vd.GetData()) % 32);
    for (size_t i = 0; i < 72 + 16; ++i)
        ASSERT_EQ(0, vd.GetData()[i]) << i;
}

TEST_F(VertexDataTest, ConversionsFollowTheTable)
{
    // Float16 position x3 to Float x4: w is the position fill 1.
    const uint16_t half[3] = {FloatToHalf(1.5f), FloatToHalf(-2.0f), FloatToHalf(0.25f)};
    std::vector<uint8_t> out = Convert(0, {kVertexFormatFloat16, 3}, half, {kVertexFormatFloat, 4});
    EXPECT_EQ(1.5f, FloatAt(out, 0));
    EXPECT_EQ(-2.0f, FloatAt(out, 1));
    EXPECT_EQ(0.25f, FloatAt(out, 2));
    EXPECT_EQ(1.0f, FloatAt(out, 3));
    // Any other channel fills with 0.
    out = Convert(kShaderChannelTexCoord0, {kVertexFormatFloat16, 2}, half, {kVertexFormatFloat, 4});
    EXPECT_EQ(0.0f, FloatAt(out, 2));
    EXPECT_EQ(0.0f, FloatAt(out, 3));
    // Same format: a copy, w stays 0.
    const float xyz[3] = {1, 2, 3};
    out = Convert(0, {kVertexFormatFloat, 3}, xyz, {kVertexFormatFloat, 4});
    EXPECT_EQ(3.0f, FloatAt(out, 2));
    EXPECT_EQ(0.0f, FloatAt(out, 3));

    const float values[4] = {1.5f, -0.25f, 0.5f, 0.0f};
    EXPECT_EQ(255, Convert(3, {kVertexFormatFloat, 1}, &values[0], {kVertexFormatUNorm8, 1})[0]);
    EXPECT_EQ(-32, int8_t(Convert(1, {kVertexFormatFloat, 1}, &values[1], {kVertexFormatSNorm8, 1})[0]));
    const uint8_t minus128 = 0x80;
    out = Convert(1, {kVertexFormatSNorm8, 1}, &minus128, {kVertexFormatFloat, 1});
    EXPECT_FLOAT_EQ(-128.0f / 127.0f, FloatAt(out, 0));
    // Colour Float x3 to Color x4: alpha is the fill 0.
    const float rgb[3] = {1, 0, 0.5f};
    out = Convert(kShaderChannelColor, {kVertexFormatFloat, 3}, rgb, {kVertexFormatColor, 4});
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 128, 0}), out);

    const uint16_t wide = 0x1234;
    EXPECT_EQ(0x34, Convert(13, {kVertexFormatUInt16, 1}, &wide, {kVertexFormatUInt8, 1})[0]);
    const uint8_t minusOne = 0xFF;
    out = Convert(13, {kVertexFormatSInt8, 1}, &minusOne, {kVertexFormatUInt32, 1});
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}), out);
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(VertexDataTest, UNorm8BlendWeightsAreCorrectedToSumTo255)
{
    struct Case
    {
        float in[3];
        uint8_t out[3];
    };
    const Case cases[] = {
        {{85 / 255.0f, 85 / 255.0f, 84 / 255.0f}, {86, 85, 84}},
        {{86 / 255.0f, 86 / 255.0f, 86 / 255.0f}, {86, 86, 86}}, // 258 is not below 255 + 3
        {{128 / 255.0f, 128 / 255.0f, 0}, {128, 127, 0}}, // taken from the last non-zero weight
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> out =
            Convert(kShaderChannelBlendWeights, {kVertexFormatFloat, 3}, c.in, {kVertexFormatUNorm8, 3});
        EXPECT_EQ(std::vector<uint8_t>(c.out, c.out + 3), out);
    }
}

TEST_F(VertexDataTest, UnsupportedConversionLogsOncePerChannelAndLeavesItZero)
{
    VertexData src;
    src.Resize(4, 1u | 2u, 0, GetDefaultStreamsLayout(), kDefaultVertexChannelFormats);
    std::memset(src.GetData(), 0x3F, src.GetDataSize());
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    formats[0] = {kVertexFormatUNorm16, 3};
    formats[1] = {kVertexFormatUNorm16, 2};
    VertexData dst(kMemTempAlloc, src, 3u, GetDefaultStreamsLayout(), formats);
    ASSERT_EQ(2u, m_Log.Entries().size());
    EXPECT_EQ("Unsupported conversion of vertex data (format 0 to 5, dimensions 3 to 3)", m_Log.Entries()[0].message);
    EXPECT_EQ("Unsupported conversion of vertex data (format 0 to 5, dimensions 3 to 2)", m_Log.Entries()[1].message);
    for (size_t i = 0; i < dst.GetDataSize(); ++i)
        ASSERT_EQ(0, dst.GetData()[i]);
}

TEST_F(VertexDataTest, ResizeKeepsChannelContentsAcrossLayoutChanges)
{
    VertexData vd;
    vd.Resize(2, 1u, 0, GetDefaultStreamsLayout(), kDefaultVertexChannelFormats);
    const float positions[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(vd.GetData(), positions, sizeof(positions));
    vd.Resize(3, 1u << kShaderChannelColor, 0, GetDefaultStreamsLayout(), kDefaultVertexChannelFormats);
    EXPECT_EQ(16u, vd.GetStream(0).stride);
    float p[3];
    std::memcpy(p, vd.MakeStrideIterator(0, 1).pointer, 12);
    EXPECT_EQ(4.0f, p[0]);
    EXPECT_EQ(6.0f, p[2]);
    std::memcpy(p, vd.MakeStrideIterator(0, 2).pointer, 12);
    EXPECT_EQ(0.0f, p[0]);
    vd.ClearVertices(0, 3, 1u << kShaderChannelColor);
    EXPECT_EQ(0xFF, vd.MakeStrideIterator(kShaderChannelColor, 2).pointer[3]);
}

TEST_F(VertexDataTest, SupportedFormatsFallBackByTheRules)
{
    VertexFormatCaps caps = {};
    caps.dimensionMask[kVertexFormatFloat] = 15;
    caps.dimensionMask[kVertexFormatUNorm8] = 8;  // only 4 components
    caps.dimensionMask[kVertexFormatSInt32] = 15;
    caps.dimensionMask[kVertexFormatFloat16] = 15;
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    formats[kShaderChannelNormal] = {kVertexFormatUNorm8, 3};
    formats[kShaderChannelTexCoord0] = {kVertexFormatSInt16, 2};
    formats[kShaderChannelTexCoord0 + 1] = {kVertexFormatSNorm8, 2};
    formats[kShaderChannelColor] = {kVertexFormatColor, 4};
    VertexData vd;
    const uint32_t mask = 2u | (1u << kShaderChannelColor) | (3u << kShaderChannelTexCoord0);
    vd.Resize(1, mask, 0, GetDefaultStreamsLayout(), formats);
    VertexChannelFormats out;
    uint32_t changed = 0;
    GetSupportedChannelFormats(caps, vd, out, changed);
    EXPECT_EQ(kVertexFormatUNorm8, out[kShaderChannelNormal].format);
    EXPECT_EQ(4, out[kShaderChannelNormal].dimension);
    EXPECT_EQ(kVertexFormatSInt32, out[kShaderChannelTexCoord0].format);
    EXPECT_EQ(2, out[kShaderChannelTexCoord0].dimension);
    EXPECT_EQ(kVertexFormatFloat16, out[kShaderChannelTexCoord0 + 1].format);
    EXPECT_EQ(kVertexFormatFloat, out[kShaderChannelColor].format);
    EXPECT_EQ(mask, changed);
}

namespace
{
std::vector<uint8_t> WriteVertexData(VertexData& vd, BlockMemoryCacheWriter& stream)
{
    BinaryStreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(&stream);
    vd.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    std::vector<uint8_t> bytes;
    for (uint64_t i = 0; i < stream.GetFileLength(); ++i)
        bytes.push_back(stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize]
                                              [i % BlockMemoryCacheWriter::kBlockSize]);
    return bytes;
}

void ReadVertexData(VertexData& vd, const std::vector<uint8_t>& bytes)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    CachedWriter writer;
    writer.InitWrite(&stream);
    writer.WriteRange(bytes.data(), bytes.size());
    writer.CompleteWriting();
    MemoryCacherReadBlocks blocks(stream.GetCacheBlocks(), static_cast<int32_t>(stream.GetFileLength()),
                                  BlockMemoryCacheWriter::kBlockSize);
    BinaryStreamReadTransfer transfer;
    transfer.GetCachedReader().Init(&blocks, 0, stream.GetFileLength());
    vd.Transfer(transfer);
}
} // namespace

TEST_F(VertexDataTest, StoredFormRoundTripsAndUnsoundLayoutsAreRefused)
{
    VertexData vd;
    vd.Resize(3, 1u | (1u << kShaderChannelTexCoord0), 0,
              StreamsOf({{0, kShaderChannelVertex}, {1, kShaderChannelTexCoord0}}), kDefaultVertexChannelFormats);
    for (size_t i = 0; i < vd.GetDataSize(); ++i)
        vd.GetData()[i] = static_cast<uint8_t>(i * 7);
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    const std::vector<uint8_t> bytes = WriteVertexData(vd, stream);
    // count, 14 channels, data size, the bytes.
    ASSERT_EQ(4u + 4u + 56u + 4u + 72u, bytes.size());
    VertexData back;
    ReadVertexData(back, bytes);
    EXPECT_TRUE(back.GetLayout() == vd.GetLayout());
    ASSERT_EQ(72u, back.GetDataSize());
    EXPECT_EQ(0, std::memcmp(back.GetData(), vd.GetData(), 72));

    struct Case
    {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Channel 4's descriptor starts at 8 + 16; data size field at 64.
    const Case cases[] = {
        {"stream above 3", 8 + 16, 4},
        {"channel beyond its stride", 8 + 16 + 1, 4},
        {"data shorter than the layout", 64, 71},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = bytes;
        bad[c.offset] = c.value;
        if (c.offset == 64)
            bad.resize(bad.size() - 1); // the stored bytes match the stored count
        VertexData refused;
        ReadVertexData(refused, bad);
        EXPECT_EQ(0u, refused.GetChannelMask());
        EXPECT_EQ(nullptr, refused.GetData());
        EXPECT_EQ(nullptr, refused.MakeStrideIterator(0).pointer);
    }
}

TEST_F(VertexDataTest, SwappingByteOrderTurnsEachComponentByItsWidth)
{
    VertexData vd;
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    formats[kShaderChannelTexCoord0] = VertexFormatAndDimension{kVertexFormatFloat16, 2};
    formats[kShaderChannelTexCoord0 + 1] = VertexFormatAndDimension{kVertexFormatUNorm16, 2};
    const uint32_t mask = 1u | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
                          (1u << (kShaderChannelTexCoord0 + 1)) | (1u << kShaderChannelBlendIndices);
    vd.Resize(2, mask, 0, GetDefaultStreamsLayout(), formats);
    const float position[3] = {1.0f, -2.5f, 3.0f};
    std::memcpy(vd.MakeStrideIterator(0).pointer, position, sizeof(position));
    const uint8_t colour[4] = {1, 2, 3, 4};
    std::memcpy(vd.MakeStrideIterator(kShaderChannelColor).pointer, colour, 4);
    const uint16_t uv[2] = {0x3C00, 0x1234};
    std::memcpy(vd.MakeStrideIterator(kShaderChannelTexCoord0).pointer, uv, 4);
    const uint16_t uv1[2] = {0xFF00, 0x0102};
    std::memcpy(vd.MakeStrideIterator(kShaderChannelTexCoord0 + 1).pointer, uv1, 4);
    const uint32_t bones[4] = {1, 0x01020304u, 0, 0xFF};
    std::memcpy(vd.MakeStrideIterator(kShaderChannelBlendIndices).pointer, bones, 16);
    const std::vector<uint8_t> before(vd.GetData(), vd.GetData() + vd.GetDataSize());

    vd.SwapEndianness();
    const uint8_t* p = vd.MakeStrideIterator(0).pointer;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(position);
    for (int k = 0; k < 3; ++k)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(raw[4 * k + 3 - b], p[4 * k + b]);
    EXPECT_EQ(0, std::memcmp(colour, vd.MakeStrideIterator(kShaderChannelColor).pointer, 4));
    uint16_t swappedUV[2];
    std::memcpy(swappedUV, vd.MakeStrideIterator(kShaderChannelTexCoord0).pointer, 4);
    EXPECT_EQ(0x003C, swappedUV[0]);
    EXPECT_EQ(0x3412, swappedUV[1]);
    std::memcpy(swappedUV, vd.MakeStrideIterator(kShaderChannelTexCoord0 + 1).pointer, 4);
    EXPECT_EQ(0x00FF, swappedUV[0]);
    EXPECT_EQ(0x0201, swappedUV[1]);
    uint32_t swappedBones[4];
    std::memcpy(swappedBones, vd.MakeStrideIterator(kShaderChannelBlendIndices).pointer, 16);
    EXPECT_EQ(0x01000000u, swappedBones[0]);
    EXPECT_EQ(0x04030201u, swappedBones[1]);
    EXPECT_EQ(0u, swappedBones[2]);
    EXPECT_EQ(0xFF000000u, swappedBones[3]);

    vd.SwapEndianness();
    EXPECT_EQ(before, std::vector<uint8_t>(vd.GetData(), vd.GetData() + vd.GetDataSize()));
}

TEST_F(VertexDataTest, SingleStreamLayoutsPlaceChannelsInIndexOrderAndAliasesShareBytes)
{
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    formats[kShaderChannelNormal] = {kVertexFormatFloat16, 4};
    formats[kShaderChannelTexCoord0] = {kVertexFormatUNorm16, 2};
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
    const uint32_t tangent = 1u << kShaderChannelTangent;
    const uint32_t color = 1u << kShaderChannelColor;

    ChannelInfo channels[kShaderChannelCount];
    // Vertex 12 bytes, normal 8, the tangent alias takes the normal's bytes, uv0 4.
    EXPECT_EQ(24u, BuildVertexChannelLayout(channels, formats, mask, tangent));
    EXPECT_EQ(12, channels[kShaderChannelNormal].offset);
    EXPECT_EQ(0, std::memcmp(&channels[kShaderChannelTangent], &channels[kShaderChannelNormal], sizeof(ChannelInfo)));
    EXPECT_EQ(20, channels[kShaderChannelTexCoord0].offset);
    EXPECT_EQ(kVertexFormatUNorm16, channels[kShaderChannelTexCoord0].format);
    EXPECT_EQ(0, channels[kShaderChannelColor].dimension);

    // Default formats everywhere: normal float x3, colour four bytes, uv0 float x2.
    EXPECT_EQ(12u + 12u + 4u + 8u, BuildVertexChannelLayoutDefault(channels, mask | color, 0));
    EXPECT_EQ(24, channels[kShaderChannelColor].offset);
    EXPECT_EQ(kVertexFormatFloat, channels[kShaderChannelTexCoord0].format);

    // Mixed: the table for mask channels, the defaults for the rest.
    EXPECT_EQ(12u + 8u + 4u + 4u, BuildVertexChannelLayoutMixed(channels, formats, mask, color, 0));
    EXPECT_EQ(kVertexFormatColor, channels[kShaderChannelColor].format);
    EXPECT_EQ(20, channels[kShaderChannelColor].offset);
    EXPECT_EQ(kVertexFormatUNorm16, channels[kShaderChannelTexCoord0].format);

    // An alias with nothing placed before it stays empty, and empty masks give no vertex.
    EXPECT_EQ(0u, BuildVertexChannelLayout(channels, formats, 0, 1u << kShaderChannelVertex));
    EXPECT_EQ(0, channels[kShaderChannelVertex].dimension);
}
