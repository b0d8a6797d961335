/*
 * Checks how a native ContactRecord becomes the managed collision object, once with callback reuse
 * on and once with the setting as the manager starts it. The fixture brings up managed physics; a
 * record from RecordWith goes through CreateCollisionScriptObject, and the result is read by
 * casting the pointer to the managed layout. Reuse is a setting of the shared physics manager, so
 * the fixture saves it and puts it back.
 */
#include <gtest/gtest.h>
#include "Modules/Physics/CollisionScriptObject.h"
#include "Modules/Physics/ContactRecord.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Export/Physics/ManagedPhysicsTestSupport.h"
#include "VuruzEngine/PhysicsModule/Collision.h"
#include "VuruzEngine/PhysicsModule/ContactPoint.h"

namespace
{
class CollisionScriptObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartManagedPhysics();
        m_Saved = GetPhysicsManager().GetSettings().m_ReuseCollisionCallbacks;
    }
    void TearDown() override
    {
        // The setting and the cached objects are dealt with while the manager and the scripting
        // runtime still exist, as StopManagedPhysics takes both down.
        GetPhysicsManager().GetSettings().m_ReuseCollisionCallbacks = m_Saved;
        ReleaseCollisionScriptObjects();
        StopManagedPhysics();
    }

    // Points whose normals and separations differ, so a shifted copy shows.
    static ContactRecord RecordWith(size_t points)
    {
        ContactRecord record(kMemTempAlloc);
        record.m_RelativeVelocity = Vector3f(1.0f, 2.0f, 3.0f);
        // Point i lies at x = i with separation -0.01 * i, under one common normal, so point 2
        // must arrive with x 2 and separation -0.02.
        for (size_t i = 0; i < points; ++i)
            record.m_Points.push_back(ContactPointNode{nullptr, nullptr, Vector3f(float(i), 0, 0),
                                                       Vector3f(0, 1, 0), -0.01f * float(i)});
        return record;
    }
    static VuruzEngine_Collision& Managed(ScriptingObjectPtr object)
    {
        return *reinterpret_cast<VuruzEngine_Collision*>(object);
    }
    static const VuruzEngine_ContactPoint& Point(ScriptingArray* array, size_t i)
    {
        return *static_cast<const VuruzEngine_ContactPoint*>(
            scripting_array_element_address(array, sizeof(VuruzEngine_ContactPoint), i));
    }

    bool m_Saved = false;
};

TEST_F(CollisionScriptObjectTest, ReuseKeepsOneObjectAndASixtyFourElementArray)
{
    GetPhysicsManager().GetSettings().m_ReuseCollisionCallbacks = true;
    ContactRecord three = RecordWith(3);
    ScriptingObjectPtr first = CreateCollisionScriptObject(three);
    ASSERT_NE(nullptr, first);
    VuruzEngine_Collision& collision = Managed(first);
    EXPECT_EQ(3, collision.m_ContactCount);
    EXPECT_EQ(nullptr, collision.m_LegacyContacts);
    ASSERT_NE(nullptr, collision.m_ReusedContacts);
    EXPECT_EQ(64u, scripting_array_length_u32(collision.m_ReusedContacts));
    EXPECT_FLOAT_EQ(2.0f, Point(collision.m_ReusedContacts, 2).m_Point.x);
    EXPECT_FLOAT_EQ(-0.02f, Point(collision.m_ReusedContacts, 2).m_Separation);
    ScriptingArray* array = collision.m_ReusedContacts;

    // The other side's message is written into the same object and array, so the first result does
    // not outlive the second call.
    three.m_Perspective = 1;
    EXPECT_EQ(first, CreateCollisionScriptObject(three));
    EXPECT_EQ(array, collision.m_ReusedContacts);

    // A hundred points do not fit in 64 elements: the array gives way to a longer one, while the
    // object, and with it the collision reference, stays the same.
    ContactRecord many = RecordWith(100);
    EXPECT_EQ(first, CreateCollisionScriptObject(many));
    EXPECT_EQ(100u, scripting_array_length_u32(collision.m_ReusedContacts));
}

TEST_F(CollisionScriptObjectTest, TheTwoSidesSeeOppositeNormalsAndVelocities)
{
    // A stored normal y of 1 and velocity y of 2 reach the first side as 1 and -2, and the side
    // with perspective 1 as -1 and 2.
    ContactRecord record = RecordWith(1);
    ScriptingObjectPtr toA = CreateCollisionScriptObject(record);
    record.m_Perspective = 1;
    ScriptingObjectPtr toB = CreateCollisionScriptObject(record);
    ASSERT_NE(nullptr, toA);
    ASSERT_NE(nullptr, toB);
    // Without reuse every message has its own object and array of exactly its points.
    EXPECT_NE(toA, toB);
    ASSERT_NE(nullptr, Managed(toA).m_LegacyContacts);
    EXPECT_EQ(nullptr, Managed(toA).m_ReusedContacts);
    EXPECT_EQ(1u, scripting_array_length_u32(Managed(toA).m_LegacyContacts));
    EXPECT_FLOAT_EQ(1.0f, Point(Managed(toA).m_LegacyContacts, 0).m_Normal.y);
    EXPECT_FLOAT_EQ(-1.0f, Point(Managed(toB).m_LegacyContacts, 0).m_Normal.y);
    EXPECT_FLOAT_EQ(-2.0f, Managed(toA).m_RelativeVelocity.y);
    EXPECT_FLOAT_EQ(2.0f, Managed(toB).m_RelativeVelocity.y);
}
} // namespace
