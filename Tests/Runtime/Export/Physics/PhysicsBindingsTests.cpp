/*
 * Exercises the managed physics API from the managed-side functions and the raw internal calls
 * down to native bodies and scene queries. Body tests create a Rigidbody, reach it through its
 * scripting wrapper and compare both sides, with Simulate as the point where move targets take
 * effect. Raycast tests put a recording query in the manager, so they can state the hits that come
 * back and inspect the arguments that went in. The fixture starts the runtime and the physics kit
 * first and deletes its bodies before stopping them.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <functional>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/RaycastHit.h"
#include "Modules/Physics/Rigidbody.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Modules/Physics/PhysicsTestQuery.h"
#include "Tests/Runtime/Export/Physics/ManagedPhysicsTestSupport.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/PhysicsModule/Physics.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"
#include "VuruzEngine/PhysicsModule/PhysicsScene.h"
#include "VuruzEngine/PhysicsModule/QueryTriggerInteraction.h"
#include "VuruzEngine/PhysicsModule/RaycastHit.h"
#include "VuruzEngine/PhysicsModule/Rigidbody.h"

namespace
{
class PhysicsBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartManagedPhysics();
    }
    void TearDown() override
    {
        // Bodies go first, while the physics kit and the scripting runtime they are tied to are
        // still running.
        for (Rigidbody* body : m_Bodies)
            DeleteObject(body);
        StopManagedPhysics();
    }

    // Produces a body, wakes it as one created at run time and hands it to m_Bodies for deletion
    // in TearDown. The null check is an EXPECT because the fatal ASSERT form returns void and
    // cannot be used in a function that returns a value.
    Rigidbody& NewBody()
    {
        Object* object =
            Produce(&TypeRecords::Rigidbody, &TypeRecords::Rigidbody, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        Rigidbody* body = static_cast<Rigidbody*>(object);
        body->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        m_Bodies.push_back(body);
        return *body;
    }
    static VuruzEngine_Rigidbody* WrapperOf(Rigidbody& body)
    {
        return reinterpret_cast<VuruzEngine_Rigidbody*>(GetOrCreateScriptingWrapper(&body));
    }

    // Owns the bodies made by NewBody. A test that deletes one itself must take it out of this
    // list, or TearDown would delete it again.
    std::vector<Rigidbody*> m_Bodies;
};

// Compares bit patterns rather than values, so a rounded digit or a changed sign of zero counts as
// a difference.
bool SameBytes(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

TEST_F(PhysicsBindingsTest, ManagedStructuresHaveTheNativeLayouts)
{
    // Hit lists cross as one block copy and scenes as their address: the layouts must agree.
    EXPECT_EQ(sizeof(RaycastHit), sizeof(VuruzEngine_RaycastHit));
    // Equal sizes alone would let two fields trade places, so the offsets are compared as well.
    EXPECT_EQ(offsetof(RaycastHit, m_Normal), offsetof(VuruzEngine_RaycastHit, m_Normal));
    EXPECT_EQ(offsetof(RaycastHit, m_FaceID), offsetof(VuruzEngine_RaycastHit, m_FaceID));
    EXPECT_EQ(offsetof(RaycastHit, m_Distance), offsetof(VuruzEngine_RaycastHit, m_Distance));
    EXPECT_EQ(offsetof(RaycastHit, m_UV), offsetof(VuruzEngine_RaycastHit, m_UV));
    EXPECT_EQ(offsetof(RaycastHit, m_Collider), offsetof(VuruzEngine_RaycastHit, m_Collider));
    EXPECT_EQ(sizeof(PhysicsSceneHandle), sizeof(VuruzEngine_PhysicsScene));
    EXPECT_EQ(sizeof(Ray), sizeof(VuruzEngine_Ray));
    ScriptingClassPtr hitClass = VO2ROD_CLASS(VuruzEngine_RaycastHit);
    ASSERT_NE(nullptr, hitClass);
    // The runtime's own record of the class must agree too, not just the C++ mirror of it.
    EXPECT_EQ(sizeof(RaycastHit), hitClass->nativeSize);
}

TEST_F(PhysicsBindingsTest, PosesRoundTripThroughTheManagedProperties)
{
    Rigidbody& body = NewBody();
    VuruzEngine_Rigidbody* wrapper = WrapperOf(body);
    ASSERT_NE(nullptr, wrapper);

    // The tiny z component would be lost by any rounding on the way. The quaternion is of unit
    // length: four squares of 0.25 sum to 1.
    const VuruzEngine_Vector3 position{1.5f, -2.25f, 1e-7f};
    const VuruzEngine_Quaternion rotation{0.5f, -0.5f, 0.5f, 0.5f};
    Rigidbody_set_position(wrapper, position);
    Rigidbody_set_rotation(wrapper, rotation);
    // The native side is checked before the managed getters, so a setter and getter that share one
    // mistake cannot hide it from each other.
    EXPECT_EQ(Vector3f(1.5f, -2.25f, 1e-7f), body.GetPosition());
    EXPECT_EQ(Quaternionf(0.5f, -0.5f, 0.5f, 0.5f), body.GetRotation());
    const VuruzEngine_Vector3 readPosition = Rigidbody_get_position(wrapper);
    const VuruzEngine_Quaternion readRotation = Rigidbody_get_rotation(wrapper);
    EXPECT_TRUE(SameBytes(&position, &readPosition, sizeof(position)));
    EXPECT_TRUE(SameBytes(&rotation, &readRotation, sizeof(rotation)));

    // Targets reach the pose at the next step.
    const VuruzEngine_Vector3 target{4.0f, 5.0f, 6.0f};
    // The same rotation as identity with its sign flipped. The byte comparison after the step
    // shows that the sign is kept and not normalised away.
    const VuruzEngine_Quaternion turned{0.0f, 0.0f, 0.0f, -1.0f};
    Rigidbody_MovePosition(wrapper, target);
    Rigidbody_MoveRotation(wrapper, turned);
    // Read between the move and the step, the position must still be the one set earlier.
    const VuruzEngine_Vector3 beforeStep = Rigidbody_get_position(wrapper);
    EXPECT_TRUE(SameBytes(&position, &beforeStep, sizeof(position)));
    GetPhysicsManager().Simulate();
    const VuruzEngine_Vector3 afterStep = Rigidbody_get_position(wrapper);
    const VuruzEngine_Quaternion turnedAfterStep = Rigidbody_get_rotation(wrapper);
    EXPECT_TRUE(SameBytes(&target, &afterStep, sizeof(target)));
    EXPECT_TRUE(SameBytes(&turned, &turnedAfterStep, sizeof(turned)));
}

TEST_F(PhysicsBindingsTest, MoveRotationWithANonUnitQuaternionLogsTheMessageAndRaisesNothing)
{
    Rigidbody& body = NewBody();
    VuruzEngine_Rigidbody* wrapper = WrapperOf(body);
    CapturedLogRecords log;
    const RaisedException raised = RaisedBy(
        [&] {
            // This quaternion has length 3. The call reports it through the log, tagged with the
            // body's instance ID, and not as a managed exception.
            Rigidbody_MoveRotation(wrapper, VuruzEngine_Quaternion{0, 0, 0, 3});
        });
    EXPECT_FALSE(raised.Raised()) << raised.klass;
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("Rotation quaternions must be unit length.", log.Records()[0].message);
    EXPECT_EQ(body.GetInstanceID(), log.Records()[0].instanceID);
    // Stepping afterwards proves that the refused rotation was not stored as a target: the body
    // keeps its identity rotation.
    GetPhysicsManager().Simulate();
    EXPECT_EQ(Quaternionf::identity(), body.GetRotation());
}

TEST_F(PhysicsBindingsTest, BodyCallsOnANullOrDestroyedBodyRaiseAnEmptyNullReference)
{
    Rigidbody& doomed = NewBody();
    // The wrapper has to be fetched while the body lives. Deleting the body clears the wrapper's
    // native pointer, which leaves a managed object with nothing behind it.
    ScriptingObjectPtr destroyed = GetOrCreateScriptingWrapper(&doomed);
    // The body was the last one added, so this removes it from the fixture's list before the
    // explicit delete.
    m_Bodies.pop_back();
    DeleteObject(&doomed);
    ASSERT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(destroyed));

    // Four floats serve the vector calls and the quaternion calls alike. As a quaternion they are
    // the identity, so the unit length rule cannot be what stops a call.
    float value[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const struct
    {
        const char* call;
        std::function<void(ScriptingObjectPtr)> invoke;
    } cases[] = {
        {"get_position", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody_get_position_Injected(o, value); }},
        {"set_position", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody_set_position_Injected(o, value); }},
        {"get_rotation", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody_get_rotation_Injected(o, value); }},
        {"set_rotation", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody_set_rotation_Injected(o, value); }},
        {"MovePosition", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody_MovePosition_Injected(o, value); }},
        {"MoveRotation", [&](ScriptingObjectPtr o) { InternalCalls::Rigidbody_MoveRotation_Injected(o, value); }},
    };
    // Six calls with two receivers each give twelve combinations; the trace names the one that
    // fails.
    for (const auto& c : cases)
        for (ScriptingObjectPtr receiver : {static_cast<ScriptingObjectPtr>(nullptr), destroyed})
        {
            SCOPED_TRACE(testing::Message() << c.call << (receiver == nullptr ? " on null" : " on destroyed"));
            const RaisedException raised = RaisedBy([&] { c.invoke(receiver); });
            EXPECT_EQ("System.NullReferenceException", raised.klass);
            EXPECT_EQ("", raised.message);
        }
}

TEST_F(PhysicsBindingsTest, DefaultSceneComesFromTheManager)
{
    EXPECT_EQ(GetPhysicsManager().GetDefaultPhysicsScene().m_Handle, Physics_get_defaultPhysicsScene().m_Handle);
}

TEST_F(PhysicsBindingsTest, RaycastAllWithNoHitsReturnsAnEmptyRaycastHitArray)
{
    const VuruzEngine_Ray ray{{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    ScriptingArray* hits = Physics_RaycastAll(ray, 100.0f, kPhysicsDefaultRaycastLayers, kManagedQueryTriggerUseGlobal);
    ASSERT_NE(nullptr, hits);
    EXPECT_EQ(0, scripting_array_length(hits));
    // The array must be typed even when it has no elements, so its element class is checked along
    // with its length.
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_RaycastHit), scripting_class_get_element_class(scripting_object_get_class(
                                                        reinterpret_cast<ScriptingObjectPtr>(hits))));
    // The same for a scene that does not exist, and for a direction that cannot be normalised.
    VuruzEngine_PhysicsScene missing{-1};
    // The internal call takes pointers it could write through, so it gets a copy of the const ray.
    VuruzEngine_Ray copy = ray;
    ScriptingArrayPtr none = InternalCalls::Physics_Internal_RaycastAll_Injected(&missing, &copy, 100.0f, -1, 0);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, scripting_array_length(none));
    ScriptingArray* degenerate =
        Physics_RaycastAll(VuruzEngine_Vector3{0, 0, 0}, VuruzEngine_Vector3{0, 0, 0}, 1.0f, -1, 0);
    ASSERT_NE(nullptr, degenerate);
    EXPECT_EQ(0, scripting_array_length(degenerate));
}

TEST_F(PhysicsBindingsTest, RaycastAllCopiesEveryHitAndPassesTheQueryOn)
{
    RecordingPhysicsQuery world;
    // Three hits built from different values, so that a repeated, dropped or reordered element
    // shows in the byte comparison below.
    world.hits = {DistinctHit(1.0f), DistinctHit(2.0f), DistinctHit(3.0f)};
    InstalledPhysicsQuery installed(world);

    // The direction has length 4 and must reach the query as (0, 0, 1), while the distance of 50
    // is passed on unscaled. The mask 0x11 has bits 0 and 4 set.
    ScriptingArray* hits = Physics_RaycastAll(VuruzEngine_Vector3{1, 2, 3}, VuruzEngine_Vector3{0, 0, 4}, 50.0f, 0x11,
                                              kManagedQueryTriggerCollide);
    ASSERT_NE(nullptr, hits);
    ASSERT_EQ(3, scripting_array_length(hits));
    for (uintptr_t i = 0; i < 3; ++i)
        EXPECT_TRUE(SameBytes(&world.hits[i], scripting_array_element_address(hits, sizeof(VuruzEngine_RaycastHit), i),
                              sizeof(RaycastHit)))
            << i;
    // One managed call must lead to exactly one native query.
    ASSERT_EQ(1u, world.queries.size());
    const RecordingPhysicsQuery::Query& query = world.queries[0];
    EXPECT_EQ(GetPhysicsManager().GetDefaultPhysicsScene().m_Handle, query.scene);
    EXPECT_EQ(Vector3f(1, 2, 3), query.ray.m_Origin);
    EXPECT_EQ(Vector3f(0, 0, 1), query.ray.m_Direction);
    EXPECT_EQ(50.0f, query.maxDistance);
    EXPECT_EQ(0x11, query.layerMask);
    EXPECT_EQ(kQueryTriggerCollide, query.queryTriggerInteraction);
}

TEST_F(PhysicsBindingsTest, RaycastWritesTheClosestHitOnlyForAHitInAValidScene)
{
    RecordingPhysicsQuery world;
    world.hits = {DistinctHit(5.0f)};
    InstalledPhysicsQuery installed(world);
    VuruzEngine_PhysicsScene scene = Physics_get_defaultPhysicsScene();
    const VuruzEngine_Vector3 origin{0, 0, 0};
    const VuruzEngine_Vector3 direction{2, 0, 0};

    // The overload without a hit record answers yes or no; the one below also fills in the record.
    EXPECT_TRUE(PhysicsScene_Raycast(&scene, origin, direction, 10.0f, -1, 0));
    VuruzEngine_RaycastHit hit{};
    EXPECT_TRUE(PhysicsScene_Raycast(&scene, origin, direction, &hit, 10.0f, -1, 0));
    EXPECT_TRUE(SameBytes(&world.hits[0], &hit, sizeof(hit)));

    // A handle that names no scene: no hit, and the record is left cleared.
    VuruzEngine_PhysicsScene none{-1};
    EXPECT_FALSE(PhysicsScene_Raycast(&none, origin, direction, 10.0f, -1, 0));
    // The record still holds the previous hit here, so finding it zeroed afterwards proves that
    // the failed call cleared it.
    EXPECT_FALSE(PhysicsScene_Raycast(&none, origin, direction, &hit, 10.0f, -1, 0));
    const VuruzEngine_RaycastHit cleared{};
    EXPECT_TRUE(SameBytes(&cleared, &hit, sizeof(hit)));

    // Without a collision world nothing is hit either.
    GetPhysicsManager().SetPhysicsQuery(nullptr);
    // Starts from a zeroed record, so the last comparison shows that a miss leaves no data in it.
    hit = VuruzEngine_RaycastHit{};
    EXPECT_FALSE(PhysicsScene_Raycast(&scene, origin, direction, 10.0f, -1, 0));
    EXPECT_FALSE(PhysicsScene_Raycast(&scene, origin, direction, &hit, 10.0f, -1, 0));
    EXPECT_TRUE(SameBytes(&cleared, &hit, sizeof(hit)));
}

TEST_F(PhysicsBindingsTest, RaycastAllWithoutThePhysicsModuleRaisesBeforeQuerying)
{
    // Takes the place of the manager made in SetUp, which had the physics module image in its
    // list. Without that image the RaycastHit class cannot be found for the result array.
    ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
    RecordingPhysicsQuery world;
    // A hit is on offer, so the empty query list at the end means that the element class was
    // checked before the world was asked.
    world.hits = {DistinctHit(1.0f)};
    InstalledPhysicsQuery installed(world);
    VuruzEngine_PhysicsScene scene = Physics_get_defaultPhysicsScene();
    VuruzEngine_Ray ray{{0, 0, 0}, {1, 0, 0}};
    const RaisedException raised =
        RaisedBy([&] { InternalCalls::Physics_Internal_RaycastAll_Injected(&scene, &ray, 1.0f, -1, 0); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("Cannot unmarshal. No scripting class type for element!", raised.message);
    EXPECT_TRUE(world.queries.empty());
}
} // namespace
