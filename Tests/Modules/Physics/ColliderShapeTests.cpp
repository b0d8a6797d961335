/*
 * Checks how collider settings reach the physics kit's shapes: box and capsule sizes, filter words
 * and ignored pairs. Each case builds colliders through PhysicsBodyTest, changes them, then reads
 * the geometry or filter data back from the shape or asks the collider for its world size.
 * Warnings about sizes take a longer path: they are queued in the manager and reach the log at the
 * next simulation step. They are also posted once per text and collider, so the fixture clears
 * that memory before each case.
 */
#include "Platform/PhysicsKit/PxShape.h"
#include "Tests/Modules/Physics/PhysicsBodyTestSupport.h"

namespace
{
const char kNegativeSize[] =
    "BoxColliders does not support negative scale or size.\nThe effective box size has been forced positive and is "
    "likely to give unexpected collision geometry.\nIf you absolutely need to use negative scaling you can use the "
    "convex MeshCollider.";

class ColliderShapeTest : public PhysicsBodyTest
{
protected:
    void SetUp() override
    {
        PhysicsBodyTest::SetUp();
        // The record of messages already posted outlives a case, so without this a warning seen
        // earlier in the run could be held back here.
        ClearPostedOnceMessages();
    }
};

size_t CountStartingWith(const CapturedPhysicsLog& log, const std::string& prefix)
{
    size_t count = 0;
    // compare limits itself to the message's own length, so a message shorter than the prefix
    // counts as different and does not throw.
    for (const CapturedPhysicsLog::Record& record : log.Records())
        count += record.message.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
}

TEST_F(ColliderShapeTest, ANegativeBoxSizeIsMadePositiveAndWarnsOnceAtTheNextStep)
{
    Floor();
    BoxCollider& box = Add<BoxCollider>(NewObject("Flipped", Vector3f(0.0f, 5.0f, 0.0f)));
    CapturedPhysicsLog log;
    box.SetSize(Vector3f(-2.0f, 1.0f, 1.0f));
    physx::PxBoxGeometry geometry;
    ASSERT_TRUE(box.GetShape()->getBoxGeometry(geometry));
    // A size of -2 gives a half extent of |-2| / 2 = 1; the sign is dropped before the kit sees
    // it.
    EXPECT_EQ(1.0f, geometry.halfExtents.x);
    EXPECT_EQ(0.5f, geometry.halfExtents.y);
    EXPECT_EQ(Vector3f(1.0f, 0.5f, 0.5f), box.GetWorldHalfExtents(Vector3f(1.0f, 1.0f, 1.0f)));
    // One message is pending although both SetSize and GetWorldHalfExtents have worked on the
    // negative size by now.
    EXPECT_EQ(1u, Manager().GetPendingMessageCount());
    EXPECT_EQ(0u, CountStartingWith(log, kNegativeSize));
    Step(1);
    EXPECT_EQ(0u, Manager().GetPendingMessageCount());
    ASSERT_EQ(1u, CountStartingWith(log, kNegativeSize));
    EXPECT_EQ(std::string(kNegativeSize) + " Scene hierarchy path \"Flipped\"", log.Records().back().message);
    EXPECT_EQ(kLogModeScriptingWarning, log.Records().back().mode);
    // Still negative: queued again, but the same text for the same collider is posted once.
    box.GetWorldHalfExtents(Vector3f(1.0f, 1.0f, 1.0f));
    Step(1);
    EXPECT_EQ(1u, CountStartingWith(log, kNegativeSize));
}

TEST_F(ColliderShapeTest, AZeroBoxKeepsTheSmallestHalfExtent)
{
    BoxCollider& box = Add<BoxCollider>(NewObject("Flat", Vector3f(0.0f, 0.0f, 0.0f)));
    box.SetSize(Vector3f(0.0f, 0.0f, 0.0f));
    // Zero is raised to float epsilon, so the box keeps some volume. Unlike a negative size it
    // queues no warning.
    EXPECT_EQ(Vector3f(1.1920929e-7f, 1.1920929e-7f, 1.1920929e-7f), box.GetWorldHalfExtents(Vector3f(1, 1, 1)));
    EXPECT_EQ(0u, Manager().GetPendingMessageCount());
}

TEST_F(ColliderShapeTest, CapsuleWorldSizesFollowTheDirectionAndScale)
{
    struct Case
    {
        float radius, height;
        int direction;
        Vector3f scale;
        float worldRadius, cylinder;
    };
    // The radius grows with the larger absolute scale of the two axes across the capsule, the
    // height with the one along it. The cylinder is what remains after both caps, but at least
    // 1e-5. Radius 0.5 and height 8 along y with scale (2, 1, 3) give radius 0.5 * 3 = 1.5 and
    // cylinder 8 - 3 = 5; height 2 would give -1, so 1e-5. Along x with scale -2, height 2 becomes
    // 4 and the cylinder 4 - 1 = 3.
    const Case cases[] = {
        {0.5f, 2.0f, 1, Vector3f(1, 1, 1), 0.5f, 1.0f},    {0.5f, 0.5f, 1, Vector3f(1, 1, 1), 0.5f, 1e-5f},
        {0.5f, 2.0f, 1, Vector3f(2, 1, 3), 1.5f, 1e-5f},   {0.5f, 8.0f, 1, Vector3f(2, 1, 3), 1.5f, 5.0f},
        {0.5f, 2.0f, 0, Vector3f(-2, 1, 1), 0.5f, 3.0f},   {0.5f, 0.0f, 2, Vector3f(1, 1, 1), 0.5f, 1e-5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.direction << " " << c.scale.x);
        GameObject& gameObject = NewObject("Capsule", Vector3f(0.0f, 0.0f, 0.0f));
        gameObject.QueryComponent<Transform>()->SetLocalScale(c.scale);
        CapsuleCollider& capsule = Add<CapsuleCollider>(gameObject);
        capsule.SetRadius(c.radius);
        capsule.StoreHeight(c.height);
        capsule.SetDirection(c.direction);
        const CapsuleWorldSize size = GetCapsuleWorldSize(capsule, Vector3f(1.0f, 1.0f, 1.0f));
        EXPECT_FLOAT_EQ(c.worldRadius, size.radius);
        EXPECT_FLOAT_EQ(c.cylinder, size.cylinder);
    }
}

TEST_F(ColliderShapeTest, ANewCapsuleHeightReachesTheLiveShape)
{
    CapsuleCollider& capsule = Add<CapsuleCollider>(NewObject("Capsule", Vector3f(0.0f, 0.0f, 0.0f)));
    capsule.Create();
    physx::PxShape* shape = capsule.GetShape();
    ASSERT_NE(nullptr, shape);
    SetCapsuleHeight(capsule, 4.0f);
    // The same pointer means the live shape was edited in place, not replaced.
    EXPECT_EQ(shape, capsule.GetShape());
    physx::PxCapsuleGeometry geometry;
    ASSERT_TRUE(shape->getCapsuleGeometry(geometry));
    // The kit stores half the cylinder without the caps: (4 - 2 * 0.5) / 2 = 1.5.
    EXPECT_FLOAT_EQ(1.5f, geometry.halfHeight);
    EXPECT_FLOAT_EQ(0.5f, geometry.radius);
    EXPECT_EQ(4.0f, capsule.GetHeight());
}

TEST_F(ColliderShapeTest, FilterWordsCarryLayerAddressAndTheBodysCollisionBits)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 0.0f, 0.0f));
    body.GetGameObjectPtr()->SetLayer(9);
    SphereCollider& sphere = Add<SphereCollider>(*body.GetGameObjectPtr());
    sphere.Create();
    // The collider's address is split over two 32-bit words, low half in word1 and high half in
    // word3, so the collider can be identified from filter data alone.
    const uintptr_t address = reinterpret_cast<uintptr_t>(&sphere);
    physx::PxFilterData data = sphere.GetShape()->getSimulationFilterData();
    EXPECT_EQ(9u, data.word0 & 0xff);
    EXPECT_EQ(static_cast<uint32_t>(address), data.word1);
    // Widened to 64 bits first, because shifting a 32-bit uintptr_t by 32 would be undefined.
    EXPECT_EQ(static_cast<uint32_t>(uint64_t(address) >> 32), data.word3);
    EXPECT_EQ(0u, data.word2);
    EXPECT_EQ(9u, sphere.GetShape()->getQueryFilterData().word0);

    body.SetCollisionDetectionMode(Rigidbody::kContinuousDynamic);
    body.SetDetectCollisions(false);
    // No Create call comes between these changes, so the setters themselves must refresh the
    // filter data of the existing shape. Bit 0x4 is set for both continuous modes; 0x8 and 0x10
    // are gone once the mode is plain continuous and detection is on again.
    EXPECT_EQ(0x4u | 0x8u | 0x10u, sphere.GetShape()->getSimulationFilterData().word2);
    body.SetCollisionDetectionMode(Rigidbody::kContinuous);
    body.SetDetectCollisions(true);
    EXPECT_EQ(0x4u, sphere.GetShape()->getSimulationFilterData().word2);
}

TEST_F(ColliderShapeTest, IgnoredPairsAreFoundFromTheirFilterWords)
{
    SphereCollider& a = Add<SphereCollider>(NewObject("A", Vector3f(0.0f, 0.0f, 0.0f)));
    SphereCollider& b = Add<SphereCollider>(NewObject("B", Vector3f(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(a.IsIgnoring(b));
    a.IgnoreCollision(b, true);
    EXPECT_TRUE(a.IsIgnoring(b));
    // Asked with the pair swapped: the order of the two colliders does not matter, for setting or
    // for clearing. A null partner answers false.
    EXPECT_TRUE(Manager().GetIgnoreCollision(&b, &a));
    EXPECT_FALSE(Manager().GetIgnoreCollision(&b, nullptr));
    a.IgnoreCollision(b, false);
    EXPECT_FALSE(b.IsIgnoring(a));
}
} // namespace
