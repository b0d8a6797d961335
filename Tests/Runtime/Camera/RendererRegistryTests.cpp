/*
 * Tests the registry that keeps renderer entries, bounds and visibility in parallel arrays indexed
 * by scene handle. Renderers enter through UpdateSceneState, and removals either act at once or,
 * under the lock, wait for ApplyPendingChanges. The tests follow how handles change when entries
 * move, how static slots behave, and which visibility messages the fake renderers record. The
 * final test goes through real cameras and culling rather than calling the registry's
 * notifications directly. The registry is global, so the fixtures destroy it around each test.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Tests/Runtime/Camera/FakeRenderer.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
class RendererRegistryTest : public ::testing::Test
{
protected:
    // Starting from an empty registry gives the renderers handles 0, 1, 2 in the order they are
    // added, which the tests rely on.
    void SetUp() override { DestroyRendererRegistry(); }
    void TearDown() override
    {
        DestroyRendererRegistry();
        // The hooks are static and survive the registry's destruction, so they are cleared
        // separately.
        RendererRegistry::SetOcclusionHooks({});
    }

    RendererRegistry& Registry() { return GetRendererRegistry(); }
    void Add(FakeRenderer& renderer) { renderer.UpdateSceneState(); }
};

typedef std::vector<std::string> Messages;

// Any non-null value will do: the hooks below ignore the pointer they receive and answer from
// s_StaticRenderers.
void* s_OcclusionData = reinterpret_cast<void*>(uintptr_t(0x10));
std::vector<BaseRenderer*> s_StaticRenderers;
void* OcclusionData()
{
    return s_OcclusionData;
}
int32_t StaticCount(void*)
{
    return static_cast<int32_t>(s_StaticRenderers.size());
}
BaseRenderer* StaticRenderer(void*, int32_t index)
{
    return s_StaticRenderers[static_cast<size_t>(index)];
}
} // namespace

TEST_F(RendererRegistryTest, RemovingTwiceWhileLockedRecordsOneRemoval)
{
    FakeRenderer a, b;
    Add(a);
    Add(b);
    Registry().SetLocked(true);
    EXPECT_EQ(&a, Registry().RemoveRenderer(a.GetSceneHandle()));
    // The second call still finds the marked entry and returns the renderer, but must not queue
    // another removal.
    EXPECT_EQ(&a, Registry().RemoveRenderer(a.GetSceneHandle()));
    EXPECT_EQ(1u, Registry().GetPendingRemovalCount());
    // The entry stays, marked, until the lock is released and the changes applied.
    ASSERT_EQ(2, Registry().GetEntryCount());
    EXPECT_NE(0u, Registry().GetEntries()[0].packed & RendererEntry::kRemovalPending);
    // Applying while the lock is held must leave the entries alone; the same call takes effect
    // after the unlock.
    Registry().ApplyPendingChanges();
    EXPECT_EQ(2, Registry().GetEntryCount());
    Registry().SetLocked(false);
    Registry().ApplyPendingChanges();
    ASSERT_EQ(1, Registry().GetEntryCount());
    EXPECT_EQ(&b, Registry().GetEntries()[0].renderer);
    // B moved from slot 1 into A's slot and its handle followed. A is out of the registry, which
    // the handle -1 shows.
    EXPECT_EQ(0, b.GetSceneHandle());
    EXPECT_EQ(-1, a.GetSceneHandle());
    EXPECT_EQ(0u, Registry().GetPendingRemovalCount());
}

TEST_F(RendererRegistryTest, BadHandleLogsAndChangesNothing)
{
    FakeRenderer a;
    Add(a);
    for (bool locked : {false, true})
    {
        Registry().SetLocked(locked);
        // With one renderer only handle 0 is valid. The three values lie below the range, just
        // past its end and far beyond it.
        for (SceneHandle handle : {-1, 1, 1000})
        {
            // A new recorder for each handle keeps the expected count at exactly one.
            TestLogRecorder log;
            EXPECT_EQ(nullptr, Registry().RemoveRenderer(handle)) << handle;
            EXPECT_EQ(1u, log.Count("Invalid SceneHandle")) << handle;
        }
        Registry().SetLocked(false);
    }
    EXPECT_EQ(1, Registry().GetEntryCount());
    EXPECT_EQ(0u, Registry().GetPendingRemovalCount());
}

TEST_F(RendererRegistryTest, ReAddedWhileLockedGetsANewHandleAfterItsOldEntryIsGone)
{
    FakeRenderer a, b, c;
    Add(a);
    Add(b);
    Add(c);
    Registry().SetLocked(true);
    Registry().RemoveRenderer(a.GetSceneHandle());
    // The old entry still occupies its slot under the lock, so no new handle can be given yet and
    // the call returns -1.
    EXPECT_EQ(-1, Registry().AddRenderer(&a));
    Registry().SetLocked(false);
    // Removal runs before the addition: A, B, C becomes C, B, and then A is appended at index 2.
    Registry().ApplyPendingChanges();
    // A's old slot took the last entry; A came back at the end.
    ASSERT_EQ(3, Registry().GetEntryCount());
    EXPECT_EQ(&c, Registry().GetEntries()[0].renderer);
    EXPECT_EQ(&b, Registry().GetEntries()[1].renderer);
    EXPECT_EQ(&a, Registry().GetEntries()[2].renderer);
    EXPECT_EQ(0, c.GetSceneHandle());
    EXPECT_EQ(2, a.GetSceneHandle());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0u, Registry().GetEntries()[i].packed & RendererEntry::kRemovalPending);
}

TEST_F(RendererRegistryTest, RemovalMovesTheLastEntryWithItsBoundsAndVisibility)
{
    FakeRenderer a, b, c;
    Add(a);
    Add(b);
    Add(c);
    // Distinct numbers make it visible whether the box moved along with its entry.
    Registry().GetBounds()[2] = AABB(Vector3f(7, 8, 9), Vector3f(1, 2, 3));
    const int32_t cIndex = 2;
    Registry().NotifyBecameVisible(nullptr, 0, &cIndex, 1);
    // Without the lock the removal takes effect at once: C moves from slot 2 to slot 0 and brings
    // its box and visibility flags.
    Registry().RemoveRenderer(a.GetSceneHandle());
    ASSERT_EQ(2, Registry().GetEntryCount());
    EXPECT_EQ(&c, Registry().GetEntries()[0].renderer);
    EXPECT_EQ(0, c.GetSceneHandle());
    EXPECT_EQ(7.0f, Registry().GetBounds()[0].center.x);
    EXPECT_EQ(3.0f, Registry().GetBounds()[0].extent.z);
    EXPECT_EQ(RendererRegistry::kVisibleNow | RendererRegistry::kBecameVisibleSent, Registry().GetVisibility()[0]);
    // The last entry only shrinks the arrays.
    Registry().RemoveRenderer(b.GetSceneHandle());
    ASSERT_EQ(1, Registry().GetEntryCount());
    EXPECT_EQ(&c, Registry().GetEntries()[0].renderer);
}

TEST_F(RendererRegistryTest, VisibleInTwoCamerasOfAFrameSendsOneOnBecameVisible)
{
    FakeRenderer a, b;
    Add(a);
    Add(b);
    // These are entry indices: A was added first and has 0, B has 1.
    const int32_t onlyA[] = {0};
    const int32_t both[] = {0, 1};
    // Frame 1: camera 1 sees A, camera 2 sees both.
    Registry().NotifyBecameVisible(nullptr, 0, onlyA, 1);
    Registry().NotifyBecameVisible(nullptr, 0, both, 2);
    EXPECT_EQ(Messages{"OnBecameVisible"}, a.messages);
    EXPECT_EQ(Messages{"OnBecameVisible"}, b.messages);
    // Ends the frame, so it comes after the notifications of all cameras. Called between two
    // cameras, it would judge visibility from only part of the frame.
    Registry().NotifyBecameInvisible();
    // Frame 2: only A stays visible; B hears once that it left.
    Registry().NotifyBecameVisible(nullptr, 0, onlyA, 1);
    Registry().NotifyBecameInvisible();
    EXPECT_EQ(Messages{"OnBecameVisible"}, a.messages);
    EXPECT_EQ((Messages{"OnBecameVisible", "OnBecameInvisible"}), b.messages);
    // Frame 3: nothing visible.
    Registry().NotifyBecameInvisible();
    // A further frame with nothing visible must not repeat the message.
    Registry().NotifyBecameInvisible();
    EXPECT_EQ((Messages{"OnBecameVisible", "OnBecameInvisible"}), a.messages);
    EXPECT_EQ((Messages{"OnBecameVisible", "OnBecameInvisible"}), b.messages);
}

TEST_F(RendererRegistryTest, StaticOrderFollowsTheOcclusionDataAndKeepsEmptySlots)
{
    // The third renderer is never added, so the occlusion data names an object that has no entry
    // in the registry.
    FakeRenderer a, b, gone;
    Add(a);
    Add(b);
    s_StaticRenderers = {&b, &gone};
    RendererRegistry::SetOcclusionHooks({&OcclusionData, &StaticCount, &StaticRenderer, nullptr, nullptr});
    Registry().MarkStaticOrderOutOfDate();
    // The static part follows the hook's order, B in slot 0 and an empty slot 1, and the dynamic A
    // comes after it at 2.
    Registry().ApplyPendingChangesAndStaticOrder();
    ASSERT_EQ(2, Registry().GetStaticCount());
    ASSERT_EQ(3, Registry().GetEntryCount());
    EXPECT_EQ(&b, Registry().GetEntries()[0].renderer);
    EXPECT_EQ(0, b.GetSceneHandle());
    // A static object without a live renderer has an empty slot with a zero box.
    EXPECT_EQ(nullptr, Registry().GetEntries()[1].renderer);
    EXPECT_EQ(0.0f, Registry().GetBounds()[1].extent.x);
    // Dynamic entries start after the static slots, empty ones included, so the first of them is
    // entry 2 of the whole array.
    EXPECT_EQ(&a, Registry().GetDynamicEntries()[0].renderer);
    EXPECT_EQ(2, a.GetSceneHandle());
    // Removing a static renderer keeps its slot.
    Registry().RemoveRenderer(b.GetSceneHandle());
    EXPECT_EQ(3, Registry().GetEntryCount());
    // A static slot is emptied instead of being filled with the last entry, so the positions given
    // by the occlusion data hold and A stays at 2.
    EXPECT_EQ(nullptr, Registry().GetEntries()[0].renderer);
    EXPECT_EQ(&a, Registry().GetEntries()[2].renderer);
}

TEST_F(RendererRegistryTest, MessagesSentUnderTheLockDeferChanges)
{
    FakeRenderer a;
    Add(a);
    BaseRenderer* list[] = {&a};
    SendOnWillRenderObject(list, 1);
    EXPECT_EQ(Messages{"OnWillRenderObject"}, a.messages);
    // The lock must be released again by the time the call returns.
    EXPECT_FALSE(Registry().IsLocked());
}

namespace
{
class CameraRegistryTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The camera fixture is set up first and torn down last, so the registry is destroyed
        // while the fixture's state still exists.
        DestroyRendererRegistry();
    }
    void TearDown() override
    {
        DestroyRendererRegistry();
        CameraTest::TearDown();
    }
};
} // namespace

TEST_F(CameraRegistryTest, RendererSeenByTwoCamerasHearsOnceAndOnlyVisibleOnesHear)
{
    FakeRenderer front, behind;
    front.UpdateSceneState();
    behind.UpdateSceneState();
    RendererRegistry& registry = GetRendererRegistry();
    // Cameras look down +z from the origin.
    registry.GetBounds()[front.GetSceneHandle()] = AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1));
    registry.GetBounds()[behind.GetSceneHandle()] = AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1));
    Camera& one = NewCamera("One");
    Camera& two = NewCamera("Two");
    CullResults first, second;
    one.Cull(first, 0);
    two.Cull(second, 0);
    ASSERT_EQ(1, first.visibleIndices[kSourceSceneRenderers].size);
    EXPECT_EQ(front.GetSceneHandle(), first.visibleIndices[kSourceSceneRenderers].indices[0]);
    // Both cameras see this renderer, yet the second cull adds no message.
    EXPECT_EQ(Messages{"OnBecameVisible"}, front.messages);
    EXPECT_TRUE(behind.messages.empty());
}
