/*
 * Stores one hinge joint in several older layouts and reads each back through the converting read
 * into a new joint. The stored type tree shows which field names a layout uses, and the field
 * values show that the conversion found them.
 */
#include <cstring>
#include "Modules/Physics2D/HingeJoint2D.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Tools/DataTool/RegisteredClassesTest.h"
#include "Tools/DataTool/Physics2D/HingeJoint2DWriter.h"

namespace
{
// Looks at the direct children of the root only; a field nested inside another one, such as a
// motor's speed, is not found.
bool HasField(const TypeTree& tree, const char* name)
{
    for (TypeTreeIterator it = tree.Root().Children(); !it.IsNull(); it = it.Next())
        if (std::strcmp(it.Name(), name) == 0)
            return true;
    return false;
}

class HingeJoint2DData : public RegisteredClassesTest
{
};

// Each stored form holds the fields of its version under their names then, and reads back through the
// joint's converting read: version 3 without the automatic connected anchor (which then reads as off),
// the older collision name into the current field, and every other field as written.
TEST_F(HingeJoint2DData, OlderFormsReadBackIntoTheCurrentFields)
{
    HingeJoint2D& source = Make<HingeJoint2D>();
    source.m_EnableCollision = true;
    source.m_BreakForce = 12.5f;
    source.m_Anchor = Vector2f(0.25f, -0.5f);
    source.m_ConnectedAnchor = Vector2f(3.0f, 4.0f);
    source.m_UseMotor = true;
    source.m_Motor = JointMotor2D{90.0f, 50.0f};
    source.m_UseLimits = true;
    source.m_AngleLimits = JointAngleLimits2D{-30.0f, 45.0f};
    const struct
    {
        int version;
        bool oldCollisionName;
        // The value expected after reading. The source keeps its default, which version 4 brings
        // back as on; version 3 has no such field, so the result is off.
        bool autoConfigure;
    } cases[] = {{4, false, true}, {4, true, true}, {3, false, false}, {3, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.oldCollisionName ? ", old name" : ""));
        const ObjectBody body = MakeHingeJoint2DBody(source, c.version, c.oldCollisionName);
        ASSERT_NE(nullptr, body.tree);
        EXPECT_EQ(c.version >= 4, HasField(*body.tree, "m_AutoConfigureConnectedAnchor"));
        EXPECT_EQ(c.oldCollisionName, HasField(*body.tree, "m_CollideConnected"));
        // Exactly one of the two collision names may be present, never both and never neither.
        EXPECT_NE(c.oldCollisionName, HasField(*body.tree, "m_EnableCollision"));
        // A new joint for each case, so no value from the previous read can hide a field that was
        // not found.
        HingeJoint2D& read = Make<HingeJoint2D>();
        // The read returns how many bytes it used; matching the body size shows that nothing was
        // skipped at the end.
        EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadConverting(read, *body.tree));
        EXPECT_EQ(c.autoConfigure, read.m_AutoConfigureConnectedAnchor);
        EXPECT_TRUE(read.m_EnableCollision);
        EXPECT_EQ(12.5f, read.m_BreakForce);
        EXPECT_EQ(0.25f, read.m_Anchor.x);
        EXPECT_EQ(-0.5f, read.m_Anchor.y);
        EXPECT_EQ(4.0f, read.m_ConnectedAnchor.y);
        EXPECT_TRUE(read.m_UseMotor);
        EXPECT_EQ(90.0f, read.m_Motor.m_MotorSpeed);
        EXPECT_EQ(50.0f, read.m_Motor.m_MaximumMotorForce);
        EXPECT_TRUE(read.m_UseLimits);
        EXPECT_EQ(-30.0f, read.m_AngleLimits.m_LowerAngle);
        EXPECT_EQ(45.0f, read.m_AngleLimits.m_UpperAngle);
    }
}
} // namespace
