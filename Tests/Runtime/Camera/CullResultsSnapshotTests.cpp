/*
 * Follows a camera's cull from the renderer registry to the data that rendering reads. Fake
 * renderers are placed in the registry, Camera::Cull fills a CullResults, and from that come
 * visibility messages, per-type callback lists, node queues and a snapshot that is created on
 * request. The snapshot shares reference-counted lights and light probe data and copies the rest
 * through installable source functions. Registry, callbacks, sources and managers are global, so
 * the fixtures reset them around each test. Many checks are reference counts, because snapshots
 * and probe records may outlive the results or settings they came from.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/SharedLightProbeData.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Tests/Runtime/Camera/FakeRenderer.h"

namespace
{
typedef std::vector<std::string> Messages;

// Global because the callback is a plain function without user data; SetUp empties it so calls
// from one test do not count in another.
std::vector<uint32_t> s_TypeCalls;
void RecordType5(BaseRenderer** renderers, uint32_t count, RendererListContext* info)
{
    for (uint32_t i = 0; i < count; ++i)
        s_TypeCalls.push_back(renderers[i]->GetRendererType());
    EXPECT_EQ(1, info->cameraType);
}

// Gives each test an empty renderer registry and a way to put fake renderers into it with chosen
// bounds.
class SceneRenderingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Drops entries left by earlier tests, which would otherwise appear in this test's cull.
        DestroyRendererRegistry();
        s_TypeCalls.clear();
    }
    void TearDown() override
    {
        // Done here rather than in the test that registers it, so a failed ASSERT cannot leave the
        // callback installed. It also runs for tests that never registered it.
        GetGlobalCallbacks().rendererTypeCallbacks[5].Unregister(&RecordType5);
        DestroyRendererRegistry();
        CameraTest::TearDown();
    }
    // A renderer in the registry, in front of the default camera.
    void Place(FakeRenderer& renderer, float z, bool willRenderObject = false)
    {
        // Must come first: it puts the renderer into the registry, and the scene handle used as
        // index below is valid from then on.
        renderer.UpdateSceneState();
        RendererRegistry& registry = GetRendererRegistry();
        // Written straight into the registry, so the cull sees a box reaching 1 unit each way
        // around (0, 0, z). The tests use z = 10 for visible and z = -10 for behind the camera.
        registry.GetBounds()[renderer.GetSceneHandle()] = AABB(Vector3f(0, 0, z), Vector3f(1, 1, 1));
        if (willRenderObject)
            registry.GetEntries()[renderer.GetSceneHandle()].packed |= RendererEntry::kHandlesWillRenderObject;
    }
};
} // namespace

TEST_F(SceneRenderingTest, OnlyVisibleRenderersThatAskHearOnWillRenderObject)
{
    // The three separate the two conditions: asks is visible and flagged, silent is visible
    // without the flag, and hidden is flagged but behind the camera.
    FakeRenderer asks(2), silent(2), hidden(2);
    Place(asks, 10.0f, true);
    Place(silent, 12.0f);
    Place(hidden, -10.0f, true);
    Camera& camera = NewCamera("Cam");
    CullResults results;
    camera.Cull(results, 0);
    // Visibility first: "OnWillRenderObject" comes after the after-culling callbacks.
    EXPECT_EQ((Messages{"OnBecameVisible", "OnWillRenderObject"}), asks.messages);
    EXPECT_EQ(Messages{"OnBecameVisible"}, silent.messages);
    EXPECT_TRUE(hidden.messages.empty());
    // The cull must give up its lock on the registry before it returns, or later changes to the
    // registry would meet a locked one.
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
        // Both renderers are visible here, yet the lists stay empty: a type's list is gathered
        // only when a callback is registered for that type.
        CullResults results;
        camera.Cull(results, 0);
        for (int t = 0; t < kRendererTypeVisibleCount; ++t)
            EXPECT_TRUE(results.rendererTypeVisible[t].empty()) << t;
    }
    // Has to precede the cull, because the cull decides which lists to fill. Invoking the
    // callbacks is a separate step on the finished lists.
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
        // The snapshot is not built by the constructor, and results without one must also be
        // destroyed without trouble.
        CullResults never;
        EXPECT_EQ(nullptr, never.sharedScene);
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
    // Asking twice returned the same object without adding a reference, so callers that keep the
    // pointer must call AddRef themselves.
    EXPECT_EQ(1, snapshot->GetRefCount());
    // The renderer at z = -10 was culled, so only front became a node.
    ASSERT_EQ(1u, snapshot->mainQueue.rendererNodeCount);
    EXPECT_EQ(&front, snapshot->mainQueue.GetNode(0).renderer);
    EXPECT_EQ(0u, snapshot->secondQueue.GetNodeCount());
    // A render job's reference keeps it alive after the results let go.
    snapshot->AddRef();
    // Drops the count from 2 to 1 and clears the pointer. The Release at the end of the test gives
    // up the last reference, after which the snapshot must not be used.
    results.ReleaseRendererSceneSnapshot();
    EXPECT_EQ(nullptr, results.sharedScene);
    EXPECT_EQ(1, snapshot->GetRefCount());
    snapshot->Release();
}

namespace
{
// Stand-ins for what the layers above the camera library hand the snapshot.
int s_ContextStandIn;
int s_ContextsDestroyed = 0;
const SharedLightProbeData* s_ContextProbes = nullptr;
// The ids 91 and 92 differ so that a mix-up between records and defaults would show.
void CopyProbeScene(ReflectionProbeSceneData& out)
{
    out.boxes.push_back(ReflectionProbeBox{Vector3f(1, 2, 3), Vector3f(4, 5, 6)});
    ReflectionProbeRecord record = {};
    record.textureID = 91;
    out.records.push_back(record);
    out.defaults[1].textureID = 92;
}
// The records' layout is the registry's business; the snapshot only keeps and frees the block.
void* s_SortingBlock = nullptr;
// The block is allocated with the label the snapshot passes in, since the snapshot frees it later.
// The return value is the group count, which the test expects to find in sortingGroupCount.
uint32_t CopySortingGroups(MemLabelId label, SortingGroupSortData*& out)
{
    EXPECT_EQ(kMemTempJobAlloc, label);
    s_SortingBlock = VZ_MALLOC(label, 64);
    out = static_cast<SortingGroupSortData*>(s_SortingBlock);
    return 2;
}
// Hands out the address of a static int as an opaque context. Nothing may dereference it; it
// serves to be recognised again in DestroyContext. The probe data is noted so the test can compare
// it with the snapshot's.
LightProbeContext* CreateContext(MemLabelId label, const SharedLightProbeData* probes)
{
    EXPECT_EQ(kMemTempJobAlloc, label);
    s_ContextProbes = probes;
    return reinterpret_cast<LightProbeContext*>(&s_ContextStandIn);
}
// Counts calls so the test can tell that the context lives as long as the snapshot and is
// destroyed once.
void DestroyContext(LightProbeContext* context, MemLabelId)
{
    EXPECT_EQ(reinterpret_cast<LightProbeContext*>(&s_ContextStandIn), context);
    ++s_ContextsDestroyed;
}
bool OnlyRealtimeBakesSupported(int32_t bakeType)
{
    return bakeType == 4;
}

// The object is owned by the caller, who ends it with DestroySingleObject. ResetFields runs before
// first use so the fields hold their defaults.
template <class T> T& NewManager()
{
    Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    object->ResetFields();
    return static_cast<T&>(*object);
}

// Five probes around one tetrahedron, each probe's last coefficient telling it apart.
void FillProbes(LightProbes& probes, size_t bakedCount)
{
    for (int i = 0; i < 5; ++i)
        probes.m_Data.positions.push_back(Vector3f(static_cast<float>(i), 0, 0));
    Tetrahedron cell = {};
    for (int i = 0; i < 4; ++i)
        cell.indices[i] = i;
    probes.m_Data.tetrahedra.push_back(cell);
    // Sized separately from the five positions, so a test can ask for coefficients that do not
    // cover every probe.
    probes.m_BakedCoefficients.resize(bakedCount);
    // Index 26 is the last of 27 values, 9 for each of three color channels. Probe 4 gets 4.5, for
    // example.
    for (size_t i = 0; i < bakedCount; ++i)
        probes.m_BakedCoefficients[i].GetPtr()[26] = static_cast<float>(i) + 0.5f;
}

// Adds a LightmapSettings manager to the scene fixture, since the snapshot takes its light probe
// data and realtime GI switch from it.
class SnapshotSceneDataTest : public SceneRenderingTest
{
protected:
    void SetUp() override
    {
        SceneRenderingTest::SetUp();
        m_Lightmaps = &NewManager<LightmapSettings>();
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, m_Lightmaps);
    }
    void TearDown() override
    {
        // The sources and the query are global function pointers, so they are cleared to keep
        // later tests from calling into this one.
        SetRendererSceneSnapshotSources(RendererSceneSnapshotSources{});
        SetLightmapBakeTypeSupportQuery(nullptr);
        // The context lets go of the manager before it is destroyed, so no lookup can return a
        // dangling pointer in between.
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
        DestroySingleObject(m_Lightmaps);
        SceneRenderingTest::TearDown();
    }
    LightmapSettings* m_Lightmaps = nullptr;
};
} // namespace

TEST_F(SnapshotSceneDataTest, SnapshotCopiesTheSceneDataItsSourcesGive)
{
    FakeRenderer front(2);
    Place(front, 10.0f);
    Camera& camera = NewCamera("Cam");
    // The second pass runs without sources or query and shows that the snapshot then stays empty
    // in those parts instead of calling null functions.
    for (bool installed : {true, false})
    {
        SCOPED_TRACE(installed);
        RendererSceneSnapshotSources sources = {};
        if (installed)
            sources =
                RendererSceneSnapshotSources{&CopyProbeScene, &CopySortingGroups, &CreateContext, &DestroyContext};
        SetRendererSceneSnapshotSources(sources);
        SetLightmapBakeTypeSupportQuery(installed ? &OnlyRealtimeBakesSupported : nullptr);
        s_ContextsDestroyed = 0;
        s_ContextProbes = nullptr;
        // Declared outside the inner scope to look at the count after the snapshot is gone. The
        // record is still alive then because the settings hold their own reference.
        SharedLightProbeData* probeData = nullptr;
        {
            CullResults results;
            camera.Cull(results, 0);
            RendererSceneSnapshot& snapshot = *results.GetOrCreateRendererSceneSnapshot();
            EXPECT_EQ(installed ? 1u : 0u, snapshot.reflectionProbeData.boxes.size());
            EXPECT_EQ(installed ? 2u : 0u, snapshot.sortingGroupCount);
            EXPECT_EQ(installed ? s_SortingBlock : nullptr, static_cast<void*>(snapshot.sortingGroups));
            // Realtime GI needs a pipeline that bakes realtime lightmaps; the settings enable it by default.
            EXPECT_EQ(installed ? 1u : 0u, snapshot.realtimeGIEnabled);
            EXPECT_EQ(installed, snapshot.lightProbeContext != nullptr);
            if (installed)
            {
                ASSERT_EQ(1u, snapshot.reflectionProbeData.records.size());
                EXPECT_EQ(91u, snapshot.reflectionProbeData.records[0].textureID);
                EXPECT_EQ(92u, snapshot.reflectionProbeData.defaults[1].textureID);
                EXPECT_EQ(5.0f, snapshot.reflectionProbeData.boxes[0].extents.y);
                // The context is made over the probe data the snapshot holds.
                EXPECT_EQ(snapshot.lightProbes, s_ContextProbes);
            }
            // No proxy volume registers in this engine: the copied table is empty and disabled.
            EXPECT_TRUE(snapshot.lightProbeProxyVolumes.empty());
            EXPECT_FALSE(snapshot.lightProbeProxyVolumesEnabled);
            // The settings keep the default record and the snapshot holds a second reference.
            probeData = snapshot.lightProbes;
            ASSERT_NE(nullptr, probeData);
            EXPECT_EQ(2, probeData->refCount.load());
            EXPECT_EQ(0, s_ContextsDestroyed);
        }
        // Leaving the scope destroyed the results and with them the last reference to the
        // snapshot, which destroys its context. Without sources there was no context to destroy.
        EXPECT_EQ(installed ? 1 : 0, s_ContextsDestroyed);
        EXPECT_EQ(1, probeData->refCount.load());
    }
    // Switched off in the settings, realtime GI stays off whatever the pipeline supports.
    SetLightmapBakeTypeSupportQuery(&OnlyRealtimeBakesSupported);
    // Realtime GI needs both the pipeline's support and this setting, and here just the setting is
    // missing.
    m_Lightmaps->GetGISettingsForUpdate().m_EnableRealtimeLightmaps = false;
    CullResults results;
    camera.Cull(results, 0);
    EXPECT_EQ(0u, results.GetOrCreateRendererSceneSnapshot()->realtimeGIEnabled);
}

TEST_F(SnapshotSceneDataTest, DefaultLightProbeRecordIsMadeOnceAndOutlivesTheSettingsWhileHeld)
{
    SharedLightProbeData* first = m_Lightmaps->AcquireSharedLightProbeData();
    SharedLightProbeData* second = m_Lightmaps->AcquireSharedLightProbeData();
    ASSERT_EQ(first, second);
    // One reference belongs to the settings and one to each of the two Acquire calls, so every
    // Acquire needs its own Release.
    EXPECT_EQ(3, first->refCount.load());
    EXPECT_EQ(kMemDefault, first->label);
    EXPECT_EQ(1, first->formatVersion[0]);
    EXPECT_EQ(1, first->formatVersion[1]);
    EXPECT_EQ(0u, first->probeCount);
    EXPECT_EQ(nullptr, first->coefficients);
    EXPECT_EQ(nullptr, first->tetrahedra);
    EXPECT_EQ(0, first->hintRange[0]);
    EXPECT_EQ(8, first->hintRange[1]);
    EXPECT_EQ(1.0f, first->scale[2]);
    EXPECT_EQ(0.0f, first->scale[3]);
    EXPECT_EQ(1.0f, first->intensity);
    EXPECT_EQ(1, first->enabled[1]);
    second->Release();
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
    DestroySingleObject(m_Lightmaps);
    // TearDown destroys whatever m_Lightmaps points to, so it needs a live object in place of the
    // one just destroyed.
    m_Lightmaps = &NewManager<LightmapSettings>();
    // A render job's reference keeps the record after the scene's settings went.
    EXPECT_EQ(1, first->refCount.load());
    first->Release();
}

TEST_F(SnapshotSceneDataTest, LightProbeDataIsACopyOfTheSceneProbesRemadeWhenTheyChange)
{
    LightProbes& probes = NewManager<LightProbes>();
    FillProbes(probes, 5);
    // The settings refer to the probes by instance id, not by pointer.
    m_Lightmaps->SetLightProbesID(probes.GetInstanceID());
    SharedLightProbeData* baked = m_Lightmaps->AcquireSharedLightProbeData();
    ASSERT_EQ(5u, baked->probeCount);
    ASSERT_NE(nullptr, baked->coefficients);
    EXPECT_EQ(4.5f, baked->coefficients[4].GetPtr()[26]);
    ASSERT_EQ(1u, baked->tetrahedronCount);
    EXPECT_EQ(3, baked->tetrahedra[0].indices[3]);
    // The record has its own coefficient array, so later changes to the probes cannot reach a
    // reader of the record.
    EXPECT_NE(probes.m_BakedCoefficients.data(), baked->coefficients);
    // Unchanged probes: the same record.
    SharedLightProbeData* again = m_Lightmaps->AcquireSharedLightProbeData();
    EXPECT_EQ(baked, again);
    again->Release();

    // Realtime coefficients replace the baked ones; the holder of the old record keeps its values.
    std::vector<SphericalHarmonicsL2> realtime(5);
    realtime[4].GetPtr()[26] = 9.0f;
    ASSERT_TRUE(probes.SetRealtimeCoefficients(realtime.data(), realtime.size()));
    SharedLightProbeData* live = m_Lightmaps->AcquireSharedLightProbeData();
    // The change is noticed at the next Acquire, which builds a new record instead of rewriting
    // the one others may be reading.
    ASSERT_NE(baked, live);
    EXPECT_EQ(9.0f, live->coefficients[4].GetPtr()[26]);
    // The settings have moved their reference to the new record, so the test's own is the last one
    // on the old.
    EXPECT_EQ(1, baked->refCount.load());
    EXPECT_EQ(4.5f, baked->coefficients[4].GetPtr()[26]);
    baked->Release();
    live->Release();

    // Other probes whose baked coefficients do not cover every probe: a record without probes.
    LightProbes& broken = NewManager<LightProbes>();
    // Four coefficient sets for five positions. The record drops the tetrahedra along with the
    // probes, as their indices would refer to probes that are not there.
    FillProbes(broken, 4);
    m_Lightmaps->SetLightProbesID(broken.GetInstanceID());
    SharedLightProbeData* empty = m_Lightmaps->AcquireSharedLightProbeData();
    EXPECT_EQ(0u, empty->probeCount);
    EXPECT_EQ(0u, empty->tetrahedronCount);
    EXPECT_EQ(nullptr, empty->coefficients);
    EXPECT_EQ(nullptr, empty->tetrahedra);
    empty->Release();
    DestroySingleObject(&broken);
    DestroySingleObject(&probes);
}

namespace
{
int s_DrawStandIn;
// Empty because the test compares its address and does not execute the node.
void DrawObject(const RenderNodeQueue&, uint32_t, int32_t, void*) {}
} // namespace

TEST_F(SceneRenderingTest, PerObjectCallbacksBecomeNodesForCamerasThatSeeTheirLayer)
{
    FakeRenderer front(2);
    Place(front, 10.0f);
    Camera& camera = NewCamera("Cam");
    // The camera's own game object doubles as the one with the callback, so its layer 3 is what
    // the culling mask is tested against.
    GameObject& onLayer3 = camera.GetGameObject();
    onLayer3.SetLayer(3);
    RenderManager& manager = GetRenderManager();
    manager.SetExtraNodeSource(7, RenderObjectNodeSource{&onLayer3, 3000, &DrawObject, nullptr, &s_DrawStandIn});
    manager.SetCurrentCamera(&camera, nullptr);
    // The first mask sees all layers, the second all except layer 3, so the extra node appears in
    // the first pass and is missing in the second.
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
            // Extra nodes follow the renderer nodes, so the first one has index rendererNodeCount.
            const RenderNode& node = queue.GetNode(queue.rendererNodeCount);
            EXPECT_EQ(RenderNode::kNodeKindObjectCallback, node.nodeKind);
            // This is the 3000 given when the source was set, not the game object's layer 3.
            EXPECT_EQ(3000, node.layer);
            EXPECT_EQ(&s_DrawStandIn, node.customData);
            EXPECT_EQ(&DrawObject, node.drawNode);
        }
    }
    // The source points at the camera's game object and has to leave the manager before that
    // object goes away.
    manager.RemoveExtraNodeSource(7);
}

namespace
{
// Must stay at one address while registered, because its node's userData points back to it. With
// leaveWith set, being called makes it remove both itself and that other listener.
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
        // Runs in the middle of CallOnRenderObject's walk, so the walk may not rely on the current
        // node or its successor still being linked.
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
    // Listener 2 was removed before its turn and is skipped, while the walk still reaches 3.
    EXPECT_EQ((std::vector<int>{0, 1, 3}), calls);
    calls.clear();
    GetRenderManager().CallOnRenderObject();
    EXPECT_EQ((std::vector<int>{0, 3}), calls);
    // Listeners 1 and 2 are already out of the list, so removing a node that is not registered
    // must have no effect. The others have to go before the array leaves scope.
    for (Listener& listener : listeners)
        GetRenderManager().RemoveOnRenderObject(listener.node);
}

TEST_F(SceneRenderingTest, SnapshotCopiesLightsAndProbesWithOrWithoutPerRendererAssignment)
{
    // The snapshot must carry lights and probes in both modes, not just when they are assigned to
    // renderers.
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
            VisibleProbeData probe = {};
            probe.bounds = AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
            probe.index = 7;
            results.visibleReflectionProbes.push_back(probe);
            // The results are filled by hand and no cull runs, so they are marked as finished
            // before the snapshot is requested.
            results.cullingDone = true;
            RendererSceneSnapshot* snapshot = results.GetOrCreateRendererSceneSnapshot();
            ASSERT_EQ(1u, snapshot->lights.GetCount());
            EXPECT_EQ(light, snapshot->lights.records[0].light);
            // The results and the snapshot hold one reference each, besides the creator's.
            EXPECT_EQ(3, light->GetRefCount());
            ASSERT_EQ(1u, snapshot->probes.size());
            EXPECT_EQ(7u, snapshot->probes[0].index);
        }
        // The results have gone out of scope and taken the snapshot with them, which returns both
        // of their references and leaves the creator's.
        EXPECT_EQ(1, light->GetRefCount());
        light->Release();
    }
}
