/*
 * Checks how vertex layouts are shared between meshes and how a shader's wanted channels are
 * matched to those a mesh has. A wanted texture coordinate that the mesh lacks reads a lower one,
 * while other absent channels read a default stream. Declarations are cached by slot, and a slot's
 * mask can cover more channels than were asked for.
 */
#include <gtest/gtest.h>
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Tests/Runtime/Graphics/Mesh/MeshTestSupport.h"

namespace
{
// Packs the given channels one after another into stream 0 in the order listed, using the default
// formats. Channels not listed stay zeroed, which means a dimension of 0. Offsets are bytes held
// in 8 bits, so the whole layout has to stay below 256.
VertexChannelsInfo Layout(std::initializer_list<int> channels)
{
    VertexChannelsInfo info = {};
    uint8_t offset = 0;
    for (int c : channels)
    {
        const VertexFormatAndDimension f = kDefaultVertexChannelFormats[c];
        info.channels[c] = ChannelInfo{0, offset, f.format, f.dimension};
        offset = static_cast<uint8_t>(offset + GetVertexFormatSize(f.format) * f.dimension);
    }
    return info;
}
} // namespace

TEST_F(MeshTest, IdenticalLayoutsShareOneFormat)
{
    Mesh& a = Quad();
    // Different positions with the same channels: the format depends on the layout, not on the
    // vertex data.
    Mesh& b = Quad({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}});
    a.UploadMeshData();
    b.UploadMeshData();
    ASSERT_NE(nullptr, a.GetMeshBuffers().vertexFormat);
    EXPECT_EQ(a.GetMeshBuffers().vertexFormat, b.GetMeshBuffers().vertexFormat);
    MeshBuffersForDraw draw;
    ASSERT_TRUE(a.GetMeshBuffers(draw, 1u));
    EXPECT_EQ(1u, draw.streamCount);
    EXPECT_NE(nullptr, draw.indexBuffer);
    EXPECT_NE(nullptr, m_Device.FindCall("CreateVertexDeclaration"));
}

TEST(MeshVertexFormatTest, MissingChannelsReuseLowerTexCoordsOrReadTheDefaultStream)
{
    MeshVertexFormat format(Layout({0, 4}));
    // Channel 6 is texture coordinate 2. The mesh has just coordinate 0, in channel 4, so channel
    // 6 gets an exact copy of channel 4's entry and no default stream is needed.
    const uint32_t uv2 = 1u | (1u << 6);
    EXPECT_FALSE(MeshVertexFormat::NeedsDefaultStream(uv2, format.GetChannelMask()));
    VertexChannelsInfo d = format.BuildDeclarationLayout(uv2, nullptr);
    EXPECT_EQ(0, std::memcmp(&d.channels[6], &format.GetChannels().channels[4], sizeof(ChannelInfo)));

    const uint32_t colour = 1u | (1u << 3);
    EXPECT_TRUE(MeshVertexFormat::NeedsDefaultStream(colour, format.GetChannelMask()));
    d = format.BuildDeclarationLayout(colour, nullptr);
    // The mesh data is in stream 0, so the defaults are read from stream 1, with colour at byte 8
    // after the entries at 0 and 4 checked below.
    EXPECT_EQ(1, d.channels[3].stream);
    EXPECT_EQ(8, d.channels[3].offset);
    EXPECT_EQ(2, d.channels[3].format);

    // Normals and texture coordinate 5 on positions and texture coordinate 0: slot 7, channels 0 to 11.
    const uint32_t wanted = 1u | 2u | (1u << 9);
    EXPECT_EQ(7, MeshVertexFormat::GetCacheSlot(wanted, format.GetChannelMask()));
    const uint32_t slotMask = MeshVertexFormat::GetSlotMask(7, format.GetChannelMask());
    EXPECT_EQ(0xFFFu, slotMask);
    d = format.BuildDeclarationLayout(slotMask, nullptr);
    for (int uv = 5; uv <= 11; ++uv)
        EXPECT_EQ(0, std::memcmp(&d.channels[uv], &format.GetChannels().channels[4], sizeof(ChannelInfo))) << uv;
    EXPECT_EQ(0, d.channels[1].offset);
    EXPECT_EQ(4, d.channels[2].offset);
    EXPECT_EQ(1, d.channels[1].stream);
}
