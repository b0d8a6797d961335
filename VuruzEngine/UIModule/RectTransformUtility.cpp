/*
 * Converts between screen, world and rectangle coordinates and mirrors or transposes rectangle
 * layouts. Screen points become a ray, the ray is met with the rectangle's plane, and the hit is
 * then expressed in local coordinates, each function building on the one before. A missing camera
 * is accepted and means that screen and world x and y are the same. The layout functions change
 * the rectangle in place and can walk down its children first.
 */
#include "VuruzEngine/UIModule/RectTransformUtility.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Plane.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/UIModuleImage.h"

namespace
{
// The camera's eye for non-stereo rendering.
constexpr int32_t kMonoEye = 2;

// Reinterprets the pointer without a check, so null is passed on as null.
template <typename T>
ScriptingObjectPtr Arg(T* object)
{
    return reinterpret_cast<ScriptingObjectPtr>(object);
}

VuruzEngine_Object* AsObject(void* object)
{
    return static_cast<VuruzEngine_Object*>(object);
}

// Uses the engine's own object-to-bool test instead of comparing with null, so a destroyed object
// whose pointer is still set counts as missing.
bool Exists(void* object)
{
    return EngineObject_op_Implicit(AsObject(object));
}

// A live RectTransform child, else null.
VuruzEngine_RectTransform* RectChild(VuruzEngine_RectTransform* rect, int32_t index)
{
    VuruzEngine_Transform* child = Transform_GetChild(&rect->base, index);
    if (child == nullptr || !Exists(child))
        return nullptr;
    // The child comes back typed as a plain Transform, so its real class is checked before the
    // cast. RectTransform itself and classes derived from it pass; any other child gives null and
    // the flip functions skip it.
    ScriptingClassPtr klass = scripting_object_get_class(Arg(child));
    ScriptingClassPtr rectClass = VO2ROD_CLASS(VuruzEngine_RectTransform);
    return klass == rectClass || scripting_class_is_subclass_of(klass, rectClass)
               ? reinterpret_cast<VuruzEngine_RectTransform*>(child)
               : nullptr;
}
} // namespace

VuruzEngine_Vector2 RectTransformUtility_PixelAdjustPoint(VuruzEngine_Vector2 point,
                                                          VuruzEngine_Transform* elementTransform,
                                                          VuruzEngine_Canvas* canvas)
{
    VuruzEngine_Vector2 result{0.0f, 0.0f};
    // The injected call takes the point by address and returns the adjusted point through the last
    // argument.
    Binding::RectTransformUtility_PixelAdjustPoint_Injected::Call(&point, Arg(elementTransform), Arg(canvas), &result);
    return result;
}

VuruzEngine_Rect RectTransformUtility_PixelAdjustRect(VuruzEngine_RectTransform* rectTransform,
                                                      VuruzEngine_Canvas* canvas)
{
    VuruzEngine_Rect result{0.0f, 0.0f, 0.0f, 0.0f};
    Binding::RectTransformUtility_PixelAdjustRect_Injected::Call(Arg(rectTransform), Arg(canvas), &result);
    return result;
}

bool RectTransformUtility_PointInRectangle(VuruzEngine_Vector2 screenPoint, VuruzEngine_RectTransform* rect,
                                           VuruzEngine_Camera* camera)
{
    return Binding::RectTransformUtility_PointInRectangle_Injected::Call(&screenPoint, Arg(rect), Arg(camera)) != 0;
}

// Script-facing form of PointInRectangle: the same test with the rectangle given first and the
// point second.
bool RectTransformUtility_RectangleContainsScreenPoint(VuruzEngine_RectTransform* rect, VuruzEngine_Vector2 screenPoint,
                                                       VuruzEngine_Camera* camera)
{
    return RectTransformUtility_PointInRectangle(screenPoint, rect, camera);
}

VuruzEngine_Ray RectTransformUtility_ScreenPointToRay(VuruzEngine_Camera* camera, VuruzEngine_Vector2 screenPos)
{
    VuruzEngine_Ray ray{};
    if (Exists(camera))
    {
        Binding::Camera_ScreenPointToRay_Injected::Call(Arg(camera), &screenPos, kMonoEye, &ray);
        return ray;
    }
    // Without a camera the ray starts 100 units in front of z = 0 and points along +z. Screen
    // point (320, 240) gives origin (320, 240, -100) and direction (0, 0, 1), so a plane at z = 0
    // is met at distance 100.
    Ray_ctor(&ray, VuruzEngine_Vector3{screenPos.x, screenPos.y, -100.0f}, VuruzEngine_Vector3{0.0f, 0.0f, 1.0f});
    return ray;
}

// Finds where the ray through a screen point meets the plane of the rectangle. The plane is
// unbounded, so a hit outside the rectangle's edges still returns true.
bool RectTransformUtility_ScreenPointToWorldPointInRectangle(VuruzEngine_RectTransform* rect,
                                                             VuruzEngine_Vector2 screenPoint,
                                                             VuruzEngine_Camera* camera,
                                                             VuruzEngine_Vector3& worldPoint)
{
    // Cleared first, so a caller that gets false reads zeros and not an old value.
    worldPoint = VuruzEngine_Vector3{0.0f, 0.0f, 0.0f};
    const VuruzEngine_Ray ray = RectTransformUtility_ScreenPointToRay(camera, screenPoint);
    // Taking the address of the base of a null rect would not raise anything by itself, so the
    // managed exception is raised explicitly.
    if (rect == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
    VuruzEngine_Transform* transform = &rect->base;
    VuruzEngine_Plane plane;
    // The plane passes through the rectangle's position, and its normal is the rectangle's
    // backward axis turned by its rotation. With no rotation the normal is (0, 0, -1), facing the
    // camera-less ray.
    Plane_ctor(&plane, Quaternion_op_Multiply(Transform_get_rotation(transform), VuruzEngine_Vector3{0.0f, 0.0f, -1.0f}),
               Transform_get_position(transform));
    float distance = 0.0f;
    // Fails when the ray runs parallel to the plane or the plane lies behind the ray's origin.
    if (!Plane_Raycast(&plane, ray, distance))
        return false;
    // Origin plus direction times distance: (320, 240, -100) with direction (0, 0, 1) and distance
    // 100 gives (320, 240, 0).
    worldPoint = Vector3_op_Addition(ray.m_Origin, Vector3_op_Multiply(ray.m_Direction, distance));
    return true;
}

bool RectTransformUtility_ScreenPointToLocalPointInRectangle(VuruzEngine_RectTransform* rect,
                                                             VuruzEngine_Vector2 screenPoint,
                                                             VuruzEngine_Camera* camera,
                                                             VuruzEngine_Vector2& localPoint)
{
    localPoint = VuruzEngine_Vector2{0.0f, 0.0f};
    VuruzEngine_Vector3 world{0.0f, 0.0f, 0.0f};
    if (!RectTransformUtility_ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    // A null rect has already raised an exception in the call above, so it is not checked again.
    // Only x and y are kept, because the hit lies in the rectangle's own plane.
    const VuruzEngine_Vector3 local = Transform_InverseTransformPoint(&rect->base, world);
    localPoint = VuruzEngine_Vector2{local.x, local.y};
    return true;
}

// Uses the same eye as ScreenPointToRay, so the two conversions agree for one camera. Without a
// camera z is dropped: (5, 6, 7) gives (5, 6).
VuruzEngine_Vector2 RectTransformUtility_WorldToScreenPoint(VuruzEngine_Camera* camera, VuruzEngine_Vector3 worldPoint)
{
    if (!Exists(camera))
        return VuruzEngine_Vector2{worldPoint.x, worldPoint.y};
    VuruzEngine_Vector3 screen{0.0f, 0.0f, 0.0f};
    Binding::Camera_WorldToScreenPoint_Injected::Call(Arg(camera), &worldPoint, kMonoEye, &screen);
    return VuruzEngine_Vector2{screen.x, screen.y};
}

// Mirrors a layout along one axis, 0 for x and 1 for y; the other axis keeps its values. A null or
// destroyed rect is ignored.
void RectTransformUtility_FlipLayoutOnAxis(VuruzEngine_RectTransform* rect, int32_t axis, bool keepPositioning,
                                           bool recursive)
{
    if (!Exists(rect))
        return;
    // Children are done before the rect itself and always with keepPositioning false: the flag
    // protects only the rect the caller named, while its descendants are fully mirrored inside
    // their parents.
    if (recursive)
        // The count is read again for every child: a flip may change the hierarchy.
        for (int32_t i = 0; i < Transform_get_childCount(&rect->base); ++i)
            if (VuruzEngine_RectTransform* child = RectChild(rect, i))
                RectTransformUtility_FlipLayoutOnAxis(child, axis, false, true);

    VuruzEngine_Vector2 pivot = RectTransform_get_pivot(rect);
    // Mirrors the pivot within the 0 to 1 range: 0.25 becomes 0.75, and a centered 0.5 stays put.
    Vector2_set_Item(&pivot, axis, 1.0f - Vector2_get_Item(&pivot, axis));
    RectTransform_set_pivot(rect, pivot);
    if (keepPositioning)
        return;

    VuruzEngine_Vector2 position = RectTransform_get_anchoredPosition(rect);
    Vector2_set_Item(&position, axis, -Vector2_get_Item(&position, axis));
    RectTransform_set_anchoredPosition(rect, position);

    VuruzEngine_Vector2 anchorMin = RectTransform_get_anchorMin(rect);
    VuruzEngine_Vector2 anchorMax = RectTransform_get_anchorMax(rect);
    // The old minimum is saved because the next line overwrites it while the maximum still needs
    // it. Each new anchor comes from the opposite one, which keeps them in order: 0.1 and 0.4
    // become 0.6 and 0.9.
    const float oldMin = Vector2_get_Item(&anchorMin, axis);
    Vector2_set_Item(&anchorMin, axis, 1.0f - Vector2_get_Item(&anchorMax, axis));
    Vector2_set_Item(&anchorMax, axis, 1.0f - oldMin);
    RectTransform_set_anchorMin(rect, anchorMin);
    RectTransform_set_anchorMax(rect, anchorMax);
}

// Swaps x and y throughout the layout, so a row becomes a column. Recursion follows the same rule
// as FlipLayoutOnAxis: children first, each with keepPositioning false.
void RectTransformUtility_FlipLayoutAxes(VuruzEngine_RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (!Exists(rect))
        return;
    if (recursive)
        for (int32_t i = 0; i < Transform_get_childCount(&rect->base); ++i)
            if (VuruzEngine_RectTransform* child = RectChild(rect, i))
                RectTransformUtility_FlipLayoutAxes(child, false, true);

    RectTransform_set_pivot(rect, RectTransformUtility_GetTransposed(RectTransform_get_pivot(rect)));
    // The size is swapped even when positioning is kept: a sizeDelta of (100, 30) becomes (30,
    // 100). Only the anchored position and the anchors depend on the flag.
    RectTransform_set_sizeDelta(rect, RectTransformUtility_GetTransposed(RectTransform_get_sizeDelta(rect)));
    if (keepPositioning)
        return;
    RectTransform_set_anchoredPosition(rect,
                                       RectTransformUtility_GetTransposed(RectTransform_get_anchoredPosition(rect)));
    RectTransform_set_anchorMin(rect, RectTransformUtility_GetTransposed(RectTransform_get_anchorMin(rect)));
    RectTransform_set_anchorMax(rect, RectTransformUtility_GetTransposed(RectTransform_get_anchorMax(rect)));
}

// Its own inverse: (3, 7) becomes (7, 3), and a second call restores it, so transposing a layout
// twice brings back its values.
VuruzEngine_Vector2 RectTransformUtility_GetTransposed(VuruzEngine_Vector2 input)
{
    return VuruzEngine_Vector2{input.y, input.x};
}

// Sealed and abstract together are how the runtime marks a static class: it can be neither derived
// from nor instantiated.
VO2ROD_CLASS_BEGIN(VuruzEngine_RectTransformUtility, VUZ_UI_MODULE_IMAGE, "VuruzEngine", "RectTransformUtility",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("RectangleContainsScreenPoint", RectTransformUtility_RectangleContainsScreenPoint, "System.Boolean",
                  "VuruzEngine.RectTransform,VuruzEngine.Vector2,VuruzEngine.Camera", kStatic);
    VO2ROD_METHOD("WorldToScreenPoint", RectTransformUtility_WorldToScreenPoint, "VuruzEngine.Vector2",
                  "VuruzEngine.Camera,VuruzEngine.Vector3", kStatic);
    VO2ROD_METHOD("FlipLayoutOnAxis", RectTransformUtility_FlipLayoutOnAxis, "System.Void",
                  "VuruzEngine.RectTransform,System.Int32,System.Boolean,System.Boolean", kStatic);
    VO2ROD_METHOD("FlipLayoutAxes", RectTransformUtility_FlipLayoutAxes, "System.Void",
                  "VuruzEngine.RectTransform,System.Boolean,System.Boolean", kStatic);
    // Registered as private, unlike the entries above; FlipLayoutAxes reaches it through a direct
    // C++ call.
    VO2ROD_METHOD("GetTransposed", RectTransformUtility_GetTransposed, "VuruzEngine.Vector2", "VuruzEngine.Vector2",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
