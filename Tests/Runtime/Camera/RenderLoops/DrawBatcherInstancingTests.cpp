/*
 * Checks how DrawBatcher collects render nodes into instanced runs, which values travel with each
 * instance, and which differences end a run. The fixture builds a shader whose instance buffer
 * holds two instances, each a matrix and one vector, and queues nodes that share a material. A
 * test applies a pass, adds nodes and calls End; the batcher then hands finished runs to
 * InstancedBatch, which notes them and sends instanced ones through DrawInstancedBatchRun. The
 * draw sizes land in file-level lists and the uploaded floats in the capturing device, and the
 * tests read both afterwards.
 */
#include <algorithm>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/InstancedBatchDraw.h"
#include "Runtime/Camera/RenderLoops/LightmapSTState.h"
#include "Runtime/Camera/RenderLoops/MainLightColorState.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Jobs/JobFence.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Type flags of 3. The same value goes to ApplyPass as the flags of the run, and a node that lacks
// the 2 bit, such as one with flags 1, ends an instanced run with kBreakInstancing.
const uint32_t kMergeableInstanced = 1u | 2u;
// Floats 0 to 15 are the matrix and 16 to 19 the vector, so instance i starts at float 20 * i. The
// index arithmetic in the tests rests on this order.
const uint32_t kFloatsPerInstance = 20; // a matrix and one vector

// Keeps the first per-instance block of every upload.
class BlockCapturingDevice : public RecordingGfxDevice
{
public:
    void UploadInstanceBufferData(JobFence& fence, void* const* blocks, const int32_t* bufferIDs, const uint32_t* sizes,
                                  int32_t count) override
    {
        // The blocks may still be being filled under this fence, so it has to be synced before
        // they are read.
        SyncFence(fence);
        if (count > 0)
        {
            const float* values = static_cast<const float*>(blocks[0]);
            // Sizes are in bytes, hence the division: a block of 160 bytes gives 40 floats. The
            // values are copied because the block belongs to the caller and is only lent for this
            // call.
            uploads.emplace_back(values, values + sizes[0] / sizeof(float));
        }
        RecordingGfxDevice::UploadInstanceBufferData(fence, blocks, bufferIDs, sizes, count);
    }
    std::vector<std::vector<float>> uploads;
};

// One call of the batch callback: how many nodes the run had and whether it came with an
// instancing layout.
struct SeenRun
{
    uint32_t count;
    bool instanced;
};

// The callbacks are plain functions with no access to the fixture, so what they need and what they
// record sits here. SetUp points s_Capture at the current fixture's device and empties the lists;
// TearDown clears the pointer again.
BlockCapturingDevice* s_Capture = nullptr;
std::vector<SeenRun> s_Runs;
std::vector<uint32_t> s_InstanceCounts;

// Stands in for the real draw: it notes the instance count and draws nothing, so a run split by
// the buffer size shows up as several entries.
void DrawInstances(void*, const RenderNodeQueue&, const RenderNodeSubset&, uint32_t, uint32_t instanceCount, uint32_t)
{
    s_InstanceCounts.push_back(instanceCount);
}

// A node type's batch callback: instanced runs go through the shared instanced draw.
void InstancedBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void* argument)
{
    // The batcher passes its run description through the untyped argument, so this cast must match
    // what DrawBatcher hands to node callbacks.
    const DrawBatchRun& run = *static_cast<const DrawBatchRun*>(argument);
    s_Runs.push_back(SeenRun{count, run.layout != nullptr});
    // A run without a layout is noted but not drawn, so it adds nothing to s_InstanceCounts.
    if (run.layout == nullptr)
        return;
    InstancedBatchCallbacks callbacks;
    callbacks.drawInstances = &DrawInstances;
    // Uploads go to the capturing device and not to the m_Device the batcher was built with, so
    // instance data has to be looked up in m_Capture.
    DrawInstancedBatchRun(*s_Capture, queue, subsets, count, run, callbacks);
}

// Shared setup for the tests: it turns instancing on for the process, builds shaders, materials
// and nodes that qualify for it, and owns the property sheets handed to nodes.
class DrawBatcherInstancingTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        RegisterShaderPropertyLookup();
        InitializeInstancingBuiltins();
        GraphicsCaps caps;
        caps.hasInstancing = true;
        caps.maxConstantBufferSize = 0;
        // The instancing caps are global state, so TearDown has to reset them or later tests would
        // run with instancing switched on.
        Instancing::InitializeCaps(caps, 0);
        s_Capture = &m_Capture;
        s_Runs.clear();
        s_InstanceCounts.clear();
    }
    void TearDown() override
    {
        // The sheets are released here and not by the tests. GiveSheet and the fit test put each
        // sheet they create into m_Sheets for this reason.
        for (ShaderPropertySheet* sheet : m_Sheets)
            sheet->Release();
        m_Sheets.clear();
        Instancing::ResetCaps();
        s_Capture = nullptr;
        RenderLoopTest::TearDown();
    }

    // One pass whose programs read, per instance, the object matrix and one vector (a material
    // property or a built-in) from a buffer that holds two instances.
    static Shader& MakeInstancedShader(const char* name, const char* vectorMember, const char* lightMode = nullptr)
    {
        SerializedShader serialized;
        SerializedSubShader subShader;
        SerializedPass pass = PlainPass("P");
        // The tag is left out unless a test names a light mode. Tests that hand the pass to the
        // batcher themselves do not need it; the forward loop test passes "FORWARDBASE".
        if (lightMode != nullptr)
            pass.m_State.m_Tags.tags[kLightModeTagID] = ShaderTagNameToID(lightMode);
        SerializedSubProgram program;
        program.m_GpuProgramType = 24;
        // Two instances of 20 floats at 4 bytes each make 160 bytes. This size is what splits a
        // run of three nodes into draws of 2 and 1.
        program.AddConstantBuffer("VuruzInstancing_PerDraw0", 2 * kFloatsPerInstance * 4);
        program.AddStructParam("vuruz_Builtins0Array", 0, 2, kFloatsPerInstance * 4);
        program.AddMatrixParam("vuruz_Builtins0Array.vuruz_ObjectToWorldArray", 0, 0, 0, 4);
        // The vector starts at byte 64, right behind the 16 floats of the matrix, which is float
        // 16 of each instance.
        program.AddVectorParam((std::string("vuruz_Builtins0Array.") + vectorMember).c_str(), 64, 0, 0, 4);
        // Drops the programs that PlainPass brought along, so the instanced program is the sole
        // one in both stages.
        pass.progVertex.m_SubPrograms.clear();
        pass.progFragment.m_SubPrograms.clear();
        pass.progVertex.m_SubPrograms.push_back(program);
        pass.progFragment.m_SubPrograms.push_back(program);
        pass.m_HasInstancingVariant = true;
        subShader.m_Passes.push_back(pass);
        serialized.m_SubShaders.push_back(subShader);
        return MakeShader(name, serialized);
    }
    // Instancing needs both the shader's variant and this switch on the material; passing false
    // gives a material whose pass gets no layout. The four colour components differ, so a test can
    // tell from one float which component it read.
    SharedMaterialData* MakeInstancedMaterial(Shader& shader, bool instancing)
    {
        Material& material = NewMaterial();
        material.SetShader(&shader);
        material.SetEnableInstancingVariants(instancing);
        material.SetVector(FastPropertyName("_Color"), Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
        SharedMaterialData* shared = material.GetSharedMaterialData();
        m_Materials.push_back(shared);
        return shared;
    }
    // Queues a node that may join an instanced run. Its x position ends up in float 12 of its
    // instance block, which lets a test recognise the node in an upload.
    uint32_t AddInstancedNode(SharedMaterialData* material, float x)
    {
        const uint32_t index = AddNode(Vector3f(x, 0, 5), {{material, -1}});
        RenderNode& node = m_Queue.GetNodes()[index];
        node.typeFlags = kMergeableInstanced;
        node.drawBatch = &InstancedBatch;
        return index;
    }
    // A per-renderer sheet on the node with the given hash words.
    ShaderPropertySheet& GiveSheet(uint32_t nodeIndex, uint32_t hash, uint32_t info2)
    {
        ShaderPropertySheet* sheet = VZ_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
        m_Sheets.push_back(sheet);
        RenderNode& node = m_Queue.GetNodes()[nodeIndex];
        node.propertySheets = sheet;
        // The hash sits above bit 0, which stays clear: a hash of 7 is stored as 14.
        node.propertySheetsInfo = hash << 1;
        node.propertySheetsInfo2 = info2;
        return *sheet;
    }
    // The shaders built here have one subshader with one pass, so index 0 is right for both.
    ShaderFormPass& PassOf(Shader& shader) { return *shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0]; }

    BlockCapturingDevice m_Capture;
    std::vector<ShaderPropertySheet*> m_Sheets;
};
} // namespace

// Runs the whole path once: three nodes, the middle one with its own colour, go in as one run and
// come out as two draws with the right values in each block.
TEST_F(DrawBatcherInstancingTest, InstancedPassDrawsTheRunInInstancedDrawsWithEachNodesValues)
{
    Shader& shader = MakeInstancedShader("Test/Instanced", "_Color");
    SharedMaterialData* material = MakeInstancedMaterial(shader, true);
    for (int i = 0; i < 3; ++i)
        AddInstancedNode(material, static_cast<float>(i + 1));
    // Node 1 is the odd one out: its sheet words differ from its neighbours' and it overrides the
    // colour. It can join because _Color is a per-instance property of the layout.
    GiveSheet(1, 7, 9).SetVector(FastPropertyName("_Color"), Vector4f(9, 8, 7, 6), 0);
    ShaderPassContext& context = GetDefaultPassContext();

    DrawBatcher batcher(m_Device, m_Queue, false, true, false);
    // The layout and the instancing keyword are settled here, so the pass has to be applied before
    // either is queried and before any node is added.
    batcher.ApplyPass(context, *material, &shader, PassOf(shader), 0, kMergeableInstanced, false, nullptr);
    ASSERT_NE(-1, batcher.GetPassResult());
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordInstancingOn));
    ASSERT_NE(nullptr, batcher.GetInstancingLayout());
    for (uint32_t i = 0; i < 3; ++i)
    {
        // A sheet that holds only per-instance properties may join the run.
        EXPECT_EQ(DrawBatcher::kContinue, batcher.CanContinueRun(m_Queue.GetNode(i), 0)) << i;
        batcher.Add(i, 0);
    }
    // Closes the open run and hands it to the callback, so the recorded runs and uploads are
    // looked at after this call.
    batcher.End();

    ASSERT_EQ(1u, s_Runs.size());
    EXPECT_EQ(3u, s_Runs[0].count);
    EXPECT_TRUE(s_Runs[0].instanced);
    // No ordinary draw may slip in beside the instanced ones.
    EXPECT_TRUE(RecordedDraws().empty());
    // The buffer holds two instances: three draws become runs of 2 and 1.
    EXPECT_EQ((std::vector<uint32_t>{2, 1}), s_InstanceCounts);
    ASSERT_EQ(2u, m_Capture.uploads.size());
    const std::vector<float>& first = m_Capture.uploads[0];
    ASSERT_EQ(2 * kFloatsPerInstance, first.size());
    // Translation x of each instance's matrix, then its colour: the material's unless the node has one.
    EXPECT_EQ(1.0f, first[12]);
    // Node 0 has no sheet, so floats 16 and 18 are x and z of the material's colour.
    EXPECT_EQ(0.25f, first[16]);
    EXPECT_EQ(0.75f, first[18]);
    EXPECT_EQ(2.0f, first[kFloatsPerInstance + 12]);
    // Floats 36 and 39 are x and w of node 1's own colour (9, 8, 7, 6).
    EXPECT_EQ(9.0f, first[kFloatsPerInstance + 16]);
    EXPECT_EQ(6.0f, first[kFloatsPerInstance + 19]);
    // The second upload covers just the one instance left over, 20 floats and not the full 40.
    ASSERT_EQ(kFloatsPerInstance, m_Capture.uploads[1].size());
    EXPECT_EQ(3.0f, m_Capture.uploads[1][12]);
    EXPECT_EQ(0.5f, m_Capture.uploads[1][17]);
}

// Pins down which reason CanContinueRun gives for each kind of difference, first with a layout and
// then without one.
TEST_F(DrawBatcherInstancingTest, ContinueReasonsFollowTheLayoutAndTheSheetFit)
{
    Shader& shader = MakeInstancedShader("Test/Instanced", "_Color");
    SharedMaterialData* instanced = MakeInstancedMaterial(shader, true);
    SharedMaterialData* plain = MakeInstancedMaterial(shader, false);
    const uint32_t base = AddInstancedNode(instanced, 1);
    const uint32_t fitting = AddInstancedNode(instanced, 2);
    GiveSheet(fitting, 11, 21).SetVector(FastPropertyName("_Color"), Vector4f(1, 1, 1, 1), 0);
    const uint32_t foreign = AddInstancedNode(instanced, 3);
    // _Color alone would fit, but _Glossiness is not read per instance, so it would need one value
    // for the whole run.
    ShaderPropertySheet& extra = GiveSheet(foreign, 12, 22);
    extra.SetVector(FastPropertyName("_Color"), Vector4f(1, 1, 1, 1), 0);
    extra.SetFloat(FastPropertyName("_Glossiness"), 0, 0.5f);
    const uint32_t sameWord = AddInstancedNode(instanced, 4);
    // An empty sheet with its own hash but the same second word, 22, as the sheet before it. That
    // shared word is how the previous answer reaches this node.
    GiveSheet(sameWord, 13, 22);
    const uint32_t unrequested = AddInstancedNode(instanced, 5);
    m_Queue.GetNodes()[unrequested].typeFlags = 1;
    ShaderPassContext& context = GetDefaultPassContext();

    DrawBatcher batcher(m_Device, m_Queue, false, true, false);
    batcher.ApplyPass(context, *instanced, &shader, PassOf(shader), 0, kMergeableInstanced, false, nullptr);
    // Opens the run with a node that has no sheet. The candidates below are asked about but not
    // added, so each is compared with this same run.
    batcher.Add(base, 0);
    struct Case
    {
        uint32_t node;
        int32_t reason;
    };
    // In order: the fit answer of one call carries over to the next.
    const Case cases[] = {
        {base, DrawBatcher::kContinue},
        {fitting, DrawBatcher::kContinue},
        {foreign, DrawBatcher::kBreakPropertiesDoNotFit},
        {sameWord, DrawBatcher::kBreakPropertiesDoNotFit},
        {unrequested, DrawBatcher::kBreakInstancing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reason, batcher.CanContinueRun(m_Queue.GetNode(c.node), 0)) << c.node;
    batcher.End();

    // Without instancing on the material there is no layout: differing sheets always end the run.
    DrawBatcher noLayout(m_Device, m_Queue, false, true, false);
    // Same shader and pass as before; just the material's switch differs, so the missing layout
    // comes from the material.
    noLayout.ApplyPass(context, *plain, &shader, PassOf(shader), 0, kMergeableInstanced, false, nullptr);
    EXPECT_EQ(nullptr, noLayout.GetInstancingLayout());
    EXPECT_FALSE(context.keywords.IsEnabled(kKeywordInstancingOn));
    noLayout.Add(base, 0);
    EXPECT_EQ(DrawBatcher::kBreakNoInstancingLayout, noLayout.CanContinueRun(m_Queue.GetNode(fitting), 0));
    // The base node matches the run it opened, so even without a layout an identical node may
    // continue.
    EXPECT_EQ(DrawBatcher::kContinue, noLayout.CanContinueRun(m_Queue.GetNode(base), 0));
    noLayout.End();
}

// A sheet with a property the layout does not read cannot be split over instances. It has to be
// bound for the whole run, which must not cost the run its instancing.
TEST_F(DrawBatcherInstancingTest, SheetThatDoesNotFitIsBoundForTheRunAndASingleDrawStaysInstanced)
{
    Shader& shader = MakeInstancedShader("Test/Instanced", "_Color");
    SharedMaterialData* material = MakeInstancedMaterial(shader, true);
    const uint32_t node = AddInstancedNode(material, 1);
    ShaderPropertySheet& sheet = GiveSheet(node, 5, 6);
    sheet.SetFloat(FastPropertyName("_Glossiness"), 0, 0.5f);
    ShaderPassContext& context = GetDefaultPassContext();
    DrawBatcher batcher(m_Device, m_Queue, false, true, false);
    batcher.ApplyPass(context, *material, &shader, PassOf(shader), 0, kMergeableInstanced, false, nullptr);
    // Forgets the calls ApplyPass made, so the count below covers what Add does on its own.
    m_Device.ClearCalls();
    batcher.Add(node, 0);
    EXPECT_EQ(1u, m_Device.CountCalls("SetShaderPropertiesShared"));
    batcher.End();
    // A run of one under a layout still goes to the batch callback as one instance.
    ASSERT_EQ(1u, s_Runs.size());
    EXPECT_TRUE(s_Runs[0].instanced);
    EXPECT_EQ((std::vector<uint32_t>{1}), s_InstanceCounts);
    EXPECT_TRUE(RecordedDraws().empty());
}

// With per-instance SH requested, a changed SH value is stored beside the draw and the run goes
// on.
TEST_F(DrawBatcherInstancingTest, CarriedSHTravelsWithEachDrawInsteadOfEndingTheRun)
{
    Shader& shader = MakeInstancedShader("Test/InstancedSH", "vuruz_SHArArray");
    SharedMaterialData* material = MakeInstancedMaterial(shader, true);
    AddInstancedNode(material, 1);
    AddInstancedNode(material, 2);
    ShaderPassContext& context = GetDefaultPassContext();
    DrawBatcher batcher(m_Device, m_Queue, false, true, false);
    // The last argument asks for SH per instance. The layout must read an SH built-in as well,
    // which this shader does through vuruz_SHArArray.
    batcher.ApplyPass(context, *material, &shader, PassOf(shader), 0, kMergeableInstanced, false, nullptr, true);
    EXPECT_TRUE(batcher.CarriesPerInstance(1u << kInstancingBuiltinSHAr));
    EXPECT_TRUE(batcher.HasPerInstanceSH());
    EXPECT_FALSE(batcher.CarriesPerInstance(1u << kInstancingBuiltinLightmapST));
    for (uint32_t i = 0; i < 2; ++i)
    {
        // The value is set before Add, which has to keep a copy of it: the second round overwrites
        // the same slot with 1.5, yet the first instance must still upload 0.5.
        batcher.GetBuiltins().vectors[kShaderVecSHAr] = Vector4f(static_cast<float>(i) + 0.5f, 0, 0, 1);
        batcher.Add(i, 0);
    }
    batcher.End();
    ASSERT_EQ(1u, s_Runs.size());
    ASSERT_EQ(1u, m_Capture.uploads.size());
    EXPECT_EQ(0.5f, m_Capture.uploads[0][16]);
    EXPECT_EQ(1.5f, m_Capture.uploads[0][kFloatsPerInstance + 16]);
}

// Two nodes with different lightmap scale and offset share a run if the layout reads the pairs,
// and otherwise need a run each.
TEST_F(DrawBatcherInstancingTest, LightmapPairsRideWithEachInstanceWhenTheLayoutReadsThem)
{
    struct Case
    {
        const char* shaderName;
        const char* member;
        size_t runs;
    };
    // A layout without the pairs needs a run per pair.
    const Case cases[] = {{"Test/InstancedLightmap", "vuruz_LightmapSTArray", 1}, {"Test/Instanced", "_Color", 2}};
    for (const Case& c : cases)
    {
        Shader& shader = MakeInstancedShader(c.shaderName, c.member);
        SharedMaterialData* material = MakeInstancedMaterial(shader, true);
        // The queue keeps growing over the cases, so the returned indices are used and not 0 and
        // 1.
        const uint32_t first = AddInstancedNode(material, 1);
        const uint32_t second = AddInstancedNode(material, 2);
        const float pairs[2][4] = {{0.5f, 0.5f, 0.0f, 0.25f}, {0.25f, 0.25f, 0.5f, 0.0f}};
        for (uint32_t i = 0; i < 2; ++i)
        {
            RenderNode& node = m_Queue.GetNodes()[i == 0 ? first : second];
            // Both nodes use the same lightmap index, which leaves the scale and offset as the one
            // lightmap difference between them.
            node.lightmapIndex = 0;
            std::copy(pairs[i], pairs[i] + 4, node.lightmapScaleOffset);
        }
        s_Runs.clear();
        m_Capture.uploads.clear();
        DrawBatcher batcher(m_Device, m_Queue, false, true, false);
        LightmapSTState lightmapST(batcher);
        batcher.ApplyPass(GetDefaultPassContext(), *material, &shader, PassOf(shader), 0, kMergeableInstanced, false,
                          nullptr);
        for (uint32_t node : {first, second})
        {
            // The node's pair has to be in place before the node is added. With the "_Color"
            // layout the second, different pair closes the first run here, which gives the two
            // runs expected.
            lightmapST.SetForNode(m_Queue.GetNode(node));
            batcher.Add(node, 0);
        }
        batcher.End();
        EXPECT_EQ(c.runs, s_Runs.size()) << c.member;
        // In the two-run case floats 16 to 19 hold the colour, so there are no pairs to compare.
        if (c.runs != 1)
            continue;
        ASSERT_EQ(1u, m_Capture.uploads.size());
        for (uint32_t i = 0; i < 2; ++i)
            for (uint32_t k = 0; k < 4; ++k)
                EXPECT_EQ(pairs[i][k], m_Capture.uploads[0][i * kFloatsPerInstance + 16 + k]) << i << " " << k;
    }
}

// The main light's colour is shared by the run while its multiplier differs per node. The
// multiplier can ride in the w of the SHC vector, but just when SH is carried per instance.
TEST_F(DrawBatcherInstancingTest, MainLightMultiplierRidesInEachInstancesSHCWithPerInstanceSH)
{
    Shader& shader = MakeInstancedShader("Test/InstancedSHC", "vuruz_SHCArray");
    SharedMaterialData* material = MakeInstancedMaterial(shader, true);
    AddInstancedNode(material, 1);
    AddInstancedNode(material, 2);
    const Vector4f color(1.0f, 0.5f, 0.25f, 1.0f);
    const float multipliers[2] = {0.5f, 0.75f};
    struct Case
    {
        bool perInstanceSH;
        size_t runs;
    };
    // Without the request the multiplier is folded into the colour, and a new one ends the run.
    const Case cases[] = {{true, 1}, {false, 2}};
    for (const Case& c : cases)
    {
        s_Runs.clear();
        m_Capture.uploads.clear();
        DrawBatcher batcher(m_Device, m_Queue, false, true, false);
        MainLightColorState state(batcher);
        batcher.ApplyPass(GetDefaultPassContext(), *material, &shader, PassOf(shader), 0, kMergeableInstanced, false,
                          nullptr, c.perInstanceSH);
        ASSERT_EQ(c.perInstanceSH, batcher.HasPerInstanceSH());
        for (uint32_t i = 0; i < 2; ++i)
        {
            // Set comes before Add, so the node is recorded with its own multiplier. In the second
            // case the change from 0.5 to 0.75 alters the colour itself and so splits the run.
            state.Set(&color, multipliers[i]);
            batcher.Add(i, 0);
        }
        state.Reapply();
        batcher.End();
        EXPECT_EQ(c.runs, s_Runs.size()) << c.perInstanceSH;
        // The device holds the colour written last. When folded in, that is the second multiplier
        // on all four components: 0.75 * (1, 0.5, 0.25, 1) = (0.75, 0.375, 0.1875, 0.75).
        const Vector4f& written = m_Device.GetBuiltinValues().vectors[kShaderVecMainLightColor];
        if (c.perInstanceSH)
        {
            // The colour itself stays unscaled; each instance's "vuruz_SHC" w carries its multiplier.
            EXPECT_EQ(color, written);
            ASSERT_EQ(1u, m_Capture.uploads.size());
            // Float 19 is 16 + 3, the w of the first instance's vector.
            EXPECT_EQ(0.5f, m_Capture.uploads[0][19]);
            EXPECT_EQ(0.75f, m_Capture.uploads[0][kFloatsPerInstance + 19]);
        }
        else
            EXPECT_EQ(Vector4f(0.75f, 0.375f, 0.1875f, 0.75f), written);
    }
}

// Checks InstancingSheetFits by itself: the name, the kind of value and a count of one all have to
// match the layout.
TEST_F(DrawBatcherInstancingTest, FitTestWantsExactlyTheLayoutsSheetPropertiesAsSingleValues)
{
    Shader& shader = MakeInstancedShader("Test/Instanced", "_Color");
    SharedMaterialData* material = MakeInstancedMaterial(shader, true);
    AddInstancedNode(material, 1);
    DrawBatcher batcher(m_Device, m_Queue, false, true, false);
    batcher.ApplyPass(GetDefaultPassContext(), *material, &shader, PassOf(shader), 0, kMergeableInstanced, false,
                      nullptr);
    const InstancingProperties* layout = batcher.GetInstancingLayout();
    ASSERT_NE(nullptr, layout);
    ShaderPropertySheet* sheets[4];
    for (ShaderPropertySheet*& sheet : sheets)
    {
        sheet = VZ_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
        m_Sheets.push_back(sheet);
    }
    sheets[0]->SetVector(FastPropertyName("_Color"), Vector4f(1, 0, 0, 1), 0);
    // The right name filed as another kind.
    sheets[1]->SetFloat(FastPropertyName("_Color"), 0, 1.0f);
    const Vector4f two[2] = {Vector4f(1, 0, 0, 1), Vector4f(0, 1, 0, 1)};
    // An array of two under the right name and kind is still refused, as an instance has room for
    // a single vector.
    sheets[2]->SetArrayProperty(FastPropertyName("_Color"), kSheetVector, two, 2);
    sheets[3]->SetVector(FastPropertyName("_Tint"), Vector4f(1, 0, 0, 1), 0);
    const bool expected[4] = {true, false, false, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], InstancingSheetFits(*layout, sheets[i])) << i;
    // A node without a sheet fits, since its instance takes the material's values.
    EXPECT_TRUE(InstancingSheetFits(*layout, nullptr));
    // Nothing was added, so this End closes a batcher with an applied pass and an empty run.
    batcher.End();
}

// Drives the same rules through the real forward loop, where the camera decides whether instancing
// is allowed.
TEST_F(DrawBatcherInstancingTest, ForwardLoopInstancesNodesWhoseSheetsFitUnlessTheCameraTurnsInstancingOff)
{
    Shader& shader = MakeInstancedShader("Test/InstancedForward", "_Color", "FORWARDBASE");
    SharedMaterialData* material = MakeInstancedMaterial(shader, true);
    for (int i = 0; i < 3; ++i)
        AddInstancedNode(material, static_cast<float>(i));
    // The sheet sits on the middle node, so without instancing it differs from both neighbours.
    GiveSheet(1, 7, 9).SetVector(FastPropertyName("_Color"), Vector4f(9, 8, 7, 6), 0);
    struct Case
    {
        int32_t cameraType;
        size_t instancedRuns;
        size_t instances;
    };
    // Camera type 4 draws without instancing: the differing sheets then end the runs.
    const Case cases[] = {{1, 1, 3}, {4, 0, 0}};
    for (const Case& c : cases)
    {
        s_Runs.clear();
        s_InstanceCounts.clear();
        RecordedDraws().clear();
        // The holder still has the previous case's context on the second round; it is released
        // before a new one is made.
        if (m_Holder.context != nullptr)
            ReleaseCameraLoopContext(m_Holder);
        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        context.cameraType = c.cameraType;
        BuildDrawLists(context, nullptr, 0);
        ASSERT_EQ(3u, context.opaqueList.size());
        DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
        // Plain runs may be recorded as well, so the instanced ones are counted apart from the
        // length of the list.
        size_t instancedRuns = 0;
        for (const SeenRun& run : s_Runs)
            instancedRuns += run.instanced ? 1 : 0;
        EXPECT_EQ(c.instancedRuns, instancedRuns) << c.cameraType;
        // Instances are summed and not draws, because the two-instance buffer turns three nodes
        // into draws of 2 and 1.
        size_t instances = 0;
        for (uint32_t n : s_InstanceCounts)
            instances += n;
        EXPECT_EQ(c.instances, instances) << c.cameraType;
        // The nodes are still drawn, singly or merged.
        EXPECT_FALSE(s_Runs.empty() && RecordedDraws().empty()) << c.cameraType;
    }
}

// A node drawn by itself, outside any run, takes the ordinary path even if its type can be
// instanced, unless its type flags also contain 8.
TEST_F(DrawBatcherInstancingTest, DrawOutsideARunIsInstancedOnlyWhenTheNodeTypeAsksForIt)
{
    Shader& shader = MakeInstancedShader("Test/Instanced", "_Color");
    SharedMaterialData* material = MakeInstancedMaterial(shader, true);
    const uint32_t node = AddInstancedNode(material, 1);
    struct Case
    {
        uint32_t typeFlags;
        bool instanced;
    };
    // Flags of 3 give one ordinary draw with the keyword off; 11 gives one instanced draw with it
    // on.
    const Case cases[] = {{kMergeableInstanced, false}, {kMergeableInstanced | 8u, true}};
    for (const Case& c : cases)
    {
        s_Runs.clear();
        s_InstanceCounts.clear();
        RecordedDraws().clear();
        m_Queue.GetNodes()[node].typeFlags = c.typeFlags;
        ShaderPassContext& context = GetDefaultPassContext();
        DrawBatcher batcher(m_Device, m_Queue, false, true, false);
        // Applies the pass and draws in one call, with no ApplyPass or Add before it. The checks
        // stand ahead of End, so the draw must already have been issued.
        batcher.DrawNodeWithPass(context, *material, &shader, PassOf(shader), 0, 0, node, nullptr);
        EXPECT_EQ(c.instanced, context.keywords.IsEnabled(kKeywordInstancingOn)) << c.typeFlags;
        EXPECT_EQ(c.instanced ? 1u : 0u, s_InstanceCounts.size()) << c.typeFlags;
        EXPECT_EQ(c.instanced ? 0u : 1u, RecordedDraws().size()) << c.typeFlags;
        batcher.End();
    }
}
