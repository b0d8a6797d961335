/*
 * Calls the raycasts directly, without input or frames, and checks which hits come back and in
 * what order. One test gives two rectangle raycasters cameras of different depth and then disables
 * one of them. The other shows that the 2D physics raycaster still computes its ray but returns no
 * hits when its queries were not found.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/Camera.h"
#include "Tests/UI/EventSystems/EventSystemsFixture.h"
#include "UI/EventSystems/Physics2DRaycaster.h"
#include "UI/EventSystems/PointerInputModule.h"
#include "UI/EventSystems/ReflectionMethodsCache.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
class RaycastAllTest : public EventSystemsFixture
{
protected:
    // The null ends the list of component names. The instance ID joins the fixture's own list, as
    // the object isn't made through NewGameObject.
    VuruzEngine_Camera* NewCamera(const char* name, float depth)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", "Camera", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        Camera& camera = *gameObject.QueryComponent<Camera>();
        camera.SetDepth(depth);
        return reinterpret_cast<VuruzEngine_Camera*>(GetOrCreateScriptingWrapper(&camera));
    }
    // The pointer data and the list are new on each call, so a second raycast can't show hits of
    // the first. The hits are in the order that the event system leaves them in.
    UIRaycastResults* RaycastAt(float x, float y)
    {
        UIPointerData* data = PointerEventData_New(m_System);
        data->position = VuruzEngine_Vector2{x, y};
        UIRaycastResults* results = List_New<VuruzEngine_EventSystems_RaycastResult>();
        EventSystem_RaycastAll(m_System, data, results);
        return results;
    }
    // The index must be below the list's count; the callers assert the count first.
    static std::string NameAt(UIRaycastResults* results, int32_t index)
    {
        return scripting_string_to_utf8(EngineObject_get_name(
            reinterpret_cast<VuruzEngine_Object*>(List_get_Item(results, index).m_GameObject)));
    }
};

TEST_F(RaycastAllTest, HitsOfTheDeeperCameraComeFirst)
{
    // Registered first and drawn by the shallower camera.
    m_Raycaster->camera = NewCamera("Back", 0.0f);
    UITests_RectRaycaster* front = NewRaycaster("FrontRaycaster");
    front->camera = NewCamera("Front", 1.0f);
    // Both raycasters hit at the same point and at distance 0, so the cameras' depths, 0 and 1,
    // are what can put the later raycaster in front.
    const VuruzEngine_Rect everywhere{0.0f, 0.0f, -1.0f, -1.0f};
    UITestAddHit(m_Raycaster, NewGameObject("BackTarget"), everywhere);
    UITestAddHit(front, NewGameObject("FrontTarget"), everywhere);
    UIRaycastResults* results = RaycastAt(10.0f, 10.0f);
    ASSERT_EQ(2, List_get_Count(results));
    EXPECT_EQ("FrontTarget", NameAt(results, 0));
    EXPECT_EQ("BackTarget", NameAt(results, 1));

    // A disabled raycaster is no longer asked.
    Behaviour_set_enabled(&front->base.base.base.base, false);
    results = RaycastAt(10.0f, 10.0f);
    ASSERT_EQ(1, List_get_Count(results));
    EXPECT_EQ("BackTarget", NameAt(results, 0));
}

TEST_F(RaycastAllTest, WithoutThe2DQueriesThe2DRaycasterFindsNothing)
{
    // This program leaves the 2D physics module out.
    VuruzEngine_UI_ReflectionMethodsCache* cache = ReflectionMethodsCache_get_instance();
    EXPECT_EQ(cache, ReflectionMethodsCache_get_instance());
    EXPECT_EQ(nullptr, cache->raycast2D);
    EXPECT_EQ(nullptr, cache->rayIntersectionAll2D);
    EXPECT_EQ(nullptr, cache->rayIntersectionNonAlloc2D);

    GameObject& cameraObject = CreateGameObject("Camera2D", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(cameraObject.GetInstanceID());
    Load(cameraObject, VO2ROD_CLASS(VuruzEngine_EventSystems_Physics2DRaycaster));
    // Zero and a positive limit are both tried, so neither setting may depend on a query being
    // there.
    for (int32_t limit : {0, 4})
    {
        // The component is looked up by its 2D class but handled as the 3D raycaster's struct,
        // which holds the limit and which the ray functions take.
        auto* raycaster = reinterpret_cast<VuruzEngine_EventSystems_PhysicsRaycaster*>(
            GameObject_GetComponentFastPath(Managed(cameraObject),
                                            scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_EventSystems_Physics2DRaycaster))));
        raycaster->m_MaxRayIntersections = limit;
        UIPointerData* data = PointerEventData_New(m_System);
        VuruzEngine_Rect pixels = Camera_get_pixelRect(PhysicsRaycaster_get_eventCamera(raycaster));
        // The centre of the camera's pixel rectangle is certain to be in view: with x = 20 and a
        // width of 100 it is 70.
        data->position = VuruzEngine_Vector2{pixels.x + pixels.width / 2, pixels.y + pixels.height / 2};
        // The ray itself is there: only the missing query keeps the hits away.
        VuruzEngine_Ray ray{};
        float distance = 0.0f;
        ASSERT_TRUE(PhysicsRaycaster_ComputeRayAndDistance(raycaster, data, &ray, &distance));
        UIRaycastResults* results = List_New<VuruzEngine_EventSystems_RaycastResult>();
        // The call goes through the base raycaster, which picks the implementation of the object's
        // own class. An empty list is the expected result, not a failure.
        BaseRaycaster_CallRaycast(&raycaster->base, data, results);
        EXPECT_EQ(0, List_get_Count(results)) << limit;
    }
}
} // namespace
