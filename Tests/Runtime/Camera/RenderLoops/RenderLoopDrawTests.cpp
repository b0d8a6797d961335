/*
 * Exercises the path from a queue of render nodes to the draws a camera makes, on a device that
 * records calls instead of drawing. Most tests make a shader with chosen light modes, add nodes
 * with material slots, build the opaque and transparent lists, and then check the entries, the
 * prepared pass items or the recorded draws. Nodes have to be complete before the lists are built
 * from them, because the lists hold what was derived from the nodes at that time. Several tests
 * put their own draw callback on a node to sample device state at the moment of the draw, and hand
 * it back through file-level variables that must be cleared before the loop runs. Device, graphics
 * caps and node queue are shared state, so tests that change them put values back at their end.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoopScratch.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/Graphics/SortingGroupRegistry.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Reduces the recorded draws to their node indices in draw order, so a whole order can be compared
// in one expectation. The record grows until it is cleared: after two loops the result holds the
// draws of both, one after the other.
std::vector<uint32_t> DrawnNodes()
{
    std::vector<uint32_t> nodes;
    for (const RecordedNodeDraw& draw : RecordedDraws())
        nodes.push_back(draw.nodeIndex);
    return nodes;
}

// Adds nothing to its base; m_Queue and m_Device used below are inherited from RenderLoopTest.
class DrawListTest : public RenderLoopTest
{
};
} // namespace

// Pins the border between the two lists from both sides: 2500 is the last opaque queue and 2501
// the first transparent one. The third node's -1 means no custom queue, and it resolves to 2000
// here, so it joins the opaque list behind node 0.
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
    // The lists are built with a null replacement shader, so the entry carries the marker for no
    // replacement and not an index into a replacement's subshaders.
    EXPECT_EQ(kNoReplacementSubShader, context.transparentList[0].subShaderIndex);
}

// Slot i takes sub-mesh first + min(i, count - 1). With first 4 and count 2, slots 0, 1 and 2 give
// 4, 5 and 5, so a third material draws the last sub-mesh again and never reads past the node's
// range in the batch.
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
    // The material slot stays 2 although the sub-mesh was held back at 5; the two must not be
    // derived from each other.
    EXPECT_EQ(2u, context.opaqueList[2].GetMaterialSlot());
}

TEST_F(DrawListTest, NodeInASortingGroupSortsAtTheGroupsPlaceWithItsValue)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    const uint32_t grouped = AddNode(Vector3f(0, 0, 9), {{material, -1}});
    const uint32_t outOfRange = AddNode(Vector3f(0, 0, 6), {{material, -1}});
    AddNode(Vector3f(0, 0, 5), {{material, -1}});
    // The group's index lies from bit 12 upwards, above the 3 in the low bits, so this node
    // belongs to group 0. The next line gives the other node index 1, one past the single group
    // the snapshot will hold.
    m_Queue.GetNodes()[grouped].sortingGroup = (0u << 12) | 3;
    m_Queue.GetNodes()[outOfRange].sortingGroup = 1u << 12;
    m_Queue.GetNodes()[outOfRange].sortingKey = 4;
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    // The context holds the snapshot's one reference from here on.
    RendererSceneSnapshot* snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
    // The snapshot frees the block with its own label.
    snapshot->sortingGroups = static_cast<SortingGroupSortData*>(
        VZ_MALLOC(kMemTempJobAlloc, sizeof(SortingGroupSortData)));
    // The group's place (0, 0, 2) and its value 7 both differ from what the grouped node has
    // itself, so a key taken from the wrong source shows up in the expectations.
    snapshot->sortingGroups[0] = SortingGroupSortData{{0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, 7u};
    snapshot->sortingGroupCount = 1;
    context.cullingOutput = snapshot;
    BuildDrawLists(context, nullptr, 0);
    ASSERT_EQ(3u, context.opaqueList.size());
    // In perspective mode the key is minus the squared distance. The grouped node uses the group's
    // depth of 2 and gets -4, where its own depth of 9 would give -81. The other two get -(6 * 6)
    // = -36 and -(5 * 5) = -25. The entries are compared in the order the nodes were added, since
    // building the lists does not sort them by these keys.
    struct Expected
    {
        float distanceKey;
        int32_t sortingValue;
    };
    // Group 1 does not exist: that node keeps its own place and value.
    const Expected expected[3] = {{-4.0f, 7}, {-36.0f, 4}, {-25.0f, 0}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i].distanceKey, context.opaqueList[i].distanceKey) << i;
        EXPECT_EQ(expected[i].sortingValue, context.opaqueList[i].sortingValue) << i;
    }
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
    // The centre (0, 3, 4) lies 5 units from the camera. The bias is added to the distance before
    // squaring: 0 gives -(5 * 5) = -25 and 1 gives -(6 * 6) = -36. With -7 the sum is -2, and its
    // sign survives the squaring, which gives +4. In orthographic mode the key is linear, -4 - 0.5
    // = -4.5, and a positive bias still lowers it.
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
        // The bias goes into the key alone; the view depth comes out as -4 in both modes.
        EXPECT_FLOAT_EQ(-4.0f, viewZ);
    }
    float untouched = 123.0f;
    float viewZ = 0.0f;
    // Mode 9 is not one the function handles. It then leaves the key as it found it, so a caller
    // has to give the key a value beforehand.
    context.transparencySortMode = 9;
    ComputeSortDistance(context, Vector3f(1, 1, 1), untouched, viewZ, 0.0f);
    EXPECT_EQ(123.0f, untouched);
}

// The keys are -4 for node 0 and -81 for node 1, and the lower key draws first. Blending needs
// this order, because a nearer surface has to be laid over what is already behind it.
TEST_F(DrawListTest, NearerTransparentObjectDrawsAfterTheFartherOne)
{
    Shader& shader = MakeLightModeShader("Test/Transparent", {"FORWARDBASE"}, "Transparent");
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 2), {{material, -1}});
    AddNode(Vector3f(0, 0, 9), {{material, -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    ASSERT_EQ(2u, context.transparentList.size());
    // The third argument selects the path, 1 for forward and 0 for vertex lit, and the fourth
    // tells whether the list is the opaque one. It has to match the list passed, since the two
    // lists sort by distance in opposite directions.
    DoForwardShaderRenderLoop(context, context.transparentList, 1, false, false, false, 0);
    EXPECT_EQ((std::vector<uint32_t>{1, 0}), DrawnNodes());
}

// Both nodes share one shader and one material, so only the distance is left to decide the order.
// The near node 1 goes first, although it was added last; its depth can then reject hidden pixels
// of the far one.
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

namespace
{
// Filled by RecordCallback and kept from one test to the next, so a test that reads it clears it
// first.
std::vector<std::pair<uint32_t, bool>> s_Callbacks;

// A per-object callback: the node and whether it got its job's copy of the caller's pass context
// (which carries soft particles on), with instancing off.
void RecordCallback(const RenderNodeQueue&, uint32_t nodeIndex, int32_t, void* argument)
{
    const ShaderPassContext* context = static_cast<const ShaderPassContext*>(argument);
    s_Callbacks.emplace_back(nodeIndex, context != nullptr && context->keywords.IsEnabled(kKeywordSoftParticlesOn) &&
                                            !context->keywords.IsEnabled(kKeywordInstancingOn));
    // The callback also enters itself among the ordinary draws. That puts callbacks and objects
    // into one sequence, and DrawnNodes can show where each callback ran.
    RecordedDraws().push_back(RecordedNodeDraw{nodeIndex, 0, Matrix4x4f::identity, false, 1});
}
} // namespace

TEST_F(DrawListTest, ObjectCallbackNodesRunAmongTheItemsOfTheirQueueInTheirLoop)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    const uint32_t opaque = AddNode(Vector3f(0, 0, 5), {{material, 2000}});
    const uint32_t transparent = AddNode(Vector3f(0, 0, 5), {{material, 3000}});
    // Callback nodes after the renderers, in queue order; 5000 lies past the transparent loop.
    const int32_t callbackQueues[] = {1000, 2000, 2200, 2501, 3000, 4999, 5000};
    const uint32_t first = m_Queue.GetNodeCount();
    m_Queue.ResizeNodes(first + 7);
    for (uint32_t i = 0; i < 7; ++i)
    {
        RenderNode& node = m_Queue.GetNodes()[first + i];
        // Fields not assigned below have to be defined, because the loops read these nodes like
        // others in the queue. The cast to void* keeps compilers from warning about memset over a
        // class type.
        std::memset(static_cast<void*>(&node), 0, sizeof(node));
        node.nodeKind = RenderNode::kNodeKindObjectCallback;
        // For a callback node the layer field carries the render queue at which the callback runs.
        node.layer = callbackQueues[i];
        node.drawNode = &RecordCallback;
    }
    // Tells the loops how many nodes at the end of the queue are callbacks. They stay out of both
    // draw lists, which is why each list has one entry below, and the count goes back to 0 at the
    // end of the test.
    m_Queue.extraNodeCount = 7;
    s_Callbacks.clear();
    // The two keywords test opposite things: instancing has to be off in the context the callback
    // receives although the caller had it on, while soft particles have to come through unchanged.
    GetDefaultPassContext().keywords.Enable(kKeywordInstancingOn);
    GetDefaultPassContext().keywords.Enable(kKeywordSoftParticlesOn);
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    ASSERT_EQ(1u, context.opaqueList.size());
    ASSERT_EQ(1u, context.transparentList.size());
    DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
    DoForwardShaderRenderLoop(context, context.transparentList, 1, false, false, false, 0);
    // The opaque loop runs the callbacks at 1000, 2000 and 2200, and the transparent loop those at
    // 2501, 3000 and 4999. At an equal queue the callback precedes the object: first + 1 at 2000
    // comes before the opaque node, and first + 4 at 3000 before the transparent one. The callback
    // at 5000 is missing from the sequence.
    EXPECT_EQ((std::vector<uint32_t>{first, first + 1, opaque, first + 2, first + 3, first + 4, transparent,
                                     first + 5}),
              DrawnNodes());
    for (const std::pair<uint32_t, bool>& callback : s_Callbacks)
        EXPECT_TRUE(callback.second) << callback.first;
    GetDefaultPassContext().keywords.Disable(kKeywordSoftParticlesOn);
    m_Queue.extraNodeCount = 0;
}

namespace
{
// The recording device with the draw jobs split as a device that draws on several threads would
// ask: up to `jobs` jobs of at least one item.
class SplittingGfxDevice : public RecordingGfxDevice
{
public:
    // Returns the public field, so a test can change the split between two loops without replacing
    // the device.
    int32_t GetParallelRenderJobCount() override { return jobs; }
    // With a minimum of one item, short lists can still be split, and the requested number of jobs
    // alone decides the size of a job.
    int32_t GetMinItemsPerRenderJob() override { return 1; }
    int32_t jobs = 1;
};

// The item count of every ExecuteAsync the device saw (its first argument).
std::vector<int32_t> ExecutedJobCounts(const RecordingGfxDevice& device)
{
    std::vector<int32_t> counts;
    // The recorded arguments are one string that starts with the count. std::stoi reads the
    // leading digits and stops at the first character that does not belong to the number, so what
    // follows does no harm.
    for (const RecordedGfxCall& call : device.GetCalls())
        if (call.name == "ExecuteAsync")
            counts.push_back(std::stoi(call.arguments));
    return counts;
}
} // namespace

TEST_F(DrawListTest, DrawJobsSplitOverTheItemsDrawAndRunCallbacksAsOneJobWould)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    // Opaque and transparent objects over several queues, callbacks among, before and after them.
    for (const int32_t queue : {1000, 2000, 2000, 2100, 2450, 2500, 2501, 2600, 3000, 3000})
        AddNode(Vector3f(0, 0, static_cast<float>(queue) / 100.0f), {{material, queue}});
    const int32_t callbackQueues[] = {500, 1000, 1500, 2000, 2200, 2500, 2501, 2800, 3000, 4999, 5000};
    const uint32_t first = m_Queue.GetNodeCount();
    const uint32_t callbacks = static_cast<uint32_t>(sizeof(callbackQueues) / sizeof(callbackQueues[0]));
    m_Queue.ResizeNodes(first + callbacks);
    for (uint32_t i = 0; i < callbacks; ++i)
    {
        RenderNode& node = m_Queue.GetNodes()[first + i];
        std::memset(static_cast<void*>(&node), 0, sizeof(node));
        node.nodeKind = RenderNode::kNodeKindObjectCallback;
        node.layer = callbackQueues[i];
        node.drawNode = &RecordCallback;
    }
    m_Queue.extraNodeCount = callbacks;
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    ASSERT_EQ(6u, context.opaqueList.size());
    ASSERT_EQ(4u, context.transparentList.size());
    // Taken after the lists are built and before a loop runs, this is the count to which the
    // context has to return when the jobs are done.
    const int32_t references = context.refCount.load();

    SplittingGfxDevice device;
    SetGfxDevice(&device);
    // Worked through for 4 jobs: six opaque items give 6 / 4 + 1 = 2 per job and so 3 jobs, and
    // four transparent items give 4 / 4 + 1 = 2 per job and so 2 jobs. For 9 jobs the division
    // gives 0, leaving one item per job, hence 6 and 4. Fewer jobs than asked for are normal.
    struct Split
    {
        int32_t jobs;
        std::vector<int32_t> scratches; // opaque loop, transparent loop
    };
    // Items per job: max(items / jobs + 1, 1).
    const Split splits[] = {{1, {1, 1}}, {2, {2, 2}}, {4, {3, 2}}, {9, {6, 4}}};
    // Holds the order from the first round, which has one job and no workers. The later rounds are
    // compared with it, so the test demands the same order from them and not merely the same set
    // of draws.
    std::vector<uint32_t> oneJob;
    // With workers the cursors are placed by a job on one of them while the device waits for it.
    for (const int32_t workers : {0, 2})
    {
        if (workers != 0)
            CreateJobQueue("Job", "Worker", workers);
        for (const Split& split : splits)
        {
            device.jobs = split.jobs;
            // ExecutedJobCounts reads the calls since the last clear. Clearing here leaves two
            // numbers per round, the opaque loop's and then the transparent loop's, in the order
            // of Split::scratches.
            device.ClearCalls();
            RecordedDraws().clear();
            DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
            DoForwardShaderRenderLoop(context, context.transparentList, 1, false, false, false, 0);
            EXPECT_EQ(split.scratches, ExecutedJobCounts(device)) << workers << " " << split.jobs;
            if (oneJob.empty())
                oneJob = DrawnNodes();
            EXPECT_EQ(oneJob, DrawnNodes()) << workers << " " << split.jobs;
            // Every job gave its context reference back.
            EXPECT_EQ(references, context.refCount.load()) << workers << " " << split.jobs;
        }
        if (workers != 0)
            DestroyJobQueue();
    }
    // Queue 5000 lies past the transparent loop; the rest ran once each, among the objects.
    EXPECT_EQ(10u + callbacks - 1, oneJob.size());
    // The callback at queue 500 lies below the lowest object queue of 1000, so it has to run
    // before the first object. This covers callbacks placed ahead of the first item of the first
    // job.
    EXPECT_EQ(first, oneJob.front());
    // The splitting device is a local of this test, so the fixture's device has to be current
    // again before the local one is destroyed.
    SetGfxDevice(&m_Device);
    m_Queue.extraNodeCount = 0;
}

namespace
{
// What was in force during one draw. It has to be sampled inside the draw callback, because the
// loop sets the scissor per pass and puts the old state back at its end.
struct DrawState
{
    bool scissor;
    GfxRectInt rect;
    bool shadowmask;
};
std::vector<DrawState> s_DrawStates;
// The pass context of the draw job under test.
const ShaderPassContext* s_JobContext = nullptr;

// Works only under two conditions: the current device is a RecordingGfxDevice, as the cast is
// unchecked, and s_JobContext points to the pass context of the job that is drawing.
void RecordDrawState(const RenderNodeQueue&, uint32_t, int32_t, void*)
{
    RecordingGfxDevice& device = static_cast<RecordingGfxDevice&>(GetGfxDevice());
    s_DrawStates.push_back(DrawState{device.scissorEnabled, device.scissorRect,
                                     s_JobContext->keywords.IsEnabled(kKeywordShadowsShadowmask)});
}
} // namespace

// One node whose shader has a base and an additive pass, lit by one point light, draws twice:
// first the base pass, then the additive pass for the light. The two samples show that scissor and
// shadowmask belong to the light's pass alone.
TEST_F(DrawListTest, AdditiveLocalLightDrawsInsideItsScissorWithItsShadowmaskChannel)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE", "FORWARDADD"});
    const uint32_t node = AddNode(Vector3f(0, 0, 5), {{MakeMaterial(shader), -1}});
    m_Queue.GetNodes()[node].drawNode = &RecordDrawState;
    // Zero is a valid lightmap index, so the node counts as lightmapped.
    m_Queue.GetNodes()[node].lightmapIndex = 0;

    RendererSceneSnapshot* snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
    SharedLightState* light = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
    light->m_Type = kLightPoint;
    light->m_Range = 10.0f;
    light->m_FinalColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    light->m_LocalToWorld.SetTranslate(Vector3f(0.0f, 0.0f, 4.0f));
    light->m_WorldToLocal.SetIdentity();
    // A mixed shadowmask light baked into channel 1.
    light->m_BakingOutput.lightmapBakeType = kLightmapBakeMixed;
    light->m_BakingOutput.mixedLightingMode = kMixedLightingShadowmask;
    light->m_BakingOutput.isBaked = true;
    light->m_BakingOutput.occlusionMaskChannel = 1;
    VisibleLightData record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.light = light;
    record.bakingOutput = light->m_BakingOutput;
    record.renderMode = 1; // important: always a pixel light
    record.lightType = kLightPoint;
    record.cullingMask = 0xFFFFFFFFu;
    record.fade = 1.0f;
    // The rectangle is a fraction of the camera's pixel rectangle. For the 200 by 100 pixels set
    // below it becomes x = 0.25 * 200 = 50, y = 0.5 * 100 = 50, width = 0.5 * 200 = 100 and height
    // = 0.25 * 100 = 25. Measured from the other edge, y would be 25, so the numbers also fix the
    // direction of the y axis.
    record.screenRect[0] = LightScreenRect{0.25f, 0.5f, 0.5f, 0.25f};
    snapshot->lights.Append(record);
    // The test gives up its own reference once the record is in the snapshot. The pointer must not
    // be used after this line.
    light->Release();
    snapshot->nodeLights.entries.push_back(PerNodeLightEntry{0, 1.0f});
    // Offsets delimit each node's range in the entries: node i owns those from offsets[i] up to,
    // but not including, offsets[i + 1]. One node therefore needs two offsets, 0 and 1, for its
    // single light.
    snapshot->nodeLights.offsets.push_back(0);
    snapshot->nodeLights.offsets.push_back(1);

    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    context.cullingOutput = snapshot;
    const float pixels[4] = {0.0f, 0.0f, 200.0f, 100.0f};
    std::copy(pixels, pixels + 4, context.pixelRect);
    BuildDrawLists(context, nullptr, 0);
    // Starts from a known scissor state, so that the last expectation can tell that the loop put
    // back what it found.
    m_Device.DisableScissor();
    s_DrawStates.clear();
    // One draw job over the whole list, as the loop runs it, with the job's own pass context in view.
    ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
    // The job's scratch is made by hand instead of through the whole loop, because the callback
    // needs the address of the pass context the job draws with, which is the scratch's own and not
    // the default one passed in here.
    ForwardShaderRenderLoopScratch* job =
        VZ_NEW(ForwardShaderRenderLoopScratch, kMemTempJobAlloc)(GetDefaultPassContext(), context);
    job->endItem = static_cast<uint32_t>(loop->items.size());
    // The end queue is exclusive: 2501 lets the opaque job cover queues up to and including 2500.
    job->endQueue = 2501;
    job->lastJob = true;
    job->noShadowmask = true;
    s_JobContext = &job->passContext;
    GfxDeviceAsyncCommand::ArgScratch* scratches[1] = {job};
    m_Device.ExecuteAsync(1, &ForwardRenderJob, scratches, loop, JobFence());
    job->Release();
    ForwardShaderRenderLoop::ReleaseShadows(*loop);

    // This one is an ASSERT because the lines below index both elements, which would read out of
    // bounds if a draw were missing.
    ASSERT_EQ(2u, s_DrawStates.size());
    // The base pass has no main light: no scissor, no shadowmask.
    EXPECT_FALSE(s_DrawStates[0].scissor);
    EXPECT_FALSE(s_DrawStates[0].shadowmask);
    EXPECT_TRUE(s_DrawStates[1].scissor);
    EXPECT_EQ((std::vector<int32_t>{50, 50, 100, 25}),
              (std::vector<int32_t>{s_DrawStates[1].rect.x, s_DrawStates[1].rect.y, s_DrawStates[1].rect.width,
                                    s_DrawStates[1].rect.height}));
    EXPECT_TRUE(s_DrawStates[1].shadowmask);
    // The selector has a 1 in the component of the light's mask channel, so channel 1 gives y. A
    // shader can then pick the channel with a dot product.
    EXPECT_EQ(Vector4f(0, 1, 0, 0), m_Device.GetBuiltinValues().vectors[kShaderVecOcclusionMaskSelector]);
    // The scissor state from before the loop is back.
    EXPECT_FALSE(m_Device.scissorEnabled);
}

TEST_F(DrawListTest, OpaqueDistanceSortingFollowsTheCameraModeAndHiddenSurfaceRemoval)
{
    Shader& a = MakeLightModeShader("Test/A", {"FORWARDBASE"});
    Shader& b = MakeLightModeShader("Test/B", {"FORWARDBASE"});
    // Which of the two shaders has the lower instance id is not fixed, so the roles are dealt out
    // at run time: node 0, the far one, gets the shader with the lower id. State order and
    // distance order then always disagree, and the result tells which one was used.
    const bool aFirst = a.GetInstanceID() < b.GetInstanceID();
    // The far node's shader sorts first by id, the near node is first by distance.
    AddNode(Vector3f(0, 0, 40), {{MakeMaterial(aFirst ? a : b), -1}});
    AddNode(Vector3f(0, 0, 2), {{MakeMaterial(aFirst ? b : a), -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    Camera& camera = *CreateGameObject("Camera", "Transform", "Camera", nullptr).QueryComponent<Camera>();
    camera.ResetFields();
    context.camera = &camera;
    struct Case
    {
        int32_t sortMode;
        bool hiddenSurfaceRemoval;
        std::vector<uint32_t> order;
    };
    // Mode 0 sorts by distance unless the GPU removes hidden surfaces; 1 always; 2 never.
    const Case cases[] = {{0, false, {1, 0}}, {0, true, {0, 1}}, {1, true, {1, 0}}, {2, false, {0, 1}}};
    for (const Case& c : cases)
    {
        GetGraphicsCapsForUpdate().gles.hasHiddenSurfaceRemoval = c.hiddenSurfaceRemoval;
        camera.SetOpaqueSortMode(c.sortMode);
        // Preparing the loop sorts the items without drawing, which is enough to read the order.
        // Each call returns a loop of its own, so it is released before the next case.
        ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
        std::vector<uint32_t> order;
        // The items carry the sorted order and refer to their list entry by index, so the node has
        // to be looked up through the entries.
        for (const ForwardPassItem& item : loop->items)
            order.push_back(loop->entries[item.entryIndex].nodeIndex);
        EXPECT_EQ(c.order, order) << c.sortMode << " " << c.hiddenSurfaceRemoval;
        loop->Release();
    }
    // The caps are global to the process, so the flag goes back to false before other tests run.
    GetGraphicsCapsForUpdate().gles.hasHiddenSurfaceRemoval = false;
}

TEST_F(DrawListTest, DepthPassLeavesOutQueuesAbove2500EvenWhenListed)
{
    Shader& shader = MakeLightModeShader("Test/Caster", {"FORWARDBASE", "SHADOWCASTER"});
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 5), {{material, 2500}});
    AddNode(Vector3f(0, 0, 6), {{material, 2501}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    // Both lists are joined by hand to bring queue 2501 in front of the depth pass. The split made
    // by BuildDrawLists cannot hide it here, so what is tested is the depth pass's own limit.
    DrawList both(context.opaqueList);
    both.insert(both.end(), context.transparentList.begin(), context.transparentList.end());
    ASSERT_EQ(2u, both.size());
    // The pass lives in a block from the temporary job allocator and is ended by Release, not by
    // delete or by leaving a scope; it could not be a local variable.
    DepthPass* pass = new (MallocWithLabel(sizeof(DepthPass), kMemTempJobAlloc, 16, __FILE__, __LINE__))
        DepthPass(m_Queue, context.worldToCamera, false);
    BuildDepthPassItemsForList(*pass, both, ReplacementShader{nullptr, 0});
    ASSERT_EQ(1u, pass->items.size());
    EXPECT_EQ(0u, pass->items[0].nodeIndex);
    pass->Release();

    // Runs the same list through the complete pass as well, so the limit is shown for the draws
    // made and not just for the items collected.
    RenderDepthPassForList(both, m_Queue, context.worldToCamera, ReplacementShader{nullptr, 0}, false,
                           GetDefaultPassContext());
    EXPECT_EQ((std::vector<uint32_t>{0}), DrawnNodes());
}

// The depth pass draws objects with their shadow caster pass. A shader without one contributes
// nothing, and its base pass is not used in its place.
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

// On the vertex-lit path, VertexLM and Vertex exclude each other by whether the object is
// lightmapped, so a shader with both draws once. On the forward path, ForwardBase passes and
// ForwardAdd does so only when additive lights are asked for. An Always pass is shown drawing on
// the vertex-lit path, while a shadow caster is turned away even with additive lights.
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
    // The same base pass on the forward path is accepted in the table above. Here the pass
    // requires soft vegetation while the first argument is false, and that alone turns it away.
    EXPECT_FALSE(ShouldDrawForwardPass(false, ShaderFormPass::kRequiresSoftVegetation, kPassForwardBase, false, false,
                                       false, material, 0));
}

TEST_F(DrawListTest, LightmappedVertexLitObjectDrawsItsLightmappedPass)
{
    Shader& shader = MakeLightModeShader("Test/Legacy", {"VERTEX", "VERTEXLM", "FORWARDBASE", "FORWARDADD",
                                                        "FORWARDADD", "SHADOWCASTER"});
    SharedMaterialData* material = MakeMaterial(shader);
    const uint32_t lit = AddNode(Vector3f(0, 0, 5), {{material, -1}});
    // Marks the node as lightmapped, which makes the vertex-lit path below choose VertexLM and
    // drop the Vertex pass that comes first in the shader.
    m_Queue.GetNodes()[lit].lightmapIndex = 0;
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);

    // Both loops are prepared from the same list, so the difference in passes comes from the path
    // argument alone: 0 here, 1 below.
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
    // Fades are cut to sixteenths of their absolute value. 0.57 * 16 = 9.12 becomes step 9, or
    // 0.5625, and -0.25 loses its sign. 1.0 would be step 16 and is held at 15, or 0.9375.
    // Sixteenths are exact in binary floating point, so the results can be compared without a
    // tolerance.
    const Case cases[] = {{1.0f, 0.9375f}, {0.5f, 0.5f}, {0.57f, 0.5625f}, {-0.25f, 0.25f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(c.quantized, QuantizeLODFade(c.fade)) << c.fade;
    // The vector keeps the fade itself in x and its quantized step in y. Only y is held below one,
    // so a full fade is still 1 in x.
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
    // The first fade of 0.5 is step 8. 0.53 * 16 = 8.48 is step 8 too, so both nodes share a batch
    // and each recorded draw reports a batch count of 2. 0.57 * 16 = 9.12 is step 9, which ends
    // the batch and leaves two draws of 1.
    const Case cases[] = {{0.53f, {2, 2}}, {0.57f, {1, 1}}};
    for (const Case& c : cases)
    {
        RecordedDraws().clear();
        DrawBatcher batcher(m_Device, m_Queue, true, false, false);
        LODFadeState fade;
        // Ties the fade state to this batcher and has to come before the first SetLODFade, which
        // has no batcher argument of its own.
        fade.ResetLODFade(batcher);
        batcher.ApplyPass(context, *material, &shader, pass, 0, 1, false, nullptr);
        // A result of -1 would mean that the pass was not applied, and the draws added below would
        // prove nothing.
        ASSERT_NE(-1, batcher.GetPassResult());
        // The fade is set before the node it belongs to is added. A change of step has to send out
        // the pending draws under the old value first, so swapping the two calls would give a node
        // its neighbour's fade.
        fade.SetLODFade(0.5f);
        batcher.Add(0, 0);
        fade.SetLODFade(c.second);
        batcher.Add(1, 0);
        // Sends out what is still pending, so the recorded draws can be counted only after this
        // call.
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
            // The second fade fell into the step already set and was not written. The whole batch
            // draws with the first fade, 0.5 and not 0.53.
            EXPECT_EQ(0.5f, written.x);
        }
    }
}

namespace
{
// Reports a batch count of 7, a mark that tells draws made through this callback from those of the
// callback AddNode gives a node.
void RecordOtherDraw(const RenderNodeQueue&, uint32_t nodeIndex, int32_t subMesh, void*)
{
    RecordedDraws().push_back(RecordedNodeDraw{nodeIndex, subMesh, GetGfxDevice().GetWorldMatrix(), false, 7});
}
} // namespace

// AddNode takes a shorter way for plain draws that go alone: whatever the nodes, the draws, their
// batches, the device calls and what the batcher then lets continue its run are those of Add.
TEST_F(DrawListTest, AddNodeDrawsAsAddDoes)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    // Batching mode 2: draws with a LOD fade go alone.
    Shader& fadeShader = MakeLightModeShader("Test/ForwardLODFade", {"FORWARDBASE"});
    fadeShader.GetShaderFormShader()->m_DisableBatching = 2;
    SharedMaterialData* fadeMaterial = MakeMaterial(fadeShader);
    ShaderPassContext& context = GetDefaultPassContext();

    // Per node: type flags, LOD fade, sheet info, mirrored, the other draw callback, no batch
    // callback, a built-in written before it is added, and the pending draws flushed before.
    struct NodeSetup
    {
        uint32_t typeFlags;
        float lodFade;
        uint32_t sheetInfo;
        bool mirrored;
        bool otherDraw;
        bool noBatch;
        bool writeBefore;
        bool flushBefore;
    };
    // lodFadeBatching selects the shader with batching mode 2, and the next two flags are passed
    // on to the batcher's constructor.
    struct Case
    {
        const char* name;
        bool lodFadeBatching;
        bool dynamicBatching;
        bool singleDraw;
        std::vector<NodeSetup> nodes;
    };
    const NodeSetup plain = {0, 0.0f, 0, false, false, false, false, false};
    // Type flag 1 lets a node merge with its neighbours into one batch, while 0 makes it a draw of
    // its own.
    const NodeSetup mergeable = {1, 0.0f, 0, false, false, false, false, false};
    const NodeSetup mergeableAfterFlush = {1, 0.0f, 0, false, false, false, false, true};
    const NodeSetup faded = {1, 0.5f, 0, false, false, false, false, false};
    const Case cases[] = {
        {"alone", false, true, false, {plain, plain, plain}},
        {"mergeable", false, true, false, {mergeable, mergeable, plain, mergeable, mergeableAfterFlush, mergeable}},
        {"LOD fades", false, true, false, {faded, mergeable, {0, 0.25f, 0, false, false, false, false, false}}},
        {"LOD fades alone", true, true, false, {mergeable, faded, faded, mergeableAfterFlush, faded, mergeable}},
        {"sheets", false, true, false,
         {plain, {0, 0.0f, 6, false, false, false, false, false}, {1, 0.0f, 6, false, false, false, false, true}}},
        {"sheet array", false, true, false,
         {plain, {0, 0.0f, RenderNode::kPropertySheetArray | 6u, false, false, false, false, false}, plain}},
        {"mirrored", false, true, false, {plain, {0, 0.0f, 0, true, false, false, false, false}, plain}},
        {"callbacks", false, true, false,
         {plain, {0, 0.0f, 0, false, true, false, false, false}, {0, 0.0f, 0, false, false, true, false, false},
          mergeableAfterFlush, mergeable}},
        {"values written", false, true, false,
         {plain, {0, 0.0f, 0, false, false, false, true, false}, mergeable, {1, 0.0f, 0, false, false, false, true, false}}},
        {"no dynamic batching", false, false, false, {mergeable, mergeableAfterFlush, plain}},
        {"single draw", false, true, true, {mergeable, plain, {0, 0.0f, 0, true, false, false, true, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Shader& drawnShader = c.lodFadeBatching ? fadeShader : shader;
        SharedMaterialData& drawnMaterial = c.lodFadeBatching ? *fadeMaterial : *material;
        ShaderFormPass& pass = *drawnShader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
        // With an emptied queue the nodes of each case start at index 0 again, so a position in
        // c.nodes is also the node's index in the queue. The loops below use one for the other.
        m_Queue.ResizeNodes(0);
        for (size_t i = 0; i < c.nodes.size(); ++i)
        {
            const NodeSetup& setup = c.nodes[i];
            // Each node lies one unit deeper than the one before, so the world position recorded
            // with a draw shows whose matrix the device held.
            const uint32_t index = AddNode(Vector3f(0, 0, 5.0f + i), {{&drawnMaterial, -1}});
            RenderNode& node = m_Queue.GetNodes()[index];
            node.typeFlags = setup.typeFlags;
            node.lodFade = setup.lodFade;
            node.propertySheetsInfo = setup.sheetInfo;
            node.transformType = setup.mirrored ? 4u : 0u;
            if (setup.otherDraw)
                node.drawNode = &RecordOtherDraw;
            if (setup.noBatch)
                node.drawBatch = nullptr;
        }
        std::vector<std::vector<float>> draws;
        std::vector<std::vector<std::string>> calls;
        std::vector<std::vector<int32_t>> continued;
        // Runs the same nodes twice, first through Add and then through AddNode, so element 0 of
        // each result is the reference for element 1. The batcher is made anew each time, and no
        // state passes from one way to the other.
        for (bool throughAddNode : {false, true})
        {
            RecordedDraws().clear();
            DrawBatcher batcher(m_Device, m_Queue, c.dynamicBatching, false, c.singleDraw);
            batcher.ApplyPass(context, drawnMaterial, &drawnShader, pass, 0, 1, false, nullptr);
            // The first application also makes the device's state objects; batches draw under the
            // world matrix left before them.
            m_Device.SetWorldMatrix(Matrix4x4f::identity);
            m_Device.ClearCalls();
            std::vector<int32_t> runs;
            for (uint32_t i = 0; i < c.nodes.size(); ++i)
            {
                if (c.nodes[i].flushBefore)
                    batcher.Flush();
                // Written just before the node is added, while earlier draws may still be pending.
                // Both ways have to send those out under the old value in the same manner.
                if (c.nodes[i].writeBefore)
                    batcher.WriteVector(kShaderVecLODFade, Vector4f(static_cast<float>(i), 0.0f, 0.0f, 0.0f));
                if (throughAddNode)
                    batcher.AddNode(m_Queue.GetNode(i), i, 0);
                else
                    batcher.Add(i, 0);
                // After each added node the batcher is asked about all nodes of the case, giving n
                // * n answers. This exposes a difference in what the batcher remembers even where
                // no later draw would reveal it.
                for (uint32_t j = 0; j < c.nodes.size(); ++j)
                    runs.push_back(batcher.CanContinueRun(m_Queue.GetNode(j), 0));
            }
            batcher.End();
            // Each draw's node, batch and the world position the device held for it.
            std::vector<float> drawn;
            for (const RecordedNodeDraw& draw : RecordedDraws())
            {
                const Vector3f position = draw.world.GetPosition();
                // Numbers and flags are flattened into floats, six per draw, so the two runs can
                // be compared as plain vectors. A missing or extra draw changes the length and
                // fails as well.
                const float values[] = {static_cast<float>(draw.nodeIndex), static_cast<float>(draw.batchCount),
                                        draw.batched ? 1.0f : 0.0f, position.x, position.y, position.z};
                drawn.insert(drawn.end(), std::begin(values), std::end(values));
            }
            std::vector<std::string> made;
            for (const RecordedGfxCall& call : m_Device.GetCalls())
                made.push_back(call.name + "(" + call.arguments + ")");
            draws.push_back(drawn);
            calls.push_back(made);
            continued.push_back(runs);
        }
        // Without this check two runs that drew nothing would count as equal.
        EXPECT_FALSE(draws[0].empty());
        EXPECT_EQ(draws[0], draws[1]);
        EXPECT_EQ(calls[0], calls[1]);
        EXPECT_EQ(continued[0], continued[1]);
    }
}

namespace
{
// A draw, the per-object values the device held for it and whether a pass was set since the draw
// before it.
struct ValuedDraw
{
    uint32_t nodeIndex;
    Vector3f position;
    float lodFade;
    Vector4f lightmapST;
    bool passSet;
};
std::vector<ValuedDraw> s_ValuedDraws;
// The number of device calls already looked at by earlier draws. It is an index into the device's
// call list, so it has to go back to 0 whenever that list is cleared; otherwise the search for a
// new pass would start beyond the new calls.
size_t s_CallsSeen = 0;

void RecordValuedDraw(const RenderNodeQueue&, uint32_t nodeIndex, int32_t, void*)
{
    RecordingGfxDevice& device = static_cast<RecordingGfxDevice&>(GetGfxDevice());
    const std::vector<RecordedGfxCall>& calls = device.GetCalls();
    // Looks only at the calls made since the previous draw. One IncrementSetPassCount among them
    // means that a pass was set for this draw, and moving the mark forward keeps the next draw
    // from counting it again.
    bool passSet = false;
    for (size_t i = s_CallsSeen; i < calls.size(); ++i)
        passSet = passSet || calls[i].name == "IncrementSetPassCount";
    s_CallsSeen = calls.size();
    s_ValuedDraws.push_back(ValuedDraw{nodeIndex, device.GetWorldMatrix().GetPosition(),
                                       device.GetBuiltinValues().vectors[kShaderVecLODFade].x,
                                       device.GetBuiltinValues().vectors[kShaderVecLightmapST], passSet});
}

// Unrolls a batch into one record per subset. A node then leaves the same kind of record whether
// it is drawn alone or through the batch callback, and the test need not know which way the loop
// took.
void RecordValuedBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void* argument)
{
    for (uint32_t i = 0; i < count; ++i)
        RecordValuedDraw(queue, subsets[i].nodeIndex, subsets[i].subsetIndex, argument);
}
} // namespace

// Runs of draws of one applied state take plain nodes a shorter way: nodes among them with a LOD fade
// (a negative one keeps the state), another sheet, a mirrored transform or a lightmap still draw once
// each, under their own world matrix, with their own fade and lightmap pair, and the plain nodes after
// them with none. A node whose state differs from the node drawn before it sets the pass again,
// wherever the sort puts it among the nodes it shares its state with.
TEST_F(DrawListTest, ForwardRunsDrawEveryNodeWithItsOwnFadeAndLightmapPair)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    enum Kind
    {
        kPlain,
        kNegativeFade,
        kFade,
        kOtherSheet,
        kMirrored,
        kLightmapped,
    };
    struct Case
    {
        const char* name;
        std::vector<Kind> nodes;
    };
    const Case cases[] = {
        {"plain", {kPlain, kPlain, kPlain, kPlain}},
        {"negative fade", {kPlain, kPlain, kNegativeFade, kPlain, kPlain, kNegativeFade}},
        {"fade", {kPlain, kFade, kPlain, kPlain, kFade, kFade}},
        {"other sheet", {kPlain, kOtherSheet, kPlain, kOtherSheet, kOtherSheet}},
        {"mirrored", {kPlain, kMirrored, kPlain, kPlain}},
        {"lightmapped", {kLightmapped, kLightmapped, kPlain, kPlain, kLightmapped, kPlain}},
        {"mixed", {kPlain, kNegativeFade, kOtherSheet, kPlain, kFade, kMirrored, kPlain, kPlain, kNegativeFade}},
    };
    // Scale one and offset zero leave lightmap coordinates unchanged. This is what a node without
    // a lightmap must see, even straight after one that had its own pair.
    const Vector4f noPair(1.0f, 1.0f, 0.0f, 0.0f);
    // Each lightmapped node's own pair, in one lightmap.
    const auto ownPair = [](uint32_t i) { return Vector4f(0.5f, 0.25f, 0.125f * static_cast<float>(i), 0.0625f); };
    // A positive fade is part of the state, a negative one is not.
    const auto stateOf = [](Kind kind) { return kind == kNegativeFade ? kPlain : kind; };
    for (const Case& c : cases)
    {
        // Front to back in entry order, and the other way round.
        for (const bool reversed : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed" : ""));
            m_Queue.ResizeNodes(0);
            const size_t count = c.nodes.size();
            for (size_t i = 0; i < count; ++i)
            {
                // With four nodes the depths run 5, 6, 7, 8 or, reversed, 9, 8, 7, 6. They differ
                // within a case, so nodes of equal state have a definite order.
                const float depth = 5.0f + static_cast<float>(reversed ? count - i : i);
                const uint32_t index = AddNode(Vector3f(0, 0, depth), {{material, -1}});
                RenderNode& node = m_Queue.GetNodes()[index];
                // Not mergeable: each node is a draw of its own.
                node.typeFlags = 0;
                node.drawNode = &RecordValuedDraw;
                node.drawBatch = &RecordValuedBatch;
                if (c.nodes[i] == kNegativeFade)
                    node.lodFade = -0.25f - 0.125f * static_cast<float>(i);
                // Gives fades from 0.25 to 0.625 by position. In the case named fade, nodes 4 and
                // 5 get 0.25 and 0.375: they share their state but not their value, so each has to
                // receive its own fade without the pass being set again.
                if (c.nodes[i] == kFade)
                    node.lodFade = 0.25f + 0.125f * static_cast<float>(i % 4);
                if (c.nodes[i] == kOtherSheet)
                    node.propertySheetsInfo = 6;
                if (c.nodes[i] == kMirrored)
                    node.transformType = 4;
                if (c.nodes[i] == kLightmapped)
                {
                    node.lightmapIndex = 0;
                    const Vector4f own = ownPair(static_cast<uint32_t>(i));
                    const float pair[] = {own.x, own.y, own.z, own.w};
                    std::memcpy(node.lightmapScaleOffset, pair, sizeof(pair));
                }
            }
            CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
            BuildDrawLists(context, nullptr, 0);
            // The call list and the mark into it are reset together, before the loop whose draws
            // use both.
            m_Device.ClearCalls();
            s_CallsSeen = 0;
            s_ValuedDraws.clear();
            DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
            // Another sheet changes the instancing key, which orders before the distance.
            std::vector<uint32_t> drawn;
            for (size_t d = 0; d < s_ValuedDraws.size(); ++d)
            {
                const ValuedDraw& draw = s_ValuedDraws[d];
                const uint32_t i = draw.nodeIndex;
                // The index comes from a callback and is used on c.nodes below, so a wrong one has
                // to stop the test here.
                ASSERT_LT(i, c.nodes.size());
                drawn.push_back(i);
                const RenderNode& node = m_Queue.GetNode(i);
                EXPECT_EQ(node.worldMatrix.GetPosition(), draw.position) << i;
                EXPECT_EQ(MakeLODFadeVector(node.lodFade).x, draw.lodFade) << i;
                EXPECT_EQ(c.nodes[i] == kLightmapped ? ownPair(i) : noPair, draw.lightmapST) << i;
                // A pass is expected for the first draw and wherever the state differs from that
                // of the draw before. The comparison follows the order actually drawn and not the
                // order of the case, because another sheet moves nodes away from their place by
                // distance.
                const bool differs = d == 0 || stateOf(c.nodes[i]) != stateOf(c.nodes[s_ValuedDraws[d - 1].nodeIndex]);
                EXPECT_EQ(differs, draw.passSet) << "draw " << d << ", node " << i;
            }
            // Sorting removes the draw order, and comparing with 0 to n - 1 then proves that no
            // node was lost and none was drawn twice.
            std::sort(drawn.begin(), drawn.end());
            std::vector<uint32_t> everyNode(c.nodes.size());
            for (uint32_t i = 0; i < everyNode.size(); ++i)
                everyNode[i] = i;
            EXPECT_EQ(everyNode, drawn);
        }
    }
}

TEST_F(DrawListTest, ProbeVolumeParametersResetToNoVolumeAndFollowEachDrawsVolume)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    AddNode(Vector3f(0, 0, 5), {{material, -1}});
    ShaderFormPass& pass = *shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
    ShaderPassContext& context = GetDefaultPassContext();
    DeviceBuiltinValues& builtins = m_Device.GetBuiltinValuesForUpdate();

    ProbeVolumeState state;
    // A stale volume index, so the reset has to replace it with -1 for no volume and cannot pass
    // by leaving the state alone.
    state.currentVolume = 4;
    ResetProbeVolumeParameters(state, builtins);
    EXPECT_EQ(-1, state.currentVolume);
    const Vector4f& min = builtins.vectors[kShaderVecProbeVolumeMin];
    EXPECT_TRUE(std::isinf(min.x) && min.x < 0.0f);
    EXPECT_EQ(0.0f, min.w);
    EXPECT_TRUE(builtins.vectors[kShaderVecProbeVolumeSizeInv] == Vector4f(1, 1, 1, 0));
    EXPECT_TRUE(builtins.vectors[kShaderVecProbeVolumeParams] == Vector4f(0, 1, 1, 0));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Matrix4x4f::identity[i], builtins.matrices[kShaderMatProbeVolumeWorldToObject][i]);
    EXPECT_EQ(MakeDefaultProbeVolumeData().shTextures[0], builtins.textures[kShaderTexProbeVolumeSH].textureID);
    EXPECT_EQ(3, builtins.textures[kShaderTexProbeVolumeSH].dimension);

    ProbeVolumeDrawData volume = MakeDefaultProbeVolumeData();
    volume.center = Vector3f(1, 2, 3);
    volume.resolution = 8.0f;
    volume.localSpace = false;
    volume.shTextures[0] = 41;
    volume.shTextures[1] = 42;
    struct Case
    {
        const char* name;
        Vector3f extents;
        bool useVolume;
        int32_t lightingMode;
        Vector4f sizeInv;
        uint32_t texture;
    };
    // The inverse size is 1 / (2 * extent): extents of 2, 4 and 8 give 0.25, 0.125 and 0.0625.
    // Extents of zero give 1 in place of a division by zero, and so does a volume that is not
    // used. Lighting mode 3 takes the second texture, 42, where mode 2 takes the first, 41.
    const Case cases[] = {
        {"volume", Vector3f(2, 4, 8), true, 2, Vector4f(0.25f, 0.125f, 0.0625f, 0), 41},
        {"flat volume", Vector3f(0, 0, 0), true, 2, Vector4f(1, 1, 1, 0), 41},
        {"volume not used", Vector3f(2, 4, 8), false, 2, Vector4f(1, 1, 1, 0), 41},
        {"lighting mode 3", Vector3f(2, 4, 8), true, 3, Vector4f(0.25f, 0.125f, 0.0625f, 0), 42},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        volume.extents = c.extents;
        RecordedDraws().clear();
        DrawBatcher batcher(m_Device, m_Queue, true, false, false);
        batcher.ApplyPass(context, *material, &shader, pass, 0, 1, false, nullptr);
        // Leaves a draw pending on purpose, so that the next call has something to send out before
        // it changes the values.
        batcher.Add(0, 0);
        SetProbeVolumeParameters(batcher, volume, c.lightingMode, c.useVolume);
        // The pending draw went out with the values it was added under.
        EXPECT_EQ(1u, RecordedDraws().size());
        // The minimum corner is the centre minus the extents: for the first case (1 - 2, 2 - 4, 3
        // - 8) = (-1, -2, -5). It is written even when the volume is not used; the flag in x of
        // the parameters then says so.
        EXPECT_TRUE(builtins.vectors[kShaderVecProbeVolumeMin] ==
                    Vector4f(1 - c.extents.x, 2 - c.extents.y, 3 - c.extents.z, 0));
        EXPECT_TRUE(builtins.vectors[kShaderVecProbeVolumeSizeInv] == c.sizeInv);
        EXPECT_TRUE(builtins.vectors[kShaderVecProbeVolumeParams] == Vector4f(c.useVolume ? 1.0f : 0.0f, 0, 8, 0));
        EXPECT_EQ(c.texture, builtins.textures[kShaderTexProbeVolumeSH].textureID);
        // The values have to reach the batcher's property sheet by name as well as the device's
        // built-ins, which the expectations above covered.
        EXPECT_TRUE(batcher.GetSheet().HasProperty(FastPropertyName("vuruz_ProbeVolumeSizeInv")));
        EXPECT_TRUE(batcher.GetSheet().HasProperty(FastPropertyName("vuruz_ProbeVolumeSH")));
        batcher.End();
    }
}

TEST_F(DrawListTest, ReplacementShaderPicksTheSubShaderOfTheMaterialsTagValueOrSkipsTheSlot)
{
    const ShaderTagID renderType = ShaderTagNameToID("RenderType");
    // Builds a shader with one subshader per given value, in that order. A null value gives a
    // subshader without the tag, which is not the same as one whose value finds no match.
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
    // Nodes 1 and 2 drop out for different reasons: one has no RenderType at all, and the other's
    // Cutout has no counterpart in the replacement. Skipping applies to the slot, so neither falls
    // back to its own shader.
    BuildDrawLists(context, &replacement, renderType);
    ASSERT_EQ(1u, context.opaqueList.size());
    EXPECT_EQ(0u, context.opaqueList[0].nodeIndex);
    // Opaque is the replacement's second subshader, so an index of 1 shows that the tag was
    // matched and the first subshader not simply taken.
    EXPECT_EQ(1, context.opaqueList[0].subShaderIndex);
    EXPECT_EQ(&replacement, context.opaqueList[0].shader);
    EXPECT_TRUE(context.transparentList.empty());

    // Without a tag the replacement's first subshader draws everything.
    const SharedMaterialData::TagMap none;
    EXPECT_EQ(0, GetReplacementSubShaderIndex(&other, ReplacementShader{&replacement, 0}, none));
    // A material override wins over the shader's own tag.
    const SharedMaterialData::TagMap overrides = {{renderType, ShaderTagNameToID("Transparent")}};
    // The shader's own tag is Opaque and would give 1; the override to Transparent gives 0.
    EXPECT_EQ(0, GetReplacementSubShaderIndex(&opaque, ReplacementShader{&replacement, renderType}, overrides));
}

TEST_F(DrawListTest, MotionVectorItemsSkipStillObjectsUnlessTheyDrawTheirOwnMotion)
{
    Shader& plain = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    Shader& ownMotion = MakeLightModeShader("Test/Motion", {"FORWARDBASE", "MOTIONVECTORS"});
    SharedMaterialData* plainMaterial = MakeMaterial(plain);
    SharedMaterialData* motionMaterial = MakeMaterial(ownMotion);
    // The motion mode is stored in the renderer flags from this bit upwards.
    const uint32_t modeShift = 10;
    struct Case
    {
        SharedMaterialData* material;
        uint32_t mode;
        bool moved;
        bool drawn;
        bool ownPass;
    };
    // Mode 1 draws an object when it moved, mode 2 draws it even when still, and mode 0 leaves it
    // out even when it moved. The last case shows that a motion vector pass in the object's own
    // shader makes a still object in mode 1 draw.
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
        // The nodes all carry the current frame number, so within this frame only the previous
        // matrix tells a moved object from a still one.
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
    // Nodes 0 and 3 are left out: the first stood still in mode 1, and the other moved but has
    // mode 0.
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 4}), drawn);

    // A node moved in an older frame is still.
    context.rendererUpdateCounter = 13;
    items.clear();
    BuildMotionVectorItems(context, context.opaqueList, defaults, matrices, items);
    // With the counter at 13 the transforms of frame 12 are old, so node 1 no longer counts as
    // moved. Node 2 stays because of its mode, and node 4 because of its own pass.
    EXPECT_EQ(2u, items.size());
}
