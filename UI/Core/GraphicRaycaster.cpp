#include "UI/Core/GraphicRaycaster.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/GraphicRegistry.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/ReflectionMethodsCache.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Display.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Screen.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

namespace
{
typedef UIGraphicRaycaster Self;
typedef VuruzEngine_UI_Graphic Graphic;

constexpr int32_t kBasePriority = std::numeric_limits<int32_t>::min();
// Without a camera a blocking ray has no clip planes to measure.
constexpr float kClipDistanceWithoutCamera = 100.0f;
const VuruzEngine_Vector3 kForward{0.0f, 0.0f, 1.0f};

VuruzEngine_UI_GraphicRaycaster_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_GraphicRaycaster));
    return VO2ROD_STATICS(VuruzEngine_UI_GraphicRaycaster);
}

void GraphicRaycaster_cctor()
{
    VO2ROD_STATICS(VuruzEngine_UI_GraphicRaycaster)->s_SortedGraphics = List_New<ScriptingObject*>();
}

VuruzEngine_Canvas* CanvasOf(Self* self)
{
    if (!UIExists(self->m_Canvas))
        self->m_Canvas = reinterpret_cast<VuruzEngine_Canvas*>(GameObject_GetComponentFastPath(
            UIGameObjectOf(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Canvas))));
    return self->m_Canvas;
}

bool IsOverlay(VuruzEngine_Canvas* canvas)
{
    return Canvas_get_renderMode(canvas) == kCanvasRenderModeScreenSpaceOverlay;
}

VuruzEngine_Transform* TransformOf(const void* component)
{
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(static_cast<VuruzEngine_Component*>(const_cast<void*>(component))));
}

VuruzEngine_Transform* TransformOfObject(VuruzEngine_GameObject* gameObject)
{
    return reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(gameObject));
}

// The distance of the first hit a query returns; the largest float without one.
float FirstHitDistance(System_MulticastDelegate* query, const char* image, const char* hitClass, VuruzEngine_Ray ray,
                       float distance, int32_t mask, float otherwise)
{
    if (query == nullptr)
        return otherwise;
    const UIPhysicsHitLayout layout = UIPhysicsHitLayoutOf(image, hitClass);
    ScriptingArray* hits = UIPhysicsRayAll(query, ray, distance, mask);
    if (layout.klass == nullptr || hits == nullptr || scripting_array_length32(hits) == 0)
        return otherwise;
    return UIHitField<float>(hits, layout, 0, layout.distance);
}

float BlockingDistance(Self* self, VuruzEngine_Camera* camera, VuruzEngine_Ray ray)
{
    float hitDistance = FLT_MAX;
    float clipDistance = kClipDistanceWithoutCamera;
    if (UIExists(camera))
        clipDistance = Mathf_Approximately(ray.m_Direction.z, 0.0f)
                           ? std::numeric_limits<float>::infinity()
                           : std::fabs((Camera_get_farClipPlane(camera) - Camera_get_nearClipPlane(camera)) /
                                       ray.m_Direction.z);
    VuruzEngine_UI_ReflectionMethodsCache* cache = ReflectionMethodsCache_get_instance();
    if (self->m_BlockingObjects == kUIBlockingThreeD || self->m_BlockingObjects == kUIBlockingAll)
        hitDistance = FirstHitDistance(cache->raycast3DAll, "VuruzEngine.PhysicsModule.dll", "RaycastHit", ray,
                                       clipDistance, self->m_BlockingMask, FLT_MAX);
    // A 2D hit replaces a 3D one, nearer or not.
    if (self->m_BlockingObjects == kUIBlockingTwoD || self->m_BlockingObjects == kUIBlockingAll)
        hitDistance = FirstHitDistance(cache->rayIntersectionAll2D, "VuruzEngine.Physics2DModule.dll", "RaycastHit2D",
                                       ray, clipDistance, self->m_BlockingMask, hitDistance);
    return hitDistance;
}

bool GetIgnoreReversedGraphics(Self* self)
{
    return self->m_IgnoreReversedGraphics;
}
void SetIgnoreReversedGraphics(Self* self, bool value)
{
    self->m_IgnoreReversedGraphics = value;
}
int32_t GetBlockingObjects(Self* self)
{
    return self->m_BlockingObjects;
}
void SetBlockingObjects(Self* self, int32_t value)
{
    self->m_BlockingObjects = value;
}
} // namespace

void GraphicRaycaster_ctor(Self* self)
{
    BaseRaycaster_ctor(&self->base);
    self->m_IgnoreReversedGraphics = true;
    self->m_BlockingMask = -1;
    self->m_RaycastResults = List_New<ScriptingObject*>();
}

int32_t GraphicRaycaster_get_sortOrderPriority(Self* self)
{
    VuruzEngine_Canvas* canvas = CanvasOf(self);
    return IsOverlay(canvas) ? Canvas_get_sortingOrder(canvas) : kBasePriority;
}

int32_t GraphicRaycaster_get_renderOrderPriority(Self* self)
{
    VuruzEngine_Canvas* canvas = CanvasOf(self);
    return IsOverlay(canvas) ? Canvas_get_renderOrder(Canvas_get_rootCanvas(canvas)) : kBasePriority;
}

VuruzEngine_Camera* GraphicRaycaster_get_eventCamera(Self* self)
{
    VuruzEngine_Canvas* canvas = CanvasOf(self);
    const int32_t mode = Canvas_get_renderMode(canvas);
    if (mode == kCanvasRenderModeScreenSpaceOverlay)
        return nullptr;
    VuruzEngine_Camera* camera = Canvas_get_worldCamera(canvas);
    if (mode == kCanvasRenderModeScreenSpaceCamera && !UIExists(camera))
        return nullptr;
    return UIExists(camera) ? camera : Camera_get_main();
}

void GraphicRaycaster_Raycast(Self* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                              UIRaycastResults* resultAppendList)
{
    VuruzEngine_Canvas* canvas = CanvasOf(self);
    if (!UIExists(canvas))
        return;
    VuruzEngine_UI_UniqueList* graphics = GraphicRegistry_GetGraphicsForCanvas(canvas);
    if (graphics == nullptr || UniqueList_get_Count(graphics) == 0)
        return;
    VuruzEngine_Camera* camera = BaseRaycaster_CallEventCamera(&self->base);
    const bool hasCamera = UIExists(camera);
    const bool overlay = IsOverlay(canvas);
    const int32_t display = !overlay && hasCamera ? Camera_get_targetDisplay(camera) : Canvas_get_targetDisplay(canvas);

    const VuruzEngine_Vector3 pointer{std::trunc(eventData->position.x), std::trunc(eventData->position.y), 0.0f};
    VuruzEngine_Vector3 position = Display_RelativeMouseAt(pointer);
    if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f)
    {
        if (static_cast<int32_t>(position.z) != display)
            return;
    }
    else
        position = VuruzEngine_Vector3{eventData->position.x, eventData->position.y, 0.0f};

    VuruzEngine_Vector2 viewport;
    if (!hasCamera)
    {
        float w = static_cast<float>(Screen_get_width());
        float h = static_cast<float>(Screen_get_height());
        ScriptingArray* displays = Display_get_displays();
        if (display > 0 && displays != nullptr && display < scripting_array_length32(displays))
        {
            auto* target = *static_cast<VuruzEngine_Display**>(scripting_array_element_address(
                displays, sizeof(VuruzEngine_Display*), static_cast<uintptr_t>(display)));
            w = static_cast<float>(Display_get_systemWidth(target));
            h = static_cast<float>(Display_get_systemHeight(target));
        }
        viewport = VuruzEngine_Vector2{position.x / w, position.y / h};
    }
    else
    {
        const VuruzEngine_Vector3 point = Camera_ScreenToViewportPoint(camera, position);
        viewport = VuruzEngine_Vector2{point.x, point.y};
    }
    // Written so that a NaN point is outside too.
    if (!(viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f))
        return;

    VuruzEngine_Ray ray{};
    if (hasCamera)
        ray = Camera_ScreenPointToRay(camera, position);
    const float hitDistance =
        !overlay && self->m_BlockingObjects != kUIBlockingNone ? BlockingDistance(self, camera, ray) : FLT_MAX;

    List_Clear(self->m_RaycastResults);
    GraphicRaycaster_RaycastGraphics(camera, VuruzEngine_Vector2{position.x, position.y}, graphics,
                                     self->m_RaycastResults);
    const VuruzEngine_Vector3 reference =
        hasCamera ? Quaternion_op_Multiply(Transform_get_rotation(TransformOf(camera)), kForward) : kForward;
    for (int32_t i = 0; i < List_get_Count(self->m_RaycastResults); ++i)
    {
        ScriptingObject* graphic = List_get_Item(self->m_RaycastResults, i);
        VuruzEngine_GameObject* go = UIGameObjectOf(graphic);
        VuruzEngine_Transform* transform = TransformOfObject(go);
        if (self->m_IgnoreReversedGraphics &&
            !(Vector3_Dot(reference, Quaternion_op_Multiply(Transform_get_rotation(transform), kForward)) > 0.0f))
            continue;
        float distance = 0.0f;
        if (hasCamera && !overlay)
        {
            const VuruzEngine_Vector3 normal = Transform_get_forward(transform);
            distance = Vector3_Dot(normal, Vector3_op_Subtraction(Transform_get_position(transform), ray.m_Origin)) /
                       Vector3_Dot(normal, ray.m_Direction);
            if (distance < 0.0f)
                continue;
        }
        if (distance >= hitDistance)
            continue;
        VuruzEngine_EventSystems_RaycastResult result{};
        result.m_GameObject = go;
        result.module = &self->base;
        result.distance = distance;
        result.screenPosition = VuruzEngine_Vector2{position.x, position.y};
        result.index = static_cast<float>(List_get_Count(resultAppendList));
        result.depth = Graphic_get_depth(reinterpret_cast<Graphic*>(graphic));
        result.sortingLayer = Canvas_get_sortingLayerID(canvas);
        result.sortingOrder = Canvas_get_sortingOrder(canvas);
        List_Add(resultAppendList, result);
    }
}

void GraphicRaycaster_RaycastGraphics(VuruzEngine_Camera* eventCamera, VuruzEngine_Vector2 pointerPosition,
                                      VuruzEngine_UI_UniqueList* foundGraphics, ManagedList<ScriptingObject*>* results)
{
    typedef bool (*RaycastTarget)(Graphic*);
    typedef bool (*Raycast)(Graphic*, VuruzEngine_Vector2, VuruzEngine_Camera*);
    ManagedList<ScriptingObject*>* sorted = Statics()->s_SortedGraphics;
    const bool hasCamera = UIExists(eventCamera);
    const int32_t count = UniqueList_get_Count(foundGraphics);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* graphic = reinterpret_cast<Graphic*>(UniqueList_get_Item(foundGraphics, i));
        // The cheap rejections first; the graphic's own test walks its filters.
        if (Graphic_get_depth(graphic) == -1 ||
            !UI_VIRTUAL(RaycastTarget, graphic, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "get_raycastTarget", 0)(graphic) ||
            CanvasRenderer_get_cull(Graphic_get_canvasRenderer(graphic)))
            continue;
        VuruzEngine_RectTransform* rect = Graphic_get_rectTransform(graphic);
        if (!RectTransformUtility_RectangleContainsScreenPoint(rect, pointerPosition, eventCamera))
            continue;
        if (hasCamera &&
            Camera_WorldToScreenPoint(eventCamera, Transform_get_position(reinterpret_cast<VuruzEngine_Transform*>(rect))).z >
                Camera_get_farClipPlane(eventCamera))
            continue;
        if (!UI_VIRTUAL(Raycast, graphic, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "Raycast", 2)(graphic, pointerPosition,
                                                                                                eventCamera))
            continue;
        List_Add(sorted, reinterpret_cast<ScriptingObject*>(graphic));
    }
    ScriptingObject** items = vo2rod_collections::Elements<ScriptingObject*>(sorted->_items);
    std::sort(items, items + sorted->_size, [](ScriptingObject* a, ScriptingObject* b) {
        return Graphic_get_depth(reinterpret_cast<Graphic*>(a)) > Graphic_get_depth(reinterpret_cast<Graphic*>(b));
    });
    for (int32_t i = 0; i < sorted->_size; ++i)
        List_Add(results, items[i]);
    List_Clear(sorted);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_GraphicRaycaster, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "GraphicRaycaster",
                   VO2ROD_DEF(VuruzEngine_EventSystems_BaseRaycaster), kTypeAttrPublic)
    VO2ROD_FIELD(m_IgnoreReversedGraphics, "System.Boolean", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_BlockingObjects, "System.Int32", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_BlockingMask, "System.Int32", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Canvas, "VuruzEngine.Canvas", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_RaycastResults, "System.Collections.Generic.List`1<System.Object>",
                 kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_STATIC_FIELD(VuruzEngine_UI_GraphicRaycaster_StaticFields, s_SortedGraphics,
                        "System.Collections.Generic.List`1<System.Object>", kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&GraphicRaycaster_cctor);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t virtualAccessor = accessor | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", GraphicRaycaster_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_sortOrderPriority", GraphicRaycaster_get_sortOrderPriority, "System.Int32", "", virtualAccessor);
    VO2ROD_METHOD("get_renderOrderPriority", GraphicRaycaster_get_renderOrderPriority, "System.Int32", "",
                  virtualAccessor);
    VO2ROD_METHOD("get_eventCamera", GraphicRaycaster_get_eventCamera, "VuruzEngine.Camera", "", virtualAccessor);
    VO2ROD_METHOD("get_ignoreReversedGraphics", GetIgnoreReversedGraphics, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_ignoreReversedGraphics", SetIgnoreReversedGraphics, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_blockingObjects", GetBlockingObjects, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_blockingObjects", SetBlockingObjects, "System.Void", "System.Int32", accessor);
    VO2ROD_METHOD("Raycast", GraphicRaycaster_Raycast, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,"
                  "System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
