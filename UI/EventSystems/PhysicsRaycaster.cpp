/*
 * Turns a pointer position into a camera ray, queries the 3D colliders along it and appends the
 * hits, nearest first, to the caller's list. A raycast first computes ray and length, then fetches
 * the cached physics delegates and the hit layout, runs the query and sorts the hits by distance.
 * The ray computation and the query are shared with the 2D raycaster, which passes in its own
 * delegates, hit class and array. Both depend on the event camera, and without one nothing is
 * cast.
 */
#include "UI/EventSystems/PhysicsRaycaster.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/ReflectionMethodsCache.h"
#include "UI/EventSystems/UIManagedTypes.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Display.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Rect.h"

namespace
{
typedef UIPhysicsRaycaster Self;

// Resolved on first use and kept. A null klass in it means that the hit class was not found, and
// Raycast then gives up.
const UIPhysicsHitLayout& HitLayout()
{
    static const UIPhysicsHitLayout s_Layout = UIPhysicsHitLayoutOf("VuruzEngine.PhysicsModule.dll", "RaycastHit");
    return s_Layout;
}

int32_t GetEventMask(Self* self)
{
    return self->m_EventMask;
}
void SetEventMask(Self* self, int32_t value)
{
    self->m_EventMask = value;
}
int32_t GetMaxRayIntersections(Self* self)
{
    return self->m_MaxRayIntersections;
}
// Takes effect at the next query, which reads the field. A value of 0 selects the query that
// returns all hits.
void SetMaxRayIntersections(Self* self, int32_t value)
{
    self->m_MaxRayIntersections = value;
}
} // namespace

void PhysicsRaycaster_ctor(Self* self)
{
    BaseRaycaster_ctor(&self->base);
    // Minus one has all 32 bits set, so a new raycaster filters out no layer and the camera's
    // culling mask alone decides.
    self->m_EventMask = -1;
}

VuruzEngine_Camera* PhysicsRaycaster_get_eventCamera(Self* self)
{
    // The existence test also covers a camera found earlier and destroyed since, which is then
    // searched for again. The main camera is returned as a fallback but not stored, so a camera
    // added to the object later is still picked up.
    if (!UIExists(self->m_EventCamera))
        self->m_EventCamera = GameObject_GetComponent<VuruzEngine_Camera>(UIGameObjectOf(self));
    return UIExists(self->m_EventCamera) ? self->m_EventCamera : Camera_get_main();
}

// The cast drops the fraction, so a camera depth of 1.7 gives 1. Without a camera the result is
// 16777215.
int32_t PhysicsRaycaster_get_depth(Self* self)
{
    VuruzEngine_Camera* camera = BaseRaycaster_CallEventCamera(&self->base);
    return UIExists(camera) ? static_cast<int32_t>(Camera_get_depth(camera)) : 0xFFFFFF;
}

// A layer has to be set in both masks. With a culling mask of binary 0111 and an event mask of
// binary 0101, layers 0 and 2 remain. Without a camera the result is -1, all layers.
int32_t PhysicsRaycaster_get_finalEventMask(Self* self)
{
    VuruzEngine_Camera* camera = BaseRaycaster_CallEventCamera(&self->base);
    return UIExists(camera) ? Camera_get_cullingMask(camera) & self->m_EventMask : -1;
}

// Writes ray and distance only once every check has passed, so on false the caller's values are
// unchanged and must not be used.
bool PhysicsRaycaster_ComputeRayAndDistance(Self* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                                            VuruzEngine_Ray* ray, float* distanceToClipPlane)
{
    VuruzEngine_Camera* camera = BaseRaycaster_CallEventCamera(&self->base);
    if (!UIExists(camera))
        return false;
    // Whole pixels are passed to the display lookup: 120.7 becomes 120.
    const VuruzEngine_Vector3 pointer{std::trunc(eventData->position.x), std::trunc(eventData->position.y), 0.0f};
    VuruzEngine_Vector3 position = Display_RelativeMouseAt(pointer);
    // A result of all zeros is taken as no answer from the display lookup, and the event's own
    // position, fraction included, is used in its place.
    if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f)
    {
        // The z component carries the display index. A pointer on display 1 is refused by a camera
        // that targets display 0.
        if (static_cast<int32_t>(position.z) != Camera_get_targetDisplay(camera))
            return false;
    }
    else
        position = VuruzEngine_Vector3{eventData->position.x, eventData->position.y, 0.0f};
    VuruzEngine_Rect pixelRect = Camera_get_pixelRect(camera);
    if (!Rect_Contains(&pixelRect, VuruzEngine_Vector2{position.x, position.y}))
        return false;
    *ray = Camera_ScreenPointToRay(camera, position);
    // The clip range is measured along z, so a slanted ray needs more length to cross it. With
    // near 1, far 101 and a z direction of 0.5 the length is 100 / 0.5 = 200. The absolute value
    // handles rays that point to negative z. A ray with almost no z component gets an infinite
    // length instead of a division by zero.
    const float directionZ = ray->m_Direction.z;
    *distanceToClipPlane = Mathf_Approximately(0.0f, directionZ)
                               ? std::numeric_limits<float>::infinity()
                               : std::fabs((Camera_get_farClipPlane(camera) - Camera_get_nearClipPlane(camera)) / directionZ);
    return true;
}

ScriptingArray* PhysicsRaycaster_Query(Self* self, System_MulticastDelegate* all, System_MulticastDelegate* nonAlloc,
                                       ScriptingClass* hitClass, uint32_t hitSize, ScriptingArray** hits,
                                       VuruzEngine_Ray ray, float distance, int32_t* count)
{
    // Computed per query, so changes to the camera's culling mask or to the event mask apply at
    // once.
    const int32_t mask = PhysicsRaycaster_get_finalEventMask(self);
    if (self->m_MaxRayIntersections == 0)
    {
        // The delegate is null when the query could not be bound. Callers treat a null return as
        // no raycast at all, and *count then keeps the 0 they gave it.
        if (all == nullptr)
            return nullptr;
        *hits = UIPhysicsRayAll(all, ray, distance, mask);
        *count = *hits != nullptr ? scripting_array_length32(*hits) : 0;
        return *hits;
    }
    if (nonAlloc == nullptr)
        return nullptr;
    if (self->m_LastMaxRayIntersections != self->m_MaxRayIntersections)
    {
        *hits = scripting_array_new(hitClass, hitSize, static_cast<uintptr_t>(self->m_MaxRayIntersections));
        self->m_LastMaxRayIntersections = self->m_MaxRayIntersections;
    }
    *count = UIPhysicsRayNonAlloc(nonAlloc, ray, *hits, distance, mask);
    // Callers must loop to *count and not to the array's length, since the array may hold more
    // slots than this query filled.
    return *hits;
}

// Entry point for 3D hits. Any early return leaves the result list untouched.
void PhysicsRaycaster_Raycast(Self* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                              UIRaycastResults* resultAppendList)
{
    VuruzEngine_Ray ray{};
    float distance = 0.0f;
    if (!PhysicsRaycaster_ComputeRayAndDistance(self, eventData, &ray, &distance))
        return;
    VuruzEngine_UI_ReflectionMethodsCache* cache = ReflectionMethodsCache_get_instance();
    const UIPhysicsHitLayout& layout = HitLayout();
    if (layout.klass == nullptr)
        return;
    int32_t count = 0;
    ScriptingArray* hits = PhysicsRaycaster_Query(self, cache->raycast3DAll, cache->raycastNonAlloc3D, layout.klass,
                                                  layout.size, &self->m_Hits, ray, distance, &count);
    if (hits == nullptr)
        return;
    // Nearest first; the records stay where the query put them.
    std::vector<int32_t> order(static_cast<size_t>(count));
    // Indices are sorted in place of the records, whose size is known only at run time through the
    // layout. Distances 5, 2 and 9 give the order 1, 0, 2.
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    // Hits at equal distance may come out in either order, as std::sort is not stable.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return UIHitField<float>(hits, layout, a, layout.distance) < UIHitField<float>(hits, layout, b, layout.distance);
    });
    for (int32_t i : order)
    {
        VuruzEngine_Object* collider =
            EngineObject_FindObjectFromInstanceID(UIHitField<int32_t>(hits, layout, i, layout.collider));
        // Hits nearer than this one have already been appended when the exception is raised.
        if (collider == nullptr)
            RaiseCorlibException("System", "NullReferenceException", nullptr);
        VuruzEngine_EventSystems_RaycastResult result{};
        result.m_GameObject = UIGameObjectOf(collider);
        result.module = &self->base;
        // Taken from the hit record, so it is measured along the ray from the ray's origin.
        result.distance = UIHitField<float>(hits, layout, i, layout.distance);
        result.worldPosition = UIHitField<VuruzEngine_Vector3>(hits, layout, i, layout.point);
        result.worldNormal = UIHitField<VuruzEngine_Vector3>(hits, layout, i, layout.normal);
        result.screenPosition = eventData->position;
        // Grows with the list, so within this raycaster a nearer hit has a lower index than a
        // farther one.
        result.index = static_cast<float>(List_get_Count(resultAppendList));
        List_Add(resultAppendList, result);
    }
}

// Registers the accessors and the ray helper on behalf of the class block below, which passes its
// builder in.
void DescribeMembers(ClassBuilder& builder)
{
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_eventCamera", PhysicsRaycaster_get_eventCamera, "VuruzEngine.Camera", "",
                  accessor | kMethodAttrVirtual);
    VO2ROD_METHOD("get_depth", PhysicsRaycaster_get_depth, "System.Int32", "", accessor | kMethodAttrVirtual);
    VO2ROD_METHOD("get_finalEventMask", PhysicsRaycaster_get_finalEventMask, "System.Int32", "", accessor);
    VO2ROD_METHOD("get_eventMask", GetEventMask, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_eventMask", SetEventMask, "System.Void", "System.Int32", accessor);
    VO2ROD_METHOD("get_maxRayIntersections", GetMaxRayIntersections, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_maxRayIntersections", SetMaxRayIntersections, "System.Void", "System.Int32", accessor);
    // The two by-reference parameters match the ray and float pointers of the C++ function.
    VO2ROD_METHOD("ComputeRayAndDistance", PhysicsRaycaster_ComputeRayAndDistance, "System.Boolean",
                  "VuruzEngine.EventSystems.PointerEventData,VuruzEngine.Ray&,System.Single&", kMethodAttrFamily);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_PhysicsRaycaster, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "PhysicsRaycaster", VO2ROD_DEF(VuruzEngine_EventSystems_BaseRaycaster), kTypeAttrPublic)
    VO2ROD_FIELD(m_EventCamera, "VuruzEngine.Camera", kFieldAttrFamily);
    VO2ROD_FIELD(m_EventMask, "System.Int32", kFieldAttrFamily);
    // Follows the field it applies to, m_EventMask. The hit limit is marked in the same way, while
    // the last limit and the hit array are left unmarked as working state.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_MaxRayIntersections, "System.Int32", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_LastMaxRayIntersections, "System.Int32", kFieldAttrFamily);
    // Untyped: the physics modules and their hit classes may be absent.
    VO2ROD_FIELD(m_Hits, "System.Array", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", PhysicsRaycaster_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    DescribeMembers(builder);
    VO2ROD_METHOD("Raycast", PhysicsRaycaster_Raycast, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,"
                  "System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
