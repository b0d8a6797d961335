/*
 * Puts recording functions in the engine's internal call slots, calls the scripting-side 2D
 * physics API and then checks which calls arrived, in what order and with what arguments. The
 * fakes are plain functions, so they share their state through g_Recorded, which points at the
 * running fixture's record between SetUp and TearDown. A test sets the answers in that record
 * first, makes its API call, and reads the record afterwards. Tests that need further engine calls
 * add their own slots for the length of the test body.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"
#include "VuruzEngine/Physics2DModule/ContactFilter2D.h"
#include "VuruzEngine/Physics2DModule/Physics2D.h"
#include "VuruzEngine/Physics2DModule/PhysicsScene2D.h"
#include "VuruzEngine/Physics2DModule/PolygonCollider2D.h"
#include "VuruzEngine/Physics2DModule/RaycastHit2D.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

// The managed 2D physics module against recording engine calls: what each member fills in, copies
// and sends, and what it does with the answers.
namespace
{
// Differs from the 0 that Recorded::scene starts with, so a scene that was not passed on cannot
// look right.
constexpr int32_t kSceneHandle = 7;
constexpr float kMaxFloat = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Both the log and the prepared answers of one test. The call names pile up in order, while the
// argument fields hold just the latest call's values.
struct Recorded
{
    std::vector<std::string> calls;
    int32_t scene = 0;
    VuruzEngine_Vector2 origin{};
    VuruzEngine_Vector2 direction{};
    float distance = 0.0f;
    VuruzEngine_ContactFilter2D filter{};
    bool queriesHitTriggers = false;
    VuruzEngine_RaycastHit2D answer{};
    int32_t pathIndex = 0;
    // Starts at -1, as forceMode does, because 0 is a value the tests expect to receive: a 0 found
    // here proves that the call was made.
    int32_t bodyType = -1;
    int32_t forceMode = -1;
    // Instance id -> object, and the engine's answers about those objects.
    std::map<int32_t, ScriptingObject*> objects;
    std::map<ScriptingObject*, ScriptingObject*> attachedBodies;
    std::map<ScriptingObject*, ScriptingObject*> transforms;
};
// The fakes dereference this without a check, so API calls belong between SetUp and TearDown.
Recorded* g_Recorded = nullptr;

// Structs cross the call boundary by pointer: the scene comes back through result, not as a return
// value.
void DefaultScene(void* result)
{
    g_Recorded->calls.push_back("get_defaultPhysicsScene");
    std::memcpy(result, &kSceneHandle, sizeof(kSceneHandle));
}

ScriptingBool QueriesHitTriggers()
{
    g_Recorded->calls.push_back("get_queriesHitTriggers");
    return g_Recorded->queriesHitTriggers ? 1 : 0;
}

// Copies the arguments out at once, because the pointers may refer to the caller's locals, which
// are gone by the time a test compares them. The prepared answer goes back through result.
void Raycast(void* scene, void* origin, void* direction, float distance, void* filter, void* result)
{
    Recorded& r = *g_Recorded;
    r.calls.push_back("Raycast");
    std::memcpy(&r.scene, scene, sizeof(r.scene));
    std::memcpy(&r.origin, origin, sizeof(r.origin));
    std::memcpy(&r.direction, direction, sizeof(r.direction));
    r.distance = distance;
    std::memcpy(&r.filter, filter, sizeof(r.filter));
    std::memcpy(result, &r.answer, sizeof(r.answer));
}

// Records through Raycast, with a throwaway hit to take the answer. The results array is left
// untouched and the count is fixed at 2, so a test can check that the count is handed back but not
// what the array holds.
int32_t RaycastNonAlloc(void* scene, void* origin, void* direction, float distance, void* filter, ScriptingArrayPtr)
{
    VuruzEngine_RaycastHit2D ignored;
    Raycast(scene, origin, direction, distance, filter, &ignored);
    // Renames the entry Raycast has just added, so the log shows one call under the right name.
    g_Recorded->calls.back() = "RaycastNonAlloc";
    return 2;
}

void SetPath(ScriptingObjectPtr, int32_t index, ScriptingArrayPtr)
{
    g_Recorded->calls.push_back("SetPath_Internal");
    g_Recorded->pathIndex = index;
}

// An id missing from the map gives null, as for an object that does not exist. The map knows
// nothing of Destroy, so a destroyed object's wrapper is still returned from here.
ScriptingObjectPtr FindObject(int32_t instanceID)
{
    g_Recorded->calls.push_back("FindObjectFromInstanceID");
    auto found = g_Recorded->objects.find(instanceID);
    return found != g_Recorded->objects.end() ? found->second : nullptr;
}

ScriptingObjectPtr AttachedBody(ScriptingObjectPtr collider)
{
    g_Recorded->calls.push_back("get_attachedRigidbody");
    // Indexing a map with a missing key adds an empty entry, so a collider without a listed body
    // answers null. TransformOf works the same way.
    return g_Recorded->attachedBodies[collider];
}

ScriptingObjectPtr TransformOf(ScriptingObjectPtr component)
{
    g_Recorded->calls.push_back("get_transform");
    return g_Recorded->transforms[component];
}

void SetBodyType(ScriptingObjectPtr, int32_t type)
{
    g_Recorded->calls.push_back("set_bodyType");
    g_Recorded->bodyType = type;
}

// Keeps only the mode, since the test using it asks which default is filled in, not which force
// was sent.
void AddForce(ScriptingObjectPtr, void*, int32_t mode)
{
    g_Recorded->calls.push_back("AddForce");
    g_Recorded->forceMode = mode;
}

// A wrapper standing in for an engine object: alive while its cached pointer is set; Destroy clears
// it as the engine does when the native object goes.
struct FakeEngineObject
{
    explicit FakeEngineObject(ScriptingClassPtr klass)
        : wrapper(reinterpret_cast<VuruzEngine_Object*>(scripting_object_new(klass)))
    {
        // Stands for a live native object. What counts is that it is not zero; the fakes here do
        // not read through it.
        wrapper->m_CachedPtr = 0x1000;
    }
    void Destroy() { wrapper->m_CachedPtr = 0; }
    // The same pointer under its general type, for the maps and for comparing results by identity.
    ScriptingObject* Managed() const { return reinterpret_cast<ScriptingObject*>(wrapper); }

    VuruzEngine_Object* wrapper;
};

// The slots are members, so they are built before SetUp and outlive TearDown. The record is a
// member too, which gives each test an empty log.
class Physics2DApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        g_Recorded = &m_Recorded;
    }
    void TearDown() override { g_Recorded = nullptr; }

    Recorded m_Recorded;
    ScopedInternalCallSlot<Binding::Physics2D_get_defaultPhysicsScene_Injected> m_Scene{&DefaultScene};
    ScopedInternalCallSlot<Binding::Physics2D_get_queriesHitTriggers> m_Triggers{&QueriesHitTriggers};
    ScopedInternalCallSlot<Binding::PhysicsScene2D_Raycast_Internal_Injected> m_Raycast{&Raycast};
    ScopedInternalCallSlot<Binding::PhysicsScene2D_RaycastNonAlloc_Internal_Injected> m_NonAlloc{&RaycastNonAlloc};
};

TEST_F(Physics2DApiTest, TheShortRaycastSendsTheLegacyFilterOfTheDefaults)
{
    // Goes round with both settings of queriesHitTriggers, to show that the filter follows the
    // current setting.
    for (bool hitTriggers : {false, true})
    {
        m_Recorded.queriesHitTriggers = hitTriggers;
        m_Recorded.answer.m_Collider = 42;
        m_Recorded.answer.m_Distance = 2.5f;
        const VuruzEngine_RaycastHit2D hit =
            Physics2D_Raycast(VuruzEngine_Vector2{1.0f, 2.0f}, VuruzEngine_Vector2{0.0f, -3.0f});
        EXPECT_EQ(42, hit.m_Collider);
        EXPECT_EQ(2.5f, hit.m_Distance);
        const VuruzEngine_ContactFilter2D& f = m_Recorded.filter;
        // In two's complement -5 is ~4: every bit is set except bit 2, so the default mask leaves
        // out layer 2.
        EXPECT_EQ(-5, f.m_LayerMask);
        // The default depth range arrives as the largest finite floats. Depth filtering is
        // switched on, but a range this wide shuts out no finite depth.
        EXPECT_EQ(-kMaxFloat, f.m_MinDepth);
        EXPECT_EQ(kMaxFloat, f.m_MaxDepth);
        EXPECT_EQ(0.0f, f.m_MinNormalAngle);
        EXPECT_EQ(0.0f, f.m_MaxNormalAngle);
        EXPECT_TRUE(f.m_UseLayerMask);
        EXPECT_TRUE(f.m_UseDepth);
        EXPECT_EQ(hitTriggers, f.m_UseTriggers);
        EXPECT_FALSE(f.m_UseOutsideDepth || f.m_UseNormalAngle || f.m_UseOutsideNormalAngle);
        EXPECT_EQ(kSceneHandle, m_Recorded.scene);
        // Unlike the depths, the default distance is passed on as a true infinity.
        EXPECT_EQ(kInfinity, m_Recorded.distance);
        // Direction as given: the engine does the normalising.
        EXPECT_EQ(1.0f, m_Recorded.origin.x);
        EXPECT_EQ(-3.0f, m_Recorded.direction.y);
    }
    // The default scene is read again for every query, before the filter is built.
    const std::vector<std::string> once = {"get_defaultPhysicsScene", "get_queriesHitTriggers", "Raycast"};
    // The log is not cleared between the two rounds of the loop, so it holds the same three calls
    // twice.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(twice, m_Recorded.calls);
}

TEST_F(Physics2DApiTest, DepthArgumentsArriveOrderedAndFinite)
{
    // Swapped limits are put in order: 5 and 1 arrive as 1 and 5. A NaN minimum becomes the lowest
    // finite float and an infinite maximum the highest. The pair infinity and -infinity still ends
    // up as the full range, lower end first.
    const struct
    {
        float minDepth;
        float maxDepth;
        float sentMin;
        float sentMax;
    } cases[] = {
        {5.0f, 1.0f, 1.0f, 5.0f},
        {-2.0f, kInfinity, -2.0f, kMaxFloat},
        {std::nanf(""), 3.0f, -kMaxFloat, 3.0f},
        {kInfinity, -kInfinity, -kMaxFloat, kMaxFloat},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.minDepth << ", " << c.maxDepth);
        Physics2D_Raycast(VuruzEngine_Vector2{0.0f, 0.0f}, VuruzEngine_Vector2{1.0f, 0.0f}, 4.0f, 9, c.minDepth,
                          c.maxDepth);
        // NaN compares unequal to everything, itself included, so a NaN that slipped through would
        // fail here.
        EXPECT_EQ(c.sentMin, m_Recorded.filter.m_MinDepth);
        EXPECT_EQ(c.sentMax, m_Recorded.filter.m_MaxDepth);
        EXPECT_EQ(9, m_Recorded.filter.m_LayerMask);
        EXPECT_EQ(4.0f, m_Recorded.distance);
    }
    // Only a minimum: the maximum is every depth above it.
    Physics2D_Raycast(VuruzEngine_Vector2{0.0f, 0.0f}, VuruzEngine_Vector2{1.0f, 0.0f}, 4.0f, 9, 6.0f);
    // The given minimum has to survive while the missing maximum is filled in.
    EXPECT_EQ(6.0f, m_Recorded.filter.m_MinDepth);
    EXPECT_EQ(kMaxFloat, m_Recorded.filter.m_MaxDepth);
}

TEST_F(Physics2DApiTest, CheckConsistencyClampsAndOrdersTheNormalAngles)
{
    const float nan = std::nanf("");
    // Angles are clamped first and ordered second. 400 and 360 drop to the upper limit and -10
    // rises to 0. NaN goes to the end it stands for: 0 as a minimum, the upper limit as a maximum.
    // The pair 270 and 30 is merely swapped.
    const struct
    {
        float minAngle;
        float maxAngle;
        float expectedMin;
        float expectedMax;
    } cases[] = {
        {400.0f, nan, 359.9999f, 359.9999f}, {-10.0f, 90.0f, 0.0f, 90.0f},           {nan, -1.0f, 0.0f, 0.0f},
        {270.0f, 30.0f, 30.0f, 270.0f},      {360.0f, 360.0f, 359.9999f, 359.9999f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.minAngle << ", " << c.maxAngle);
        // The use flags stay false, so the angles are tidied whether or not the filter would use
        // them.
        VuruzEngine_ContactFilter2D filter{};
        filter.m_MinNormalAngle = c.minAngle;
        filter.m_MaxNormalAngle = c.maxAngle;
        ContactFilter2D_CheckConsistency(&filter);
        EXPECT_EQ(c.expectedMin, filter.m_MinNormalAngle);
        EXPECT_EQ(c.expectedMax, filter.m_MaxNormalAngle);
    }
    // The upper limit is the float just below a full turn, not 360.
    EXPECT_LT(kContactFilterNormalAngleUpperLimit, 360.0f);
    // Floats of this size lie about 0.00003 apart, so 359.9999f is stored as roughly 359.9999084.
    // That is why the table above can compare for exact equality.
    EXPECT_FLOAT_EQ(359.9999084f, kContactFilterNormalAngleUpperLimit);
}

TEST_F(Physics2DApiTest, AFilteredCastPassesTheCallersFilterUnchanged)
{
    VuruzEngine_ContactFilter2D filter{};
    filter.m_UseNormalAngle = true;
    filter.m_MinNormalAngle = 400.0f; // not the managed side's to tidy on this road
    filter.m_LayerMask = 3;
    // Room for four hits, yet the call answers 2: the returned count comes from the engine, not
    // from the array's length.
    ScriptingArray* results =
        scripting_array_new(VO2ROD_CLASS(VuruzEngine_RaycastHit2D), sizeof(VuruzEngine_RaycastHit2D), 4);
    EXPECT_EQ(2, Physics2D_Raycast(VuruzEngine_Vector2{0.0f, 0.0f}, VuruzEngine_Vector2{0.0f, 1.0f}, filter, results));
    // Comparing bytes also covers the fields the test did not set. The angle of 400 must still be
    // there, although CheckConsistency would have lowered it.
    EXPECT_EQ(0, std::memcmp(&filter, &m_Recorded.filter, sizeof(filter)));
    EXPECT_EQ(kInfinity, m_Recorded.distance);
    // queriesHitTriggers is missing from the log because the caller's filter already says how to
    // treat triggers.
    const std::vector<std::string> expected = {"get_defaultPhysicsScene", "RaycastNonAlloc"};
    EXPECT_EQ(expected, m_Recorded.calls);
}

TEST_F(Physics2DApiTest, ANegativePathIndexRaisesBeforeAnyEngineCall)
{
    ScopedInternalCallSlot<Binding::PolygonCollider2D_SetPath_Internal> setPath(&SetPath);
    FakeEngineObject polygon(VO2ROD_CLASS(VuruzEngine_PolygonCollider2D));
    auto* receiver = reinterpret_cast<VuruzEngine_PolygonCollider2D*>(polygon.wrapper);
    ScriptingArray* points = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector2), sizeof(VuruzEngine_Vector2), 3);
    // The index is checked on the scripting side, so the exception comes before SetPath_Internal
    // is reached and the log stays empty.
    const RaisedException raised = RaisedBy([&] { PolygonCollider2D_SetPath(receiver, -1, points); });
    EXPECT_EQ("System.ArgumentOutOfRangeException", raised.klass);
    // The offending value has to appear in the exception's parameter text.
    EXPECT_NE(std::string::npos, raised.parameter.find("-1")) << raised.parameter;
    EXPECT_TRUE(m_Recorded.calls.empty());

    // Index 0 and an empty array are the engine's to judge.
    PolygonCollider2D_SetPath(receiver, 0,
                              scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector2), sizeof(VuruzEngine_Vector2), 0));
    EXPECT_EQ(std::vector<std::string>{"SetPath_Internal"}, m_Recorded.calls);
    EXPECT_EQ(0, m_Recorded.pathIndex);
}

TEST_F(Physics2DApiTest, AHitAnswersTheBodysTransformElseTheCollidersOwn)
{
    ScopedInternalCallSlot<Binding::Object_FindObjectFromInstanceID> find(&FindObject);
    ScopedInternalCallSlot<Binding::Collider2D_get_attachedRigidbody> attached(&AttachedBody);
    ScopedInternalCallSlot<Binding::Component_get_transform> transform(&TransformOf);
    FakeEngineObject alone(VO2ROD_CLASS(VuruzEngine_PolygonCollider2D));
    FakeEngineObject carried(VO2ROD_CLASS(VuruzEngine_Collider2D));
    FakeEngineObject body(VO2ROD_CLASS(VuruzEngine_Rigidbody2D));
    FakeEngineObject aloneTransform(VO2ROD_CLASS(VuruzEngine_Transform));
    FakeEngineObject carriedTransform(VO2ROD_CLASS(VuruzEngine_Transform));
    FakeEngineObject bodyTransform(VO2ROD_CLASS(VuruzEngine_Transform));
    // Id 11 is a collider on its own, 12 a collider carried by a body, and 13 the body itself.
    m_Recorded.objects = {{11, alone.Managed()}, {12, carried.Managed()}, {13, body.Managed()}};
    m_Recorded.attachedBodies = {{alone.Managed(), nullptr}, {carried.Managed(), body.Managed()}};
    // All three have transforms of their own, so the transform returned shows which object was
    // asked.
    m_Recorded.transforms = {{alone.Managed(), aloneTransform.Managed()},
                             {carried.Managed(), carriedTransform.Managed()},
                             {body.Managed(), bodyTransform.Managed()}};

    VuruzEngine_RaycastHit2D hit{};
    hit.m_Collider = 11;
    // The wrapper is a PolygonCollider2D, which has to be accepted where a Collider2D is expected.
    EXPECT_EQ(alone.Managed(), reinterpret_cast<ScriptingObject*>(RaycastHit2D_get_collider(&hit)));
    EXPECT_EQ(nullptr, RaycastHit2D_get_rigidbody(&hit));
    EXPECT_EQ(aloneTransform.Managed(), RaycastHit2D_get_transform(&hit));

    hit.m_Collider = 12;
    EXPECT_EQ(body.Managed(), reinterpret_cast<ScriptingObject*>(RaycastHit2D_get_rigidbody(&hit)));
    // The carried collider has a transform too, but the body's takes precedence.
    EXPECT_EQ(bodyTransform.Managed(), RaycastHit2D_get_transform(&hit));
    // A destroyed body no longer answers: the collider's own transform does.
    body.Destroy();
    // The engine fake still returns the body's wrapper. Its zero cached pointer is what makes it
    // count as null and sends the lookup on to the collider.
    EXPECT_EQ(carriedTransform.Managed(), RaycastHit2D_get_transform(&hit));

    // Nothing is cached in the hit: a collider destroyed since is seen at once.
    hit.m_Collider = 11;
    // Here too the id still finds the wrapper, and the cleared pointer alone turns the answers
    // into null.
    alone.Destroy();
    EXPECT_EQ(nullptr, RaycastHit2D_get_rigidbody(&hit));
    EXPECT_EQ(nullptr, RaycastHit2D_get_transform(&hit));

    // An id of another class, and an id of nothing, are no collider.
    for (int32_t id : {13, 0})
    {
        hit.m_Collider = id;
        EXPECT_EQ(nullptr, RaycastHit2D_get_collider(&hit)) << id;
        EXPECT_EQ(nullptr, RaycastHit2D_get_transform(&hit)) << id;
    }
}

TEST_F(Physics2DApiTest, BodyMembersFillTheirDefaultsAndIsKinematicTestsItsReceiver)
{
    ScopedInternalCallSlot<Binding::Rigidbody2D_set_bodyType> bodyType(&SetBodyType);
    ScopedInternalCallSlot<Binding::Rigidbody2D_AddForce_Injected> addForce(&AddForce);
    FakeEngineObject body(VO2ROD_CLASS(VuruzEngine_Rigidbody2D));
    auto* receiver = reinterpret_cast<VuruzEngine_Rigidbody2D*>(body.wrapper);
    // isKinematic has no engine call of its own here: it is sent as a body type, 1 for true and 0
    // for false.
    Rigidbody2D_set_isKinematic(receiver, true);
    EXPECT_EQ(1, m_Recorded.bodyType);
    Rigidbody2D_set_isKinematic(receiver, false);
    EXPECT_EQ(0, m_Recorded.bodyType);
    // No mode is given, so the overload has to send 0 by itself.
    Rigidbody2D_AddForce(receiver, VuruzEngine_Vector2{1.0f, 0.0f});
    EXPECT_EQ(0, m_Recorded.forceMode);

    // Drops the calls made above, so the empty log below speaks for the null receiver alone.
    m_Recorded.calls.clear();
    const RaisedException raised = RaisedBy([] { Rigidbody2D_set_isKinematic(nullptr, true); });
    EXPECT_EQ("System.NullReferenceException", raised.klass);
    EXPECT_TRUE(m_Recorded.calls.empty());
}

TEST_F(Physics2DApiTest, ScenesCompareByHandleAndOnlyToBoxedScenes)
{
    // Two separate scenes share handle 5, so equality cannot rest on their addresses.
    VuruzEngine_PhysicsScene2D scene{5};
    VuruzEngine_PhysicsScene2D same{5};
    VuruzEngine_PhysicsScene2D other{6};
    EXPECT_TRUE(PhysicsScene2D_Equals(&scene, same));
    EXPECT_FALSE(PhysicsScene2D_Equals(&scene, other));
    EXPECT_TRUE(PhysicsScene2D_Equals(&scene, scripting_value_box(VO2ROD_CLASS(VuruzEngine_PhysicsScene2D), &same)));
    // Boxed as an Int32 this holds the same number as the scene's handle. The comparison must
    // still fail, because the box's class is checked and not just its contents.
    int32_t handle = 5;
    EXPECT_FALSE(PhysicsScene2D_Equals(&scene, scripting_value_box(VO2ROD_CLASS(System_Int32), &handle)));
    // Comparing with a null object answers false and does not raise.
    EXPECT_FALSE(PhysicsScene2D_Equals(&scene, static_cast<ScriptingObject*>(nullptr)));
    EXPECT_EQ(PhysicsScene2D_GetHashCode(&scene), PhysicsScene2D_GetHashCode(&same));
    // Asks only that the handle appears in the text; the exact form is checked by the
    // PhysicsScene2DText test.
    EXPECT_NE(std::string::npos, scripting_string_to_utf8(PhysicsScene2D_ToString(&scene)).find('5'));
}
} // namespace
