#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/PhysicsModule/Collider.h"
#include "VuruzEngine/PhysicsModule/Physics.h"
#include "VuruzEngine/PhysicsModule/PhysicsScene.h"
#include "VuruzEngine/PhysicsModule/RaycastHit.h"
#include "VuruzEngine/PhysicsModule/Rigidbody.h"

// The managed 3D physics module against recording engine calls.
namespace
{
// Nonzero, so a scene argument that was never filled in, which would read as the 0 in Recorded,
// cannot pass for the default scene.
constexpr int32_t kSceneHandle = 3;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Recorded
{
    std::vector<std::string> calls;
    int32_t scene = 0;
    VuruzEngine_Ray ray{};
    float maxDistance = 0.0f;
    int32_t layerMask = 0;
    // Starts at -1 because 0 is the expected default, so a 0 seen by a test must have come from a
    // call.
    int32_t queryTriggerInteraction = -1;
    bool hits = true;
    ScriptingObject* found = nullptr;
};
Recorded* g_Recorded = nullptr;

// The engine call returns its structure through an out pointer, so the handle is copied into the
// first four bytes of the result.
void DefaultScene(void* result)
{
    g_Recorded->calls.push_back("get_defaultPhysicsScene");
    std::memcpy(result, &kSceneHandle, sizeof(kSceneHandle));
}

void Record(const char* call, void* scene, void* ray, float maxDistance, int32_t layerMask, int32_t interaction)
{
    Recorded& r = *g_Recorded;
    r.calls.push_back(call);
    std::memcpy(&r.scene, scene, sizeof(r.scene));
    std::memcpy(&r.ray, ray, sizeof(r.ray));
    r.maxDistance = maxDistance;
    r.layerMask = layerMask;
    r.queryTriggerInteraction = interaction;
}

ScriptingBool RaycastTest(void* scene, void* ray, float maxDistance, int32_t layerMask, int32_t interaction)
{
    Record("RaycastTest", scene, ray, maxDistance, layerMask, interaction);
    return g_Recorded->hits ? 1 : 0;
}

// Fills in the distance alone, even when it reports no hit. The rest of the hit stays as the
// caller left it, which lets a test see whether the structure was cleared beforehand.
ScriptingBool Raycast(void* scene, void* ray, float maxDistance, void* hit, int32_t layerMask, int32_t interaction)
{
    Record("Raycast", scene, ray, maxDistance, layerMask, interaction);
    static_cast<VuruzEngine_RaycastHit*>(hit)->m_Distance = 4.0f;
    return g_Recorded->hits ? 1 : 0;
}

// Answers with two elements whatever the hits flag says. An array of length 0 therefore cannot
// have come from here.
ScriptingArrayPtr RaycastAll(void* scene, void* ray, float maxDistance, int32_t layerMask, int32_t interaction)
{
    Record("RaycastAll", scene, ray, maxDistance, layerMask, interaction);
    return scripting_array_new(VO2ROD_CLASS(VuruzEngine_RaycastHit), sizeof(VuruzEngine_RaycastHit), 2);
}

// Ignores the id it is given, so a test controls the lookup through the found field alone.
ScriptingObjectPtr FindObject(int32_t)
{
    return g_Recorded->found;
}

class PhysicsApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        g_Recorded = &m_Recorded;
    }
    void TearDown() override { g_Recorded = nullptr; }

    Recorded m_Recorded;
    // The slots are members, so they are filled when the fixture is constructed, before SetUp, and
    // released when it is destroyed, after TearDown.
    ScopedInternalCallSlot<Binding::Physics_get_defaultPhysicsScene_Injected> m_Scene{&DefaultScene};
    ScopedInternalCallSlot<Binding::PhysicsScene_Internal_RaycastTest_Injected> m_Test{&RaycastTest};
    ScopedInternalCallSlot<Binding::PhysicsScene_Internal_Raycast_Injected> m_Raycast{&Raycast};
    ScopedInternalCallSlot<Binding::Physics_Internal_RaycastAll_Injected> m_All{&RaycastAll};
};

const VuruzEngine_Vector3 kOrigin{1.0f, 2.0f, 3.0f};
const VuruzEngine_Vector3 kZero{0.0f, 0.0f, 0.0f};

TEST_F(PhysicsApiTest, AZeroDirectionIsAnsweredWithoutAQuery)
{
    EXPECT_FALSE(Physics_Raycast(kOrigin, kZero));
    VuruzEngine_RaycastHit hit;
    // Filled with a nonzero pattern first, so the comparison below shows that the miss really
    // cleared the structure and did not just leave it alone.
    std::memset(&hit, 0x5A, sizeof(hit));
    EXPECT_FALSE(Physics_Raycast(kOrigin, kZero, &hit));
    const VuruzEngine_RaycastHit cleared{};
    EXPECT_EQ(0, std::memcmp(&cleared, &hit, sizeof(hit)));
    const VuruzEngine_Ray zeroRay{kOrigin, kZero};
    EXPECT_FALSE(Physics_Raycast(zeroRay, 10.0f));
    // Only the default scene was read (the scene's own test comes after); nothing was cast.
    EXPECT_EQ(std::vector<std::string>(3, "get_defaultPhysicsScene"), m_Recorded.calls);

    m_Recorded.calls.clear();
    // Both calls are made while the list is built, before the first pass of the loop. Unlike the
    // Raycast forms above, they do not read even the default scene, and they give an empty array
    // with the right element class instead of null.
    for (ScriptingArray* hits : {Physics_RaycastAll(kOrigin, kZero), Physics_RaycastAll(zeroRay)})
    {
        ASSERT_NE(nullptr, hits);
        EXPECT_EQ(0, scripting_array_length(hits));
        EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_RaycastHit), scripting_class_get_element_class(scripting_object_get_class(
                                                            reinterpret_cast<ScriptingObjectPtr>(hits))));
    }
    EXPECT_TRUE(m_Recorded.calls.empty());
}

TEST_F(PhysicsApiTest, OverloadChainsFillTheDefaultsInOrderOfOmission)
{
    VuruzEngine_RaycastHit hit{};
    // Length 10 along z, so a direction passed on without normalising would arrive as z = 10
    // instead of 1.
    const VuruzEngine_Vector3 direction{0.0f, 0.0f, 10.0f};
    const VuruzEngine_Ray ray{kOrigin, direction};
    // Each row is one overload with the values the engine should see. Omitted arguments become
    // infinity, -5 and 0: the form (o, d, 6) must arrive as 6, -5, 0. Forms with a hit go to
    // Raycast, the others to RaycastTest or RaycastAll.
    const struct
    {
        const char* form;
        std::function<void()> call;
        const char* query;
        float maxDistance;
        int32_t layerMask;
        int32_t interaction;
    } cases[] = {
        {"(o, d)", [&] { Physics_Raycast(kOrigin, direction); }, "RaycastTest", kInfinity, -5, 0},
        {"(o, d, 6)", [&] { Physics_Raycast(kOrigin, direction, 6.0f); }, "RaycastTest", 6.0f, -5, 0},
        {"(o, d, 6, 9)", [&] { Physics_Raycast(kOrigin, direction, 6.0f, 9); }, "RaycastTest", 6.0f, 9, 0},
        {"(o, d, 6, 9, 2)", [&] { Physics_Raycast(kOrigin, direction, 6.0f, 9, 2); }, "RaycastTest", 6.0f, 9, 2},
        {"(o, d, hit)", [&] { Physics_Raycast(kOrigin, direction, &hit); }, "Raycast", kInfinity, -5, 0},
        {"(o, d, hit, 6, 9)", [&] { Physics_Raycast(kOrigin, direction, &hit, 6.0f, 9); }, "Raycast", 6.0f, 9, 0},
        {"(ray)", [&] { Physics_Raycast(ray); }, "RaycastTest", kInfinity, -5, 0},
        {"(ray, 6, 9, 1)", [&] { Physics_Raycast(ray, 6.0f, 9, 1); }, "RaycastTest", 6.0f, 9, 1},
        {"(ray, hit, 6)", [&] { Physics_Raycast(ray, &hit, 6.0f); }, "Raycast", 6.0f, -5, 0},
        {"(ray, hit, 6, 9, 2)", [&] { Physics_Raycast(ray, &hit, 6.0f, 9, 2); }, "Raycast", 6.0f, 9, 2},
        {"All(o, d)", [&] { Physics_RaycastAll(kOrigin, direction); }, "RaycastAll", kInfinity, -5, 0},
        {"All(o, d, 6, 9)", [&] { Physics_RaycastAll(kOrigin, direction, 6.0f, 9); }, "RaycastAll", 6.0f, 9, 0},
        {"All(ray, 6)", [&] { Physics_RaycastAll(ray, 6.0f); }, "RaycastAll", 6.0f, -5, 0},
        {"All(ray, 6, 9, 2)", [&] { Physics_RaycastAll(ray, 6.0f, 9, 2); }, "RaycastAll", 6.0f, 9, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.form);
        // Clearing the log is enough between rows, because Record overwrites every argument field
        // and the log itself proves that it ran.
        m_Recorded.calls.clear();
        c.call();
        const std::vector<std::string> expected = {"get_defaultPhysicsScene", c.query};
        EXPECT_EQ(expected, m_Recorded.calls);
        EXPECT_EQ(kSceneHandle, m_Recorded.scene);
        EXPECT_EQ(c.maxDistance, m_Recorded.maxDistance);
        EXPECT_EQ(c.layerMask, m_Recorded.layerMask);
        EXPECT_EQ(c.interaction, m_Recorded.queryTriggerInteraction);
        // A direction of length 10 arrives as its unit vector; the distance stays in world units.
        EXPECT_EQ(1.0f, m_Recorded.ray.m_Origin.x);
        EXPECT_EQ(0.0f, m_Recorded.ray.m_Direction.x);
        EXPECT_EQ(1.0f, m_Recorded.ray.m_Direction.z);
    }
}

TEST_F(PhysicsApiTest, TheHitFormReturnsTheEnginesAnswerInTheHit)
{
    VuruzEngine_RaycastHit hit;
    std::memset(&hit, 0x5A, sizeof(hit));
    m_Recorded.hits = true;
    EXPECT_TRUE(Physics_Raycast(kOrigin, VuruzEngine_Vector3{1.0f, 0.0f, 0.0f}, &hit));
    EXPECT_EQ(4.0f, hit.m_Distance);
    // Cleared before the call: what the engine leaves alone is zero.
    EXPECT_EQ(0, hit.m_Collider);
    m_Recorded.hits = false;
    EXPECT_FALSE(Physics_Raycast(kOrigin, VuruzEngine_Vector3{1.0f, 0.0f, 0.0f}));
}

TEST_F(PhysicsApiTest, AHitsColliderIsTheObjectOfItsIdOnlyWhenItIsACollider)
{
    ScopedInternalCallSlot<Binding::Object_FindObjectFromInstanceID> find(&FindObject);
    ScriptingObject* collider = scripting_object_new(VO2ROD_CLASS(VuruzEngine_Collider));
    ScriptingObject* body = scripting_object_new(VO2ROD_CLASS(VuruzEngine_Rigidbody));
    VuruzEngine_RaycastHit hit{};
    hit.m_Collider = 21;
    // The found object is handed out only if it is a collider. A rigidbody is a live object of the
    // wrong class and gives null, just as a failed lookup does.
    const struct
    {
        ScriptingObject* found;
        ScriptingObject* expected;
    } cases[] = {{collider, collider}, {body, nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases)
    {
        m_Recorded.found = c.found;
        EXPECT_EQ(c.expected, reinterpret_cast<ScriptingObject*>(RaycastHit_get_collider(&hit)));
    }
}

TEST_F(PhysicsApiTest, ScenesCompareByHandleAndOnlyToBoxedScenes)
{
    VuruzEngine_PhysicsScene scene{5};
    VuruzEngine_PhysicsScene same{5};
    EXPECT_TRUE(PhysicsScene_Equals(&scene, same));
    EXPECT_FALSE(PhysicsScene_Equals(&scene, VuruzEngine_PhysicsScene{6}));
    EXPECT_TRUE(PhysicsScene_Equals(&scene, scripting_value_box(VO2ROD_CLASS(VuruzEngine_PhysicsScene), &same)));
    // The boxed integer holds the same 5 as the scene's handle, so it is the class of the box that
    // makes the two unequal.
    int32_t handle = 5;
    EXPECT_FALSE(PhysicsScene_Equals(&scene, scripting_value_box(VO2ROD_CLASS(System_Int32), &handle)));
    // Equal scenes must hash alike, or they could not serve as the same key in a hashed
    // collection.
    EXPECT_EQ(PhysicsScene_GetHashCode(&scene), PhysicsScene_GetHashCode(&same));
    EXPECT_NE(std::string::npos, scripting_string_to_utf8(PhysicsScene_ToString(&scene)).find('5'));
}
} // namespace
