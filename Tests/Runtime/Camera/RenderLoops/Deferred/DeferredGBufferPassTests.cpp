/*
 * Checks how deferred draws are batched and how the G-buffer step picks, clears and fills its
 * targets. The key tests change a base DrawStateKey and compare it with an unchanged one, while
 * the fixture tests run the step against a recording device and read back target setups, clears,
 * stencil references and drawn nodes. Camera clears are counted through a hook into a file-wide
 * counter that SetUp zeroes. Tests that call RenderGBufferJob directly must fill the loop's
 * entries, order and leftover marks in step, and set the scratch's end item, before the job runs.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/DeferredGBufferPass.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoopScratch.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLoopTestSupport.h"

namespace
{
// The pointers are made-up addresses, so the comparisons may test them for identity but must not
// read through them. Flags of 2 stand for subshader index 2 with neither the mirror nor the fade
// bit set.
DrawStateKey BaseKey()
{
    DrawStateKey key;
    key.material = reinterpret_cast<const SharedMaterialData*>(0x1000);
    key.shader = reinterpret_cast<Shader*>(0x2000);
    key.pass = reinterpret_cast<ShaderFormPass*>(0x3000);
    key.flags = 2;
    key.lightmapIndices = 0xFFFFFFFFu;
    key.stencilReference = 128;
    return key;
}

TEST(DrawStateKeyTest, ComparisonsNameTheStateThatEndsTheBatch)
{
    // The two numbers are the results expected from CompareDrawStateKey and
    // CompareDeferredDrawKey; 0 means that the draw can stay in the batch.
    struct Case
    {
        const char* what;
        void (*change)(DrawStateKey&);
        int32_t plain;
        int32_t deferred;
    };
    // The plain comparison ignores the stencil reference, so the columns differ just where the
    // reference alone changes: 132 against 128 gives 0 and 8, and 192 against 128 gives 0 and 1.
    const Case cases[] = {
        {"same", [](DrawStateKey&) {}, 0, 0},
        {"material", [](DrawStateKey& k) { k.material = reinterpret_cast<const SharedMaterialData*>(0x1001); }, 3, 3},
        {"pass", [](DrawStateKey& k) { k.pass = reinterpret_cast<ShaderFormPass*>(0x3001); }, 4, 4},
        {"lightmaps", [](DrawStateKey& k) { k.lightmapIndices = 0xFFFF0003u; }, 14, 14},
        {"mirror", [](DrawStateKey& k) { k.flags |= DrawStateKey::kOddNegativeScale; }, 5, 5},
        {"shadows", [](DrawStateKey& k) { k.flags |= DrawStateKey::kReceivesShadows; }, 6, 6},
        {"lod fade", [](DrawStateKey& k) { k.flags |= DrawStateKey::kLODFade; }, 1, 1},
        {"subshader", [](DrawStateKey& k) { k.flags = 3; }, 1, 1},
        {"layer bit", [](DrawStateKey& k) { k.stencilReference = 128 | 4; }, 0, 8},
        {"no-lightmap bit", [](DrawStateKey& k) { k.stencilReference = 192; }, 0, 1},
        {"material and stencil", [](DrawStateKey& k) {
             // The material is decided before the stencil: the reference also moves from 128 to
             // 129, yet the deferred comparison still gives 3.
             k.material = reinterpret_cast<const SharedMaterialData*>(0x1001);
             k.stencilReference = 129;
         }, 3, 3},
        // Flags and lightmaps both differ: the flags decide.
        {"flags over lightmaps", [](DrawStateKey& k) {
             k.flags |= DrawStateKey::kOddNegativeScale;
             k.lightmapIndices = 0;
         }, 5, 5},
    };
    for (const Case& c : cases)
    {
        const DrawStateKey a = BaseKey();
        // Both keys start equal, so the result can come only from the row's change. The changed
        // key is passed first.
        DrawStateKey b = BaseKey();
        c.change(b);
        EXPECT_EQ(c.plain, CompareDrawStateKey(b, a)) << c.what;
        EXPECT_EQ(c.deferred, CompareDeferredDrawKey(b, a)) << c.what;
    }
}

// The subshader index fills the low 15 bits, bit 15 is the mirror and bit 16 the fade. Index 3
// with both bits gives 3 + 32768 + 65536 = 98307.
TEST(DrawStateKeyTest, FlagsWordHoldsSubShaderMirrorAndFade)
{
    RenderNode node;
    // With every field zero the node adds no bits, so each bit expected later comes from a field
    // set in this test.
    std::memset(static_cast<void*>(&node), 0, sizeof(node));
    EXPECT_EQ(3u, MakeDrawStateFlags(3, node));
    node.transformType = 4;
    node.lodFade = 0.5f;
    EXPECT_EQ(3u | (1u << 15) | (1u << 16), MakeDrawStateFlags(3, node));
    // Only positive fades cross-fade.
    node.lodFade = -0.5f;
    // 0x7FFF is the largest index that fits below the mirror bit. Together they give 0xFFFF, and
    // the negative fade leaves bit 16 clear.
    EXPECT_EQ(0x7FFFu | (1u << 15), MakeDrawStateFlags(0x7FFF, node));
}

// The base is 128 for each node, plus 64 when the node has neither lightmap nor probes, which
// makes 192.
TEST(DeferredStencilTest, StencilBaseMarksNodesWithoutLightmapOrProbes)
{
    RenderNode node;
    std::memset(static_cast<void*>(&node), 0, sizeof(node));
    struct Case
    {
        int32_t mode;
        uint16_t lightmap;
        uint32_t base;
    };
    // In mode 0 the lightmap index decides: 0xFFFF gives 192 and index 3 gives 128. Index 0xFFFF
    // gives 128 in mode 4, so there the mode decides.
    const Case cases[] = {{1, 0xFFFF, 192}, {1, 0xFFFE, 192}, {0, 0xFFFF, 192}, {0, 3, 128}, {4, 0xFFFF, 128},
                          {2, 0xFFFE, 128}};
    for (const Case& c : cases)
    {
        node.lightmapIndex = c.lightmap;
        EXPECT_EQ(c.base, DeferredStencilBase(c.mode, node)) << c.mode << " " << c.lightmap;
    }
}

// The hook is a plain function that receives just the camera, so its count has to live outside the
// fixture object.
int32_t s_CameraClears = 0;
void CountCameraClear(Camera&)
{
    ++s_CameraClears;
}

class GBufferTest : public DeferredLoopTest
{
protected:
    void SetUp() override
    {
        DeferredLoopTest::SetUp();
        // Hooks other than the clear keep their default values, so the count is the one thing this
        // table adds.
        RenderLoopHooks hooks = {};
        hooks.clearCamera = &CountCameraClear;
        SetRenderLoopHooks(hooks);
        s_CameraClears = 0;
    }
    void TearDown() override
    {
        // The hook table is global. Emptying it here keeps later tests from counting clears
        // through this function.
        SetRenderLoopHooks(RenderLoopHooks{});
        DeferredLoopTest::TearDown();
    }

    // Runs the G-buffer step of a fresh loop over the fixture's queue.
    int32_t Render(Camera& camera, int32_t shadowMaskMode, RenderTexture* (&targets)[5])
    {
        // The loop and the scratch are allocated for this one call and released before it returns.
        // The textures written to the targets must outlive both, because the tests inspect them
        // afterwards.
        CameraLoopContext& context = MakeCameraContext(camera);
        DeferredRenderLoop* loop = VZ_NEW(DeferredRenderLoop, kMemTempJobAlloc)(context, kMemTempJobAlloc);
        DeferredRenderLoopScratch* prepare =
            VZ_NEW(DeferredRenderLoopScratch, kMemTempJobAlloc)(GetDefaultPassContext(), context);
        // The mode has to be set before the G-buffer step runs, since it decides whether a fifth
        // target is made.
        prepare->shadowMaskMode = shadowMaskMode;
        const int32_t count = RenderGBuffer(*loop, CameraTarget(), targets, IsCameraHDR(camera), *prepare, nullptr);
        prepare->Release();
        loop->Release();
        return count;
    }
};

// An HDR camera's own target can take the fourth output, so three textures are made and the count
// is still 4.
TEST_F(GBufferTest, HDRCameraMakesThreeTargetsAndUsesItsTargetAsTheFourth)
{
    Camera& camera = NewCamera(3, true);
    RenderTexture* const cameraTarget = CameraTarget();
    ASSERT_NE(nullptr, cameraTarget);
    // Slots start as null, so a slot the step doesn't fill can be told from a filled one; slot 4
    // must stay null here.
    RenderTexture* targets[5] = {};
    EXPECT_EQ(4, Render(camera, DeferredRenderLoopScratch::kShadowMaskNone, targets));
    for (int t = 0; t < 3; ++t)
    {
        ASSERT_NE(nullptr, targets[t]) << t;
        EXPECT_NE(cameraTarget, targets[t]) << t;
        EXPECT_STREQ("Deferred GBuffer", targets[t]->GetName()) << t;
    }
    EXPECT_NE(targets[0], targets[1]);
    EXPECT_NE(targets[1], targets[2]);
    EXPECT_EQ(cameraTarget, targets[3]);
    EXPECT_EQ(nullptr, targets[4]);
    // The camera clears its own target; the made targets are cleared by the G-buffer.
    EXPECT_EQ(1, s_CameraClears);
    // Cleared together, then bound with the camera target as the fourth.
    ASSERT_FALSE(m_Device.renderTargetSetups.empty());
    // The last setup is the one left bound for drawing. The vector comparison checks number and
    // order as well, so the camera target has to be exactly the fourth colour, and the depth has
    // to be the camera's too.
    const RenderTargetsDesc& last = m_Device.renderTargetSetups.back();
    const std::vector<RenderSurfaceBase*> expected = {targets[0]->GetColorSurface(), targets[1]->GetColorSurface(),
                                                      targets[2]->GetColorSurface(), cameraTarget->GetColorSurface()};
    EXPECT_EQ(expected, Colors(last));
    EXPECT_EQ(cameraTarget->GetDepthSurface(), last.depth);
    // The clear must happen with the three made targets alone. With the camera target bound as
    // well, it would wipe what the camera's own clear had put there. The position of that setup in
    // the sequence is left open, so all setups are searched.
    bool clearedSetOfThree = false;
    for (const RenderTargetsDesc& setup : m_Device.renderTargetSetups)
        clearedSetOfThree = clearedSetOfThree || Colors(setup) == std::vector<RenderSurfaceBase*>(expected.begin(), expected.begin() + 3);
    EXPECT_TRUE(clearedSetOfThree);
}

TEST_F(GBufferTest, LDRCameraMakesFourTargetsAndShadowMaskModeAFifthClearedWhite)
{
    Camera& camera = NewCamera(3, false);
    RenderTexture* targets[5] = {};
    EXPECT_EQ(4, Render(camera, DeferredRenderLoopScratch::kShadowMaskNone, targets));
    ASSERT_NE(nullptr, targets[3]);
    EXPECT_NE(CameraTarget(), targets[3]);
    EXPECT_EQ(nullptr, targets[4]);
    // The camera's target is not among the colour targets here, so the step leaves the camera's
    // own clear alone.
    EXPECT_EQ(0, s_CameraClears);
    EXPECT_EQ(4u, m_Device.renderTargetSetups.back().colorCount);
    for (const ColorRGBAf& color : m_Device.clearColors)
        EXPECT_EQ(0.0f, color.r);

    // The device's lists keep growing, so the first run's setups and clears are dropped before the
    // second run. Its temporary textures are handed back as well.
    m_Device.renderTargetSetups.clear();
    m_Device.clearColors.clear();
    m_Stack.ReleaseTemporaries();
    RenderTexture* withMask[5] = {};
    EXPECT_EQ(5, Render(camera, DeferredRenderLoopScratch::kShadowMaskTarget, withMask));
    ASSERT_NE(nullptr, withMask[4]);
    EXPECT_EQ(5u, m_Device.renderTargetSetups.back().colorCount);
    // The mask target alone, cleared to white, before the others are cleared to black.
    ASSERT_EQ(2u, m_Device.clearColors.size());
    // The order of the two clears matters: a later black clear that included the mask target would
    // overwrite its white.
    EXPECT_EQ(1.0f, m_Device.clearColors[0].r);
    EXPECT_EQ(0.0f, m_Device.clearColors[1].r);
}

TEST_F(GBufferTest, CameraThatClearsNothingClearsColourOnly)
{
    Camera& camera = NewCamera(3, false);
    camera.SetClearFlags(4);
    RenderTexture* targets[5] = {};
    Render(camera, DeferredRenderLoopScratch::kShadowMaskNone, targets);
    const RecordedGfxCall* clear = m_Device.FindCall("Clear");
    ASSERT_NE(nullptr, clear);
    // Position 0 means that the argument text begins with "1,", so the first argument is exactly
    // 1. A text such as "11," would be found at position 1 and fail.
    EXPECT_EQ(0u, clear->arguments.find("1,"));
}

// Four nodes go in and two come out: one is held back by its leftover mark, and one has its
// deferred pass disabled by its material.
TEST_F(GBufferTest, DrawsDeferredPassesWithEachEntrysStencilReference)
{
    Shader& deferred = MakeLightModeShader("Test/Deferred", {"DEFERRED", "FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(deferred);
    const uint32_t unlit = AddNode(Vector3f(0, 0, 5), {{material, -1}});
    const uint32_t culled = AddNode(Vector3f(0, 0, 6), {{material, -1}});
    const uint32_t skipped = AddNode(Vector3f(0, 0, 7), {{material, -1}});
    // A material that disables the deferred light mode is classified as deferred but draws no pass.
    Material& disabledMaterial = NewMaterial();
    disabledMaterial.SetShader(&deferred);
    disabledMaterial.SetDisabledPassTags({ShaderTagNameToID("DEFERRED")});
    m_Materials.push_back(disabledMaterial.GetSharedMaterialData());
    const uint32_t disabled = AddNode(Vector3f(0, 0, 8), {{m_Materials.back(), -1}});
    // Lightmap index 2 keeps this node's base at 128, and layer 9 is the layer entered in the
    // stencil table further down.
    m_Queue.GetNodes()[culled].lightmapIndex = 2;
    m_Queue.GetNodes()[culled].layer = 9;

    Camera& camera = NewCamera(3, false);
    CameraLoopContext& context = MakeCameraContext(camera);
    DeferredRenderLoop* loop = VZ_NEW(DeferredRenderLoop, kMemTempJobAlloc)(context, kMemTempJobAlloc);
    for (uint32_t node : {unlit, culled, skipped, disabled})
    {
        DrawListEntry entry = {};
        entry.shader = &deferred;
        entry.nodeIndex = node;
        entry.subShaderIndex = kNoReplacementSubShader;
        loop->entries.push_back(entry);
        // The order's size before the push is the index of the entry just added, so the order runs
        // 0, 1, 2, 3 and keeps the nodes as listed.
        loop->order.push_back(static_cast<uint32_t>(loop->order.size()));
        // There is one mark per entry, at the same index. Leaving out the zeros would shift the
        // mark to another node.
        loop->leftoverMarks.push_back(node == skipped ? DeferredRenderLoop::kLeftoverMark : 0);
    }
    // Layer 9 is the only culled layer, so it takes the first stencil bit handed out, bit 3. That
    // adds 8 to the base: 128 + 8 = 136.
    BuildLayerStencilTable(loop->layerStencil, 1u << 9);
    DeferredRenderLoopScratch* scratch =
        VZ_NEW(DeferredRenderLoopScratch, kMemTempJobAlloc)(GetDefaultPassContext(), context);
    // One past the last entry, so the job covers entries 0 to 3.
    scratch->endItem = 4;
    // Setting up the fixture may have recorded draws and calls. Both records are emptied right
    // before the job so that only its own are compared.
    RecordedDraws().clear();
    m_Device.ClearCalls();
    RenderGBufferJob(*scratch, *loop);

    std::vector<uint32_t> drawn;
    for (const RecordedNodeDraw& draw : RecordedDraws())
        drawn.push_back(draw.nodeIndex);
    EXPECT_EQ((std::vector<uint32_t>{unlit, culled}), drawn);
    std::vector<std::string> references;
    // A stencil call's arguments are the state and then the reference, so the text after the first
    // comma is the reference.
    for (const RecordedGfxCall& call : m_Device.GetCalls())
        if (call.name == "SetStencilState")
            references.push_back(call.arguments.substr(call.arguments.find(',') + 1));
    // Applying each pass sets its own state first; the G-buffer reference follows it: 192 without
    // lightmap or probes, 128 with the culled layer's bit 3.
    EXPECT_EQ((std::vector<std::string>{"0", "192", "0", "136"}), references);
    scratch->Release();
    loop->Release();
}
TEST_F(GBufferTest, DrawsTakeTheAmbientProbeWithTheProbeKeywordUnlessRealtimeLightmapped)
{
    Shader& deferred = MakeLightModeShader("Test/Deferred", {"DEFERRED"});
    SharedMaterialData* material = MakeMaterial(deferred);
    struct Case
    {
        uint16_t realtimeLightmap;
        bool keyword;
    };
    // Index 0xFFFF means no realtime lightmap, so the probe keyword is on. Index 0 is a real
    // lightmap and turns it off.
    const Case cases[] = {{0xFFFF, true}, {0, false}};
    for (const Case& c : cases)
    {
        // Nodes pile up in the queue from row to row, but each new loop holds one entry that names
        // the newest node, so one draw is expected each time.
        const uint32_t node = AddNode(Vector3f(0, 0, 5), {{material, -1}});
        m_Queue.GetNodes()[node].realtimeLightmapIndex = c.realtimeLightmap;
        Camera& camera = NewCamera(3, false);
        CameraLoopContext& context = MakeCameraContext(camera);
        DeferredRenderLoop* loop = VZ_NEW(DeferredRenderLoop, kMemTempJobAlloc)(context, kMemTempJobAlloc);
        // The first component differs for each constant, 0.1, 0.2 and so on, so swapped or
        // repeated constants would show.
        for (int32_t i = 0; i < SphericalHarmonicsL2::kShaderConstantCount; ++i)
            loop->lightProbes.ambientConstants[i] = Vector4f(0.1f * static_cast<float>(i + 1), 0.5f, 0.25f, 1.0f);
        DrawListEntry entry = {};
        entry.shader = &deferred;
        entry.nodeIndex = node;
        entry.subShaderIndex = kNoReplacementSubShader;
        loop->entries.push_back(entry);
        loop->order.push_back(0);
        loop->leftoverMarks.push_back(0);
        DeferredRenderLoopScratch* scratch =
            VZ_NEW(DeferredRenderLoopScratch, kMemTempJobAlloc)(GetDefaultPassContext(), context);
        scratch->endItem = 1;
        RecordedDraws().clear();
        RenderGBufferJob(*scratch, *loop);

        ASSERT_EQ(1u, RecordedDraws().size()) << c.realtimeLightmap;
        // The keywords belong to the scratch's own pass context, so they have to be read before
        // the scratch is released.
        EXPECT_EQ(c.keyword, scratch->passContext.keywords.IsEnabled(kKeywordLightProbeSH)) << c.realtimeLightmap;
        // The ambient constants must reach the device in both rows; the realtime lightmap changes
        // the keyword, not the upload. The lookup relies on the shader vectors following
        // kShaderVecSHAr without gaps.
        const DeviceBuiltinValues& builtins = m_Device.GetBuiltinValues();
        for (int32_t i = 0; i < SphericalHarmonicsL2::kShaderConstantCount; ++i)
            EXPECT_EQ(loop->lightProbes.ambientConstants[i],
                      builtins.vectors[static_cast<BuiltinShaderVector>(kShaderVecSHAr + i)])
                << c.realtimeLightmap << " " << i;
        scratch->Release();
        loop->Release();
    }
}
} // namespace
