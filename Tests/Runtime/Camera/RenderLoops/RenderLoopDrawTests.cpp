#include <algorithm>
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
std::vector<uint32_t> DrawnNodes()
{
    std::vector<uint32_t> nodes;
    for (const RecordedNodeDraw& draw : RecordedDraws())
        nodes.push_back(draw.nodeIndex);
    return nodes;
}

class DrawListTest : public RenderLoopTest
{
};
} // namespace

TEST_F(DrawListTest, CustomQueue2500IsOpaqueAnd2501Transparent)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 5), {{material, 2500}});
    AddNode(Vector3f(0, 0, 5), {{material, 2501}});
    AddNode(Vector3f(0, 0, 5), {{material, -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    ASSERT_EQ(2u, context.opaqueList.size());
    EXPECT_EQ(0u, context.opaqueList[0].nodeIndex);
    EXPECT_EQ(2500, context.opaqueList[0].renderQueue);
    EXPECT_EQ(2u, context.opaqueList[1].nodeIndex);
    EXPECT_EQ(2000, context.opaqueList[1].renderQueue);
    ASSERT_EQ(1u, context.transparentList.size());
    EXPECT_EQ(1u, context.transparentList[0].nodeIndex);
    EXPECT_EQ(kNoReplacementSubShader, context.transparentList[0].subShaderIndex);
}

TEST_F(DrawListTest, StaticBatchSubMeshesRepeatTheLastForSlotsBeyondTheCount)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    const uint32_t node = AddNode(Vector3f(0, 0, 5), {{material, -1}, {material, -1}, {material, -1}});
    m_Queue.GetNodes()[node].staticBatchFirstSubMesh = 4;
    m_Queue.GetNodes()[node].staticBatchSubMeshCount = 2;
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    ASSERT_EQ(3u, context.opaqueList.size());
    EXPECT_EQ(4, context.opaqueList[0].subMeshIndex);
    EXPECT_EQ(5, context.opaqueList[1].subMeshIndex);
    EXPECT_EQ(5, context.opaqueList[2].subMeshIndex);
    EXPECT_EQ(2u, context.opaqueList[2].GetMaterialSlot());
}

TEST_F(DrawListTest, SortDistanceByMode)
{
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    context.cameraPosition = Vector3f(0, 0, 0);
    struct Case
    {
        int32_t mode;
        Vector3f center;
        float bias;
        float key;
    };
    const Case cases[] = {
        {kTransparencySortPerspective, Vector3f(0, 3, 4), 0.0f, -25.0f},
        {kTransparencySortPerspective, Vector3f(0, 3, 4), 1.0f, -36.0f},
        // A negative bias beyond the distance turns the key positive.
        {kTransparencySortPerspective, Vector3f(0, 3, 4), -7.0f, 4.0f},
        // Orthographic: view depth minus the bias (view z is -4 here).
        {kTransparencySortOrthographic, Vector3f(0, 3, 4), 0.5f, -4.5f},
    };
    for (const Case& c : cases)
    {
        context.transparencySortMode = c.mode;
        float key = 0.0f;
        float viewZ = 0.0f;
        ComputeSortDistance(context, c.center, key, viewZ, c.bias);
        EXPECT_FLOAT_EQ(c.key, key) << c.mode << " " << c.bias;
        EXPECT_FLOAT_EQ(-4.0f, viewZ);
    }
    float untouched = 123.0f;
    float viewZ = 0.0f;
    context.transparencySortMode = 9;
    ComputeSortDistance(context, Vector3f(1, 1, 1), untouched, viewZ, 0.0f);
    EXPECT_EQ(123.0f, untouched);
}

TEST_F(DrawListTest, NearerTransparentObjectDrawsAfterTheFartherOne)
{
    Shader& shader = MakeLightModeShader("Test/Transparent", {"FORWARDBASE"}, "Transparent");
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 2), {{material, -1}});
    AddNode(Vector3f(0, 0, 9), {{material, -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    ASSERT_EQ(2u, context.transparentList.size());
    DoForwardShaderRenderLoop(context, context.transparentList, 1, false, false, false, 0);
    EXPECT_EQ((std::vector<uint32_t>{1, 0}), DrawnNodes());
}

TEST_F(DrawListTest, OpaqueObjectsOfEqualStateDrawFrontToBack)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 40), {{material, -1}});
    AddNode(Vector3f(0, 0, 2), {{material, -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
    EXPECT_EQ((std::vector<uint32_t>{1, 0}), DrawnNodes());
}

TEST_F(DrawListTest, DepthPassLeavesOutQueuesAbove2500EvenWhenListed)
{
    Shader& shader = MakeLightModeShader("Test/Caster", {"FORWARDBASE", "SHADOWCASTER"});
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 5), {{material, 2500}});
    AddNode(Vector3f(0, 0, 6), {{material, 2501}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    DrawList both(context.opaqueList);
    both.insert(both.end(), context.transparentList.begin(), context.transparentList.end());
    ASSERT_EQ(2u, both.size());
    DepthPass* pass = new (MallocWithLabel(sizeof(DepthPass), kMemTempJobAlloc, 16, __FILE__, __LINE__))
        DepthPass(m_Queue, context.worldToCamera, false);
    BuildDepthPassItemsForList(*pass, both, ReplacementShader{nullptr, 0});
    ASSERT_EQ(1u, pass->items.size());
    EXPECT_EQ(0u, pass->items[0].nodeIndex);
    pass->Release();

    RenderDepthPassForList(both, m_Queue, context.worldToCamera, ReplacementShader{nullptr, 0}, false,
                           GetDefaultPassContext());
    EXPECT_EQ((std::vector<uint32_t>{0}), DrawnNodes());
}

TEST_F(DrawListTest, DepthPassSkipsShadersWithoutACasterPass)
{
    Shader& shader = MakeLightModeShader("Test/NoCaster", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 5), {{material, -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    RenderDepthPassForList(context.opaqueList, m_Queue, context.worldToCamera, ReplacementShader{nullptr, 0}, false,
                           GetDefaultPassContext());
    EXPECT_TRUE(RecordedDraws().empty());
}

TEST_F(DrawListTest, ForwardPassFilterByPathAndLightmap)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData& material = *MakeMaterial(shader);
    struct Case
    {
        int32_t passType;
        bool lightmapped;
        bool vertexLit;
        bool additive;
        bool draws;
    };
    const Case cases[] = {
        {kPassVertexLM, true, true, false, true},     {kPassVertex, true, true, false, false},
        {kPassVertex, false, true, false, true},      {kPassVertexLM, false, true, false, false},
        {kPassForwardBase, false, true, false, false}, {kPassAlways, false, true, false, true},
        {kPassForwardBase, false, false, false, true}, {kPassForwardAdd, false, false, false, false},
        {kPassForwardAdd, false, false, true, true},   {kPassVertex, false, false, true, false},
        {kPassShadowCaster, false, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.draws, ShouldDrawForwardPass(true, 0, c.passType, c.lightmapped, c.vertexLit, c.additive, material,
                                                 0))
            << c.passType << " " << c.lightmapped << " " << c.vertexLit;
    EXPECT_FALSE(ShouldDrawForwardPass(false, ShaderFormPass::kRequiresSoftVegetation, kPassForwardBase, false, false,
                                       false, material, 0));
}

TEST_F(DrawListTest, LightmappedVertexLitObjectDrawsItsLightmappedPass)
{
    Shader& shader = MakeLightModeShader("Test/Legacy", {"VERTEX", "VERTEXLM", "FORWARDBASE", "FORWARDADD",
                                                        "FORWARDADD", "SHADOWCASTER"});
    SharedMaterialData* material = MakeMaterial(shader);
    const uint32_t lit = AddNode(Vector3f(0, 0, 5), {{material, -1}});
    m_Queue.GetNodes()[lit].lightmapIndex = 0;
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);

    ForwardShaderRenderLoop* vertexLit = PrepareForwardShaderRenderLoop(context, context.opaqueList, 0, true);
    EXPECT_EQ((std::vector<int32_t>{kPassVertexLM}), PassTypes(*vertexLit));
    vertexLit->Release();

    // Without additive lights only the base pass is drawn forward.
    ForwardShaderRenderLoop* forward = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
    EXPECT_EQ((std::vector<int32_t>{kPassForwardBase}), PassTypes(*forward));
    forward->Release();
}

TEST_F(DrawListTest, LODFadeQuantizesToSixteenStepsWithTheTopStepBelowOne)
{
    struct Case
    {
        float fade;
        float quantized;
    };
    const Case cases[] = {{1.0f, 0.9375f}, {0.5f, 0.5f}, {0.57f, 0.5625f}, {-0.25f, 0.25f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(c.quantized, QuantizeLODFade(c.fade)) << c.fade;
    const Vector4f one = MakeLODFadeVector(1.0f);
    EXPECT_EQ(1.0f, one.x);
    EXPECT_EQ(0.9375f, one.y);
}

TEST_F(DrawListTest, LODFadeWithinOneStepKeepsTheBatchAndANewStepEndsIt)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 5), {{material, -1}});
    AddNode(Vector3f(0, 0, 6), {{material, -1}});
    ShaderFormShader& form = *shader.GetShaderFormShader();
    ShaderFormPass& pass = *form.m_SubShaders[0]->m_Passes[0];
    ShaderPassContext& context = GetDefaultPassContext();

    struct Case
    {
        float second;
        std::vector<uint32_t> batchCounts;
    };
    const Case cases[] = {{0.53f, {2, 2}}, {0.57f, {1, 1}}};
    for (const Case& c : cases)
    {
        RecordedDraws().clear();
        DrawBatcher batcher(m_Device, m_Queue, true, false, false);
        LODFadeState fade;
        fade.Reset(batcher);
        batcher.ApplyPass(context, *material, &shader, pass, 0, 1, false, nullptr);
        ASSERT_NE(-1, batcher.GetPassResult());
        fade.Set(0.5f);
        batcher.Add(0, 0);
        fade.Set(c.second);
        batcher.Add(1, 0);
        batcher.End();
        std::vector<uint32_t> counts;
        for (const RecordedNodeDraw& draw : RecordedDraws())
            counts.push_back(draw.batchCount);
        EXPECT_EQ(c.batchCounts, counts) << c.second;
        const Vector4f& written = m_Device.GetBuiltinValues().vectors[kShaderVecLODFade];
        if (c.second == 0.57f)
        {
            EXPECT_FLOAT_EQ(0.57f, written.x);
            EXPECT_EQ(0.5625f, written.y);
            EXPECT_EQ(0.0f, written.z);
            EXPECT_EQ(0.0f, written.w);
        }
        else
        {
            EXPECT_EQ(0.5f, written.x);
        }
    }
}

TEST_F(DrawListTest, ReplacementShaderPicksTheSubShaderOfTheMaterialsTagValueOrSkipsTheSlot)
{
    const ShaderTagID renderType = ShaderTagNameToID("RenderType");
    auto taggedShader = [&](const char* name, const std::vector<const char*>& values) -> Shader& {
        SerializedShader serialized;
        for (const char* value : values)
        {
            SerializedSubShader subShader;
            subShader.m_Passes.push_back(PlainPass("P"));
            if (value != nullptr)
                subShader.m_Tags.tags[renderType] = ShaderTagNameToID(value);
            serialized.m_SubShaders.push_back(subShader);
        }
        return MakeShader(name, serialized);
    };
    Shader& replacement = taggedShader("Test/Replacement", {"Transparent", "Opaque"});
    Shader& opaque = taggedShader("Test/Opaque", {"Opaque"});
    Shader& untagged = taggedShader("Test/Untagged", {nullptr});
    Shader& other = taggedShader("Test/Other", {"Cutout"});
    AddNode(Vector3f(0, 0, 5), {{MakeMaterial(opaque), -1}});
    AddNode(Vector3f(0, 0, 5), {{MakeMaterial(untagged), -1}});
    AddNode(Vector3f(0, 0, 5), {{MakeMaterial(other), -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, &replacement, renderType);
    ASSERT_EQ(1u, context.opaqueList.size());
    EXPECT_EQ(0u, context.opaqueList[0].nodeIndex);
    EXPECT_EQ(1, context.opaqueList[0].subShaderIndex);
    EXPECT_EQ(&replacement, context.opaqueList[0].shader);
    EXPECT_TRUE(context.transparentList.empty());

    // Without a tag the replacement's first subshader draws everything.
    const SharedMaterialData::TagMap none;
    EXPECT_EQ(0, GetReplacementSubShaderIndex(&other, ReplacementShader{&replacement, 0}, none));
    // A material override wins over the shader's own tag.
    const SharedMaterialData::TagMap overrides = {{renderType, ShaderTagNameToID("Transparent")}};
    EXPECT_EQ(0, GetReplacementSubShaderIndex(&opaque, ReplacementShader{&replacement, renderType}, overrides));
}

TEST_F(DrawListTest, MotionVectorItemsSkipStillObjectsUnlessTheyDrawTheirOwnMotion)
{
    Shader& plain = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    Shader& ownMotion = MakeLightModeShader("Test/Motion", {"FORWARDBASE", "MOTIONVECTORS"});
    SharedMaterialData* plainMaterial = MakeMaterial(plain);
    SharedMaterialData* motionMaterial = MakeMaterial(ownMotion);
    const uint32_t modeShift = 10;
    struct Case
    {
        SharedMaterialData* material;
        uint32_t mode;
        bool moved;
        bool drawn;
        bool ownPass;
    };
    const Case cases[] = {
        {plainMaterial, 1, false, false, false},
        {plainMaterial, 1, true, true, false},
        {plainMaterial, 2, false, true, false},
        {plainMaterial, 0, true, false, false},
        {motionMaterial, 1, false, true, true},
    };
    for (const Case& c : cases)
        AddNode(Vector3f(0, 0, 5), {{c.material, -1}});
    for (uint32_t i = 0; i < m_Queue.GetNodeCount(); ++i)
    {
        RenderNode& node = m_Queue.GetNodes()[i];
        node.rendererFlags |= cases[i].mode << modeShift;
        node.transformFrame = 12;
        if (cases[i].moved)
            node.prevWorldMatrix.SetTranslate(Vector3f(0, 1, 5));
    }
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    context.rendererUpdateCounter = 12;
    BuildDrawLists(context, nullptr, 0);
    dynamic_array<MotionVectorItem> items(kMemTempAlloc);
    // Without a built-in pass the items that would take it keep a null pass.
    const MotionVectorDefaults defaults = {nullptr, nullptr, nullptr, -1};
    CameraMotionMatrices matrices = {};
    BuildMotionVectorItems(context, context.opaqueList, defaults, matrices, items);
    std::vector<uint32_t> drawn;
    for (const MotionVectorItem& item : items)
    {
        const uint32_t node = context.opaqueList[item.entryIndex].nodeIndex;
        drawn.push_back(node);
        EXPECT_EQ(cases[node].ownPass, item.pass != nullptr) << node;
    }
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 4}), drawn);

    // A node moved in an older frame is still.
    context.rendererUpdateCounter = 13;
    items.clear();
    BuildMotionVectorItems(context, context.opaqueList, defaults, matrices, items);
    EXPECT_EQ(2u, items.size());
}
