/*
 * Checks what a particle renderer hands to the render queue, from the parts up to the finished
 * node. Draw ranges, type flags, batch keys and mask stencil states are tested separately, and the
 * last test has the class callbacks build a node that combines flags, key and mask. The stencil
 * test installs its own recording device, because the states live only between device start-up and
 * DestroyGfxDevice.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderNodes.h"
#include <vector>
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDeviceCallbacks.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Renderers/RendererNodeBuilding.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
class ParticleRenderNodeTest : public ParticleRendererTest
{
};

// Hands out distinct state objects and keeps the descriptions asked for.
class StencilStateDevice : public RecordingGfxDevice
{
public:
    StencilStateDevice() : RecordingGfxDevice(kGfxRendererOpenGLES3x) {}
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
    {
        descriptions.push_back(state);
        // The description is already stored, so size() - 1 is the index of this call. The address
        // serves only as an identity: the first eight states are distinct, and a ninth would
        // repeat the first.
        return reinterpret_cast<DeviceStencilState*>(&m_Tokens[(descriptions.size() - 1) % 8]);
    }
    std::vector<GfxStencilState> descriptions;

private:
    int m_Tokens[8] = {};
};
} // namespace

TEST_F(ParticleRenderNodeTest, ManyBillboardsSplitIntoRangesOf16384Quads)
{
    ParticleRenderData data;
    data.Clear();
    data.particleCount = 40000;
    // An offset of 100 is no multiple of the stride 36, so the base vertex has to be rounded up:
    // (100 + 35) / 36 = 3.
    data.vertexStride = 36;
    data.vertexByteOffset = 100;
    data.firstIndex = 6;
    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
    AppendBillboardRanges(data, ranges);
    ASSERT_EQ(3u, ranges.size());
    // 16384 quads use 65536 vertices, as many as a 16-bit index can address. 40000 quads therefore
    // leave 40000 - 2 * 16384 = 7232 for the third range.
    const uint32_t quads[] = {16384, 16384, 7232};
    uint32_t offset = 100;
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(6 * quads[i], ranges[i].indexCount) << i;
        EXPECT_EQ(4 * quads[i], ranges[i].vertexCount) << i;
        // Index 6 at two bytes each is byte 12. All the ranges read the same indices, and only the
        // base vertex moves on.
        EXPECT_EQ(12u, ranges[i].firstIndexByte) << i;
        EXPECT_EQ((offset + 35) / 36, ranges[i].baseVertex) << i;
        // The offset advances by whole vertices, so the rounding stays the same: the bases are 3,
        // 65539 and 131075.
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
    // Bit 0 is cleared by a sprite texture on a billboard and by 32-bit indices on a mesh.
    // Instancing adds 4 + 8 in mesh mode only, so the billboard rows ask for it and still get
    // neither bit.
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
        // Both renderers get the same layout and trail key, which leaves the lighting flag set
        // below as their one difference. With all bits set in the trail key, the unlit batch key
        // is the layout hash inverted.
        r->SetTrailKey(~0u);
    }
    lit.GetRenderData().trailHasLighting = true;
    EXPECT_NE(GetParticleBatchKey(unlit), GetParticleBatchKey(lit));
    EXPECT_EQ(unlit.GetLayoutHash() ^ ~0u, GetParticleBatchKey(unlit));
    lit.GetRenderData().trailHasLighting = false;
    EXPECT_EQ(GetParticleBatchKey(unlit), GetParticleBatchKey(lit));
}

TEST_F(ParticleRenderNodeTest, MaskStatesAreMadeWhenTheDeviceStartsAndForgottenWhenItGoes)
{
    // The test has no delete for the device; DestroyGfxDevice() ends its use below, and the
    // pointer must not be read after that.
    StencilStateDevice* device = VZ_NEW(StencilStateDevice, kMemGfxDevice)();
    SetGfxDevice(device);
    SetRealGfxDevice(device);
    GetGfxDeviceCallbacks().initialize.Invoke();
    ASSERT_EQ(3u, device->descriptions.size());
    struct Expected
    {
        uint8_t enabled;
        uint8_t comparison;
    };
    // LEqual and Greater are complements, so for one reference value a pixel passes exactly one of
    // masks 1 and 2. Mask 0 leaves the stencil test off, which is why its other fields go
    // unchecked.
    const Expected expected[] = {{0, 0}, {1, kFuncLEqual}, {1, kFuncGreater}};
    for (int32_t mask = 0; mask < 3; ++mask)
    {
        const GfxStencilState& d = device->descriptions[size_t(mask)];
        EXPECT_EQ(expected[mask].enabled, d.enabled) << mask;
        EXPECT_NE(nullptr, GetMaskStencilState(mask)) << mask;
        if (mask == 0)
            continue;
        EXPECT_EQ(0xFF, d.readMask) << mask;
        // A write mask of 0 lets particles test the stencil without changing it for later draws.
        EXPECT_EQ(0, d.writeMask) << mask;
        EXPECT_EQ(expected[mask].comparison, d.front.comparison) << mask;
        EXPECT_EQ(expected[mask].comparison, d.back.comparison) << mask;
    }
    EXPECT_NE(GetMaskStencilState(1), GetMaskStencilState(2));
    // The engine's own start-up list asks again: the states made are kept.
    CreateMaskStencilStates();
    EXPECT_EQ(3u, device->descriptions.size());

    DestroyGfxDevice();
    for (int32_t mask = 0; mask < 3; ++mask)
        EXPECT_EQ(nullptr, GetMaskStencilState(mask)) << mask;
}

// The class's add-nodes callback makes the node a particle draw needs: the fudge biases the sort and
// the draw record travels in the frame's pages.
TEST_F(ParticleRenderNodeTest, SceneRenderersGetParticleNodesFromTheClassCallbacks)
{
    // Only the system is named, yet the renderer is found on the object below: adding a
    // ParticleSystem brings its renderer along.
    GameObject& gameObject = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
    ParticleSystemRenderer& renderer = *gameObject.QueryComponent<ParticleSystemRenderer>();
    ParticleRendererFields f = renderer.GetFields();
    f.sortingFudge = 7.5f;
    f.renderMode = ParticleSystemRenderMode::kMesh;
    f.enableGPUInstancing = true;
    renderer.SetFields(f);
    renderer.SetMaskInteraction(ParticleSystemMaskInteraction::kVisibleOutsideMask);
    renderer.GetRenderData().particleCount = 12;
    RenderNodeQueue queue(kMemTempAlloc);
    ASSERT_EQ(1u, BuildNodesOfAllRenderers(queue));
    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(7.5f, node.sortDistanceBias);
    EXPECT_EQ(&DrawParticleBatch, node.drawBatch);
    EXPECT_EQ(GetParticleBatchKey(renderer), node.batchKey);
    // 13 is the value of an instanced mesh with 16-bit indices. The mask interaction sits above it
    // from bit 8, and 2 is the stencil state for outside the mask.
    EXPECT_EQ(13u | (2u << 8), node.typeFlags);
    const ParticleNodeData* data = static_cast<const ParticleNodeData*>(node.customData);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(12u, data->data.particleCount);
    EXPECT_EQ(ParticleSystemRenderMode::kMesh, data->renderMode);
}
