#include <gtest/gtest.h>
#include <cstdint>
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Tests/Runtime/Graphics/StoredClaims/StoredClaimTest.h"

// A packed array whose items all have one value stores no bits and no bytes for them. When the arrays
// that set the mesh's sizes (its positions and its indices) are such, the sizes are claims that nothing
// stored holds: decoding them made tens of megabytes out of a few stored bytes.
TEST_F(StoredClaimTest, ACompressedMeshWhoseSizesNoStoredByteHoldsIsRefusedBeforeDecoding)
{
    Mesh& source = NewObject<Mesh>();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    source.SetVertices(positions, 4);
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(source.SetTriangles(0, 0, indices, 6, true, 0));
    CompressedMesh quad;
    quad.Compress(source, 1);
    ASSERT_TRUE(quad.IsValid());

    const uint32_t v = (PackedBitVector::kMaxItemsWithoutBits - 1) / 3;
    struct Case
    {
        const char* what;
        void (*claim)(CompressedMesh&, uint32_t v);
    };
    const Case cases[] = {
        {"vertices at one point",
         [](CompressedMesh& m, uint32_t v) {
             m.m_Vertices.SetRaw(3 * v, 0, nullptr, 0);
             m.m_Normals.SetRaw(2 * v, 0, nullptr, 0);
             m.m_NormalSigns.SetRaw(v, 0, nullptr, 0);
             m.m_Tangents.SetRaw(2 * v, 0, nullptr, 0);
             m.m_TangentSigns.SetRaw(2 * v, 0, nullptr, 0);
             m.m_UVInfo = 4 | 2; // one channel of three floats
             m.m_UV.SetRaw(3 * v, 0, nullptr, 0);
             m.m_Triangles.SetRaw(3, 0, nullptr, 0);
         }},
        {"indices that are all the first vertex",
         [](CompressedMesh& m, uint32_t) { m.m_Triangles.SetRaw(PackedBitVector::kMaxItemsWithoutBits, 0, nullptr, 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CompressedMesh claim = quad;
        c.claim(claim, v);
        Mesh& target = NewObject<Mesh>();
        target.SetVertices(positions, 3);
        const size_t logged = CountLogged("Corrupt compressed mesh");
        {
            const ScopedAddressSpaceCap cap;
            const HeapAllocationCounter counter;
            claim.Decompress(target);
            EXPECT_LT(counter.GetLargestRequest(), size_t(1) << 20);
        }
        EXPECT_EQ(logged + 1, CountLogged("Corrupt compressed mesh"));
        EXPECT_EQ(3u, target.GetVertexCount());
    }
    // The same sizes with their bits stored still decode.
    Mesh& back = NewObject<Mesh>();
    quad.Decompress(back);
    EXPECT_EQ(4u, back.GetVertexCount());
    EXPECT_EQ(6u, back.GetSharedMeshData().GetIndexCount());
}
