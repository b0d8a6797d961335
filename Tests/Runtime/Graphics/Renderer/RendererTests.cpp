/*
 * Drives a minimal renderer class through the engine's real registration, scene registry and
 * transform update code, and checks sort keys, scene membership, bounds, visibility, probe
 * anchors, materials, static batching and scene masks. The fixture registers the class before the
 * engine's classes are initialised and hooks it into the update manager afterwards, so that a
 * component added to an active object enters the registry by itself. Transform changes reach world
 * bounds through a refresh, which a test either runs for the whole registry or triggers through a
 * query on one renderer. Several tests replace process-wide state, such as the tag manager, the
 * hierarchy hooks or the anchor manager, and put it back or destroy it as their last step.
 */
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/ReflectionProbeAnchorManager.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/SortingGroupRegistry.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"

namespace
{
// Filled in by RegisterRendererClass during set-up; the factory, GetType and the update callback
// all refer to this one record, so it has to outlive every renderer made from it.
Vuruz::Type s_TestRendererType;
// An unused renderer row, so the test type owns its update slot.
constexpr uint32_t kTestRendererType = 4;

// The least a renderer needs to be created as a component: a row for the update manager and a
// type. All the behaviour under test comes from Renderer.
class TestRenderer : public Renderer
{
public:
    // The row passed here has to be the one AfterClassInitialize registers callbacks for, since
    // that is what ties an instance to UpdateTestRenderers.
    TestRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kTestRendererType, label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_TestRendererType; }
};

// The update manager's callback for row 4. It passes the changed entries on with the test type, so
// nodes that carry no TestRenderer are left out; the unnamed array of 64-bit words is not used.
void UpdateTestRenderers(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t*, uint32_t count)
{
    UpdateRendererTransformsOfType(job, entries, count, &s_TestRendererType, ~0u);
}

// Puts the test type in place in two steps, because a type has to be known before class
// initialisation while the update manager's row is filled after it.
class RendererTest : public RendererTestBase
{
protected:
    void RegisterTestTypes() override
    {
        RegisterRendererClass(s_TestRendererType, &NativeObjectFactory<TestRenderer>, "TestRenderer", 920171);
    }
    void AfterClassInitialize() override
    {
        // Row 4 gets the test's own update callback, but the manager's stock functions for
        // preparing and finishing, so the batching and the write into the registry are the
        // engine's code.
        GetRendererUpdateManager().RegisterRendererType(kTestRendererType, 0, &UpdateTestRenderers,
                                                        &RendererUpdateManager::PrepareAllJob,
                                                        &RendererUpdateManager::PrepareOneJob,
                                                        &RendererUpdateManager::FinishJob);
    }

    // Goes through the normal component path, so on an active object the renderer is already in
    // the scene when this returns. The downcast holds because the type's factory creates
    // TestRenderer objects.
    static TestRenderer& AddRenderer(GameObject& gameObject)
    {
        Vuruz::Component* component =
            GameObject::AddComponentInternal(gameObject, &s_TestRendererType, nullptr, nullptr, nullptr);
        return *static_cast<TestRenderer*>(component);
    }
};
} // namespace

// Both halves of the key are biased by 0x8000, so an unsigned comparison sorts signed values
// correctly. Layer value 0 gives the upper half 0x8000; order -1 gives the lower half 0x7FFF,
// which is below the 0x8000 of order 0.
TEST_F(RendererTest, SortKeyOrdersByLayerValueThenOrder)
{
    GameObject& gameObject = CreateGameObject("Sprite", "Transform", nullptr);
    TestRenderer& renderer = AddRenderer(gameObject);
    EXPECT_EQ(0x80008000u, renderer.GetSortKey());

    struct Case
    {
        int16_t order;
        uint32_t key;
    };
    // The extremes show that the order never carries into the layer half: 32767 + 0x8000 is 0xFFFF
    // and -32768 + 0x8000 is 0.
    const Case cases[] = {{1, 0x80008001u}, {-1, 0x80007FFFu}, {32767, 0x8000FFFFu}, {-32768, 0x80000000u}};
    for (const Case& c : cases)
    {
        renderer.SetSortingOrder(c.order);
        EXPECT_EQ(c.key, renderer.GetSortKey()) << c.order;
    }
}

// A layer has a unique id, which callers set, and a value, which follows its place in the tag
// manager's list and goes into the key. The test tells the two apart by using ids whose numeric
// order differs from the list order.
TEST_F(RendererTest, SortingLayerIDsSetTheLayerValueAndUnknownOnesChangeNothing)
{
    TagManager& tags = NewTagManagerWithThreeLayers();
    Object* previous = GetManagerPtrFromContext(ManagerContext::kTagManager);
    // The renderer looks layers up through the manager context, so the three-layer manager has to
    // be installed before any id is set.
    SetManagerPtrInContext(ManagerContext::kTagManager, &tags);

    GameObject& gameObject = CreateGameObject("Sprite", "Transform", nullptr);
    TestRenderer& renderer = AddRenderer(gameObject);
    renderer.SetSortingOrder(5);
    renderer.SetSortingLayerID(99);
    const int16_t frontValue = renderer.GetSortingLayer();
    EXPECT_EQ(99, renderer.GetSortingLayerID());
    // The expected key is built from the value read back, not from a fixed number. A layer value
    // of 1, for example, would give 0x8001 above 0x8005, the latter being order 5 plus the bias.
    EXPECT_EQ(((static_cast<uint32_t>(frontValue + 0x8000) & 0xFFFFu) << 16) | 0x8005u, renderer.GetSortKey());
    // Id 77 belongs to the layer listed before "Default", so its value must be lower than that of
    // id 99.
    renderer.SetSortingLayerID(77);
    EXPECT_LT(renderer.GetSortingLayer(), frontValue);
    EXPECT_EQ(77, renderer.GetSortingLayerID());

    const uint32_t key = renderer.GetSortKey();
    const int16_t layer = renderer.GetSortingLayer();
    // No layer has id 4. The call logs and leaves layer, order and key as they were, so a bad id
    // can't move a renderer to another layer.
    renderer.SetSortingLayerID(4);
    EXPECT_TRUE(Logged(kInvalidSortingLayerIDMessage));
    EXPECT_EQ(layer, renderer.GetSortingLayer());
    EXPECT_EQ(5, renderer.GetSortingOrder());
    EXPECT_EQ(key, renderer.GetSortKey());

    // The context is global, so the previous manager goes back in before the test ends.
    SetManagerPtrInContext(ManagerContext::kTagManager, previous);
}

// Being enabled and being in the scene are separate states: registration needs both the renderer's
// own flag and an active object, and losing either one removes the entry.
TEST_F(RendererTest, AnEnabledRendererOnAnInactiveObjectRegistersWhenTheObjectActivates)
{
    GameObject& gameObject = CreateGameObject("Sprite", "Transform", nullptr);
    // The object is deactivated before the component is added, so that adding it can't register
    // it.
    gameObject.SetActive(false);
    TestRenderer& renderer = AddRenderer(gameObject);
    ASSERT_TRUE(renderer.GetEnabled());
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(0, GetRendererRegistry().GetEntryCount());

    gameObject.SetActive(true);
    ASSERT_TRUE(renderer.IsInScene());
    ASSERT_EQ(1, GetRendererRegistry().GetEntryCount());
    EXPECT_EQ(&renderer, static_cast<Renderer*>(GetRendererRegistry().GetEntries()[0].renderer));

    // Disabling, or deactivating the object, takes it out again.
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    renderer.SetEnabled(true);
    EXPECT_TRUE(renderer.IsInScene());
    gameObject.SetActive(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(0, GetRendererRegistry().GetEntryCount());
}

// Follows a change from the transforms through the refresh into both copies of the bounds, the
// renderer's own worldBounds and the registry's array, which have to agree.
TEST_F(RendererTest, BoundsRefreshFollowsTheParentChainIntoTheRegistry)
{
    GameObject& parentObject = CreateGameObject("Parent", "Transform", nullptr);
    GameObject& childObject = CreateGameObject("Child", "Transform", nullptr);
    Transform& parent = *parentObject.QueryComponent<Transform>();
    Transform& child = *childObject.QueryComponent<Transform>();
    child.SetParent(&parent, false);
    parent.SetLocalPosition(Vector3f(10, 0, 0));
    parent.SetLocalScale(Vector3f(2, 2, 2));
    child.SetLocalPosition(Vector3f(1, 1, 0));
    TestRenderer& renderer = AddRenderer(childObject);
    ASSERT_TRUE(renderer.IsInScene());
    // The field is written directly, which notifies nobody; BoundsChanged is what makes the next
    // refresh take the new local bounds into account.
    renderer.localBounds = AABB(Vector3f(0.5f, 0, 0), Vector3f(1, 0.5f, 0.1f));
    renderer.BoundsChanged();

    GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
    // Centre: parent (10, 0, 0) + 2 x ((1, 1, 0) + (0.5, 0, 0)); extent doubled.
    const AABB& scene = GetRendererRegistry().GetBounds()[renderer.GetSceneHandle()];
    EXPECT_FLOAT_EQ(13.0f, scene.center.x);
    EXPECT_FLOAT_EQ(2.0f, scene.center.y);
    EXPECT_FLOAT_EQ(2.0f, scene.extent.x);
    EXPECT_FLOAT_EQ(1.0f, scene.extent.y);
    EXPECT_FLOAT_EQ(0.2f, scene.extent.z);
    EXPECT_FLOAT_EQ(13.0f, renderer.worldBounds.center.x);
    // The first refresh has no older matrix to keep.
    EXPECT_FLOAT_EQ(renderer.worldMatrix.GetPosition().x, renderer.secondMatrix.GetPosition().x);

    // A single-renderer query refreshes only when the transform moved.
    parent.SetLocalPosition(Vector3f(0, 0, 0));
    // With the parent back at the origin the centre is 0 + 2 x (1 + 0.5) = 3. The query also
    // writes the result to the registry, without a pass over all renderers.
    AABB world;
    renderer.GetWorldAABB(world);
    EXPECT_FLOAT_EQ(3.0f, world.center.x);
    EXPECT_FLOAT_EQ(3.0f, GetRendererRegistry().GetBounds()[renderer.GetSceneHandle()].center.x);
}

// Guards against an off-by-one between a batch's transform entries and its renderers, which would
// give a node its neighbour's bounds. Distinct positions make such a mix-up visible.
TEST_F(RendererTest, EveryRendererOfARefreshGetsTheBoundsOfItsOwnNode)
{
    // Rows cross the refresh's 32-entry batches; every bareEvery-th node has no renderer of the type.
    const struct
    {
        int32_t roots;
        int32_t children;
        // With 33 roots and a value of 5, nodes 0, 5, 10 and so on up to 30 stay bare, which
        // leaves gaps in the first batch. 2 roots with 40 children each make 82 nodes, so one
        // hierarchy alone is longer than a batch. 0 means that no node is bare.
        int32_t bareEvery;
    } cases[] = {{1, 0, 0}, {32, 0, 0}, {33, 0, 5}, {2, 40, 3}, {70, 1, 4}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.roots << " x " << test.children << ", bare every " << test.bareEvery);
        std::vector<std::pair<Transform*, TestRenderer*>> nodes;
        int32_t index = 0;
        // Adds one node and records it even when it stays bare, with a null renderer, so the check
        // below can skip it. The counter advances only when bareEvery is not 0, because the
        // condition stops early otherwise.
        auto addNode = [&](Transform* parent, const Vector3f& position)
        {
            GameObject& gameObject = CreateGameObject("Node", "Transform", nullptr);
            Transform& transform = *gameObject.QueryComponent<Transform>();
            if (parent != nullptr)
                transform.SetParent(parent, false);
            transform.SetLocalPosition(position);
            TestRenderer* renderer = nullptr;
            if (test.bareEvery == 0 || index++ % test.bareEvery != 0)
            {
                renderer = &AddRenderer(gameObject);
                renderer->localBounds = AABB(Vector3f(0.5f, 0, 0), Vector3f(1, 0.5f, 0.25f));
                renderer->BoundsChanged();
            }
            nodes.push_back({&transform, renderer});
            return &transform;
        };
        for (int32_t r = 0; r < test.roots; ++r)
        {
            // Roots differ in x and y and children in z, so siblings and trees can be told apart:
            // child 2 of root 1 sits at (1, 2, 3), and its bounds must be centred at (1.5, 2, 3).
            Transform* root = addNode(nullptr, Vector3f(static_cast<float>(r), 2.0f * r, 0));
            for (int32_t c = 0; c < test.children; ++c)
                addNode(root, Vector3f(0, 0, c + 1.0f));
        }

        // One pass refreshes the nodes of this case together, after all of them exist, so that
        // they share batches.
        GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
        for (const auto& node : nodes)
        {
            if (node.second == nullptr)
                continue;
            // There is no rotation or scale in these trees, so the world centre is the position
            // plus the local centre, and the extent stays as it was set.
            const Vector3f expected = node.first->GetPosition() + Vector3f(0.5f, 0, 0);
            const AABB& world = node.second->worldBounds;
            EXPECT_FLOAT_EQ(expected.x, world.center.x);
            EXPECT_FLOAT_EQ(expected.y, world.center.y);
            EXPECT_FLOAT_EQ(expected.z, world.center.z);
            EXPECT_FLOAT_EQ(0.25f, world.extent.z);
            ASSERT_TRUE(node.second->IsInScene());
            EXPECT_FLOAT_EQ(expected.z, GetRendererRegistry().GetBounds()[node.second->GetSceneHandle()].center.z);
        }
    }
}

// Visibility ends one step late: a step clears the mark of having been seen and only hides
// renderers that had no such mark. One notification therefore lasts through the first step and is
// gone after the second.
TEST_F(RendererTest, RendererNotifyInvisibleTellsRenderersNotSeenThisFrame)
{
    GameObject& gameObject = CreateGameObject("Sprite", "Transform", nullptr);
    TestRenderer& renderer = AddRenderer(gameObject);
    ASSERT_TRUE(renderer.IsInScene());
    ASSERT_NE(nullptr, GetPlayerFrameServices().rendererNotifyInvisible);
    // The notification counts from the first entry after the static ones, while a scene handle
    // counts from the start of the registry. With 3 static entries, handle 5 would become index 2.
    const int32_t index = renderer.GetSceneHandle() - GetRendererRegistry().GetStaticCount();
    GetRendererRegistry().NotifyBecameVisible(nullptr, 0, &index, 1);
    EXPECT_TRUE(renderer.IsVisibleInScene());
    // Seen this frame: still visible after the step; not seen in the next: invisible.
    GetPlayerFrameServices().rendererNotifyInvisible();
    EXPECT_TRUE(renderer.IsVisibleInScene());
    GetPlayerFrameServices().rendererNotifyInvisible();
    EXPECT_FALSE(renderer.IsVisibleInScene());
}

TEST_F(RendererTest, ARendererOutsideAnyGroupHasNoGroupAndTheEmptyRegistryCopiesNothing)
{
    GameObject& gameObject = CreateGameObject("Sprite", "Transform", nullptr);
    TestRenderer& renderer = AddRenderer(gameObject);
    renderer.SetSortingGroupID(0, 5);
    renderer.SetSortingGroupOrder(0, 7);
    UpdateRendererSortingGroup(renderer);
    // Group 5 is not listed: the renderer keeps what it had.
    EXPECT_EQ(5u, renderer.GetSortingGroupID(0));
    // Clearing takes away the group id only; the order within the group stays at 7.
    ClearRendererSortingGroups(renderer);
    EXPECT_EQ(kNoSortingGroup, renderer.GetSortingGroupID(0));
    EXPECT_EQ(7u, renderer.GetSortingGroupOrder(0));

    ASSERT_NE(nullptr, GetSortingGroupRegistry());
    // The step is called through its player loop slot, which also proves that class initialisation
    // filled the slot.
    PlayerLoopStepFunction step = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_SortingGroupsUpdate];
    ASSERT_NE(nullptr, step);
    step();
    dynamic_array<SortingGroupSortData> copied;
    // Starts with two elements, so an empty result shows that the copy shrinks the target rather
    // than leaving it untouched.
    copied.resize_initialized(2);
    GetSortingGroupRegistry()->CopySortData(copied);
    EXPECT_TRUE(copied.empty());
}

// A renderer in the scene references its probe anchor; its node's probe bounds sit at the anchor.
TEST_F(RendererTest, ProbeAnchorReferencesFollowTheSceneAndMoveTheNodesProbeBounds)
{
    // The manager has to exist before an anchor is set, since SetProbeAnchor takes a reference in
    // it while the renderer is in the scene.
    CreateReflectionProbeAnchorManager();
    ReflectionProbeAnchorManager& anchors = *GetReflectionProbeAnchorManagerPtr();
    GameObject& anchorObject = CreateGameObject("Anchor", "Transform", nullptr);
    Transform& anchor = *anchorObject.QueryComponent<Transform>();
    anchor.SetPosition(Vector3f(0, 5, 0));
    GameObject& gameObject = CreateGameObject("Lit", "Transform", nullptr);
    TestRenderer& renderer = AddRenderer(gameObject);
    ASSERT_TRUE(renderer.IsInScene());
    renderer.SetProbeAnchor(anchor.GetInstanceID());
    EXPECT_TRUE(anchors.IsAnchor(anchor.GetInstanceID()));

    // Set by hand so that the bounds' centre differs from the anchor's position. The node must
    // then combine the anchor's (0, 5, 0) as centre with the renderer's own extent (1, 1, 1).
    renderer.worldBounds = AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1));
    RenderNodeQueue queue(kMemTempAlloc);
    queue.ResizeNodes(1);
    const RenderNodeAddRequest request = {0.0f, 0, nullptr, nullptr};
    // The return value is the index of the node that was filled, 0 being the first in the queue.
    ASSERT_EQ(0, renderer.AddAsRenderNode(queue, request));
    EXPECT_EQ(Vector3f(0, 5, 0), queue.GetNode(0).reflectionProbeBounds.center);
    EXPECT_EQ(Vector3f(1, 1, 1), queue.GetNode(0).reflectionProbeBounds.extent);
    EXPECT_EQ(-1, queue.GetNode(0).anchorProbeIndex);

    // Leaving the scene drops the reference; coming back takes it again.
    renderer.SetEnabled(false);
    EXPECT_FALSE(anchors.IsAnchor(anchor.GetInstanceID()));
    renderer.SetEnabled(true);
    EXPECT_TRUE(anchors.IsAnchor(anchor.GetInstanceID()));
    // Anchor id 0 means no anchor, and setting it gives up the reference at once, without the
    // renderer leaving the scene.
    renderer.SetProbeAnchor(0);
    EXPECT_FALSE(anchors.IsAnchor(anchor.GetInstanceID()));
    DestroyReflectionProbeAnchorManager();
}

// The upper 32 bits hold the group, the lower 32 the sort key. Within the group word the id takes
// the upper 20 bits and the order the lower 12, so group 5 with order 7 is 5 x 0x1000 + 7 =
// 0x5007.
TEST_F(RendererTest, SortingDataIsTheKeyAndTheGroupWordAsOnePair)
{
    GameObject& gameObject = CreateGameObject("Sorted", "Transform", nullptr);
    TestRenderer& renderer = AddRenderer(gameObject);
    // A new renderer has all 20 id bits set, which compares above every listed group id, with
    // order 0, layer value 0 and sorting order 0.
    EXPECT_EQ(0xFFFFF00080008000ull, renderer.GetSortingData(0));

    renderer.SetSortingData(0, 0x0000500780017FFFull);
    EXPECT_EQ(5u, renderer.GetSortingGroupID(0));
    EXPECT_EQ(7u, renderer.GetSortingGroupOrder(0));
    EXPECT_EQ(0x80017FFFu, renderer.GetSortKey());
    // One entry: the index is not looked at.
    EXPECT_EQ(0x0000500780017FFFull, renderer.GetSortingData(3));
    // 0xABC fills the 12 order bits without touching the id next to them: 0x5007 becomes 0x5ABC.
    renderer.SetSortingGroupOrder(0, 0xABC);
    EXPECT_EQ(0x00005ABC80017FFFull, renderer.GetSortingData(0));
}

// Slot 0 was never assigned and slots 2 and -1 don't exist; all three give 0, so a caller can't
// tell an empty slot from one out of range.
TEST_F(RendererTest, MaterialIDsAreTheSlotsAndZeroOutsideThem)
{
    GameObject& gameObject = CreateGameObject("Materials", "Transform", nullptr);
    TestRenderer& renderer = AddRenderer(gameObject);
    renderer.SetMaterialCount(2);
    renderer.SetMaterialInstanceID(55, 1);
    const BaseRenderer& base = renderer;
    const struct
    {
        int32_t index;
        int32_t id;
    } cases[] = {{0, 0}, {1, 55}, {2, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.id, base.GetMaterialID(c.index)) << c.index;
}

// Geometry of a static batch is stored relative to the batch root, or in world space when there is
// none. The renderer's own transform must not be applied a second time then.
TEST_F(RendererTest, AStaticallyBatchedRendererWithoutItsRootSitsInWorldSpace)
{
    GameObject& gameObject = CreateGameObject("Batched", "Transform", nullptr);
    Transform& transform = *gameObject.QueryComponent<Transform>();
    transform.SetPosition(Vector3f(3, 0, 0));
    TestRenderer& renderer = AddRenderer(gameObject);
    EXPECT_EQ(&transform, renderer.GetStaticBatchTransform());
    EXPECT_EQ(Vector3f(3, 0, 0), renderer.GetStaticBatchTransformMatrix().GetPosition());
    // The refresh runs before the answer.
    transform.SetPosition(Vector3f(4, 0, 0));
    EXPECT_EQ(Vector3f(4, 0, 0), renderer.GetTransformInfo().worldMatrix.GetPosition());

    // A non-zero count alone makes the renderer count as batched. No root was given, so there is
    // no transform and the matrix has no translation, although the object itself is at (4, 0, 0).
    renderer.staticBatchSubMeshCount = 2;
    EXPECT_EQ(nullptr, renderer.GetStaticBatchTransform());
    EXPECT_EQ(Vector3f(0, 0, 0), renderer.GetStaticBatchTransformMatrix().GetPosition());
    renderer.ClearStaticBatchInfo();
    EXPECT_EQ(&transform, renderer.GetStaticBatchTransform());
}

// References are counted per renderer, so the anchor stays known until the last holder lets go.
TEST_F(RendererTest, RenderersSharingAnAnchorHoldOneReferenceEach)
{
    CreateReflectionProbeAnchorManager();
    ReflectionProbeAnchorManager& anchors = *GetReflectionProbeAnchorManagerPtr();
    GameObject& anchorObject = CreateGameObject("Anchor", "Transform", nullptr);
    const int32_t anchor = anchorObject.QueryComponent<Transform>()->GetInstanceID();
    TestRenderer& first = AddRenderer(CreateGameObject("First", "Transform", nullptr));
    TestRenderer& second = AddRenderer(CreateGameObject("Second", "Transform", nullptr));
    first.SetProbeAnchor(anchor);
    second.SetProbeAnchor(anchor);
    ASSERT_TRUE(anchors.IsAnchor(anchor));

    // The second renderer still holds the anchor here, so it must survive this release.
    first.RemoveFromProbeAnchorManager();
    EXPECT_TRUE(anchors.IsAnchor(anchor));
    second.RemoveFromProbeAnchorManager();
    EXPECT_FALSE(anchors.IsAnchor(anchor));
    // Taking it again, then leaving the scene, gives it back exactly once.
    first.AddToProbeAnchorManager();
    EXPECT_TRUE(anchors.IsAnchor(anchor));
    first.SetEnabled(false);
    EXPECT_FALSE(anchors.IsAnchor(anchor));
    // This renderer gave up its reference earlier, so leaving the scene has nothing left to
    // return.
    second.SetEnabled(false);
    EXPECT_FALSE(anchors.IsAnchor(anchor));
    DestroyReflectionProbeAnchorManager();
}

namespace
{
// The hook is a plain function pointer and can't carry state, so the mask it answers with is kept
// here. It is the same for every root asked about.
uint64_t s_RootSceneMask = 0;
uint64_t TestRootSceneMask(Vuruz::Component*)
{
    return s_RootSceneMask;
}
} // namespace

// The mask is copied into the registry entry when a renderer registers, so a root that changes
// scene has to have the entries of its whole hierarchy rewritten.
TEST_F(RendererTest, AMovedRootGivesEveryRegisteredRendererBelowItTheNewSceneMask)
{
    const TransformHierarchyHooks saved = GetTransformHierarchyHooks();
    TransformHierarchyHooks hooks = saved;
    hooks.getRootSceneMask = &TestRootSceneMask;
    SetTransformHierarchyHooks(hooks);
    // Set before any renderer is added, because registration reads the mask through the hook.
    s_RootSceneMask = 0x1;

    GameObject& rootObject = CreateGameObject("Root", "Transform", nullptr);
    GameObject& childObject = CreateGameObject("Child", "Transform", nullptr);
    GameObject& grandchildObject = CreateGameObject("Grandchild", "Transform", nullptr);
    GameObject& otherObject = CreateGameObject("Other", "Transform", nullptr);
    childObject.QueryComponent<Transform>()->SetParent(rootObject.QueryComponent<Transform>(), false);
    grandchildObject.QueryComponent<Transform>()->SetParent(childObject.QueryComponent<Transform>(), false);
    TestRenderer& root = AddRenderer(rootObject);
    TestRenderer& grandchild = AddRenderer(grandchildObject);
    // Sits on the middle object, between root and grandchild, so the walk must carry on below a
    // renderer that isn't registered.
    TestRenderer& disabled = AddRenderer(childObject);
    TestRenderer& other = AddRenderer(otherObject);
    disabled.SetEnabled(false);
    const RendererEntry* entries = GetRendererRegistry().GetEntries();
    ASSERT_EQ(0x1u, entries[root.GetSceneHandle()].sceneCullingMask);

    s_RootSceneMask = 0x4;
    GetGlobalCallbacks().afterRootMovedToScene.Invoke(&rootObject);
    // The array is fetched again after the callback instead of relying on the earlier pointer.
    entries = GetRendererRegistry().GetEntries();
    EXPECT_EQ(0x4u, entries[root.GetSceneHandle()].sceneCullingMask);
    EXPECT_EQ(0x4u, entries[grandchild.GetSceneHandle()].sceneCullingMask);
    // The hook would answer 0x4 for this object as well; the old 0x1 shows that only the moved
    // root's hierarchy was visited.
    EXPECT_EQ(0x1u, entries[other.GetSceneHandle()].sceneCullingMask);
    EXPECT_FALSE(disabled.IsInScene());
    // Entering later reads the scene's mask then.
    disabled.SetEnabled(true);
    EXPECT_EQ(0x4u, GetRendererRegistry().GetEntries()[disabled.GetSceneHandle()].sceneCullingMask);
    // The hooks are process-wide, so the saved set is restored for the tests that follow.
    SetTransformHierarchyHooks(saved);
}
