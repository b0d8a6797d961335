#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Graphics/Mesh/VertexDataTransfer.h"
#include "Runtime/Math/Vector3Transfer.h"
#include "Tests/Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/ObjectByteSwap.h"

// Older stored layouts, written through their own transfers so that the stored tree describes them.
namespace
{
// GetTypeString supplies the type name that goes into the stored tree, so the struct can have
// another name in this code.
struct OldAABB
{
    Vector3f m_Center = Vector3f(0, 0, 0), m_Extent = Vector3f(0, 0, 0);
    static const char* GetTypeString() { return "AABB"; }
    template <class T> void Transfer(T& t)
    {
        t.Transfer(m_Center, "m_Center");
        t.Transfer(m_Extent, "m_Extent");
    }
};

// This version has a strip flag where the current submesh has a topology: 1 must be read as a
// triangle strip and 0 as a triangle list.
struct SubMeshV1
{
    uint32_t firstByte = 0, indexCount = 0, isTriStrip = 0;
    OldAABB localAABB;
    static const char* GetTypeString() { return "SubMesh"; }
    template <class T> void Transfer(T& t)
    {
        t.SetVersion(1);
        t.Transfer(firstByte, "firstByte");
        t.Transfer(indexCount, "indexCount");
        t.Transfer(isTriStrip, "isTriStrip");
        t.Transfer(localAABB, "localAABB");
    }
};

struct OldWeights
{
    float weight[4] = {};
    int32_t boneIndex[4] = {};
    static const char* GetTypeString() { return "BoneWeights4"; }
    template <class T> void Transfer(T& t)
    {
        // The brackets are part of each field's name, so the elements are eight separate fields in
        // the tree and not two arrays.
        t.Transfer(weight[0], "weight[0]");
        t.Transfer(weight[1], "weight[1]");
        t.Transfer(weight[2], "weight[2]");
        t.Transfer(weight[3], "weight[3]");
        t.Transfer(boneIndex[0], "boneIndex[0]");
        t.Transfer(boneIndex[1], "boneIndex[1]");
        t.Transfer(boneIndex[2], "boneIndex[2]");
        t.Transfer(boneIndex[3], "boneIndex[3]");
    }
};

struct OldVector2
{
    float x = 0, y = 0;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class T> void Transfer(T& t)
    {
        t.Transfer(x, "x");
        t.Transfer(y, "y");
    }
};

// Version 8: a skin array after the index buffer, submeshes of version 1.
struct MeshV8
{
    core::string m_Name = "Old";
    std::vector<SubMeshV1> m_SubMeshes;
    int32_t m_IndexFormat = 0;
    std::vector<uint8_t> m_IndexBuffer;
    // One entry per vertex is expected; the reader drops the whole array when the length differs
    // from the vertex count.
    std::vector<OldWeights> m_Skin;
    VertexData m_VertexData;
    OldAABB m_LocalAABB;

    template <class T> void Transfer(T& t)
    {
        // The version is set ahead of the fields so that the tree carries it and the reader can
        // tell which conversion applies.
        t.SetVersion(8);
        t.Transfer(m_Name, "m_Name");
        t.Transfer(m_SubMeshes, "m_SubMeshes");
        t.Transfer(m_IndexFormat, "m_IndexFormat");
        t.Transfer(m_IndexBuffer, "m_IndexBuffer");
        t.Transfer(m_Skin, "m_Skin");
        t.Transfer(m_VertexData, "m_VertexData");
        t.Transfer(m_LocalAABB, "m_LocalAABB");
    }
};

// Version 5: per-channel arrays in place of the vertex data.
struct MeshV5
{
    core::string m_Name = "Older";
    std::vector<SubMeshV1> m_SubMeshes;
    // There is no index format field in this version, and the tests fill the buffer with 16-bit
    // indices.
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<Vector3f> m_Vertices;
    std::vector<OldVector2> m_UV;
    std::vector<Vector3f> m_Normals;

    template <class T> void Transfer(T& t)
    {
        t.SetVersion(5);
        t.Transfer(m_Name, "m_Name");
        t.Transfer(m_SubMeshes, "m_SubMeshes");
        t.Transfer(m_IndexBuffer, "m_IndexBuffer");
        t.Transfer(m_Vertices, "m_Vertices");
        t.Transfer(m_UV, "m_UV");
        t.Transfer(m_Normals, "m_Normals");
    }
};

// Vertex data of version 1: the old channel mask and no channel array.
struct VertexDataV1
{
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    std::vector<uint8_t> bytes;
    static const char* GetTypeString() { return "VertexData"; }
    template <class T> void Transfer(T& t)
    {
        t.SetVersion(1);
        t.Transfer(m_CurrentChannels, "m_CurrentChannels");
        t.Transfer(m_VertexCount, "m_VertexCount");
        // The size goes ahead of the raw bytes. The vector is not resized to it, so this Transfer
        // is fit for writing only.
        uint32_t size = static_cast<uint32_t>(bytes.size());
        t.TransferTypelessData(size, "m_DataSize");
        t.TransferTypelessBytes(size, bytes.data());
    }
};

// The version of the nested vertex data is independent of the mesh's own: here a version 8 mesh
// contains version 1 vertex data. Submeshes and indices are absent from the tree.
struct MeshV8WithOldVertices
{
    core::string m_Name = "Oldest";
    VertexDataV1 m_VertexData;
    template <class T> void Transfer(T& t)
    {
        t.SetVersion(8);
        t.Transfer(m_Name, "m_Name");
        t.Transfer(m_VertexData, "m_VertexData");
    }
};

std::vector<uint8_t> Indices16(std::initializer_list<uint16_t> values)
{
    // Two bytes per index, in the byte order of the machine running the test.
    std::vector<uint8_t> bytes(values.size() * 2);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

class MeshOldVersionTest : public MeshTest
{
protected:
    template <class T> Mesh& ReadOld(T& old)
    {
        // The mesh is only read, not awakened, so what the tests see is the result of the
        // conversion alone.
        const ObjectBody body = MakeObjectBody(old, "Mesh");
        Mesh& mesh = NewMesh();
        StoredBytes(body.bytes).ReadConverting(mesh, *body.tree);
        return mesh;
    }

    // The same old body in the other byte order: raw blocks turned by hand, fields by their tree.
    template <class T> Mesh& ReadOldBigEndian(T old)
    {
        // The index buffer is stored as single bytes, which a swap by field leaves alone, so each
        // pair is exchanged here. The parameter is taken by value, which keeps the caller's struct
        // unturned for its other read.
        for (size_t i = 0; i + 1 < old.m_IndexBuffer.size(); i += 2)
            std::swap(old.m_IndexBuffer[i], old.m_IndexBuffer[i + 1]);
        // Only MeshV8 has a raw vertex block. The arrays of MeshV5 are typed floats that
        // SwapObjectByteOrder turns by the tree, and the branch must be constexpr because MeshV5
        // has no such member.
        if constexpr (std::is_same<T, MeshV8>::value)
            old.m_VertexData.SwapEndianness();
        ObjectBody body = MakeObjectBody(old, "Mesh");
        std::string error;
        EXPECT_TRUE(SwapObjectByteOrder(*body.tree, body.bytes, false, &error)) << error;
        Mesh& mesh = NewMesh();
        StoredBytes(body.bytes).ReadConverting(mesh, *body.tree, kReadWriteFromSerializedFile | kSwapEndianess);
        return mesh;
    }

    static void ExpectSameMesh(const Mesh& expected, const Mesh& actual)
    {
        const SharedMeshData& a = expected.GetSharedMeshData();
        const SharedMeshData& b = actual.GetSharedMeshData();
        EXPECT_EQ(std::vector<uint8_t>(a.indexBuffer.begin(), a.indexBuffer.end()),
                  std::vector<uint8_t>(b.indexBuffer.begin(), b.indexBuffer.end()));
        // The masks and sizes are asserted first, so the memcmp below cannot run past the shorter
        // block.
        ASSERT_EQ(expected.GetVertexData().GetChannelMask(), actual.GetVertexData().GetChannelMask());
        ASSERT_EQ(expected.GetVertexData().GetDataSize(), actual.GetVertexData().GetDataSize());
        ASSERT_NE(nullptr, actual.GetVertexData().GetData());
        EXPECT_EQ(0, std::memcmp(expected.GetVertexData().GetData(), actual.GetVertexData().GetData(),
                                 expected.GetVertexData().GetDataSize()));
    }

    static MeshV8 Version8(size_t skinCount)
    {
        MeshV8 old;
        SubMeshV1 strip;
        strip.indexCount = 4;
        strip.isTriStrip = 1;
        old.m_SubMeshes.push_back(strip);
        old.m_IndexBuffer = Indices16({0, 1, 2, 3});
        // The mask 1u stores positions only: 4 vertices of 12 bytes are 48 bytes, exactly what the
        // memcpy below fills.
        old.m_VertexData.Resize(4, 1u, 0, GetDefaultStreamsLayout(), kDefaultVertexChannelFormats);
        const float positions[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        std::memcpy(old.m_VertexData.GetData(), positions, sizeof(positions));
        for (size_t i = 0; i < skinCount; ++i)
        {
            OldWeights w;
            // Vertex i is bound wholly to bone i, so the bone index read back tells which vertex
            // it came from.
            w.weight[0] = 1.0f;
            w.boneIndex[0] = int32_t(i);
            old.m_Skin.push_back(w);
        }
        return old;
    }
};
} // namespace

TEST_F(MeshOldVersionTest, VersionEightSkinBecomesBoneWeightsAndStripsKeepTheirTopology)
{
    MeshV8 old = Version8(4);
    Mesh& mesh = ReadOld(old);
    EXPECT_TRUE(m_Log.Entries().empty());
    EXPECT_EQ(std::string("Old"), mesh.GetName());
    ASSERT_EQ(1u, mesh.GetSubMeshCount());
    EXPECT_EQ(kPrimitiveTriangleStrip, mesh.GetSubMesh(0).topology);
    EXPECT_EQ(4u, mesh.GetVertexCount());
    ASSERT_TRUE(mesh.HasChannel(kShaderChannelBlendIndices));
    // Looks at the last vertex, whose bone index is 3. An error in the stride or a shift by one
    // entry would give another number.
    const StrideIterator bones = mesh.GetVertexData().MakeStrideIterator(kShaderChannelBlendIndices, 3);
    int32_t bone;
    std::memcpy(&bone, bones.pointer, 4);
    EXPECT_EQ(3, bone);
    float y;
    // Vertex 3 is (1, 1, 0); skipping 4 bytes passes x and lands on y.
    std::memcpy(&y, mesh.GetVertexData().MakeStrideIterator(0, 3).pointer + 4, 4);
    EXPECT_EQ(1.0f, y);
}

TEST_F(MeshOldVersionTest, VersionEightSkinOfAnotherLengthIsDropped)
{
    // Three skin entries for four vertices: the mismatch is logged once and the weights are left
    // out, while the rest of the mesh still loads.
    MeshV8 old = Version8(3);
    Mesh& mesh = ReadOld(old);
    ASSERT_EQ(1u, CountLogged("Serialized bone weights have unexpected size"));
    EXPECT_FALSE(mesh.HasChannel(kShaderChannelBlendWeights));
    EXPECT_EQ(4u, mesh.GetVertexCount());
}

TEST_F(MeshOldVersionTest, VersionFiveChannelArraysBecomeVertexData)
{
    MeshV5 old;
    old.m_Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    old.m_UV.resize(2); // shorter than the vertices: the rest stays zero
    old.m_UV[1].x = 0.5f;
    old.m_Normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    SubMeshV1 list;
    list.indexCount = 3;
    old.m_SubMeshes.push_back(list);
    old.m_IndexBuffer = Indices16({0, 1, 2});
    Mesh& mesh = ReadOld(old);
    EXPECT_TRUE(m_Log.Entries().empty());
    ASSERT_EQ(3u, mesh.GetVertexCount());
    EXPECT_TRUE(mesh.HasChannel(kShaderChannelNormal));
    EXPECT_TRUE(mesh.HasChannel(kShaderChannelTexCoord0));
    EXPECT_FALSE(mesh.HasChannel(kShaderChannelColor));
    EXPECT_FALSE(mesh.HasChannel(kShaderChannelTangent)); // empty array: no channel
    float u;
    std::memcpy(&u, mesh.GetVertexData().MakeStrideIterator(kShaderChannelTexCoord0, 1).pointer, 4);
    EXPECT_EQ(0.5f, u);
    // Vertex 2 lies past the two stored coordinates and must read as zero, not as leftover memory.
    std::memcpy(&u, mesh.GetVertexData().MakeStrideIterator(kShaderChannelTexCoord0, 2).pointer, 4);
    EXPECT_EQ(0.0f, u);
    EXPECT_EQ(kPrimitiveTriangles, mesh.GetSubMesh(0).topology);
}

TEST_F(MeshOldVersionTest, VersionOneVertexDataBuildsItsChannelsFromTheOldMask)
{
    // Old bits: position, normal, uv0 (old order position, normal, colour, uv0, uv1, tangent).
    MeshV8WithOldVertices old;
    // The old bit 8 means uv0. Read with the current numbering it would select a different
    // channel, which is why the test also checks that no colour channel appears.
    old.m_VertexData.m_CurrentChannels = 1u | 2u | 8u;
    old.m_VertexData.m_VertexCount = 2;
    // Eight floats per vertex, interleaved: position, normal, uv0. Vertex 0 has uv (0.25, 0.75),
    // and vertex 1 starts at the ninth float with position (4, 5, 6).
    const float vertices[16] = {1, 2, 3, 0, 0, 1, 0.25f, 0.75f, 4, 5, 6, 0, 1, 0, 0.5f, 0.5f};
    old.m_VertexData.bytes.assign(reinterpret_cast<const uint8_t*>(vertices),
                                  reinterpret_cast<const uint8_t*>(vertices) + sizeof(vertices));
    Mesh& mesh = ReadOld(old);
    EXPECT_TRUE(m_Log.Entries().empty());
    ASSERT_EQ(2u, mesh.GetVertexCount());
    EXPECT_TRUE(mesh.HasChannel(kShaderChannelNormal));
    ASSERT_TRUE(mesh.HasChannel(kShaderChannelTexCoord0));
    EXPECT_FALSE(mesh.HasChannel(kShaderChannelColor));
    float uv[2], p[3];
    std::memcpy(uv, mesh.GetVertexData().MakeStrideIterator(kShaderChannelTexCoord0, 0).pointer, 8);
    EXPECT_EQ(0.25f, uv[0]);
    EXPECT_EQ(0.75f, uv[1]);
    std::memcpy(p, mesh.GetVertexData().MakeStrideIterator(0, 1).pointer, 12);
    EXPECT_EQ(4.0f, p[0]);
    EXPECT_EQ(6.0f, p[2]);
}

// Per-field arrays and the old skin are swapped by the reader as fields: nothing may turn them again.
TEST_F(MeshOldVersionTest, OldVersionsOfTheOtherByteOrderReadAsTheirOwn)
{
    MeshV8 v8 = Version8(4);
    v8.m_Skin[2].weight[0] = 0.75f;
    // Four different bytes make a missing or doubled swap visible: turned once too often, the
    // value becomes 0x04030201.
    v8.m_Skin[2].boneIndex[1] = 0x01020304;
    ExpectSameMesh(ReadOld(v8), ReadOldBigEndian(v8));

    MeshV5 v5;
    v5.m_Vertices = {{0, 0.5f, 0}, {1, 0, 0}, {0, 1, -3}};
    v5.m_UV.resize(3);
    v5.m_UV[1].x = 0.5f;
    v5.m_Normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    SubMeshV1 list;
    list.indexCount = 3;
    v5.m_SubMeshes.push_back(list);
    // The descending order tells this buffer apart from the ascending one used by the other tests.
    v5.m_IndexBuffer = Indices16({2, 1, 0});
    ExpectSameMesh(ReadOld(v5), ReadOldBigEndian(v5));
    EXPECT_TRUE(m_Log.Entries().empty());
}
