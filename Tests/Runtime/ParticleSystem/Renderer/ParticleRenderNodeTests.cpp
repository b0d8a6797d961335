#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderNodes.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
class ParticleRenderNodeTest : public ParticleRendererTest
{
};
} // namespace

TEST_F(ParticleRenderNodeTest, ManyBillboardsSplitIntoRangesOf16384Quads)
{
    ParticleRenderData data;
    data.Clear();
    data.particleCount = 40000;
    data.vertexStride = 36;
    data.vertexByteOffset = 100;
    data.firstIndex = 6;
    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
    AppendBillboardRanges(data, ranges);
    ASSERT_EQ(3u, ranges.size());
    const uint32_t quads[] = {16384, 16384, 7232};
    uint32_t offset = 100;
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(6 * quads[i], ranges[i].indexCount) << i;
        EXPECT_EQ(4 * quads[i], ranges[i].vertexCount) << i;
        EXPECT_EQ(12u, ranges[i].firstIndexByte) << i;
        EXPECT_EQ((offset + 35) / 36, ranges[i].baseVertex) << i;
        offset += 4 * quads[i] * 36;
    }
}

TEST_F(ParticleRenderNodeTest, FlagsFollowTheSpriteTextureIndexWidthAndInstancing)
{
    struct Case
    {
        uint16_t mode;
        int32_t spriteTexture;
        int32_t indexFormat;
        bool instancing;
        uint32_t flags;
    };
    const Case cases[] = {
        {ParticleSystemRenderMode::kBillboard, 0, kIndexFormat16, true, 1},
        {ParticleSystemRenderMode::kBillboard, 7, kIndexFormat16, true, 0},
        {ParticleSystemRenderMode::kMesh, 0, kIndexFormat16, true, 13},
        {ParticleSystemRenderMode::kMesh, 0, kIndexFormat32, true, 12},
        {ParticleSystemRenderMode::kMesh, 0, kIndexFormat16, false, 1},
        {ParticleSystemRenderMode::kMesh, 0, kIndexFormat32, false, 0},
    };
    for (const Case& c : cases)
    {
        ParticleSystemRenderer& renderer = NewRenderer();
        ParticleRendererFields f = renderer.GetFields();
        f.renderMode = c.mode;
        f.enableGPUInstancing = c.instancing;
        renderer.SetFields(f);
        renderer.GetRenderData().spriteTextureId = c.spriteTexture;
        renderer.GetRenderData().meshBlock.batchIndexFormat = c.indexFormat;
        EXPECT_EQ(c.flags, GetParticleNodeFlags(renderer)) << c.mode << c.spriteTexture << c.indexFormat;
    }
}

TEST_F(ParticleRenderNodeTest, LitAndUnlitTrailsNeverShareABatchKey)
{
    ParticleSystemRenderer& unlit = NewRenderer();
    ParticleSystemRenderer& lit = NewRenderer();
    for (ParticleSystemRenderer* r : {&unlit, &lit})
    {
        r->UpdateVertexLayout();
        r->SetTrailKey(~0u);
    }
    lit.GetRenderData().trailHasLighting = true;
    EXPECT_NE(GetParticleBatchKey(unlit), GetParticleBatchKey(lit));
    EXPECT_EQ(unlit.GetLayoutHash() ^ ~0u, GetParticleBatchKey(unlit));
    lit.GetRenderData().trailHasLighting = false;
    EXPECT_EQ(GetParticleBatchKey(unlit), GetParticleBatchKey(lit));
}
