/*
 * Casts the pointer's camera ray against 2D colliders and appends one result per hit to the
 * caller's list. The ray, the event mask and the hit limit come from the PhysicsRaycaster base,
 * which also runs the query. Hit records are read through a layout looked up at run time, so a
 * missing 2D physics module ends the raycast with no results. What differs from the 3D raycast is
 * the flat hit point, a distance measured from the camera and the sorting values of a sprite
 * renderer.
 */
#include "UI/EventSystems/Physics2DRaycaster.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/ReflectionMethodsCache.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/Vector3.h"

namespace
{
typedef VuruzEngine_EventSystems_Physics2DRaycaster Self;

// The hit object's sprite renderer, when the engine has the class at all.
VuruzEngine_Renderer* SpriteRendererOf(VuruzEngine_GameObject* gameObject)
{
    // Looked up on the first call and kept, a null result included, so a missing class is not
    // searched for again.
    static ScriptingClass* const s_SpriteRenderer = UIEngineClass("VuruzEngine.CoreModule.dll", "SpriteRenderer");
    if (s_SpriteRenderer == nullptr)
        return nullptr;
    return reinterpret_cast<VuruzEngine_Renderer*>(
        GameObject_GetComponentFastPath(gameObject, scripting_class_get_type_object(s_SpriteRenderer)));
}

void Physics2DRaycaster_ctor(Self* self)
{
    PhysicsRaycaster_ctor(&self->base);
}
} // namespace

void Physics2DRaycaster_Raycast(Self* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                                UIRaycastResults* resultAppendList)
{
    VuruzEngine_Ray ray{};
    float distance = 0.0f;
    // No camera or a pointer outside its view leaves the list as it was.
    if (!PhysicsRaycaster_ComputeRayAndDistance(&self->base, eventData, &ray, &distance))
        return;
    VuruzEngine_UI_ReflectionMethodsCache* cache = ReflectionMethodsCache_get_instance();
    static const UIPhysicsHitLayout s_Layout = UIPhysicsHitLayoutOf("VuruzEngine.Physics2DModule.dll", "RaycastHit2D");
    if (s_Layout.klass == nullptr)
        return;
    int32_t count = 0;
    // The array is kept in this class's own m_Hits and not in the base field of the same name.
    // Limit and mask are still those of the base part.
    ScriptingArray* hits = PhysicsRaycaster_Query(&self->base, cache->rayIntersectionAll2D, cache->rayIntersectionNonAlloc2D,
                                                  s_Layout.klass, s_Layout.size, &self->m_Hits, ray, distance, &count);
    if (hits == nullptr)
        return;
    // No existence check is needed here, as ComputeRayAndDistance has already returned false for a
    // missing camera.
    VuruzEngine_Camera* camera = BaseRaycaster_CallEventCamera(&self->base.base);
    const VuruzEngine_Vector3 cameraPosition = Transform_get_position(
        reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(camera))));
    for (int32_t i = 0; i < count; ++i)
    {
        // The hit record stores the collider as an instance ID, which has to be resolved to an
        // object first.
        VuruzEngine_Object* collider = EngineObject_FindObjectFromInstanceID(UIHitField<int32_t>(hits, s_Layout, i, s_Layout.collider));
        // Raised in the middle of the loop, so results of earlier hits are already in the list.
        if (collider == nullptr)
            RaiseCorlibException("System", "NullReferenceException", nullptr);
        VuruzEngine_GameObject* gameObject = UIGameObjectOf(collider);
        VuruzEngine_Renderer* sprite = SpriteRendererOf(gameObject);
        const VuruzEngine_Vector2 point2D = UIHitField<VuruzEngine_Vector2>(hits, s_Layout, i, s_Layout.point);
        const VuruzEngine_Vector2 normal2D = UIHitField<VuruzEngine_Vector2>(hits, s_Layout, i, s_Layout.normal);
        // 2D hits carry no depth, so the world point is placed at z 0.
        const VuruzEngine_Vector3 point{point2D.x, point2D.y, 0.0f};
        VuruzEngine_EventSystems_RaycastResult result{};
        result.m_GameObject = gameObject;
        result.module = &self->base.base;
        // Measured from the camera to that flat point, not read from the hit record. With the
        // camera at (0, 0, -12) and a hit at (3, 4) it is the root of 9 + 16 + 144, which is 13.
        result.distance = Vector3_Distance(cameraPosition, point);
        result.worldPosition = point;
        result.worldNormal = VuruzEngine_Vector3{normal2D.x, normal2D.y, 0.0f};
        result.screenPosition = eventData->position;
        // The list's size before the append. If other raycasters left 4 results, the first hit
        // here gets 4 and the next one 5.
        result.index = static_cast<float>(List_get_Count(resultAppendList));
        // Without a sprite renderer the sorting layer and order keep the zeros from the
        // initialisation above.
        if (UIExists(sprite))
        {
            result.sortingLayer = Renderer_get_sortingLayerID(sprite);
            result.sortingOrder = Renderer_get_sortingOrder(sprite);
        }
        List_Add(resultAppendList, result);
    }
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_Physics2DRaycaster, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "Physics2DRaycaster", VO2ROD_DEF(VuruzEngine_EventSystems_PhysicsRaycaster), kTypeAttrPublic)
    // Untyped: the physics modules and their hit classes may be absent.
    VO2ROD_FIELD(m_Hits, "System.Array", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", Physics2DRaycaster_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    // Virtual with the same name and parameters as the base Raycast, so a call through the base
    // type arrives here.
    VO2ROD_METHOD("Raycast", Physics2DRaycaster_Raycast, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,"
                  "System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
