/*
 * Exposes the engine's camera to managed code. Property accessors, coordinate conversions and hit
 * tests keep no state here: each forwards to an engine binding, passing structs by address and
 * casting returned objects to their typed pointers. The only managed state is the three static
 * callback fields, which the engine's cull and render entry points read and fire. The registration
 * blocks at the end publish all this as managed metadata, so a changed signature has to be changed
 * there as well.
 */
#include "VuruzEngine/CoreModule/Camera.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CameraClearFlags.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

namespace
{
const char kCameraArrayTooShort[] = "Camera array is too small: it needs room for Camera.allCamerasCount cameras.";

// Changes the pointer's type only. A null camera stays null and is handed on, since none of the
// accessors test for it.
ScriptingObject* Managed(VuruzEngine_Camera* camera)
{
    return reinterpret_cast<ScriptingObject*>(camera);
}

// The storage behind the public static callback fields registered below, so an assignment made by
// a script is what the next firing reads.
VuruzEngine_Camera_StaticFields* Statics()
{
    return VO2ROD_STATICS(VuruzEngine_Camera);
}

// The field is read once, so a subscriber that changes it affects the next firing only.
void FireEach(VuruzEngine_Camera_CameraCallback** field, VuruzEngine_Camera* camera)
{
    // Acquire order keeps the delegate's contents from being read ahead of the pointer that
    // published them. The local copy also ensures that the null test and the call below see the
    // same delegate.
    VuruzEngine_Camera_CameraCallback* callback = __atomic_load_n(field, __ATOMIC_ACQUIRE);
    // The camera is a reference, so the slot holds the object pointer itself and not the address
    // of a variable. The array lives on the stack and is valid only during the call.
    void* arguments[] = {camera};
    // A field that nobody has assigned is null, and null is handed on instead of a member address
    // formed from it.
    InvokeEachSubscriber(callback != nullptr ? &callback->base : nullptr, arguments);
}

void MonoOrStereoscopicEye_cctor()
{
    VuruzEngine_Camera_MonoOrStereoscopicEye_StaticFields* statics =
        VO2ROD_STATICS(VuruzEngine_Camera_MonoOrStereoscopicEye);
    statics->Left = 0;
    statics->Right = 1;
    // Takes the same constant that the overloads without an eye argument pass, so a script's
    // explicit Mono and the default are both 2.
    statics->Mono = kManagedEyeMono;
}
} // namespace

// Nothing is cached: each read asks the engine, so a value changed on the engine side is seen at
// once.
float Camera_get_nearClipPlane(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_nearClipPlane::Call(Managed(self));
}

// The value is forwarded as given. No range is enforced here, nor is it compared with the far
// plane; the other setters in this file likewise leave their values unchecked.
void Camera_set_nearClipPlane(VuruzEngine_Camera* self, float value)
{
    Binding::Camera_set_nearClipPlane::Call(Managed(self), value);
}

float Camera_get_farClipPlane(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_farClipPlane::Call(Managed(self));
}

void Camera_set_farClipPlane(VuruzEngine_Camera* self, float value)
{
    Binding::Camera_set_farClipPlane::Call(Managed(self), value);
}

float Camera_get_fieldOfView(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_fieldOfView::Call(Managed(self));
}

void Camera_set_fieldOfView(VuruzEngine_Camera* self, float value)
{
    Binding::Camera_set_fieldOfView::Call(Managed(self), value);
}

float Camera_get_orthographicSize(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_orthographicSize::Call(Managed(self));
}

void Camera_set_orthographicSize(VuruzEngine_Camera* self, float value)
{
    Binding::Camera_set_orthographicSize::Call(Managed(self), value);
}

float Camera_get_depth(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_depth::Call(Managed(self));
}

float Camera_get_aspect(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_aspect::Call(Managed(self));
}

void Camera_set_aspect(VuruzEngine_Camera* self, float value)
{
    Binding::Camera_set_aspect::Call(Managed(self), value);
}

// The mask is a signed int32, so one with its top bit set reads as a negative number. Test it with
// bit operations, not with a greater-than-zero comparison.
int32_t Camera_get_cullingMask(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_cullingMask::Call(Managed(self));
}

int32_t Camera_get_eventMask(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_eventMask::Call(Managed(self));
}

// Returns the raw number of a CameraClearFlags value, for example 2 for both Color and SolidColor.
// The managed signature below gives it the enum type.
int32_t Camera_get_clearFlags(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_clearFlags::Call(Managed(self));
}

// A number that names no CameraClearFlags member, such as 7, is passed on unchanged.
void Camera_set_clearFlags(VuruzEngine_Camera* self, int32_t value)
{
    Binding::Camera_set_clearFlags::Call(Managed(self), value);
}

int32_t Camera_get_pixelWidth(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_pixelWidth::Call(Managed(self));
}

int32_t Camera_get_pixelHeight(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_pixelHeight::Call(Managed(self));
}

// The binding returns an untyped managed object, and the cast only restores its type without
// checking it.
VuruzEngine_RenderTexture* Camera_get_targetTexture(VuruzEngine_Camera* self)
{
    return reinterpret_cast<VuruzEngine_RenderTexture*>(Binding::Camera_get_targetTexture::Call(Managed(self)));
}

int32_t Camera_get_targetDisplay(VuruzEngine_Camera* self)
{
    return Binding::Camera_get_targetDisplay::Call(Managed(self));
}

// Static, so there is no camera to pass. The engine is asked on each call, so keep the result in a
// local when it is needed repeatedly.
VuruzEngine_Camera* Camera_get_main()
{
    return reinterpret_cast<VuruzEngine_Camera*>(Binding::Camera_get_main::Call());
}

VuruzEngine_Color Camera_get_backgroundColor(VuruzEngine_Camera* self)
{
    // The struct comes back through an out pointer. Zeroing it first means that a binding which
    // writes nothing yields transparent black and not stack garbage.
    VuruzEngine_Color color = {};
    Binding::Camera_get_backgroundColor_Injected::Call(Managed(self), &color);
    return color;
}

void Camera_set_backgroundColor(VuruzEngine_Camera* self, VuruzEngine_Color value)
{
    // The address is that of this function's own by-value copy, so the caller's colour cannot be
    // altered, and the pointer is good only until the call returns.
    Binding::Camera_set_backgroundColor_Injected::Call(Managed(self), &value);
}

VuruzEngine_Rect Camera_get_rect(VuruzEngine_Camera* self)
{
    VuruzEngine_Rect rect = {};
    Binding::Camera_get_rect_Injected::Call(Managed(self), &rect);
    return rect;
}

void Camera_set_rect(VuruzEngine_Camera* self, VuruzEngine_Rect value)
{
    Binding::Camera_set_rect_Injected::Call(Managed(self), &value);
}

// Uses a separate binding from Camera_get_rect. No conversion between the two rectangles is done
// on this side, so neither accessor pair depends on the other.
VuruzEngine_Rect Camera_get_pixelRect(VuruzEngine_Camera* self)
{
    VuruzEngine_Rect rect = {};
    Binding::Camera_get_pixelRect_Injected::Call(Managed(self), &rect);
    return rect;
}

void Camera_set_pixelRect(VuruzEngine_Camera* self, VuruzEngine_Rect value)
{
    Binding::Camera_set_pixelRect_Injected::Call(Managed(self), &value);
}

// The eye travels as a plain int32 and is not checked against 0, 1 and 2. The Mono overload below
// ends up here with 2.
VuruzEngine_Vector3 Camera_WorldToScreenPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye)
{
    VuruzEngine_Vector3 result = {};
    Binding::Camera_WorldToScreenPoint_Injected::Call(Managed(self), &position, eye, &result);
    return result;
}

VuruzEngine_Vector3 Camera_WorldToScreenPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position)
{
    return Camera_WorldToScreenPoint(self, position, kManagedEyeMono);
}

// Same shape as WorldToScreenPoint: position in by address, result out by address, eye unchecked.
VuruzEngine_Vector3 Camera_ScreenToWorldPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye)
{
    VuruzEngine_Vector3 result = {};
    Binding::Camera_ScreenToWorldPoint_Injected::Call(Managed(self), &position, eye, &result);
    return result;
}

VuruzEngine_Vector3 Camera_ScreenToWorldPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position)
{
    return Camera_ScreenToWorldPoint(self, position, kManagedEyeMono);
}

// Unlike the two conversions above, this one takes no eye, so there is no second overload.
VuruzEngine_Vector3 Camera_ScreenToViewportPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position)
{
    VuruzEngine_Vector3 result = {};
    Binding::Camera_ScreenToViewportPoint_Injected::Call(Managed(self), &position, &result);
    return result;
}

// The one place where rays are requested from the engine; both Vector3 overloads end here. The
// binding takes a Vector2, so its address must never be replaced by that of a Vector3.
VuruzEngine_Ray Camera_ScreenPointToRay(VuruzEngine_Camera* self, VuruzEngine_Vector2 position, int32_t eye)
{
    VuruzEngine_Ray ray = {};
    Binding::Camera_ScreenPointToRay_Injected::Call(Managed(self), &position, eye, &ray);
    return ray;
}

VuruzEngine_Ray Camera_ScreenPointToRay(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye)
{
    // A position of (100, 50, 7) becomes (100, 50) before it reaches the engine.
    return Camera_ScreenPointToRay(self, Vector2_op_Implicit_FromVector3(position), eye);
}

// Goes through the Vector3 overload above, which drops z and then calls the Vector2 one, so a
// change in either reaches this one too.
VuruzEngine_Ray Camera_ScreenPointToRay(VuruzEngine_Camera* self, VuruzEngine_Vector3 position)
{
    return Camera_ScreenPointToRay(self, position, kManagedEyeMono);
}

// The ray is passed by address, the distance and mask by value. The result is cast without a null
// test, so callers must check it before use.
VuruzEngine_GameObject* Camera_RaycastTry(VuruzEngine_Camera* self, VuruzEngine_Ray ray, float distance,
                                          int32_t layerMask)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(
        Binding::Camera_RaycastTry_Injected::Call(Managed(self), &ray, distance, layerMask));
}

// The 2D twin of Camera_RaycastTry, with the same arguments but a binding of its own.
VuruzEngine_GameObject* Camera_RaycastTry2D(VuruzEngine_Camera* self, VuruzEngine_Ray ray, float distance,
                                            int32_t layerMask)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(
        Binding::Camera_RaycastTry2D_Injected::Call(Managed(self), &ray, distance, layerMask));
}

int32_t Camera_get_allCamerasCount()
{
    return Binding::Camera_GetAllCamerasCount::Call();
}

int32_t Camera_GetAllCameras(ScriptingArray* cameras)
{
    // Tested first because the length check below reads the array. Both checks rely on the raise
    // leaving the function, as there is no else branch.
    if (cameras == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // The engine writes the list without a bound: the length is checked here.
    if (Camera_get_allCamerasCount() > scripting_array_length32(cameras))
        RaiseCorlibException("System", "ArgumentException", kCameraArrayTooShort);
    // With 3 cameras, an array of 2 has been refused by now, while an array of 3 or more goes
    // through. The check must stay ahead of this call.
    return Binding::Camera_GetAllCamerasImpl::Call(cameras);
}

// The three entry points differ only in the static field they fire. The field's address is passed,
// not its value, so that FireEach can do the single atomic read itself.
void Camera_FireOnPreCull(VuruzEngine_Camera* camera)
{
    FireEach(&Statics()->onPreCull, camera);
}

void Camera_FireOnPreRender(VuruzEngine_Camera* camera)
{
    FireEach(&Statics()->onPreRender, camera);
}

void Camera_FireOnPostRender(VuruzEngine_Camera* camera)
{
    FireEach(&Statics()->onPostRender, camera);
}

namespace
{
// Overloads are registered under unique C++ names.
VuruzEngine_Vector3 WorldToScreenPointMono(VuruzEngine_Camera* self, VuruzEngine_Vector3 position)
{
    // The registration macro is given a bare function name, which would be ambiguous for an
    // overloaded function. These wrappers have one signature each and only forward.
    return Camera_WorldToScreenPoint(self, position);
}
VuruzEngine_Vector3 WorldToScreenPointEye(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye)
{
    return Camera_WorldToScreenPoint(self, position, eye);
}
VuruzEngine_Vector3 ScreenToWorldPointMono(VuruzEngine_Camera* self, VuruzEngine_Vector3 position)
{
    return Camera_ScreenToWorldPoint(self, position);
}
VuruzEngine_Vector3 ScreenToWorldPointEye(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye)
{
    return Camera_ScreenToWorldPoint(self, position, eye);
}
// The 2 and 3 in these names tell the Vector2 form from the Vector3 form.
VuruzEngine_Ray ScreenPointToRay2(VuruzEngine_Camera* self, VuruzEngine_Vector2 position, int32_t eye)
{
    return Camera_ScreenPointToRay(self, position, eye);
}
VuruzEngine_Ray ScreenPointToRay3(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye)
{
    return Camera_ScreenPointToRay(self, position, eye);
}
VuruzEngine_Ray ScreenPointToRay3Mono(VuruzEngine_Camera* self, VuruzEngine_Vector3 position)
{
    return Camera_ScreenPointToRay(self, position);
}
} // namespace

// Must stay a string literal macro, because it is pasted to neighbouring literals:
// "VuruzEngine.Vector3," EYE becomes one parameter list with two types. The slash separates the
// declaring type from the nested one.
#define EYE "VuruzEngine.Camera/MonoOrStereoscopicEye"
#define CAMERA_CALLBACK "VuruzEngine.Camera/CameraCallback"

// A nested type has an empty namespace of its own and is placed by its declaring type, here
// Camera. The delegate adds no fields to its multicast base.
VO2ROD_CLASS_BEGIN(VuruzEngine_Camera_CameraCallback, VUZ_CORE_MODULE_IMAGE, "", "CameraCallback",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Camera));
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_Camera_MonoOrStereoscopicEye, VUZ_CORE_MODULE_IMAGE, "", "MonoOrStereoscopicEye",
                  kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Camera));
    // Has to agree with the int32_t in value__ and with the int32_t eye parameters above.
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    const uint32_t literal = kFieldAttrPublic | kFieldAttrLiteral;
    VO2ROD_STATIC_FIELD(VuruzEngine_Camera_MonoOrStereoscopicEye_StaticFields, Left, EYE, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_Camera_MonoOrStereoscopicEye_StaticFields, Right, EYE, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_Camera_MonoOrStereoscopicEye_StaticFields, Mono, EYE, literal);
    // The members are marked literal, but their numbers are stored by this constructor, so a new
    // member needs a line there as well as a field here.
    builder.ClassConstructor(&MonoOrStereoscopicEye_cctor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Camera, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Camera",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t field = kFieldAttrPublic | kFieldAttrStatic;
    // Public and without an init-only flag, so scripts can assign these fields. Each name is tied
    // to the slot that the matching entry point fires.
    VO2ROD_STATIC_FIELD(VuruzEngine_Camera_StaticFields, onPreCull, CAMERA_CALLBACK, field);
    VO2ROD_STATIC_FIELD(VuruzEngine_Camera_StaticFields, onPreRender, CAMERA_CALLBACK, field);
    VO2ROD_STATIC_FIELD(VuruzEngine_Camera_StaticFields, onPostRender, CAMERA_CALLBACK, field);
    // The special-name flag is how metadata marks property accessors; ordinary methods further
    // down go without it.
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t staticProperty = property | kMethodAttrStatic;
    const uint32_t method = kMethodAttrPublic;
    VO2ROD_METHOD("get_nearClipPlane", Camera_get_nearClipPlane, "System.Single", "", property);
    VO2ROD_METHOD("set_nearClipPlane", Camera_set_nearClipPlane, "System.Void", "System.Single", property);
    VO2ROD_METHOD("get_farClipPlane", Camera_get_farClipPlane, "System.Single", "", property);
    VO2ROD_METHOD("set_farClipPlane", Camera_set_farClipPlane, "System.Void", "System.Single", property);
    VO2ROD_METHOD("get_fieldOfView", Camera_get_fieldOfView, "System.Single", "", property);
    VO2ROD_METHOD("set_fieldOfView", Camera_set_fieldOfView, "System.Void", "System.Single", property);
    VO2ROD_METHOD("get_orthographicSize", Camera_get_orthographicSize, "System.Single", "", property);
    VO2ROD_METHOD("set_orthographicSize", Camera_set_orthographicSize, "System.Void", "System.Single", property);
    VO2ROD_METHOD("get_depth", Camera_get_depth, "System.Single", "", property);
    VO2ROD_METHOD("get_aspect", Camera_get_aspect, "System.Single", "", property);
    VO2ROD_METHOD("set_aspect", Camera_set_aspect, "System.Void", "System.Single", property);
    VO2ROD_METHOD("get_cullingMask", Camera_get_cullingMask, "System.Int32", "", property);
    VO2ROD_METHOD("get_eventMask", Camera_get_eventMask, "System.Int32", "", property);
    // The managed signature says CameraClearFlags while the C++ function returns int32_t. This
    // works because the enum's underlying type is Int32.
    VO2ROD_METHOD("get_clearFlags", Camera_get_clearFlags, "VuruzEngine.CameraClearFlags", "", property);
    VO2ROD_METHOD("set_clearFlags", Camera_set_clearFlags, "System.Void", "VuruzEngine.CameraClearFlags", property);
    VO2ROD_METHOD("get_pixelWidth", Camera_get_pixelWidth, "System.Int32", "", property);
    VO2ROD_METHOD("get_pixelHeight", Camera_get_pixelHeight, "System.Int32", "", property);
    VO2ROD_METHOD("get_targetTexture", Camera_get_targetTexture, "VuruzEngine.RenderTexture", "", property);
    VO2ROD_METHOD("get_targetDisplay", Camera_get_targetDisplay, "System.Int32", "", property);
    VO2ROD_METHOD("get_main", Camera_get_main, "VuruzEngine.Camera", "", staticProperty);
    VO2ROD_METHOD("get_backgroundColor", Camera_get_backgroundColor, "VuruzEngine.Color", "", property);
    VO2ROD_METHOD("set_backgroundColor", Camera_set_backgroundColor, "System.Void", "VuruzEngine.Color", property);
    VO2ROD_METHOD("get_rect", Camera_get_rect, "VuruzEngine.Rect", "", property);
    VO2ROD_METHOD("set_rect", Camera_set_rect, "System.Void", "VuruzEngine.Rect", property);
    VO2ROD_METHOD("get_pixelRect", Camera_get_pixelRect, "VuruzEngine.Rect", "", property);
    VO2ROD_METHOD("set_pixelRect", Camera_set_pixelRect, "System.Void", "VuruzEngine.Rect", property);
    // Overloads share the managed name and are told apart by the parameter list alone, so each
    // list must match its wrapper's C++ parameters exactly, in order.
    VO2ROD_METHOD("WorldToScreenPoint", WorldToScreenPointEye, "VuruzEngine.Vector3", "VuruzEngine.Vector3," EYE,
                  method);
    VO2ROD_METHOD("WorldToScreenPoint", WorldToScreenPointMono, "VuruzEngine.Vector3", "VuruzEngine.Vector3", method);
    VO2ROD_METHOD("ScreenToWorldPoint", ScreenToWorldPointEye, "VuruzEngine.Vector3", "VuruzEngine.Vector3," EYE,
                  method);
    VO2ROD_METHOD("ScreenToWorldPoint", ScreenToWorldPointMono, "VuruzEngine.Vector3", "VuruzEngine.Vector3", method);
    VO2ROD_METHOD("ScreenToViewportPoint", Camera_ScreenToViewportPoint, "VuruzEngine.Vector3", "VuruzEngine.Vector3",
                  method);
    VO2ROD_METHOD("ScreenPointToRay", ScreenPointToRay2, "VuruzEngine.Ray", "VuruzEngine.Vector2," EYE, method);
    VO2ROD_METHOD("ScreenPointToRay", ScreenPointToRay3, "VuruzEngine.Ray", "VuruzEngine.Vector3," EYE, method);
    VO2ROD_METHOD("ScreenPointToRay", ScreenPointToRay3Mono, "VuruzEngine.Ray", "VuruzEngine.Vector3", method);
    // Registered as private, so ordinary script code cannot call the hit tests directly.
    VO2ROD_METHOD("RaycastTry", Camera_RaycastTry, "VuruzEngine.GameObject",
                  "VuruzEngine.Ray,System.Single,System.Int32", kMethodAttrPrivate);
    VO2ROD_METHOD("RaycastTry2D", Camera_RaycastTry2D, "VuruzEngine.GameObject",
                  "VuruzEngine.Ray,System.Single,System.Int32", kMethodAttrPrivate);
    VO2ROD_METHOD("get_allCamerasCount", Camera_get_allCamerasCount, "System.Int32", "", staticProperty);
    // The C++ side takes an untyped array; this signature is what states that its elements are
    // cameras.
    VO2ROD_METHOD("GetAllCameras", Camera_GetAllCameras, "System.Int32", "VuruzEngine.Camera[]",
                  kMethodAttrPublic | kMethodAttrStatic);
    // Private and static. The engine finds these by name, so the strings below cannot be changed
    // on this side alone.
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("FireOnPreCull", Camera_FireOnPreCull, "System.Void", "VuruzEngine.Camera", entry);
    VO2ROD_METHOD("FireOnPreRender", Camera_FireOnPreRender, "System.Void", "VuruzEngine.Camera", entry);
    VO2ROD_METHOD("FireOnPostRender", Camera_FireOnPostRender, "System.Void", "VuruzEngine.Camera", entry);
VO2ROD_CLASS_END()
