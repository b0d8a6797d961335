/*
 * Exercises the managed Transform and RectTransform calls on real game objects: rotation,
 * parenting, child access, rectangle layout, corners and the driven-properties event. The fixture
 * creates game objects, wraps their native transforms as managed objects, and the tests act on
 * those wrappers and read the results back through the same API. The event tests subscribe a small
 * managed class registered here, whose static method appends to a shared list. The core module
 * runtime must be prepared before the base fixture starts scripting.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/RectTransformAnimatedProperties.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/RectEdge.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/RotationSpace.h"
#include "VuruzEngine/CoreModule/Transform.h"

// Hears the driven-properties event.
struct TransformApiTests_Driver
{
    ScriptingObject header;
};
// Declared ahead of its definition so that VO2ROD_CLASS can name the class when the delegates are
// made.
VO2ROD_DECLARE_CLASS(TransformApiTests_Driver);

namespace
{
// Receives every rect transform the event reports, in call order and with repeats, so tests can
// check how often it was raised. It is global because the managed callback is static and has no
// instance to store it in.
std::vector<VuruzEngine_RectTransform*> s_Reapplied;

// Native body of the managed Reapply method. Its signature has to match the return and parameter
// types given as strings in the registration below.
void Driver_Reapply(VuruzEngine_RectTransform* driven)
{
    s_Reapplied.push_back(driven);
}
} // namespace

// Sealed and abstract together are how .NET marks a static class, so there is never an instance
// and the delegates are made with a null target. The event tests find the method by the name
// "Reapply" and one parameter, so a change here must be repeated there.
VO2ROD_CLASS_BEGIN(TransformApiTests_Driver, VUZ_TEST_IMAGE, "TransformApiTests", "Driver", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("Reapply", Driver_Reapply, "System.Void", "VuruzEngine.RectTransform",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
VuruzEngine_Vector2 V2(float x, float y)
{
    return VuruzEngine_Vector2{x, y};
}

VuruzEngine_Vector3 V3(float x, float y, float z)
{
    return VuruzEngine_Vector3{x, y, z};
}

::testing::AssertionResult Near(VuruzEngine_Vector3 actual, VuruzEngine_Vector3 expected, float tolerance = 1e-5f)
{
    // The comparison is strict, and a NaN component fails it, since no comparison with NaN is
    // true.
    if (std::fabs(actual.x - expected.x) < tolerance && std::fabs(actual.y - expected.y) < tolerance &&
        std::fabs(actual.z - expected.z) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Is(VuruzEngine_Vector2 actual, VuruzEngine_Vector2 expected)
{
    // Exact equality is possible because the layout tests use halves, quarters and small whole
    // numbers, which floats hold without rounding.
    if (actual.x == expected.x && actual.y == expected.y)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") expected (" << expected.x
                                         << ", " << expected.y << ")";
}

// Adds managed wrappers for transforms and rect transforms to the behaviour fixture, and empties
// the callback list before each test.
class TransformApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // The internal calls must be in the table before the runtime starts.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        s_Reapplied.clear();
    }

    VuruzEngine_Transform* NewTransform(const char* name)
    {
        // Scripts see the wrapper and not the native object, so the native transform is looked up
        // or wrapped here before it is returned.
        return reinterpret_cast<VuruzEngine_Transform*>(
            GetOrCreateScriptingWrapper(NewGameObject(name).GetTransformPtr()));
    }
    VuruzEngine_RectTransform* NewRectTransform(const char* name, VuruzEngine_RectTransform* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, "RectTransform", nullptr);
        // This object is made directly and not through NewGameObject, so its ID is added to the
        // fixture's list by hand.
        m_GameObjects.push_back(gameObject.GetInstanceID());
        VuruzEngine_RectTransform* rect =
            reinterpret_cast<VuruzEngine_RectTransform*>(GetOrCreateScriptingWrapper(gameObject.GetTransformPtr()));
        // Passing false gives up the world position that the one-argument SetParent keeps, so the
        // child's layout values are taken relative to the new parent.
        if (parent != nullptr)
            Transform_SetParent(&rect->base, &parent->base, false);
        return rect;
    }
    static Transform& NativeOf(VuruzEngine_Transform* transform)
    {
        // Follows the wrapper's cached native pointer without a check, so it may be used only
        // while the native transform is alive.
        return *reinterpret_cast<Transform*>(transform->base.base.m_CachedPtr);
    }
    static int32_t InstanceIDOf(VuruzEngine_Transform* transform) { return NativeOf(transform).GetInstanceID(); }
    // A new child of parent with the given pivot.
    VuruzEngine_RectTransform* Placed(VuruzEngine_RectTransform* parent, VuruzEngine_Vector2 pivot)
    {
        VuruzEngine_RectTransform* rect = NewRectTransform("Placed", parent);
        RectTransform_set_pivot(rect, pivot);
        return rect;
    }
};

TEST_F(TransformApiTest, RotateTurnsAboutTheOwnAxesByDefaultAndAboutTheWorldAxesInWorldSpace)
{
    VuruzEngine_Transform* transform = NewTransform("Turned");
    // The tilt is what separates the two spaces. Upright, the own y axis and the world y axis are
    // the same, and both rotations would give one result. After 90 degrees about x, up is (0, 0,
    // 1) and forward is (0, -1, 0).
    const VuruzEngine_Quaternion tilted = Quaternion_Euler(90.0f, 0.0f, 0.0f);
    const VuruzEngine_Vector3 yaw = V3(0.0f, 90.0f, 0.0f);

    Transform_set_rotation(transform, tilted);
    const VuruzEngine_Vector3 up = Transform_get_up(transform);
    const VuruzEngine_Vector3 forward = Transform_get_forward(transform);
    Transform_Rotate(transform, yaw);
    // About the own y axis: that axis stays, the forward axis turns away.
    EXPECT_TRUE(Near(up, Transform_get_up(transform)));
    // A dot product of zero means the forward axis turned by a full 90 degrees.
    EXPECT_NEAR(0.0f, Vector3_Dot(forward, Transform_get_forward(transform)), 1e-5f);

    // Puts the tilt back, because the first Rotate changed the rotation that up and forward were
    // measured in.
    Transform_set_rotation(transform, tilted);
    Transform_Rotate(transform, yaw, kRotationSpaceWorld);
    // About the world y axis: every axis keeps its height, the tilted up axis turns away.
    EXPECT_NEAR(up.y, Transform_get_up(transform).y, 1e-5f);
    EXPECT_NEAR(forward.y, Transform_get_forward(transform).y, 1e-5f);
    // Yaw about the world y axis takes up from (0, 0, 1) to (1, 0, 0), so old and new are
    // perpendicular while both have height 0.
    EXPECT_NEAR(0.0f, Vector3_Dot(up, Transform_get_up(transform)), 1e-5f);

    // Euler angles go through the rotation.
    Transform_set_eulerAngles(transform, yaw);
    EXPECT_TRUE(Near(V3(1.0f, 0.0f, 0.0f), Transform_get_forward(transform)));
    // The angles are in degrees and have been through a quaternion and back, so the tolerance is
    // wider than for unit vectors.
    EXPECT_TRUE(Near(yaw, Transform_get_eulerAngles(transform), 1e-3f));
    EXPECT_TRUE(Near(yaw, Transform_get_localEulerAngles(transform), 1e-3f));
}

TEST_F(TransformApiTest, TheParentPropertyWarnsOnlyForARectTransformAndKeepsTheWorldPosition)
{
    VuruzEngine_Transform* parent = NewTransform("Parent");
    // The parent is away from the origin, so keeping the world position needs real work: a child
    // at x 1 has to end up with a local x of -9.
    Transform_set_position(parent, V3(10.0f, 0.0f, 0.0f));
    VuruzEngine_Transform* plain = NewTransform("Plain");
    VuruzEngine_RectTransform* rect = NewRectTransform("Rect");
    for (VuruzEngine_Transform* child : {plain, &rect->base})
    {
        const bool isRect = child == &rect->base;
        SCOPED_TRACE(isRect ? "rect transform" : "transform");
        Transform_set_position(child, V3(1.0f, 2.0f, 3.0f));
        // Recording starts after the position is set, so only the parent property can add to the
        // records.
        CapturedLogRecords log;
        Transform_set_parent(child, parent);
        EXPECT_EQ(parent, Transform_get_parent(child));
        EXPECT_TRUE(Near(V3(1.0f, 2.0f, 3.0f), Transform_get_position(child)));
        // Must be an ASSERT, because the next lines index the first record.
        ASSERT_EQ(isRect ? 1u : 0u, log.Records().size());
        if (isRect)
        {
            EXPECT_EQ(kLogTypeWarning, LogTypeFromMode(log.Records()[0].mode));
            // The warning carries the child's instance ID, which ties the message to the object
            // that was moved and not to its new parent.
            EXPECT_EQ(InstanceIDOf(child), log.Records()[0].instanceID);
            EXPECT_NE(std::string::npos, log.Records()[0].message.find("SetParent"));
        }
        // The quiet property and the one-argument form keep the world position without a word.
        log.Clear();
        // Detaching first makes the next SetParent a real change; the child already hangs under
        // the same parent.
        Transform_set_parentQuiet(child, nullptr);
        EXPECT_EQ(nullptr, Transform_get_parentQuiet(child));
        Transform_SetParent(child, parent);
        EXPECT_TRUE(Near(V3(1.0f, 2.0f, 3.0f), Transform_get_position(child)));
        EXPECT_TRUE(log.Records().empty());
    }
}

TEST_F(TransformApiTest, ChildrenByIndexAndEnumerationStopAtTheChildCount)
{
    VuruzEngine_Transform* parent = NewTransform("Parent");
    std::vector<VuruzEngine_Transform*> children;
    for (const char* name : {"A", "B", "C"})
    {
        children.push_back(NewTransform(name));
        Transform_SetParent(children.back(), parent, false);
    }
    ASSERT_EQ(3, Transform_get_childCount(parent));
    EXPECT_EQ(children[2], Transform_GetChild(parent, 2));
    // The nearest invalid index on each side of the valid range 0 to 2.
    for (int32_t index : {-1, 3})
    {
        RaisedException exception = RaisedBy([&] { Transform_GetChild(parent, index); });
        EXPECT_EQ("VuruzEngine.VuruzException", exception.klass) << index;
        EXPECT_EQ("Transform child out of bounds", exception.message) << index;
    }
    // Re-parenting to an own child is refused without a word and changes nothing.
    CapturedLogRecords log;
    // Accepting this would make the parent its own grandchild and turn the hierarchy into a loop.
    Transform_SetParent(parent, children[1]);
    EXPECT_EQ(nullptr, Transform_get_parent(parent));
    EXPECT_EQ(children[1], Transform_GetChild(parent, 1));
    EXPECT_TRUE(log.Records().empty());
    EXPECT_TRUE(Transform_IsChildOf(children[0], parent));
    // A transform counts as its own child here, so callers that want strict descendants must rule
    // out equality themselves.
    EXPECT_TRUE(Transform_IsChildOf(parent, parent));

    // Looks the method up on the interface and then resolves it for the actual object, which is
    // how a script's foreach over the transform reaches its enumerator.
    ScriptingMethodPtr getEnumerator = scripting_class_get_method_from_name(
        VO2ROD_CLASS(System_Collections_IEnumerable), "GetEnumerator", 0);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr enumerator = scripting_method_invoke(
        scripting_object_get_virtual_method(reinterpret_cast<ScriptingObjectPtr>(parent), getEnumerator), parent,
        nullptr, &exception);
    ASSERT_NE(nullptr, enumerator);
    // Calls a parameterless IEnumerator method by name on the enumerator and returns the boxed
    // result. A managed exception is reported with the method's name but doesn't stop the test.
    auto call = [&](const char* name)
    {
        ScriptingMethodPtr method = scripting_object_get_virtual_method(
            enumerator, scripting_class_get_method_from_name(VO2ROD_CLASS(System_Collections_IEnumerator), name, 0));
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = scripting_method_invoke(method, enumerator, nullptr, &thrown);
        EXPECT_EQ(nullptr, thrown) << name;
        return result;
    };
    std::vector<ScriptingObjectPtr> seen;
    // MoveNext comes before the first get_Current because an enumerator starts in front of the
    // first element.
    while (*static_cast<bool*>(scripting_object_unbox(call("MoveNext"))))
        seen.push_back(call("get_Current"));
    EXPECT_EQ((std::vector<ScriptingObjectPtr>{reinterpret_cast<ScriptingObjectPtr>(children[0]),
                                                reinterpret_cast<ScriptingObjectPtr>(children[1]),
                                                reinterpret_cast<ScriptingObjectPtr>(children[2])}),
              seen);
    // Asking again after the end must still give false and not start over.
    EXPECT_FALSE(*static_cast<bool*>(scripting_object_unbox(call("MoveNext"))));
}

TEST_F(TransformApiTest, PlacingAtAParentEdgeSetsTheAnchorsSizeAndInsetAlongThatEdgesAxis)
{
    const struct
    {
        int32_t edge;
        VuruzEngine_Vector2 anchor;
        VuruzEngine_Vector2 sizeDelta;
        VuruzEngine_Vector2 anchored;
    } cases[] = {
        // Inset 5, size 100, pivot (0.5, 0.25); the other axis keeps (0.5, 0.5), 10 wide, at 7.
        {kRectEdgeLeft, V2(0.0f, 0.5f), V2(100.0f, 20.0f), V2(55.0f, 7.0f)},
        {kRectEdgeRight, V2(1.0f, 0.5f), V2(100.0f, 20.0f), V2(-55.0f, 7.0f)},
        {kRectEdgeTop, V2(0.5f, 1.0f), V2(10.0f, 100.0f), V2(7.0f, -80.0f)},
        {kRectEdgeBottom, V2(0.5f, 0.0f), V2(10.0f, 100.0f), V2(7.0f, 30.0f)},
    };
    VuruzEngine_RectTransform* parent = NewRectTransform("Parent");
    // The parent is larger than the child and not square, so mixing up the axes or the parent's
    // size into the result would show.
    RectTransform_set_sizeDelta(parent, V2(400.0f, 300.0f));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // A new child for each edge, so the anchors and size set by one case can't carry over into
        // the next.
        VuruzEngine_RectTransform* rect = Placed(parent, V2(0.5f, 0.25f));
        RectTransform_set_sizeDelta(rect, V2(10.0f, 20.0f));
        RectTransform_set_anchoredPosition(rect, V2(7.0f, 7.0f));
        // The anchored position is the inset plus the part of the size between the edge and the
        // pivot, negative for the right and top edges. Left gives 5 + 100 * 0.5 = 55 and bottom 5
        // + 100 * 0.25 = 30; right gives -(5 + 100 * 0.5) = -55 and top -(5 + 100 * 0.75) = -80.
        RectTransform_PlaceAtParentEdge(rect, c.edge, 5.0f, 100.0f);
        EXPECT_TRUE(Is(RectTransform_get_anchorMin(rect), c.anchor));
        EXPECT_TRUE(Is(RectTransform_get_anchorMax(rect), c.anchor));
        EXPECT_TRUE(Is(RectTransform_get_sizeDelta(rect), c.sizeDelta));
        EXPECT_TRUE(Is(RectTransform_get_anchoredPosition(rect), c.anchored));
    }
    // With the pivot in the middle: inset plus half the size from the edge.
    VuruzEngine_RectTransform* centred = Placed(parent, V2(0.5f, 0.5f));
    RectTransform_PlaceAtParentEdge(centred, kRectEdgeBottom, 5.0f, 100.0f);
    EXPECT_EQ(0.0f, RectTransform_get_anchorMin(centred).y);
    EXPECT_EQ(55.0f, RectTransform_get_anchoredPosition(centred).y);
}

TEST_F(TransformApiTest, SizingAlongAnAxisAllowsForTheAnchorsSpreadOverAParentRectTransformOnly)
{
    VuruzEngine_RectTransform* parent = NewRectTransform("Parent");
    RectTransform_set_sizeDelta(parent, V2(400.0f, 300.0f));
    VuruzEngine_RectTransform* rect = NewRectTransform("Child", parent);
    // The anchors span half of the parent's width, 0.5 * 400 = 200, and have no spread in height.
    RectTransform_set_anchorMin(rect, V2(0.25f, 0.5f));
    RectTransform_set_anchorMax(rect, V2(0.75f, 0.5f));
    RectTransform_SetSizeAlongAxis(rect, 0, 100.0f);
    // sizeDelta is what gets added to the anchors' span, so a width of 100 over a span of 200
    // needs 100 - 200 = -100.
    EXPECT_EQ(-100.0f, RectTransform_get_sizeDelta(rect).x);
    EXPECT_EQ(100.0f, RectTransform_get_rect(rect).width);
    RectTransform_SetSizeAlongAxis(rect, 1, 30.0f);
    // On the y axis the anchors coincide, so the delta equals the size, and the x value set before
    // must stay.
    EXPECT_TRUE(Is(RectTransform_get_sizeDelta(rect), V2(-100.0f, 30.0f)));
    // Only axes 0 and 1 exist. The exception must come before anything is written, which the
    // following line confirms.
    EXPECT_EQ("System.IndexOutOfRangeException", RaisedBy([&] { RectTransform_SetSizeAlongAxis(rect, 2, 1.0f); }).klass);
    EXPECT_TRUE(Is(RectTransform_get_sizeDelta(rect), V2(-100.0f, 30.0f)));

    // Under a plain transform the parent has no size.
    VuruzEngine_Transform* plain = NewTransform("Plain");
    Transform_SetParent(&rect->base, plain, false);
    // The anchors are still 0.25 and 0.75, but half of a zero-sized parent is zero, so the delta
    // is now the full 100.
    RectTransform_SetSizeAlongAxis(rect, 0, 100.0f);
    EXPECT_EQ(100.0f, RectTransform_get_sizeDelta(rect).x);
}

TEST_F(TransformApiTest, MovingOneCornerKeepsTheOtherInPlace)
{
    VuruzEngine_RectTransform* parent = NewRectTransform("Parent");
    RectTransform_set_sizeDelta(parent, V2(400.0f, 300.0f));
    VuruzEngine_RectTransform* rect = NewRectTransform("Child", parent);
    RectTransform_set_sizeDelta(rect, V2(40.0f, 20.0f));
    RectTransform_set_pivot(rect, V2(0.25f, 0.5f));
    RectTransform_set_anchoredPosition(rect, V2(8.0f, 4.0f));
    // The lower corner is the anchored position minus the pivot's share of the size: 8 - 40 * 0.25
    // = -2 and 4 - 20 * 0.5 = -6. Adding the size of 40 by 20 gives the upper corner, 38 and 14.
    EXPECT_TRUE(Is(RectTransform_get_lowerCornerOffset(rect), V2(-2.0f, -6.0f)));
    EXPECT_TRUE(Is(RectTransform_get_upperCornerOffset(rect), V2(38.0f, 14.0f)));

    // Moving the left side from -2 to 8 takes 10 off the width, leaving 30. For the right side to
    // stay at 38 the anchored position has to move too, to 8 + 30 * 0.25 = 15.5.
    RectTransform_set_lowerCornerOffset(rect, V2(8.0f, -6.0f));
    EXPECT_TRUE(Is(RectTransform_get_lowerCornerOffset(rect), V2(8.0f, -6.0f)));
    EXPECT_TRUE(Is(RectTransform_get_upperCornerOffset(rect), V2(38.0f, 14.0f)));
    EXPECT_TRUE(Is(RectTransform_get_sizeDelta(rect), V2(30.0f, 20.0f)));

    // Here the size grows to 40 by 30, and the position must shift by the pivot's share of the
    // growth to hold the lower corner still.
    RectTransform_set_upperCornerOffset(rect, V2(48.0f, 24.0f));
    EXPECT_TRUE(Is(RectTransform_get_upperCornerOffset(rect), V2(48.0f, 24.0f)));
    EXPECT_TRUE(Is(RectTransform_get_lowerCornerOffset(rect), V2(8.0f, -6.0f)));

    // The depth rides on the local position.
    RectTransform_set_anchoredPositionAndDepth(rect, V3(1.0f, 2.0f, -9.0f));
    EXPECT_TRUE(Near(V3(1.0f, 2.0f, -9.0f), RectTransform_get_anchoredPositionAndDepth(rect)));
    EXPECT_EQ(-9.0f, Transform_get_localPosition(&rect->base).z);
}

TEST_F(TransformApiTest, CornersRunFromLowerLeftClockwiseAndAShortArrayIsLeftAlone)
{
    VuruzEngine_RectTransform* rect = NewRectTransform("Rect");
    RectTransform_set_sizeDelta(rect, V2(10.0f, 20.0f));
    // With the pivot in the lower left, that corner is the local origin and the others follow
    // directly from the size.
    RectTransform_set_pivot(rect, V2(0.0f, 0.0f));
    // One element more than the four corners, to show that a longer array is accepted.
    ScriptingArray* corners = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector3), sizeof(VuruzEngine_Vector3), 5);
    // Returns a reference into the managed array, so the same helper both writes the marker and
    // reads the results.
    auto corner = [&](int32_t i) -> VuruzEngine_Vector3&
    { return *static_cast<VuruzEngine_Vector3*>(scripting_array_element_address(corners, sizeof(VuruzEngine_Vector3), i)); };
    // A marker past the last corner; it would be overwritten if a fifth element were filled.
    corner(4) = V3(7.0f, 7.0f, 7.0f);
    RectTransform_GetLocalCorners(rect, corners);
    const VuruzEngine_Vector3 local[] = {V3(0, 0, 0), V3(0, 20, 0), V3(10, 20, 0), V3(10, 0, 0)};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(local[i], corner(i))) << i;
    EXPECT_TRUE(Near(V3(7.0f, 7.0f, 7.0f), corner(4)));

    Transform_set_position(&rect->base, V3(100.0f, 0.0f, 5.0f));
    Transform_set_localScale(&rect->base, V3(2.0f, 2.0f, 2.0f));
    RectTransform_GetWorldCorners(rect, corners);
    // Each corner is the local one times 2 plus the position: x is 100 + 2 * 10 = 120 and y is 2 *
    // 20 = 40. The depth stays at 5, since the local corners have none.
    const VuruzEngine_Vector3 world[] = {V3(100, 0, 5), V3(100, 40, 5), V3(120, 40, 5), V3(120, 0, 5)};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(world[i], corner(i))) << i;

    ScriptingArray* shortArray =
        scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector3), sizeof(VuruzEngine_Vector3), 3);
    // Both functions have to reject a null array and one of three elements in the same way: one
    // logged error and no exception.
    for (auto fill : {&RectTransform_GetLocalCorners, &RectTransform_GetWorldCorners})
        for (ScriptingArray* array : {static_cast<ScriptingArray*>(nullptr), shortArray})
        {
            // Created inside the loop, so the count of one applies to each call separately.
            CapturedLogRecords log;
            EXPECT_FALSE(RaisedBy([&] { fill(rect, array); }).Raised());
            ASSERT_EQ(1u, log.Records().size());
            EXPECT_EQ(kLogTypeError, LogTypeFromMode(log.Records()[0].mode));
            // The null array has no element to look at, so only the short one is checked for
            // writes.
            if (array != nullptr)
            {
                EXPECT_TRUE(Near(V3(0, 0, 0), *static_cast<VuruzEngine_Vector3*>(scripting_array_element_address(
                                                  array, sizeof(VuruzEngine_Vector3), 0))));
            }
        }
}

TEST_F(TransformApiTest, TheEngineAsksEverySubscriberToReapplyDrivenProperties)
{
    VuruzEngine_RectTransform* rect = NewRectTransform("Driven");
    // The target is null because Reapply is static.
    auto* callback = reinterpret_cast<VuruzEngine_RectTransform_ReapplyDrivenProperties*>(ManagedDelegate::Create(
        VO2ROD_CLASS(VuruzEngine_RectTransform_ReapplyDrivenProperties), nullptr,
        scripting_class_get_method_from_name(VO2ROD_CLASS(TransformApiTests_Driver), "Reapply", 1)));
    // Looks up by name the managed method that raises the event, so the test enters the way the
    // engine does and not through a native shortcut.
    ScriptingMethodPtr entry =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_RectTransform), "SendReapplyDrivenProperties", 1);
    ASSERT_NE(nullptr, entry);
    auto send = [&]
    {
        // The method is static, so the rect transform is passed as an argument and the target of
        // the invoke is null.
        void* arguments[] = {rect};
        ScriptingExceptionPtr exception = nullptr;
        scripting_method_invoke(entry, nullptr, arguments, &exception);
        EXPECT_EQ(nullptr, exception);
    };
    // With no subscriber the event's delegate is null, and raising it must do nothing, not throw.
    send();
    EXPECT_TRUE(s_Reapplied.empty());
    RectTransform_add_drivenProperties(callback);
    // Subscribing the same delegate twice is kept as two entries, so one send calls it twice.
    RectTransform_add_drivenProperties(callback);
    send();
    EXPECT_EQ((std::vector<VuruzEngine_RectTransform*>{rect, rect}), s_Reapplied);
    s_Reapplied.clear();
    // Removal takes out one entry at a time, which leaves one call for the next send.
    RectTransform_remove_drivenProperties(callback);
    send();
    EXPECT_EQ(std::vector<VuruzEngine_RectTransform*>{rect}, s_Reapplied);
    RectTransform_remove_drivenProperties(callback);
    // The static field must return to null once the last subscriber is gone. It outlives the test,
    // so an entry left there would also be called in later ones.
    EXPECT_EQ(nullptr, VO2ROD_STATICS(VuruzEngine_RectTransform)->reapplyDrivenProperties);
}

// From the engine's side: the scripting start-up lets a rect transform reach the managed call, so a
// driven value changed by its animated setter is announced once per change and not when it stays.
TEST_F(TransformApiTest, AChangedDrivenPropertyReachesTheManagedReapplyOncePerChange)
{
    VuruzEngine_RectTransform* rect = NewRectTransform("Driven");
    // The cast down is valid because NewRectTransform creates the object with a RectTransform.
    RectTransform& native = static_cast<RectTransform&>(NativeOf(&rect->base));
    auto* callback = reinterpret_cast<VuruzEngine_RectTransform_ReapplyDrivenProperties*>(ManagedDelegate::Create(
        VO2ROD_CLASS(VuruzEngine_RectTransform_ReapplyDrivenProperties), nullptr,
        scripting_class_get_method_from_name(VO2ROD_CLASS(TransformApiTests_Driver), "Reapply", 1)));
    const RectTransformAnimatedProperty* x = FindRectTransformAnimatedProperty("m_AnchoredPosition.x");
    // The setter is called through this pointer below, so a failed lookup has to stop the test
    // here.
    ASSERT_NE(nullptr, x);
    RectTransform_add_drivenProperties(callback);
    x->set(native, 5.0f);
    // Writes the value that is already there, so it must not raise the event. Three writes with
    // two changes give the two entries expected below.
    x->set(native, 5.0f);
    x->set(native, 7.0f);
    // Unsubscribed before the checks, because the event is static and would otherwise keep this
    // callback for later tests.
    RectTransform_remove_drivenProperties(callback);
    EXPECT_EQ((std::vector<VuruzEngine_RectTransform*>{rect, rect}), s_Reapplied);
    EXPECT_EQ(7.0f, native.GetAnchoredPosition().x);
}
} // namespace
