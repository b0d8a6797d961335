#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Tests/Runtime/Camera/FakeRenderer.h"

namespace
{
typedef std::vector<std::string> Messages;

std::vector<uint32_t> s_TypeCalls;
void RecordType5(BaseRenderer** renderers, uint32_t count, RendererListContext* info)
{
    for (uint32_t i = 0; i < count; ++i)
        s_TypeCalls.push_back(renderers[i]->GetRendererType());
    EXPECT_EQ(1, info->cameraType);
}

class SceneRenderingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        DestroyRendererRegistry();
        s_TypeCalls.clear();
    }
    void TearDown() override
    {
        GetGlobalCallbacks().rendererTypeCallbacks[5].Unregister(&RecordType5);
        DestroyRendererRegistry();
        CameraTest::TearDown();
    }
    // A renderer in the registry, in front of the default camera.
    void Place(FakeRenderer& renderer, float z, bool willRenderObject = false)
    {
        renderer.UpdateSceneState();
        RendererRegistry& registry = GetRendererRegistry();
        registry.GetBounds()[renderer.GetSceneHandle()] = AABB(Vector3f(0, 0, z), Vector3f(1, 1, 1));
        if (willRenderObject)
            registry.GetEntries()[renderer.GetSceneHandle()].packed |= RendererEntry::kHandlesWillRenderObject;
    }
};
} // namespace

TEST_F(SceneRenderingTest, OnlyVisibleRenderersThatAskHearOnWillRenderObject)
{
    FakeRenderer asks(2), silent(2), hidden(2);
    Place(asks, 10.0f, true);
    Place(silent, 12.0f);
    Place(hidden, -10.0f, true);
    Camera& camera = NewCamera("Cam");
    CullResults results;
    camera.Cull(results, 0);
    std::sort(asks.messages.begin(), asks.messages.end());
    EXPECT_EQ((Messages{"OnBecameVisible", "OnWillRenderObject"}), asks.messages);
    EXPECT_EQ(Messages{"OnBecameVisible"}, silent.messages);
    EXPECT_TRUE(hidden.messages.empty());
    EXPECT_FALSE(GetRendererRegistry().IsLocked());
}

TEST_F(SceneRenderingTest, TypeCallbacksSeeOnlyTheirTypeAndOnlyWhenRegistered)
{
    FakeRenderer sprite(5), mesh(1);
    Place(sprite, 10.0f);
    Place(mesh, 10.0f);
    Camera& camera = NewCamera("Cam");
    CameraRenderInfo info;
    MakeCameraRenderInfo(info, camera, camera.GetWorldToCameraMatrix());
    {
        CullResults results;
        camera.Cull(results, 0);
        for (int t = 0; t < kRendererTypeVisibleCount; ++t)
            EXPECT_TRUE(results.rendererTypeVisible[t].empty()) << t;
    }
    GetGlobalCallbacks().rendererTypeCallbacks[5].Register(&RecordType5);
    CullResults results;
    camera.Cull(results, 0);
    ASSERT_EQ(1u, results.rendererTypeVisible[5].size());
    EXPECT_TRUE(results.rendererTypeVisible[1].empty());
    InvokeRendererTypeCallbacks(results.rendererTypeVisible, info);
    EXPECT_EQ(std::vector<uint32_t>{5}, s_TypeCalls);
}

TEST_F(SceneRenderingTest, SnapshotIsMadeOnceAndHoldsTheVisibleNodes)
{
    {
        CullResults never;
        EXPECT_EQ(nullptr, never.GetRendererSceneSnapshot());
    }
    FakeRenderer front(2), behind(2);
    Place(front, 10.0f);
    Place(behind, -10.0f);
    Camera& camera = NewCamera("Cam");
    CullResults results;
    camera.Cull(results, 0);
    RendererSceneSnapshot* snapshot = results.GetOrCreateRendererSceneSnapshot();
    ASSERT_NE(nullptr, snapshot);
    EXPECT_EQ(snapshot, results.GetOrCreateRendererSceneSnapshot());
    EXPECT_EQ(1, snapshot->GetRefCount());
    ASSERT_EQ(1u, snapshot->mainQueue.rendererNodeCount);
    EXPECT_EQ(&front, snapshot->mainQueue.GetNode(0).renderer);
    EXPECT_EQ(0u, snapshot->secondQueue.GetNodeCount());
    // A render job's reference keeps it alive after the results let go.
    snapshot->AddRef();
    results.ReleaseRendererSceneSnapshot();
    EXPECT_EQ(nullptr, results.GetRendererSceneSnapshot());
    EXPECT_EQ(1, snapshot->GetRefCount());
    snapshot->Release();
}

namespace
{
int s_DrawStandIn;
void DrawObject(const RenderNodeQueue&, uint32_t, int32_t, void*) {}
} // namespace

TEST_F(SceneRenderingTest, PerObjectCallbacksBecomeNodesForCamerasThatSeeTheirLayer)
{
    FakeRenderer front(2);
    Place(front, 10.0f);
    Camera& camera = NewCamera("Cam");
    GameObject& onLayer3 = camera.GetGameObject();
    onLayer3.SetLayer(3);
    RenderManager& manager = GetRenderManager();
    manager.SetExtraNodeSource(7, RenderObjectNodeSource{&onLayer3, 3000, &DrawObject, nullptr, &s_DrawStandIn});
    manager.SetCurrentCamera(&camera, nullptr);
    for (uint32_t mask : {0xFFFFFFFFu, ~(1u << 3)})
    {
        camera.SetCullingMask(mask);
        CullResults results;
        camera.Cull(results, 0);
        RenderNodeQueue queue(kMemTempJobAlloc);
        BuildRenderNodeQueue(results, kRenderNodeCameraFlags, queue);
        const uint32_t extra = mask == 0xFFFFFFFFu ? 1u : 0u;
        ASSERT_EQ(extra, queue.extraNodeCount) << mask;
        ASSERT_EQ(queue.rendererNodeCount + extra, queue.GetNodeCount());
        if (extra != 0)
        {
            const RenderNode& node = queue.GetNode(queue.rendererNodeCount);
            EXPECT_EQ(RenderNode::kNodeKindObjectCallback, node.nodeKind);
            EXPECT_EQ(3000, node.layer);
            EXPECT_EQ(&s_DrawStandIn, node.customData);
            EXPECT_EQ(&DrawObject, node.drawNode);
        }
    }
    manager.RemoveExtraNodeSource(7);
}

namespace
{
struct Listener
{
    OnRenderObjectNode node;
    std::vector<int>* calls;
    int id;
    Listener* leaveWith = nullptr;
};
void CallListener(void* userData)
{
    Listener& listener = *static_cast<Listener*>(userData);
    listener.calls->push_back(listener.id);
    if (listener.leaveWith != nullptr)
    {
        GetRenderManager().RemoveOnRenderObject(listener.node);
        GetRenderManager().RemoveOnRenderObject(listener.leaveWith->node);
    }
}
} // namespace

TEST_F(CameraTest, OnRenderObjectWalkSurvivesBehavioursLeaving)
{
    std::vector<int> calls;
    Listener listeners[4];
    for (int i = 0; i < 4; ++i)
    {
        listeners[i].calls = &calls;
        listeners[i].id = i;
        listeners[i].node.call = &CallListener;
        listeners[i].node.userData = &listeners[i];
        GetRenderManager().AddOnRenderObject(listeners[i].node);
    }
    // Listener 1 leaves, taking listener 2 with it.
    listeners[1].leaveWith = &listeners[2];
    GetRenderManager().CallOnRenderObject();
    EXPECT_EQ((std::vector<int>{0, 1, 3}), calls);
    calls.clear();
    GetRenderManager().CallOnRenderObject();
    EXPECT_EQ((std::vector<int>{0, 3}), calls);
    for (Listener& listener : listeners)
        GetRenderManager().RemoveOnRenderObject(listener.node);
}

TEST_F(SceneRenderingTest, SnapshotCopiesLightsAndProbesWithOrWithoutPerRendererAssignment)
{
    for (bool assign : {true, false})
    {
        SCOPED_TRACE(assign);
        SharedLightState* light = VZ_NEW_ALIGNED(SharedLightState, kMemTempAlloc, 16)(kMemTempAlloc);
        {
            CullResults results;
            results.assignLightsAndProbesPerRenderer = assign;
            VisibleLightData record = {};
            record.light = light;
            results.visibleLights.Append(record);
            results.visibleReflectionProbes.push_back(CulledReflectionProbe{AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)), 7});
            results.cullingDone = true;
            RendererSceneSnapshot* snapshot = results.GetOrCreateRendererSceneSnapshot();
            ASSERT_EQ(1u, snapshot->visibleLights.GetCount());
            EXPECT_EQ(light, snapshot->visibleLights.records[0].light);
            // The results and the snapshot hold one reference each, besides the creator's.
            EXPECT_EQ(3, light->GetRefCount());
            ASSERT_EQ(1u, snapshot->reflectionProbes.size());
            EXPECT_EQ(7, snapshot->reflectionProbes[0].managerIndex);
        }
        EXPECT_EQ(1, light->GetRefCount());
        light->Release();
    }
}
