/*
 * Checks how the anchor manager counts references to transforms by instance ID, caches their
 * positions and moves probe bounds to them. The fixture makes a fresh manager for each test and
 * remembers the transforms it creates, so that it can unparent them before they are destroyed. The
 * tests add a reference, change the hierarchy, run UpdateAnchors and compare the cached position
 * or bounds, because the answers depend on whether an update came in between.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/ReflectionProbeAnchorManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"

namespace
{
class ReflectionProbeAnchorTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        CreateReflectionProbeAnchorManager();
    }
    void TearDown() override
    {
        // The manager goes first, while the transforms whose IDs it was given still exist.
        DestroyReflectionProbeAnchorManager();
        // The fixture destroys game objects one by one: children are made roots first.
        for (Transform* transform : m_Made)
            transform->SetParent(nullptr, true);
        CameraTest::TearDown();
    }
    Transform& NewTransform(const char* name, const Vector3f& position)
    {
        Transform& transform = *CreateGameObject(name, "Transform", nullptr).QueryComponent<Transform>();
        transform.SetPosition(position);
        m_Made.push_back(&transform);
        return transform;
    }
    std::vector<Transform*> m_Made;
    static Vector3f Position(int32_t id)
    {
        // The start value equals none of the expected positions, so a position the manager failed
        // to write shows up in the caller's comparison as well.
        Vector3f position(-1, -1, -1);
        EXPECT_TRUE(GetReflectionProbeAnchorManagerPtr()->GetAnchorPosition(id, position));
        return position;
    }
};
} // namespace

TEST_F(ReflectionProbeAnchorTest, SharedAnchorsLiveUntilTheLastReferenceAndFollowTheirParent)
{
    ReflectionProbeAnchorManager& anchors = *GetReflectionProbeAnchorManagerPtr();
    Transform& parent = NewTransform("Parent", Vector3f(1, 2, 3));
    Transform& anchor = NewTransform("Anchor", Vector3f(2, 2, 3));
    // Keeping the world position gives the anchor the local offset (1, 0, 0), so a parent at (5,
    // 0, 0) puts it at (6, 0, 0).
    anchor.SetParent(&parent, true);
    const int32_t id = anchor.GetInstanceID();
    anchors.AddAnchorReference(id);
    // Two references to one ID: the first removal must leave the entry, the second must drop it.
    anchors.AddAnchorReference(id);
    EXPECT_EQ(Vector3f(2, 2, 3), Position(id));
    anchors.RemoveAnchorReference(id);
    ASSERT_TRUE(anchors.IsAnchor(id));
    // The cached position moves with the parent at the next update, not before.
    parent.SetPosition(Vector3f(5, 0, 0));
    EXPECT_EQ(Vector3f(2, 2, 3), Position(id));
    anchors.UpdateAnchors();
    EXPECT_EQ(Vector3f(6, 0, 0), Position(id));
    anchors.RemoveAnchorReference(id);
    EXPECT_FALSE(anchors.IsAnchor(id));
    // Without an entry the moves are no longer followed.
    parent.SetPosition(Vector3f(9, 0, 0));
    anchors.UpdateAnchors();
    EXPECT_FALSE(anchors.IsAnchor(id));
}

TEST_F(ReflectionProbeAnchorTest, UnknownAndReparentedAnchorsWaitForTheNextUpdate)
{
    ReflectionProbeAnchorManager& anchors = *GetReflectionProbeAnchorManagerPtr();
    // No object has this ID: it stays pending until its last reference goes.
    const int32_t missing = 0x7FFFFF00;
    anchors.AddAnchorReference(missing);
    anchors.UpdateAnchors();
    EXPECT_TRUE(anchors.IsPending(missing));
    anchors.RemoveAnchorReference(missing);
    EXPECT_FALSE(anchors.IsPending(missing));
    EXPECT_FALSE(anchors.IsAnchor(missing));
    // ID 0 stands for no anchor and gets no entry.
    anchors.AddAnchorReference(0);
    EXPECT_FALSE(anchors.IsAnchor(0));

    Transform& anchor = NewTransform("Anchor", Vector3f(1, 0, 0));
    Transform& parent = NewTransform("Parent", Vector3f(0, 4, 0));
    anchors.AddAnchorReference(anchor.GetInstanceID());
    // The local position is kept here, so the world position becomes (1, 0, 0) + (0, 4, 0) = (1,
    // 4, 0), and the anchor is pending until the update reads it.
    anchor.SetParent(&parent, false);
    EXPECT_TRUE(anchors.IsPending(anchor.GetInstanceID()));
    anchors.UpdateAnchors();
    EXPECT_FALSE(anchors.IsPending(anchor.GetInstanceID()));
    EXPECT_EQ(Vector3f(1, 4, 0), Position(anchor.GetInstanceID()));
}

TEST_F(ReflectionProbeAnchorTest, ProbeBoundsMoveToTheAnchor)
{
    ReflectionProbeAnchorManager& anchors = *GetReflectionProbeAnchorManagerPtr();
    Transform& anchor = NewTransform("Anchor", Vector3f(7, 0, 0));
    anchors.AddAnchorReference(anchor.GetInstanceID());
    const AABB renderer(Vector3f(0, 1, 0), Vector3f(2, 2, 2));
    struct Case
    {
        int32_t anchor;
        Vector3f center;
    };
    // No anchor, an ID without an entry, and a tracked anchor without a probe of its own.
    for (const Case& c : {Case{0, Vector3f(0, 1, 0)}, Case{0x7FFFFF00, Vector3f(0, 1, 0)},
                          Case{anchor.GetInstanceID(), Vector3f(7, 0, 0)}})
    {
        AABB bounds;
        // Both start at 5, so the -1 expected below must have been written by the call.
        int16_t probe = 5, secondary = 5;
        anchors.GetProbeBounds(c.anchor, renderer, bounds, probe, secondary);
        EXPECT_EQ(c.center, bounds.center);
        EXPECT_EQ(renderer.extent, bounds.extent);
        EXPECT_EQ(-1, probe);
        EXPECT_EQ(-1, secondary);
    }
}
