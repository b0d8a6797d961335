/*
 * Calls the 2D physics internal calls straight from C++ with managed wrappers and arrays, and
 * compares the results with the native objects behind them. The ray tests pass a scene handle, a
 * filter and a result buffer; the body, collider and path tests write on one side of the binding
 * and read on the other. The last two tests skip the solver: they fill a contact pair by hand,
 * choose its receiver and look at the managed collision object built from it.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>
#include "Modules/Physics2D/ContactFilter.h"
#include "Modules/Physics2D/ContactPair2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Public/PhysicsScripting2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Modules/Physics2D/Bindings/ManagedPhysics2DTest.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"
#include "VuruzEngine/Physics2DModule/Collision2D.h"
#include "VuruzEngine/Physics2DModule/ContactPoint2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"
#include "VuruzEngine/Physics2DModule/RaycastHit2D.h"

// The managed module has no circle collider class; a stand-in under its name lets circles get their
// own wrapper class.
#define VUZ_TEST_PHYSICS2D_IMAGE VUZ_PHYSICS2D_MODULE_IMAGE

// Adds no fields of its own, so an instance has the same layout as the managed Collider2D it
// derives from.
struct VuruzEngine_CircleCollider2D
{
    VuruzEngine_Collider2D base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CircleCollider2D);
VO2ROD_CLASS_BEGIN(VuruzEngine_CircleCollider2D, VUZ_TEST_PHYSICS2D_IMAGE, "VuruzEngine", "CircleCollider2D",
                   VO2ROD_DEF(VuruzEngine_Collider2D), kTypeAttrPublic)
VO2ROD_CLASS_END()

namespace
{
class Physics2DBindingsTest : public ManagedPhysics2DTest
{
protected:
    // Hides the fixture's method of the same name, hence the qualified call inside. Tests give a
    // 2D position and the object is placed at z = 0, the plane that the ray intersection checks
    // rely on.
    GameObject& NewGameObject(const char* name, const Vector2f& position)
    {
        return ManagedPhysics2DTest::NewGameObject(name, Vector3f(position.x, position.y, 0.0f));
    }
    // The game object gets no Rigidbody2D, so the circle has no attached body. The radius is set
    // after the component has been added, through the setter, so the engine sees the change.
    CircleCollider2D& NewCircle(const char* name, const Vector2f& position, float radius)
    {
        GameObject& gameObject = NewGameObject(name, position);
        AddComponent(gameObject, &TypeRecords::CircleCollider2D, nullptr, nullptr);
        CircleCollider2D& circle = *gameObject.QueryComponent<CircleCollider2D>();
        circle.SetRadius(radius);
        return circle;
    }
    static int32_t DefaultScene()
    {
        // Preset to -1, so a call that leaves its out parameter alone does not hand an
        // uninitialised handle to the tests.
        int32_t scene = -1;
        InternalCalls::Physics2D_get_defaultPhysicsScene_Injected(&scene);
        return scene;
    }
    static ScriptingArrayPtr NewHits(uint32_t length)
    {
        // The element class is the managed one but the element size is that of the native record.
        // The two agree only as long as ManagedHitRecordHasTheNativeLayout passes.
        return scripting_array_new(VO2ROD_CLASS(VuruzEngine_RaycastHit2D), sizeof(RaycastHit2D), length);
    }
    static RaycastHit2D HitAt(ScriptingArrayPtr array, uintptr_t index)
    {
        RaycastHit2D hit;
        // Copies the bytes out, so the returned hit stays as it was even if a later call writes to
        // the same array.
        std::memcpy(&hit, scripting_array_element_address(array, sizeof(RaycastHit2D), index), sizeof(hit));
        return hit;
    }
};

// Native code writes its own records into arrays of the managed type. With a size difference of
// even one field, each element after the first would be read from the wrong place.
TEST_F(Physics2DBindingsTest, ManagedHitRecordHasTheNativeLayout)
{
    EXPECT_EQ(sizeof(RaycastHit2D), sizeof(VuruzEngine_RaycastHit2D));
    ASSERT_NE(nullptr, VO2ROD_CLASS(VuruzEngine_RaycastHit2D));
    EXPECT_EQ(36u, VO2ROD_CLASS(VuruzEngine_RaycastHit2D)->nativeSize);
}

// The ray starts at x = 0.2, inside the unit circle around the origin. It must stop there with
// fraction and distance 0 instead of going on to the circle at x = 5. With no surface crossed, the
// normal is the reversed ray direction, (-1, 0).
TEST_F(Physics2DBindingsTest, Raycast_Internal_InjectedFromInsideAColliderReportsIt)
{
    CircleCollider2D& inside = NewCircle("Inside", Vector2f(0.0f, 0.0f), 1.0f);
    NewCircle("Ahead", Vector2f(5.0f, 0.0f), 0.5f);
    int32_t scene = DefaultScene();
    EXPECT_EQ(GetPhysicsManager2D()->GetDefaultPhysicsSceneHandle(), scene);
    Vector2f origin(0.2f, 0.0f);
    Vector2f direction(1.0f, 0.0f);
    ContactFilter filter = ContactFilter::Everything();
    RaycastHit2D hit;
    // Fills the record with a pattern that is neither zero nor a valid number, so the zeros
    // expected below can only come from the call itself.
    std::memset(&hit, 0xFF, sizeof(hit));
    InternalCalls::PhysicsScene2D_Raycast_Internal_Injected(&scene, &origin, &direction, 10.0f, &filter, &hit);
    EXPECT_EQ(inside.GetInstanceID(), hit.collider);
    EXPECT_EQ(0.0f, hit.fraction);
    EXPECT_EQ(0.0f, hit.distance);
    EXPECT_EQ(-1.0f, hit.normal.x);
    EXPECT_EQ(0.0f, hit.normal.y);

    // A handle without a scene gives no hit.
    int32_t missing = 0x7FFF;
    // The record still holds the hit from the first call. A collider of 0 therefore shows that a
    // miss overwrites the output and does not leave the old result standing.
    InternalCalls::PhysicsScene2D_Raycast_Internal_Injected(&missing, &origin, &direction, 10.0f, &filter, &hit);
    EXPECT_EQ(0, hit.collider);
}

TEST_F(Physics2DBindingsTest, NonAllocWritesAtMostTheArrayLength)
{
    std::vector<int32_t> ids;
    // Centres lie at x = 2, 4, 6, 8 and 10, and the ids are collected in that order. A ray along
    // +x from the origin meets the circles in the same order, so ids[i] is the collider expected
    // at hit i.
    for (int i = 0; i < 5; ++i)
        ids.push_back(NewCircle("Row", Vector2f(2.0f + 2.0f * static_cast<float>(i), 0.0f), 0.5f).GetInstanceID());
    int32_t scene = DefaultScene();
    Vector2f origin(0.0f, 0.0f);
    Vector2f direction(1.0f, 0.0f);
    ContactFilter filter = ContactFilter::Everything();

    // An array of length 0 is a valid argument: the count is 0 and there is no element to write.
    ScriptingArrayPtr empty = NewHits(0);
    EXPECT_EQ(0, InternalCalls::PhysicsScene2D_RaycastNonAlloc_Internal_Injected(&scene, &origin, &direction, 100.0f,
                                                                                &filter, empty));
    // Five circles lie on the ray but only three hits fit. The count returned is the number
    // written, and the ones kept are the nearest three.
    ScriptingArrayPtr three = NewHits(3);
    ASSERT_EQ(3, InternalCalls::PhysicsScene2D_RaycastNonAlloc_Internal_Injected(&scene, &origin, &direction, 100.0f,
                                                                                &filter, three));
    for (uintptr_t i = 0; i < 3; ++i)
        EXPECT_EQ(ids[i], HitAt(three, i).collider) << i;
    ScriptingArrayPtr eight = NewHits(8);
    EXPECT_EQ(5, InternalCalls::PhysicsScene2D_RaycastNonAlloc_Internal_Injected(&scene, &origin, &direction, 100.0f,
                                                                                &filter, eight));
    // The five hits fill elements 0 to 4. The element after them keeps a collider of 0, so the
    // call writes nothing recognisable as a hit beyond the count it returns.
    EXPECT_EQ(0, HitAt(eight, 5).collider);

    // The 3D forms: into an array of two, and all of them as a new array.
    Vector3f origin3(0.0f, 0.0f, -10.0f);
    Vector3f forward(0.0f, 0.0f, 1.0f);
    // The ray runs along z and meets the plane z = 0 at the origin. Only this circle covers that
    // point: the nearest one of the row is centred at x = 2 with radius 0.5 and so begins at x =
    // 1.5. Each 3D form must therefore find exactly one hit.
    NewCircle("Under", Vector2f(0.0f, 0.0f), 0.5f);
    ScriptingArrayPtr two = NewHits(2);
    EXPECT_EQ(1, InternalCalls::PhysicsScene2D_GetRayIntersectionNonAlloc_Internal_Injected(&scene, &origin3, &forward,
                                                                                           100.0f, -1, two));
    RaycastHit2D single;
    InternalCalls::PhysicsScene2D_GetRayIntersection_Internal_Injected(&scene, &origin3, &forward, 100.0f, -1,
                                                                       &single);
    EXPECT_EQ(HitAt(two, 0).collider, single.collider);
    ScriptingArrayPtr all =
        InternalCalls::Physics2D_GetRayIntersectionAll_Internal_Injected(&scene, &origin3, &forward, 100.0f, -1);
    ASSERT_NE(nullptr, all);
    EXPECT_EQ(1, scripting_array_length(all));
    // Pointing away from the plane, the ray meets nothing. The result is then an empty array and
    // not null, so a caller can read its length without a check.
    Vector3f away(0.0f, 0.0f, -1.0f);
    ScriptingArrayPtr none =
        InternalCalls::Physics2D_GetRayIntersectionAll_Internal_Injected(&scene, &origin3, &away, 100.0f, -1);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, scripting_array_length(none));
}

// A value is written through the internal call and read from the native object, or the other way
// round, so a getter and setter that share the same mistake would not hide it. Where both
// directions use the binding, as for rotation and offset, only the round trip is covered.
TEST_F(Physics2DBindingsTest, SettingsAndBodyCallsForwardToTheEngine)
{
    m_Settings->m_QueriesHitTriggers = false;
    EXPECT_EQ(0, InternalCalls::Physics2D_get_queriesHitTriggers());
    m_Settings->m_QueriesHitTriggers = true;
    EXPECT_EQ(1, InternalCalls::Physics2D_get_queriesHitTriggers());

    GameObject& gameObject = NewGameObject("Body", Vector2f(1.0f, 2.0f));
    AddComponent(gameObject, &TypeRecords::Rigidbody2D, nullptr, nullptr);
    AddComponent(gameObject, &TypeRecords::CircleCollider2D, nullptr, nullptr);
    Rigidbody2D& body = *gameObject.QueryComponent<Rigidbody2D>();
    CircleCollider2D& circle = *gameObject.QueryComponent<CircleCollider2D>();
    ScriptingObjectPtr bodyWrapper = GetOrCreateScriptingWrapper(&body);
    ScriptingObjectPtr circleWrapper = GetOrCreateScriptingWrapper(&circle);
    ASSERT_NE(nullptr, bodyWrapper);
    ASSERT_NE(nullptr, circleWrapper);

    Vector2f position;
    InternalCalls::Rigidbody2D_get_position_Injected(bodyWrapper, &position);
    // The body was given no position of its own; (1, 2) comes from the Transform of its game
    // object.
    EXPECT_EQ(Vector2f(1.0f, 2.0f), position);
    Vector2f moved(3.0f, -1.0f);
    InternalCalls::Rigidbody2D_set_position_Injected(bodyWrapper, &moved);
    EXPECT_EQ(moved, body.GetPosition());
    InternalCalls::Rigidbody2D_set_rotation(bodyWrapper, 90.0f);
    EXPECT_NEAR(90.0f, InternalCalls::Rigidbody2D_get_rotation(bodyWrapper), 1e-4f);
    InternalCalls::Rigidbody2D_set_gravityScale(bodyWrapper, 2.5f);
    EXPECT_EQ(2.5f, body.GetGravityScale());
    InternalCalls::Rigidbody2D_set_bodyType(bodyWrapper, kBodyKinematic);
    EXPECT_EQ(kBodyKinematic, body.GetBodyType());

    // Compares wrapper identity: the call must return the wrapper already made for the body, since
    // a second one for the same native object would break reference comparison in managed code.
    EXPECT_EQ(bodyWrapper, InternalCalls::Collider2D_get_attachedRigidbody(circleWrapper));
    Vector2f offset(0.5f, 0.25f);
    InternalCalls::Collider2D_set_offset_Injected(circleWrapper, &offset);
    Vector2f readOffset;
    InternalCalls::Collider2D_get_offset_Injected(circleWrapper, &readOffset);
    EXPECT_EQ(offset, readOffset);
    InternalCalls::Collider2D_set_isTrigger(circleWrapper, 1);
    EXPECT_TRUE(circle.GetIsTrigger());

    // This circle sits on its own game object without a Rigidbody2D, and the call answers with
    // null instead of raising an exception.
    CircleCollider2D& alone = NewCircle("Alone", Vector2f(9.0f, 9.0f), 0.5f);
    EXPECT_EQ(nullptr, InternalCalls::Collider2D_get_attachedRigidbody(GetOrCreateScriptingWrapper(&alone)));
}

// The path is copied out of a managed Vector2 array into the native polygon. Setting index 0
// replaces the existing path, so the path count stays 1, and the square gives a single fixture.
TEST_F(Physics2DBindingsTest, SetPathCopiesTheManagedPoints)
{
    GameObject& gameObject = NewGameObject("Outline", Vector2f(0.0f, 0.0f));
    AddComponent(gameObject, &TypeRecords::PolygonCollider2D, nullptr, nullptr);
    PolygonCollider2D& polygon = *gameObject.QueryComponent<PolygonCollider2D>();
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&polygon);
    ASSERT_NE(nullptr, wrapper);
    ScriptingClassPtr vector2 = GetScriptingClassByName("VuruzEngine.CoreModule.dll", "VuruzEngine", "Vector2");
    ASSERT_NE(nullptr, vector2);
    ScriptingArrayPtr points = scripting_array_new(vector2, sizeof(Vector2f), 4);
    const Vector2f square[4] = {Vector2f(-1, -1), Vector2f(1, -1), Vector2f(1, 1), Vector2f(-1, 1)};
    // Writes all four points in one go from the address of element 0, which works because the
    // array was created with elements of exactly sizeof(Vector2f).
    std::memcpy(scripting_array_element_address(points, sizeof(Vector2f), 0), square, sizeof(square));
    InternalCalls::PolygonCollider2D_SetPath_Internal(wrapper, 0, points);
    ASSERT_EQ(1u, polygon.GetPolygon().GetPathCount());
    EXPECT_EQ(4u, polygon.GetPolygon().GetPath(0).size());
    EXPECT_EQ(1u, polygon.GetFixtures().size());
    // An empty array does not clear the path: the four points set before are still there
    // afterwards.
    InternalCalls::PolygonCollider2D_SetPath_Internal(wrapper, 0, scripting_array_new(vector2, sizeof(Vector2f), 0));
    EXPECT_EQ(4u, polygon.GetPolygon().GetPath(0).size());
}

TEST_F(Physics2DBindingsTest, InstanceCallsOnANullOrDestroyedObjectRaiseAnEmptyNullReference)
{
    GameObject& gameObject = NewGameObject("Doomed", Vector2f(0.0f, 0.0f));
    AddComponent(gameObject, &TypeRecords::Rigidbody2D, nullptr, nullptr);
    Rigidbody2D& doomed = *gameObject.QueryComponent<Rigidbody2D>();
    ScriptingObjectPtr destroyed = GetOrCreateScriptingWrapper(&doomed);
    ASSERT_NE(nullptr, destroyed);
    // Destroys the native component while the managed wrapper lives on. The wrapper is then a
    // non-null object whose cached native pointer is null, the second kind of receiver used below.
    DestroyObjectInternal(&doomed);
    ASSERT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(destroyed));

    // Serves as input for the setters and as output buffer for get_offset. The check after the
    // loop finds 1 still in the first element, so get_offset raised its exception before writing.
    float value[2] = {1.0f, 2.0f};
    const struct
    {
        const char* call;
        std::function<void(ScriptingObjectPtr)> invoke;
    } cases[] = {
        {"set_position", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody2D_set_position_Injected(o, value); }},
        {"set_velocity", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody2D_set_velocity_Injected(o, value); }},
        {"AddForce", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody2D_AddForce_Injected(o, value, 0); }},
        {"set_simulated", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody2D_set_simulated(o, 0); }},
        {"MoveRotation", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody2D_MoveRotation(o, 1.0f); }},
        {"get_offset", [&](ScriptingObjectPtr o) { InternalCalls::Collider2D_get_offset_Injected(o, value); }},
        {"get_connectedBody", [&](ScriptingObjectPtr o) { InternalCalls::Joint2D_get_connectedBody(o); }},
    };
    // Seven calls with two receivers each make 14 checks. The destroyed wrapper belonged to a
    // Rigidbody2D, yet it is also passed to collider and joint calls; with no native pointer left,
    // they must raise the same exception.
    for (const auto& c : cases)
        for (ScriptingObjectPtr receiver : {static_cast<ScriptingObjectPtr>(nullptr), destroyed})
        {
            SCOPED_TRACE(testing::Message() << c.call << (receiver == nullptr ? " on null" : " on destroyed"));
            const RaisedException raised = RaisedBy([&] { c.invoke(receiver); });
            EXPECT_EQ("System.NullReferenceException", raised.klass);
            EXPECT_EQ("", raised.message);
        }
    EXPECT_EQ(1.0f, value[0]);
}
} // namespace

namespace
{
// A collision message's pair copy with three points over two solver contacts, its normal pointing from
// the other collider (instance 20) to the collider (instance 10).
ContactPair2D MakeCollisionPair(Collider2D* collider, Collider2D* other)
{
    // The receiver is not filled in here. A test must set it before it builds a collision, because
    // it decides from which side the pair is seen.
    ContactPair2D pair{};
    pair.collider = collider;
    pair.otherCollider = other;
    // Plain numbers, not the instance IDs of the two colliders passed in, so the tests can compare
    // with literals. The second side has no rigidbody, which is written as 0.
    pair.colliderID = 10;
    pair.otherColliderID = 20;
    pair.rigidbodyID = 11;
    pair.otherRigidbodyID = 0;
    pair.enabled = true;
    pair.contactCount = 2;
    const int pointCounts[2] = {2, 1};
    for (int c = 0; c < 2; ++c)
    {
        Contact2D& record = pair.contacts[c];
        record.pointCount = pointCounts[c];
        record.normal = Vector2f(0.0f, 1.0f);
        for (int p = 0; p < record.pointCount; ++p)
        {
            // Gives each point its own number: 1 and 2 for the first contact, 11 for the second.
            // The other values are multiples of it, so a point taken from the wrong slot shows up.
            // For k = 11 the point is (11, -11), the separation -0.11 and the normal impulse 33.
            const float k = static_cast<float>(10 * c + p + 1);
            record.points[p] = Vector2f(k, -k);
            record.relativeVelocities[p] = Vector2f(0.5f * k, 2.0f);
            record.separations[p] = -0.01f * k;
            record.normalImpulses[p] = 3.0f * k;
            record.tangentImpulses[p] = 0.25f * k;
        }
    }
    return pair;
}

TEST_F(Physics2DBindingsTest, CollisionMessagesBuildTheReceiversCollision2D)
{
    // The managed object is filled from native structs, so the layouts must match. The fields of
    // ScriptingCollision2D begin at m_Collider, after the object's header; adding the native
    // offset of contacts must land on m_LegacyContacts.
    ASSERT_EQ(sizeof(ScriptingContactPoint2D), sizeof(VuruzEngine_ContactPoint2D));
    ASSERT_EQ(offsetof(VuruzEngine_Collision2D, m_Collider) + offsetof(ScriptingCollision2D, contacts),
              offsetof(VuruzEngine_Collision2D, m_LegacyContacts));
    CircleCollider2D& a = NewCircle("A", Vector2f(0.0f, 0.0f), 0.5f);
    CircleCollider2D& b = NewCircle("B", Vector2f(5.0f, 0.0f), 0.5f);
    ContactPair2D pair = MakeCollisionPair(&a, &b);
    struct Case
    {
        Collider2D* receiver;
        int32_t collider;
        int32_t otherCollider;
        int32_t rigidbody;
        int32_t otherRigidbody;
        float sign;
    };
    // The receiver is always "otherCollider"; seen from the other side the normal turns round.
    const Case cases[] = {{&a, 20, 10, 0, 11, 1.0f}, {&b, 10, 20, 11, 0, -1.0f}};
    for (const Case& c : cases)
    {
        // Only the receiver changes between the two cases. With a as receiver, m_Collider is 20
        // and m_OtherCollider is 10; with b they swap, and so do the rigidbody ids 0 and 11.
        pair.receiver = c.receiver;
        ScriptingObjectPtr object = GetIPhysics2D()->BuildScriptCollision(&pair);
        ASSERT_NE(nullptr, object);
        const VuruzEngine_Collision2D& collision = *reinterpret_cast<VuruzEngine_Collision2D*>(object);
        EXPECT_EQ(c.collider, collision.m_Collider);
        EXPECT_EQ(c.otherCollider, collision.m_OtherCollider);
        EXPECT_EQ(c.rigidbody, collision.m_Rigidbody);
        EXPECT_EQ(c.otherRigidbody, collision.m_OtherRigidbody);
        // The collision's relative velocity is that of the first point: k = 1 gives 0.5, negated
        // when b is the receiver.
        EXPECT_EQ(c.sign * 0.5f, collision.m_RelativeVelocity.x);
        EXPECT_EQ(1, collision.m_Enabled);
        // Counts points, not solver contacts: two contacts with 2 and 1 points make 3.
        EXPECT_EQ(3, collision.m_ContactCount);
        EXPECT_EQ(nullptr, collision.m_ReusedContacts);
        ASSERT_EQ(3, scripting_array_length32(collision.m_LegacyContacts));
        // The points of both contacts follow each other in one flat array, in contact order, so
        // the numbers from MakeCollisionPair appear as 1, 2, 11.
        const float expected[3] = {1.0f, 2.0f, 11.0f};
        for (uintptr_t i = 0; i < 3; ++i)
        {
            const VuruzEngine_ContactPoint2D& point = *static_cast<VuruzEngine_ContactPoint2D*>(
                scripting_array_element_address(collision.m_LegacyContacts, sizeof(point), i));
            EXPECT_EQ(expected[i], point.m_Point.x) << i;
            EXPECT_EQ(c.sign, point.m_Normal.y) << i;
            EXPECT_EQ(c.sign * 2.0f, point.m_RelativeVelocity.y) << i;
            // Impulses and separation have the same value from both sides; only the normal and the
            // relative velocity take the sign.
            EXPECT_EQ(3.0f * expected[i], point.m_NormalImpulse) << i;
            EXPECT_EQ(0.25f * expected[i], point.m_TangentImpulse) << i;
            EXPECT_FLOAT_EQ(-0.01f * expected[i], point.m_Separation) << i;
            EXPECT_EQ(c.collider, point.m_Collider) << i;
            EXPECT_EQ(c.otherRigidbody, point.m_OtherRigidbody) << i;
            EXPECT_EQ(1, point.m_Enabled) << i;
        }
    }
}

TEST_F(Physics2DBindingsTest, ReusedCollisionCallbacksHandOutOneObjectAndArray)
{
    // With this setting the points go to m_ReusedContacts and m_LegacyContacts stays null, the
    // reverse of the test above.
    m_Settings->m_ReuseCollisionCallbacks = true;
    CircleCollider2D& a = NewCircle("A", Vector2f(0.0f, 0.0f), 0.5f);
    CircleCollider2D& b = NewCircle("B", Vector2f(5.0f, 0.0f), 0.5f);
    ContactPair2D pair = MakeCollisionPair(&a, &b);
    pair.receiver = &a;
    ScriptingObjectPtr first = GetIPhysics2D()->BuildScriptCollision(&pair);
    ASSERT_NE(nullptr, first);
    // Refers to the shared object itself. The second build overwrites that object, so the checks
    // at the end read the new values through this same reference.
    const VuruzEngine_Collision2D& collision = *reinterpret_cast<VuruzEngine_Collision2D*>(first);
    ScriptingArray* points = collision.m_ReusedContacts;
    EXPECT_EQ(nullptr, collision.m_LegacyContacts);
    // The shared array has room for 128 points whatever the collision holds. Valid points end at
    // m_ContactCount, here 3, and the array length says nothing about them.
    ASSERT_EQ(128, scripting_array_length32(points));
    EXPECT_EQ(3, collision.m_ContactCount);

    pair.receiver = &b;
    // Drops the second solver contact, which leaves the two points of the first. Seen from b, the
    // collider on the other side is a, with id 10.
    pair.contactCount = 1;
    EXPECT_EQ(first, GetIPhysics2D()->BuildScriptCollision(&pair));
    EXPECT_EQ(points, collision.m_ReusedContacts);
    EXPECT_EQ(2, collision.m_ContactCount);
    EXPECT_EQ(10, collision.m_Collider);
}
} // namespace
