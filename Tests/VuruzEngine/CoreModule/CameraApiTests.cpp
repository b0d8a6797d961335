/*
 * Exercises the script-facing camera calls on real native cameras: listing them, the mouse hit
 * test, the projection overloads and the render callbacks. Managed wrappers go into the calls, and
 * what comes back is compared with wrappers of the objects the test created. Listeners append to
 * one shared list, so the order of its entries is the order of delivery. Where the engine's own
 * answer does not matter, a stub query or a recording function takes its place. The callback
 * fields are static and outlive a test, so the fixture resets them on both sides of it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/TestSubscribers.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Camera.h"

// Subscribers of the camera callbacks, as game scripts would write them.
struct CameraTests_Listener
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(CameraTests_Listener);

namespace
{
// Delivery log shared by the listeners, with entries such as "first:Cam". A test that fires
// several rounds has to clear it between them.
std::vector<std::string> s_Heard;


std::string NameOf(VuruzEngine_Camera* camera)
{
    // The callback receives the managed wrapper, while the name lives on the native camera behind
    // its cached pointer. A wrapper without a native object yields "?", which fails the comparison
    // and does not crash the listener.
    Camera* native = static_cast<Camera*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(camera)));
    return native != nullptr ? native->GetName() : "?";
}

void Listener_First(VuruzEngine_Camera* camera)
{
    s_Heard.push_back("first:" + NameOf(camera));
}

void Listener_Throws(VuruzEngine_Camera* camera)
{
    // Recorded before raising, because nothing after the raise would run and the test needs proof
    // that this listener was reached.
    s_Heard.push_back("throws:" + NameOf(camera));
    RaiseListenerFailure();
}

void Listener_Last(VuruzEngine_Camera* camera)
{
    s_Heard.push_back("last:" + NameOf(camera));
}
} // namespace

// Sealed and abstract together are how metadata marks a static class: it has no instances, and its
// methods are bound without a target.
VO2ROD_CLASS_BEGIN(CameraTests_Listener, VUZ_TEST_IMAGE, "CameraTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // These names are the strings that Combined takes, and the signature strings have to agree
    // with the native functions' return and parameter types.
    VO2ROD_METHOD("First", Listener_First, "System.Void", "VuruzEngine.Camera", flags);
    VO2ROD_METHOD("Throws", Listener_Throws, "System.Void", "VuruzEngine.Camera", flags);
    VO2ROD_METHOD("Last", Listener_Last, "System.Void", "VuruzEngine.Camera", flags);
VO2ROD_CLASS_END()

namespace
{
// Builds one multicast callback from listener names. The order of the names is the order in which
// the tests expect the entries in s_Heard.
VuruzEngine_Camera_CameraCallback* Combined(std::initializer_list<const char*> methods)
{
    return CombinedSubscribers<VuruzEngine_Camera_CameraCallback>(
        VO2ROD_CLASS(CameraTests_Listener), VO2ROD_CLASS(VuruzEngine_Camera_CameraCallback), methods);
}

// Hits the one collider it is given when the cast's mask holds that collider's layer.
class LayerCheckingQuery : public PhysicsQuery
{
public:
    bool Raycast(const PhysicsSceneHandle&, const Ray&, float, RaycastHit& hit, int32_t layerMask,
                 QueryTriggerInteraction) override
    {
        // The mask is tested as unsigned, so -1 means all 32 layers. With layer 4 the bit is 16: a
        // mask of 16 hits and a mask of 0 misses. The layer must stay below 32 for the shift to be
        // defined.
        if ((static_cast<uint32_t>(layerMask) & (1u << layer)) == 0)
            return false;
        // Cleared first, so the caller sees no stale data in the fields this stub does not fill.
        hit = RaycastHit{};
        hit.m_Collider = collider;
        return true;
    }

    // An instance ID and not a pointer; the engine has to resolve it back to an object to report a
    // hit.
    int32_t collider = 0;
    uint32_t layer = 0;
};

class CameraApiTest : public BehaviourFixture
{
protected:
    // The runtime has to be up before the base fixture and the class statics are used. A failed
    // assertion here makes the test framework skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        *VO2ROD_STATICS(VuruzEngine_Camera) = VuruzEngine_Camera_StaticFields();
        s_Heard.clear();
    }
    // Drops the subscribers before the base fixture tears down, so teardown does not call back
    // into listeners of a finished test.
    void TearDown() override
    {
        *VO2ROD_STATICS(VuruzEngine_Camera) = VuruzEngine_Camera_StaticFields();
        BehaviourFixture::TearDown();
    }

    // Creates a game object holding a transform and a camera. The depth matters to tests that
    // check the listing order, since that order follows depth and not creation.
    Camera& NewCamera(const char* name, float depth)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", "Camera", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        Camera& camera = *gameObject.QueryComponent<Camera>();
        camera.SetDepth(depth);
        return camera;
    }
    static VuruzEngine_Camera* Managed(Camera& camera)
    {
        return reinterpret_cast<VuruzEngine_Camera*>(GetOrCreateScriptingWrapper(&camera));
    }
    static ScriptingArray* CameraArray(uintptr_t length)
    {
        return scripting_array_new(VO2ROD_CLASS(VuruzEngine_Camera), sizeof(ScriptingObject*), length);
    }
    static ScriptingObject*& At(ScriptingArray* array, uintptr_t index)
    {
        // Returns a reference to the slot, so a test can both read and plant an element. The
        // element size must match the one CameraArray allocates with.
        return *static_cast<ScriptingObject**>(scripting_array_element_address(array, sizeof(ScriptingObject*), index));
    }
};
} // namespace

TEST_F(CameraApiTest, GetAllCamerasChecksTheArrayAgainstTheCount)
{
    // Created in the opposite order to their depths: the camera of depth 0 is expected at index 0
    // although it was made second.
    Camera& back = NewCamera("Back", 1.0f);
    Camera& front = NewCamera("Front", 0.0f);
    // Fatal on purpose: a camera left over from elsewhere would shift the indices checked below.
    ASSERT_EQ(2, Camera_get_allCamerasCount());

    ScriptingArray* exact = CameraArray(2);
    EXPECT_EQ(2, Camera_GetAllCameras(exact));
    EXPECT_EQ(reinterpret_cast<ScriptingObject*>(Managed(front)), At(exact, 0));
    EXPECT_EQ(reinterpret_cast<ScriptingObject*>(Managed(back)), At(exact, 1));

    // Elements past the count keep what they held.
    ScriptingArray* longer = CameraArray(3);
    ScriptingObject* former = reinterpret_cast<ScriptingObject*>(Managed(back));
    // Planted with a real wrapper, because a null slot could not show the difference between being
    // left alone and being cleared.
    At(longer, 2) = former;
    EXPECT_EQ(2, Camera_GetAllCameras(longer));
    EXPECT_EQ(former, At(longer, 2));

    // One short is refused before the engine writes anything.
    ScriptingArray* shorter = CameraArray(1);
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { Camera_GetAllCameras(shorter); }).klass);
    EXPECT_EQ(nullptr, At(shorter, 0));
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { Camera_GetAllCameras(nullptr); }).klass);
}

TEST_F(CameraApiTest, MouseHitTestUsesTheCameraLayersNotTheCallers)
{
    Camera& camera = NewCamera("Cam", 0.0f);
    // The culling mask lets every layer through, so the event mask alone decides the cases below.
    camera.SetCullingMask(0xFFFFFFFFu);
    Camera& target = NewCamera("Target", 1.0f);
    const VuruzEngine_Ray ray = {{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}};

    // The physics stand-in has no colliders.
    camera.SetEventMask(0xFFFFFFFFu);
    EXPECT_EQ(nullptr, Camera_RaycastTry(Managed(camera), ray, 100.0f, -1));

    LayerCheckingQuery query;
    // The stub reports the Target camera's ID as the collider, so the object expected back is
    // Target's game object.
    query.collider = target.GetInstanceID();
    query.layer = 4;
    InitializePhysicsKit();
    GetPhysicsManager().SetPhysicsQuery(&query);
    const struct
    {
        // The caller's mask is -1 in each case. A mask of 0 must still miss, which shows that the
        // caller's value does not widen the camera's own.
        uint32_t eventMask;
        bool hits;
    } cases[] = {
        {0xFFFFFFFFu, true},
        {1u << 4, true},
        {0u, false},
        {~(1u << 4), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.eventMask);
        camera.SetEventMask(c.eventMask);
        VuruzEngine_GameObject* hit = Camera_RaycastTry(Managed(camera), ray, 100.0f, -1);
        EXPECT_EQ(c.hits ? GetOrCreateScriptingWrapper(&target.GetGameObject()) : nullptr,
                  reinterpret_cast<ScriptingObject*>(hit));
    }
    // The query is a local of this test, so the manager must let go of its pointer before the
    // function returns.
    GetPhysicsManager().SetPhysicsQuery(nullptr);
    CleanupPhysicsKit();
}

namespace
{
// What the recording functions last received. The eye is set to -1 before a call whose default is
// checked, so a call that never arrives cannot pass on an old value.
int32_t s_Eye = -1;
VuruzEngine_Vector3 s_Position = {};

// Stands in for both point conversions, which share this signature. The result goes back through
// the output pointer, and its fixed value 1, 2, 3 shows that the wrapper returns what the engine
// wrote.
void RecordWorldToScreen(ScriptingObjectPtr, void* position, int32_t eye, void* result)
{
    s_Eye = eye;
    s_Position = *static_cast<VuruzEngine_Vector3*>(position);
    *static_cast<VuruzEngine_Vector3*>(result) = VuruzEngine_Vector3{1.0f, 2.0f, 3.0f};
}

// The position arrives here as two floats. Reading three would run past the value the caller
// passes.
void RecordScreenToRay(ScriptingObjectPtr, void* position, int32_t eye, void* ray)
{
    s_Eye = eye;
    const VuruzEngine_Vector2 point = *static_cast<VuruzEngine_Vector2*>(position);
    s_Position = VuruzEngine_Vector3{point.x, point.y, 0.0f};
    *static_cast<VuruzEngine_Ray*>(ray) = VuruzEngine_Ray{{point.x, point.y, 0.0f}, {0.0f, 0.0f, 1.0f}};
}
} // namespace

TEST_F(CameraApiTest, ShorterProjectionOverloadsPassTheMonoEye)
{
    Camera& camera = NewCamera("Cam", 0.0f);
    VuruzEngine_Camera* managed = Managed(camera);
    // The recorders are in place for as long as these objects live, which is to the end of the
    // test body.
    ScopedInternalCallSlot<Binding::Camera_WorldToScreenPoint_Injected> toScreen(&RecordWorldToScreen);
    ScopedInternalCallSlot<Binding::Camera_ScreenToWorldPoint_Injected> toWorld(&RecordWorldToScreen);
    ScopedInternalCallSlot<Binding::Camera_ScreenPointToRay_Injected> toRay(&RecordScreenToRay);

    s_Eye = -1;
    const VuruzEngine_Vector3 screen = Camera_WorldToScreenPoint(managed, VuruzEngine_Vector3{4.0f, 5.0f, 6.0f});
    EXPECT_EQ(2, s_Eye);
    EXPECT_EQ(6.0f, s_Position.z);
    EXPECT_EQ(3.0f, screen.z);
    s_Eye = -1;
    Camera_ScreenToWorldPoint(managed, VuruzEngine_Vector3{4.0f, 5.0f, 6.0f});
    EXPECT_EQ(2, s_Eye);
    // An explicit eye goes through unchanged; the recorded value moves from 2 to 0.
    Camera_ScreenToWorldPoint(managed, VuruzEngine_Vector3{4.0f, 5.0f, 6.0f}, 0);
    EXPECT_EQ(0, s_Eye);

    // The ray query drops z: positions that differ only there give one ray.
    s_Eye = -1;
    const VuruzEngine_Ray near = Camera_ScreenPointToRay(managed, VuruzEngine_Vector3{7.0f, 8.0f, 1.0f});
    EXPECT_EQ(2, s_Eye);
    const VuruzEngine_Ray far = Camera_ScreenPointToRay(managed, VuruzEngine_Vector3{7.0f, 8.0f, 500.0f}, 1);
    EXPECT_EQ(1, s_Eye);
    EXPECT_EQ(near.m_Origin.x, far.m_Origin.x);
    EXPECT_EQ(8.0f, far.m_Origin.y);
}

TEST_F(CameraApiTest, FiredCallbacksRunEverySubscriberInOrderAndLogAThrowingOne)
{
    Camera& camera = NewCamera("Cam", 0.0f);
    // No subscriber: nothing runs and nothing is logged.
    CapturedLogRecords quiet;
    Camera_FireOnPreCull(Managed(camera));
    Camera_FireOnPreRender(Managed(camera));
    Camera_FireOnPostRender(Managed(camera));
    EXPECT_TRUE(s_Heard.empty());
    EXPECT_TRUE(quiet.Records().empty());

    const struct
    {
        // A pointer to member lets one loop pair each static field with the function that should
        // fire it.
        VuruzEngine_Camera_CameraCallback* VuruzEngine_Camera_StaticFields::*field;
        void (*fire)(VuruzEngine_Camera*);
    } cases[] = {
        {&VuruzEngine_Camera_StaticFields::onPreCull, &Camera_FireOnPreCull},
        {&VuruzEngine_Camera_StaticFields::onPreRender, &Camera_FireOnPreRender},
        {&VuruzEngine_Camera_StaticFields::onPostRender, &Camera_FireOnPostRender},
    };
    for (const auto& c : cases)
    {
        *VO2ROD_STATICS(VuruzEngine_Camera) = VuruzEngine_Camera_StaticFields();
        // With the statics reset just before, this is the one field with subscribers, so firing
        // the wrong field would leave s_Heard empty.
        VO2ROD_STATICS(VuruzEngine_Camera)->*c.field = Combined({"First", "Throws", "Last"});
        s_Heard.clear();
        CapturedLogRecords log;
        c.fire(Managed(camera));
        EXPECT_EQ((std::vector<std::string>{"first:Cam", "throws:Cam", "last:Cam"}), s_Heard);
        // One failure logged for three listeners: the exception is caught per subscriber, and
        // "Last" still runs after it.
        EXPECT_EQ(1, ListenerFailuresLogged(log));
    }
}

TEST_F(CameraApiTest, TheEngineFiresTheCallbacksWhileItCullsAndRendersACamera)
{
    Camera& camera = NewCamera("Cam", 0.0f);
    VuruzEngine_Camera_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_Camera);
    // The three callbacks get different subscribers so that a mix-up shows. Swapping the two
    // render callbacks would give first, first, last, last.
    statics->onPreCull = Combined({"First"});
    statics->onPreRender = Combined({"Last"});
    statics->onPostRender = Combined({"First", "Last"});
    // The hooks are function pointers called directly below, so a missing one has to end the test
    // here.
    ASSERT_NE(nullptr, GetCameraServices().sendPreCull);
    ASSERT_NE(nullptr, GetCameraRenderingHooks().managedPreRender);
    ASSERT_NE(nullptr, GetCameraRenderingHooks().managedPostRender);
    GetCameraServices().sendPreCull(camera);
    GetCameraRenderingHooks().managedPreRender(camera);
    GetCameraRenderingHooks().managedPostRender(camera);
    EXPECT_EQ((std::vector<std::string>{"first:Cam", "last:Cam", "first:Cam", "last:Cam"}), s_Heard);
}
