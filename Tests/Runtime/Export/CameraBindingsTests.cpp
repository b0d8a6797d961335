/*
 * Calls the camera bindings on real Camera components and checks the results against the native
 * camera, the camera list and raycasts in 3D and 2D. The 3D test swaps the physics query for a
 * recorder that reports a chosen collider, while CameraRaycast2DTest loads the 2D module and
 * places real circles in front of the ray. Both hand the binding a ray as two vectors, origin then
 * direction, with a distance and a layer mask. The layers that count come from the camera's own
 * masks.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"

namespace
{
constexpr uint16_t kMainCameraTag = 5;

class CameraBindingsTest : public BehaviourFixture
{
protected:
    Camera& NewCamera(const char* name, float depth)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", "Camera", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        Camera& camera = *gameObject.QueryComponent<Camera>();
        camera.SetDepth(depth);
        return camera;
    }
    static ScriptingObjectPtr Wrap(Object* object) { return GetOrCreateScriptingWrapper(object); }
};

// Hits the collider it is given and keeps the last query's ray and mask.
class OneColliderQuery : public PhysicsQuery
{
public:
    bool Raycast(const PhysicsSceneHandle&, const Ray& ray, float, RaycastHit& hit, int32_t layerMask,
                 QueryTriggerInteraction) override
    {
        ++calls;
        lastRay = ray;
        lastMask = layerMask;
        // Cleared first so that the fields this query does not fill have defined values.
        hit = RaycastHit{};
        hit.m_Collider = collider;
        // Every query reports a hit, so a null result from the binding means that it stopped
        // before casting.
        return true;
    }

    // An instance ID, not a pointer; the binding has to find the object from it.
    int32_t collider = 0;
    int32_t calls = 0;
    int32_t lastMask = 0;
    Ray lastRay;
};
} // namespace

TEST_F(CameraBindingsTest, PropertiesAndStructuresPassThrough)
{
    Camera& camera = NewCamera("Cam", 0.0f);
    ScriptingObjectPtr self = Wrap(&camera);
    InternalCalls::Camera_set_fieldOfView(self, 45.0f);
    EXPECT_EQ(45.0f, InternalCalls::Camera_get_fieldOfView(self));
    InternalCalls::Camera_set_farClipPlane(self, 250.0f);
    EXPECT_EQ(250.0f, camera.GetFar());
    const Rectf rect = {0.25f, 0.0f, 0.5f, 1.0f};
    InternalCalls::Camera_set_rect_Injected(self, const_cast<Rectf*>(&rect));
    Rectf back = {};
    InternalCalls::Camera_get_rect_Injected(self, &back);
    EXPECT_EQ(0.25f, back.x);
    EXPECT_EQ(0.5f, back.width);
    const ColorRGBAf color(0.1f, 0.2f, 0.3f, 0.4f);
    InternalCalls::Camera_set_backgroundColor_Injected(self, const_cast<ColorRGBAf*>(&color));
    ColorRGBAf got;
    InternalCalls::Camera_get_backgroundColor_Injected(self, &got);
    // Exact comparison is right here, since the colour is only stored and read back, without
    // arithmetic on it.
    EXPECT_EQ(0.3f, got.b);
    // One value as argument and result.
    Vector3f point(0.0f, 0.0f, 10.0f);
    // Computed before the binding runs, because the call below writes its result over its own
    // input. The binding must therefore have read the point before it stores anything.
    const Vector3f expected = camera.WorldToScreenPoint(point);
    InternalCalls::Camera_WorldToScreenPoint_Injected(self, &point, 2, &point);
    EXPECT_EQ(expected.x, point.x);
    EXPECT_EQ(expected.z, point.z);
}

TEST_F(CameraBindingsTest, MainCameraAndTheCameraList)
{
    Camera& tagged = NewCamera("Tagged", 1.0f);
    Camera& plain = NewCamera("Plain", 0.0f);
    // Two active cameras exist, but neither has the tag, so there is no main camera.
    EXPECT_EQ(nullptr, InternalCalls::Camera_get_main());
    // The tagged list is joined on activation.
    tagged.GetGameObject().SetActive(false);
    tagged.GetGameObject().SetTagInternal(kMainCameraTag);
    tagged.GetGameObject().SetActive(true);
    EXPECT_EQ(Wrap(&tagged), InternalCalls::Camera_get_main());

    ASSERT_EQ(2, InternalCalls::Camera_GetAllCamerasCount());
    ScriptingArrayPtr array = scripting_array_new(GetCoreScriptingClasses().object, sizeof(ScriptingObjectPtr), 2);
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(2, InternalCalls::Camera_GetAllCamerasImpl(array));
    // In render order: depth 0 first.
    EXPECT_EQ(Wrap(&plain), *GetScriptingArrayObjectElementPtr(array, 0));
    // This camera was created first but has depth 1, so finding it second shows that the list
    // follows depth and not creation.
    EXPECT_EQ(Wrap(&tagged), *GetScriptingArrayObjectElementPtr(array, 1));
    const RaisedException raised = RaisedBy([] { InternalCalls::Camera_GetAllCamerasImpl(nullptr); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("cam", raised.parameter);
}

TEST_F(CameraBindingsTest, MouseHitTestCastsOneNormalisedRayWithTheCameraLayers)
{
    Camera& camera = NewCamera("Cam", 0.0f);
    camera.SetEventMask(0x0Fu);
    // The event mask 0x0F and the culling mask 0x10B share 0x0B: bit 0x100 drops out because the
    // event mask lacks it, and 0x4 because the culling mask does.
    camera.SetCullingMask(0x0Bu | 0x100u);
    Camera& target = NewCamera("Target", 1.0f);
    OneColliderQuery query;
    // A camera's ID takes the place of a collider's. The binding is expected to return the game
    // object that owns the component, not the component itself.
    query.collider = target.GetInstanceID();
    InitializePhysicsKit();
    // The manager keeps a pointer to this local query, so it is reset to null before the test
    // ends.
    GetPhysicsManager().SetPhysicsQuery(&query);
    ScriptingObjectPtr self = Wrap(&camera);

    struct Case
    {
        Vector3f direction;
        float distance;
        bool cast;
    };
    // One ray that is cast and two that must be refused before the query is reached: a distance of
    // 0, and a direction of length 0, which cannot be normalised.
    const Case cases[] = {
        {Vector3f(0.0f, 0.0f, 4.0f), 100.0f, true},
        {Vector3f(0.0f, 0.0f, 4.0f), 0.0f, false},
        {Vector3f(0.0f, 0.0f, 0.0f), 100.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        query.calls = 0;
        Vector3f ray[2] = {Vector3f(1.0f, 2.0f, 3.0f), c.direction};
        ScriptingObjectPtr hit = InternalCalls::Camera_RaycastTry_Injected(self, ray, c.distance, -1);
        EXPECT_EQ(c.cast ? 1 : 0, query.calls);
        EXPECT_EQ(c.cast ? Wrap(&target.GetGameObject()) : nullptr, hit);
        if (c.cast)
        {
            // The direction (0, 0, 4) has length 4, so normalising it gives z = 1.
            EXPECT_EQ(1.0f, query.lastRay.m_Direction.z);
            // Culling AND event layers without layer 2; the caller's mask is not used.
            EXPECT_EQ(0x0B & ~0x4, query.lastMask);
        }
        // This fixture does not load the 2D module, so the 2D binding answers null even for the
        // ray that hits in 3D.
        EXPECT_EQ(nullptr, InternalCalls::Camera_RaycastTry2D_Injected(self, ray, c.distance, -1));
    }
    GetPhysicsManager().SetPhysicsQuery(nullptr);
    CleanupPhysicsKit();
}

namespace
{
// The camera with the 2D physics module loaded and its settings in place.
class CameraRaycast2DTest : public CameraBindingsTest
{
protected:
    void SetUp() override
    {
        CameraBindingsTest::SetUp();
        p2ResetGlobals();
        m_Settings = Produce(&TypeRecords::Physics2DSettings, &TypeRecords::Physics2DSettings, 0, kMemManager,
                             kCreateObjectDefault);
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->ResetFields();
        // The settings are put into the manager context before the module loads, so that they can
        // be found there from then on.
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, m_Settings);
        Physics2DModuleLoad();
        Physics2DSettings::InitializeClass();
    }
    void TearDown() override
    {
        // Colliders go before the worlds they live in.
        for (int32_t id : m_Colliders)
            if (Object* gameObject = InstanceIDToObjectMap::find(id))
                DestroyObjectInternal(gameObject);
        // The reverse of SetUp: the module goes while its settings still exist, and the context
        // slot is cleared before the object is deleted, so it never holds a dangling pointer.
        Physics2DModuleUnload();
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings);
        p2ResetGlobals();
        CameraBindingsTest::TearDown();
    }
    GameObject& NewCircle(const char* name, const Vector3f& position, uint32_t layer)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        // Instance IDs are kept instead of pointers, so that TearDown can look each one up and
        // skip a game object that is already gone.
        m_Colliders.push_back(gameObject.GetInstanceID());
        gameObject.SetLayer(layer);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        // Added after the layer and the position are set, so the collider starts out with both.
        AddComponent(gameObject, &TypeRecords::CircleCollider2D, nullptr, nullptr);
        gameObject.QueryComponent<CircleCollider2D>()->SetRadius(1.0f);
        return gameObject;
    }

    Object* m_Settings = nullptr;
    std::vector<int32_t> m_Colliders;
};
} // namespace

TEST_F(CameraRaycast2DTest, HitsTheNearestColliderOfTheCameraLayersButNeverLayerTwo)
{
    Camera& camera = NewCamera("Cam", 0.0f);
    camera.SetEventMask(0xFFFFFFFFu);
    camera.SetCullingMask(0xFFFFFFFFu);
    ScriptingObjectPtr self = Wrap(&camera);
    NewCircle("IgnoreRaycast", Vector3f(1.0f, 1.0f, 2.0f), 2);
    GameObject& behind = NewCircle("Behind", Vector3f(1.0f, 1.0f, 5.0f), 0);
    // The ray starts at z = -10 and runs along +z through the centres of both circles, 12 units
    // from the one on layer 2 and 15 units from the one behind it.
    Vector3f ray[2] = {Vector3f(1.0f, 1.0f, -10.0f), Vector3f(0.0f, 0.0f, 3.0f)};
    // The nearer collider is on layer 2; the caller's mask is not used.
    EXPECT_EQ(Wrap(&behind), InternalCalls::Camera_RaycastTry2D_Injected(self, ray, 100.0f, 4));
    EXPECT_EQ(nullptr, InternalCalls::Camera_RaycastTry2D_Injected(self, ray, 0.0f, -1));
    // The distance counts along the normalised direction: 5 units end at z = -5, short of both
    // circles. Multiplied by the raw length of 3, they would reach z = 5.
    EXPECT_EQ(nullptr, InternalCalls::Camera_RaycastTry2D_Injected(self, ray, 5.0f, -1));
    // Mask 0x2 leaves layer 1 alone, and the circles are on layers 2 and 0, so nothing can be hit.
    camera.SetEventMask(0x2u);
    EXPECT_EQ(nullptr, InternalCalls::Camera_RaycastTry2D_Injected(self, ray, 100.0f, -1));
}
