#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Tests/Fuzz/MeshStreamFuzzInput.h"
#include "Tests/Runtime/Graphics/StoredClaims/StoredClaimTest.h"

// Found by the mesh-stream fuzzer: a plain mesh whose vertex count says 1.6 billion while its vertex
// data holds no bytes. Waking it re-laid the vertices out for the device, asked for hundreds of
// gigabytes and wrote into the null block it got.
TEST_F(StoredClaimTest, AFuzzedVertexCountWithoutItsBytesIsRefusedOnRead)
{
    const std::vector<uint8_t> input = DecodeBase64("JVok/////////SQLJBYk+/v6+2D7+/v7bV9OdXJtYV77+//7C//7C///Xvs=");
    ASSERT_EQ(44u, input.size());
    const std::vector<uint8_t> body = MeshStreamFuzzBody(input.data(), input.size());
    StoredBytes stored(body);
    Mesh& mesh = NewObject<Mesh>();
    const ScopedAddressSpaceCap cap;
    const HeapAllocationCounter counter;
    LoadMeshStreamFuzzBody(mesh, stored);
    // The name is the data tool's with a patched byte in it.
    EXPECT_EQ(1u, CountLogged("Mesh '" + std::string(mesh.GetName()) +
                              "': its vertex data holds 0 bytes, its 1610612740 vertices need 367219704720"));
    EXPECT_EQ(0u, CountLogged(kOutOfMemoryMessage));
    EXPECT_LE(counter.GetLargestRequest(), body.size());
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(0u, mesh.GetVertexData().GetChannelMask());
    EXPECT_EQ(nullptr, mesh.GetVertexData().GetData());
    EXPECT_EQ(0u, mesh.GetSharedMeshData().GetIndexCount());
    ASSERT_EQ(1u, mesh.GetSubMeshCount());
    EXPECT_EQ(0u, mesh.GetSubMesh(0).indexCount);
}

// The re-layout that crashed: a block that cannot be had leaves the vertex data empty, not a count
// with nothing behind it.
TEST_F(StoredClaimTest, AVertexBlockThatCannotBeHadLeavesNoVertices)
{
    VertexData vertices;
    vertices.Resize(4, 1u << kShaderChannelVertex, 0, GetDefaultStreamsLayout(), kDefaultVertexChannelFormats);
    ASSERT_NE(nullptr, vertices.GetData());
    const ScopedAddressSpaceCap cap;
    if (!cap.IsActive())
        GTEST_SKIP() << "no address-space cap in sanitizer builds";
    vertices.Resize(0x20000000, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal), 0,
                    GetDefaultStreamsLayout(), kDefaultVertexChannelFormats);
    EXPECT_EQ(1u, CountLogged(kOutOfMemoryMessage));
    EXPECT_EQ(0u, vertices.GetVertexCount());
    EXPECT_EQ(0u, vertices.GetChannelMask());
    EXPECT_EQ(0u, vertices.GetDataSize());
    EXPECT_EQ(nullptr, vertices.GetData());
}
