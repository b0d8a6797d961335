/*
 * Draws two mergeable nodes through a DrawBatcher and changes one per-object value between them,
 * to see whether the change splits the batch. The state objects compare a new value with the last
 * one: a real difference makes the batcher draw what is pending before the device's builtin value
 * is overwritten, while an equal or nearly equal value lets both nodes merge. The recorded batch
 * sizes show which happened, and the builtin values show what was written last. Some tests skip
 * the drawing and check only which source a value is taken from.
 */
#include <functional>
#include <memory>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/LightProbeSHState.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderLoops/LightmapSTState.h"
#include "Runtime/Camera/RenderLoops/MainLightColorState.h"
#include "Runtime/Camera/RenderLoops/ProbeOcclusionState.h"
#include "Runtime/Camera/RenderLoops/ReflectionProbeState.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Both nodes use the same material and shader, so a split batch can be put down to the per-object
// state under test.
class PerObjectStateTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        m_Shader = &MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
        m_Material = MakeMaterial(*m_Shader);
        AddNode(Vector3f(0, 0, 5), {{m_Material, -1}});
        AddNode(Vector3f(0, 0, 6), {{m_Material, -1}});
    }

    // Two mergeable draws with the change between them; the batch sizes the node callbacks saw.
    std::vector<uint32_t> DrawTwo(const std::function<void(DrawBatcher&, uint32_t)>& before)
    {
        // Draws from an earlier case would otherwise be counted again, since the tests call
        // DrawTwo once per table row.
        RecordedDraws().clear();
        DrawBatcher batcher(m_Device, m_Queue, true, false, false);
        ShaderFormPass& pass = *m_Shader->GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
        batcher.ApplyPass(GetDefaultPassContext(), *m_Material, m_Shader, pass, 0, 1, false, nullptr);
        for (uint32_t node = 0; node < 2; ++node)
        {
            // The callback has to run before Add. A changed value then ends the batch that holds
            // the previous node; after Add, the new node would already be pending under the old
            // value.
            before(batcher, node);
            batcher.Add(node, 0);
        }
        // End draws whatever is still pending, so the records are complete only after it.
        batcher.End();
        std::vector<uint32_t> counts;
        // There is one record per drawn node, carrying the size of its batch: {2, 2} is a single
        // batch of two nodes and {1, 1} is two batches of one.
        for (const RecordedNodeDraw& draw : RecordedDraws())
            counts.push_back(draw.batchCount);
        return counts;
    }
    const Vector4f& Builtin(BuiltinShaderVector index) { return m_Device.GetBuiltinValues().vectors[index]; }

    Shader* m_Shader = nullptr;
    SharedMaterialData* m_Material = nullptr;
};

// Elements 0 and 1 are the scale, 2 and 3 the offset. The realtime values are fixed and differ
// from the static ones the tests pass, so a mix-up of the two would show.
void SetLightmap(RenderNode& node, uint16_t index, float sx, float sy, float ox, float oy)
{
    node.lightmapIndex = index;
    node.lightmapScaleOffset[0] = sx;
    node.lightmapScaleOffset[1] = sy;
    node.lightmapScaleOffset[2] = ox;
    node.lightmapScaleOffset[3] = oy;
    const float realtime[4] = {0.75f, 0.5f, 0.0f, 0.25f};
    for (int i = 0; i < 4; ++i)
        node.realtimeLightmapScaleOffset[i] = realtime[i];
}
} // namespace

TEST_F(PerObjectStateTest, LightmapPairChangeDrawsThePendingNodeFirst)
{
    struct Case
    {
        const char* name;
        bool lightmapSecond;
        bool staticBatchSecond;
        std::vector<uint32_t> batches;
        Vector4f written;
        Vector4f realtime;
    };
    // Scale one and offset zero, the values a node without a usable lightmap gets.
    const Vector4f none(1, 1, 0, 0);
    const Case cases[] = {
        {"no lightmaps", false, false, {2, 2}, none, none},
        {"second lightmapped", true, false, {1, 1}, Vector4f(0.5f, 0.25f, 0.125f, 0.75f),
         Vector4f(0.75f, 0.5f, 0, 0.25f)},
        // A statically batched node's lightmap lives in its combined mesh.
        {"second statically batched", true, true, {2, 2}, none, none},
    };
    for (const Case& c : cases)
    {
        RenderNode& second = m_Queue.GetNodes()[1];
        // The scale and offset are stored in all cases, even with index 0xFFFF for no lightmap.
        // Whether they are used therefore depends on the index and the static batch count alone.
        SetLightmap(second, c.lightmapSecond ? 0 : 0xFFFF, 0.5f, 0.25f, 0.125f, 0.75f);
        second.staticBatchSubMeshCount = c.staticBatchSecond ? 1 : 0;
        std::unique_ptr<LightmapSTState> state;
        const std::vector<uint32_t> batches = DrawTwo([&](DrawBatcher& batcher, uint32_t node) {
            // The state needs the batcher that DrawTwo creates, so it is made in the first
            // callback and kept for the second node, whose value it compares with the first.
            if (!state)
                state.reset(new LightmapSTState(batcher));
            state->SetForNode(m_Queue.GetNode(node));
        });
        EXPECT_EQ(c.batches, batches) << c.name;
        EXPECT_EQ(c.written, Builtin(kShaderVecLightmapST)) << c.name;
        EXPECT_EQ(c.realtime, Builtin(kShaderVecDynamicLightmapST)) << c.name;
        state.reset();
    }
}

TEST_F(PerObjectStateTest, LightmapMatrixCarriesTheStaticPairUnlessStaticallyBatched)
{
    RenderNode& node = m_Queue.GetNodes()[0];
    SetLightmap(node, 2, 0.5f, 0.25f, 0.125f, 0.75f);
    DrawBatcher batcher(m_Device, m_Queue, true, false, false);
    LightmapSTState state(batcher);
    // The scale goes on the diagonal and the offset into the fourth column, so (0.5, 0.25, 0.125,
    // 0.75) fills (0,0), (1,1), (0,3) and (1,3).
    state.SetLightmapMatrix(node);
    // This is a reference into the device's values, so the checks at the end see the second write
    // through it.
    const Matrix4x4f& written = m_Device.GetBuiltinValues().matrices[kShaderMatLightmapMatrix];
    EXPECT_EQ(0.5f, written.Get(0, 0));
    EXPECT_EQ(0.25f, written.Get(1, 1));
    EXPECT_EQ(0.125f, written.Get(0, 3));
    EXPECT_EQ(0.75f, written.Get(1, 3));
    EXPECT_EQ(1.0f, written.Get(2, 2));
    // The lightmap index and its scale and offset stay as they were; the static batch count alone
    // turns the matrix into the identity.
    node.staticBatchSubMeshCount = 2;
    state.SetLightmapMatrix(node);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Matrix4x4f::identity.m_Data[i], written.m_Data[i]) << i;
}

TEST_F(PerObjectStateTest, ProbeOcclusionEndsTheBatchOnlyBeyondTheThreshold)
{
    struct Case
    {
        float second;
        std::vector<uint32_t> batches;
    };
    // A difference of 5e-6 still merges and one of 2e-5 splits, so the threshold lies between the
    // two.
    const Case cases[] = {{0.5f + 5e-6f, {2, 2}}, {0.5f + 2e-5f, {1, 1}}};
    for (const Case& c : cases)
    {
        std::unique_ptr<ProbeOcclusionState> state;
        const std::vector<uint32_t> batches = DrawTwo([&](DrawBatcher& batcher, uint32_t node) {
            if (!state)
                state.reset(new ProbeOcclusionState(batcher));
            state->Set(Vector4f(node == 0 ? 0.5f : c.second, 1, 1, 1));
        });
        EXPECT_EQ(c.batches, batches) << c.second;
        state.reset();
    }
}

TEST_F(PerObjectStateTest, ProbeOcclusionOfANodeByProbeMode)
{
    LightProbeContext lighting;
    // With no probes set up, the lookup yields ones, so the cases that fall back to it can be told
    // from those that read the sheet.
    lighting.Init(SphericalHarmonicsL2(), false, false);
    ShaderPropertySheet* sheet = VZ_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    sheet->SetVector(FastPropertyName("vuruz_ProbesOcclusion"), Vector4f(0.25f, 0.5f, 0.75f, 1.0f), 0);
    const RenderNode& node = m_Queue.GetNode(0);
    const Vector4f ones(1, 1, 1, 1);
    struct Case
    {
        int32_t mode;
        bool wanted;
        const ShaderPropertySheet* sheet;
        Vector4f expected;
    };
    // The sheet counts only in mode 5 and only when occlusion is wanted. Mode 4 goes to the light
    // probes even though a sheet is passed, and mode 5 without a sheet does the same.
    const Case cases[] = {
        {1, true, sheet, ones},
        {5, false, sheet, ones},
        {5, true, sheet, Vector4f(0.25f, 0.5f, 0.75f, 1.0f)},
        {4, true, sheet, lighting.GetProbesOcclusion(node.lightProbeSample)},
        {5, true, nullptr, lighting.GetProbesOcclusion(node.lightProbeSample)},
    };
    DrawBatcher batcher(m_Device, m_Queue, true, false, false);
    ProbeOcclusionState state(batcher);
    for (const Case& c : cases)
    {
        // Start from a value no case writes, so every case writes.
        state.Set(Vector4f(-1, -1, -1, -1));
        state.SetForNode(lighting, c.wanted, c.mode, node, c.sheet);
        EXPECT_EQ(c.expected, Builtin(kShaderVecProbesOcclusion)) << c.mode << " " << c.wanted;
    }
    sheet->Release();
}

TEST_F(PerObjectStateTest, MainLightColorIsTheLightTimesTheMultiplier)
{
    const Vector4f color(1.0f, 0.5f, 0.25f, 1.0f);
    struct Case
    {
        float second;
        const Vector4f* secondColor;
        std::vector<uint32_t> batches;
        Vector4f written;
    };
    // A multiplier 5e-7 away counts as unchanged, so the first node's colour stays in place. With
    // 0.25 all four components are scaled, alpha included: (1, 0.5, 0.25, 1) becomes (0.25, 0.125,
    // 0.0625, 0.25).
    const Case cases[] = {
        {0.5f + 5e-7f, &color, {2, 2}, Vector4f(0.5f, 0.25f, 0.125f, 0.5f)},
        {0.25f, &color, {1, 1}, Vector4f(0.25f, 0.125f, 0.0625f, 0.25f)},
        // Without a main light the colour is zero.
        {0.5f, nullptr, {1, 1}, Vector4f(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<MainLightColorState> state;
        const std::vector<uint32_t> batches = DrawTwo([&](DrawBatcher& batcher, uint32_t node) {
            if (!state)
                state.reset(new MainLightColorState(batcher));
            if (node == 0)
                state->Set(&color, 0.5f);
            else
                state->Set(c.secondColor, c.second);
        });
        EXPECT_EQ(c.batches, batches) << c.second;
        EXPECT_EQ(c.written, Builtin(kShaderVecMainLightColor)) << c.second;
        state.reset();
    }
}

TEST_F(PerObjectStateTest, ReflectionProbePairWritesBoxesAndCubesOnlyWhenItDiffers)
{
    RendererProbeBlendData pair = {};
    // The fields are centre, extents, cube texture, HDR values and probe position. The numbers
    // differ between the fields, so a value written to the wrong vector shows up below.
    pair.probes[0] = {Vector3f(1, 2, 3), Vector3f(0.5f, 1, 2), 17, Vector4f(2, 1, 0, 0), Vector4f(1, 2, 3, 1)};
    pair.probes[1] = {Vector3f(0, 0, 0), Vector3f(1, 1, 1), 18, Vector4f(1, 1, 0, 0), Vector4f(0, 0, 0, 0)};
    pair.blendWeight = 0.25f;
    // The copy differs only in the texture of its second cube, which alone must be enough to split
    // the batch.
    RendererProbeBlendData otherCube = pair;
    otherCube.probes[1].textureID = 19;
    struct Case
    {
        const RendererProbeBlendData* second;
        std::vector<uint32_t> batches;
    };
    const Case cases[] = {{&pair, {2, 2}}, {&otherCube, {1, 1}}};
    for (const Case& c : cases)
    {
        std::unique_ptr<ReflectionProbeState> state;
        const std::vector<uint32_t> batches = DrawTwo([&](DrawBatcher& batcher, uint32_t node) {
            if (!state)
                state.reset(new ReflectionProbeState(batcher));
            state->Set(node == 0 ? pair : *c.second);
        });
        EXPECT_EQ(c.batches, batches);
        state.reset();
    }
    // The box corners are centre minus and plus extents: (1, 2, 3) and (0.5, 1, 2) give (0.5, 1,
    // 1) and (1.5, 3, 5). The w of the first cube's minimum carries the blend weight, 0.25.
    EXPECT_EQ(Vector4f(0.5f, 1, 1, 0.25f), Builtin(kShaderVecSpecCube0BoxMin));
    EXPECT_EQ(Vector4f(1.5f, 3, 5, 1), Builtin(kShaderVecSpecCube0BoxMax));
    EXPECT_EQ(Vector4f(-1, -1, -1, 1), Builtin(kShaderVecSpecCube1BoxMin));
    EXPECT_EQ(Vector4f(2, 1, 0, 0), Builtin(kShaderVecSpecCube0HDR));
    EXPECT_EQ(Vector4f(1, 2, 3, 1), Builtin(kShaderVecSpecCube0ProbePosition));
    const ShaderTextureValue& cube1 = m_Device.GetBuiltinValues().textures[kShaderTexSpecCube1];
    // The last case ended with the altered pair, so its 19 is in the slot and not the 18 of the
    // first node.
    EXPECT_EQ(19u, cube1.textureID);
    EXPECT_EQ(4, cube1.dimension);
}

TEST_F(PerObjectStateTest, LightProbeSHByProbeModeBreaksTheBatchOnlyOnAChange)
{
    SphericalHarmonicsL2 ambient;
    ambient.AddAmbient(ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f));
    SphericalHarmonicsL2 probe;
    probe.AddAmbient(ColorRGBAf(2.0f, 1.0f, 0.5f, 1.0f));
    LightProbeContext lighting;
    lighting.Init(ambient, true, true);
    lighting.probeSH = &probe;
    lighting.probeCount = 1;
    LightProbeContext::MakeProbeResult(0, m_Queue.GetNodes()[1].lightProbeSample);
    ShaderPropertySheet* custom = VZ_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    // The sheet sets just the first of the seven SH vectors, which is also the one the cases read
    // back.
    custom->SetVector(FastPropertyName("vuruz_SHAr"), Vector4f(1, 2, 3, 4), 0);
    Vector4f ambientConstants[7], probeConstants[7], zero[7];
    // The expected vectors come from the same conversion the SH class offers to others, so the
    // cases check which source was chosen and not how coefficients are packed.
    ambient.GetShaderConstants(ambientConstants);
    probe.GetShaderConstants(probeConstants);
    SphericalHarmonicsL2().GetShaderConstants(zero);

    struct Draw
    {
        // In the cases below, mode 0 gives zero vectors with the keyword off, 1 the ambient SH, 4
        // the light probes and 5 the property sheet.
        int32_t probeMode;
        // The node samples a proxy volume, whose record has an SH fallback or not.
        bool volume;
        bool fallback;
    };
    struct Case
    {
        Draw first;
        Draw second;
        std::vector<uint32_t> batches;
        Vector4f shAr;
        bool keyword;
    };
    const Case cases[] = {
        {{1, false, false}, {1, false, false}, {2, 2}, ambientConstants[0], true},
        {{1, false, false}, {4, false, false}, {1, 1}, probeConstants[0], true},
        {{1, false, false}, {0, false, false}, {1, 1}, zero[0], false},
        {{1, false, false}, {5, false, false}, {1, 1}, Vector4f(1, 2, 3, 4), true},
        // The same zero vectors under the other keyword still need their own draw.
        {{0, false, false}, {1, true, false}, {1, 1}, zero[0], true},
        // A volume with an SH fallback lights the node from its probes like its neighbour.
        {{4, false, false}, {4, true, true}, {2, 2}, probeConstants[0], true},
    };
    // The usage is a field inside rendererFlags, so the value 2 has to be shifted to its place.
    const uint32_t kUsageProxyVolume = 2u << RenderNode::kLightProbeUsageShift;
    for (const Case& c : cases)
    {
        const Draw draws[2] = {c.first, c.second};
        // The flags are assigned whole, so a volume usage from the previous case does not linger.
        for (uint32_t node = 0; node < 2; ++node)
            m_Queue.GetNodes()[node].rendererFlags = draws[node].volume ? kUsageProxyVolume : 0u;
        std::unique_ptr<LightProbeSHState> state;
        const std::vector<uint32_t> batches = DrawTwo([&](DrawBatcher& batcher, uint32_t node) {
            // The state gets the same pass context that DrawTwo applies the pass with, and the
            // keyword check below reads it from there.
            if (!state)
                state.reset(new LightProbeSHState(batcher, GetDefaultPassContext()));
            const Draw& draw = draws[node];
            // The last argument is true only for a volume without an SH fallback. Such a node gets
            // zero vectors with the keyword on, whatever ambient SH its mode would select.
            state->SetForNode(lighting, draw.probeMode, m_Queue.GetNode(node), custom, draw.volume && !draw.fallback);
        });
        // The row number comes from the element's address, which works because c is a reference
        // into the array; a copy would break the subtraction.
        const size_t index = static_cast<size_t>(&c - cases);
        EXPECT_EQ(c.batches, batches) << index;
        EXPECT_EQ(c.shAr, Builtin(kShaderVecSHAr)) << index;
        EXPECT_EQ(c.keyword, GetDefaultPassContext().keywords.IsEnabled(kKeywordLightProbeSH)) << index;
        state.reset();
    }
    for (uint32_t node = 0; node < 2; ++node)
        m_Queue.GetNodes()[node].rendererFlags = 0;
    custom->Release();
}
