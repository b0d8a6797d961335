/*
 * Exposes the native Camera to scripts and links the camera code back to managed callbacks.
 * Property calls resolve the wrapper through Self, read structures through Argument and write
 * results into the caller's memory. The two RaycastTry calls share HitTestRay and HitTestMask to
 * find the game object under the mouse in 3D or 2D physics. InstallCameraCallbacks, run by a
 * static registration, plugs the cull, render and bake-type functions into the engine and takes
 * them out again.
 */
#include <algorithm>
#include <cmath>
#include <vector>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// Structures arrive as the addresses of the managed caller's values; results are written only after
// every argument has been read, since a caller may pass one value as both.

namespace
{
// Yields a reference, so the bindings below have no null branch of their own; a wrapper without a
// native camera is left to GetRequiredEngineObject.
Camera& Self(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Camera>(self);
}

// Gives a reference into the caller's memory and not a copy. Bindings that also write a result
// therefore store the value in a local first. T must match the layout of the managed struct, as
// nothing checks the address.
template <typename T> const T& Argument(const void* address)
{
    return *static_cast<const T*>(address);
}

// The managed eye enumeration: left, right, mono.
int32_t Eye(int32_t eye)
{
    // An eye number outside the left-to-mono range is treated as mono and not passed on to the
    // camera.
    return eye >= Camera::kEyeLeft && eye <= Camera::kEyeMono ? eye : Camera::kEyeMono;
}
// The ray of a mouse-event hit test, normalised; false when it cannot be cast (too short a distance
// or no direction).
bool HitTestRay(const void* address, float distance, Ray& ray)
{
    // Written as a negated comparison so that a NaN distance, for which every comparison is false,
    // is refused as well.
    if (!(distance >= 1.1920929e-7f))
        return false;
    // The managed ray is two vectors in a row, origin at index 0 and direction at index 1.
    const Vector3f* values = static_cast<const Vector3f*>(address);
    const Vector3f direction = values[1];
    const float length = std::sqrt(Dot(direction, direction));
    // Refuses NaN in the same way and keeps the division below away from zero lengths. A direction
    // of (0, 0, 5) has length 5 and becomes (0, 0, 1), so the caller's distance then measures real
    // length along the ray.
    if (!(length > 1e-5f))
        return false;
    ray = Ray(values[0], direction / length);
    return true;
}

// What the camera sends mouse events to: its culling and event layers, never layer 2.
int32_t HitTestMask(const Camera& camera)
{
    // A layer has to be in both masks. With a culling mask of 0xFFFFFFFF and an event mask of 0x7
    // the result is 0x3: layers 0 and 1 stay, and bit 2 is cleared.
    return static_cast<int32_t>(camera.GetCullingMask() & camera.GetEventMask() & ~(1u << 2));
}

// The static managed camera callbacks, fired after the game object's own message. The invocation
// logs what a callback throws, and culling and rendering go on.
void Fire(ScriptingMethodPtr method, Camera& camera)
{
    // Leaving here also spares creating a managed wrapper for a camera nobody is told about.
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddObject(GetOrCreateScriptingWrapper(&camera));
    invocation.Invoke();
}

void SendPreCull(Camera& camera)
{
    // Only the message needs a game object; a camera without one still reaches the static
    // callback.
    if (GameObject* gameObject = camera.GetGameObjectPtr())
        gameObject->SendMessageAny(EngineMessages::OnPreCull, MessageData());
    Fire(GetCoreScriptingClasses().camera_FireOnPreCull, camera);
}

void FirePreRender(Camera& camera)
{
    // Unlike SendPreCull, this sends no message to the game object and fires just the static
    // callback.
    Fire(GetCoreScriptingClasses().camera_FireOnPreRender, camera);
}

void FirePostRender(Camera& camera)
{
    Fire(GetCoreScriptingClasses().camera_FireOnPostRender, camera);
}

// The active render pipeline's answer; a throwing or missing managed side supports nothing.
bool PipelineSupportsBakeType(int32_t bakeType)
{
    // Stays false if the managed call never writes it. The exception is only tested, not raised
    // again, so a failing pipeline reads as no support.
    bool supported = false;
    ScriptingExceptionPtr exception = nullptr;
    InvokeIsLightmapBakeTypeSupported(bakeType, &supported, &exception);
    return exception == nullptr && supported;
}

void InstallCameraCallbacks(bool installed)
{
    SetLightmapBakeTypeSupportQuery(installed ? &PipelineSupportsBakeType : nullptr);
    // Read, change one member and write back: the other services in the structure may have been
    // set elsewhere and must survive. The rendering hooks below are handled the same way.
    CameraServices services = GetCameraServices();
    services.sendPreCull = installed ? &SendPreCull : nullptr;
    SetCameraServices(services);
    CameraRenderingHooks hooks = GetCameraRenderingHooks();
    hooks.managedPreRender = installed ? &FirePreRender : nullptr;
    hooks.managedPostRender = installed ? &FirePostRender : nullptr;
    SetCameraRenderingHooks(hooks);
}

// The first function installs the callbacks, and the second resets the same pointers to null, so
// no callback from here stays registered afterwards.
const StaticInitRegistration s_CameraCallbacks([](void*) { InstallCameraCallbacks(true); },
                                                [](void*) { InstallCameraCallbacks(false); });
} // namespace

int32_t InternalCalls::Camera_GetAllCamerasCount()
{
    RenderManager* manager = GetRenderManagerPtr();
    // Without a render manager the count is 0, which agrees with the 0 that
    // Camera_GetAllCamerasImpl returns then.
    return manager != nullptr ? static_cast<int32_t>(manager->GetAllCamerasCount()) : 0;
}

int32_t InternalCalls::Camera_GetAllCamerasImpl(ScriptingArrayPtr cameras)
{
    // Tested before the manager, so a null array raises even when there are no cameras to list.
    if (cameras == nullptr)
        scripting_raise_exception(CreateArgumentNullException("cam"));
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return 0;
    // GetAllCameras receives a bare pointer and no capacity, so the buffer must already have room
    // for the full count.
    std::vector<Camera*> all(manager->GetAllCamerasCount());
    const size_t count = manager->GetAllCameras(all.data());
    // The managed side sized the array from the count; a shorter array takes what fits.
    const size_t room = std::min(count, static_cast<size_t>(std::max(scripting_array_length32(cameras), 0)));
    for (size_t i = 0; i < room; ++i)
        SetScriptingArrayObjectElement(cameras, i, GetOrCreateScriptingWrapper(all[i]));
    // The number written, not the number of cameras: 5 cameras and an array of 3 give 3. In a
    // longer array the slots past this number keep their old contents.
    return static_cast<int32_t>(room);
}

void InternalCalls::Camera_ScreenPointToRay_Injected(ScriptingObjectPtr self, void* position, int32_t eye, void* ray)
{
    const Vector2f point = Argument<Vector2f>(position);
    Vector3f origin, direction;
    Self(self).ScreenPointToRay(point, origin, direction, Eye(eye));
    // Origin first and direction second, the same order HitTestRay reads from a managed ray.
    Vector3f* out = static_cast<Vector3f*>(ray);
    out[0] = origin;
    out[1] = direction;
}

void InternalCalls::Camera_ScreenToViewportPoint_Injected(ScriptingObjectPtr self, void* position, void* result)
{
    // Taken by value, so writing the result cannot change the input when both addresses are the
    // same.
    const Vector3f point = Argument<Vector3f>(position);
    *static_cast<Vector3f*>(result) = Self(self).ScreenToViewportPoint(point);
}

void InternalCalls::Camera_ScreenToWorldPoint_Injected(ScriptingObjectPtr self, void* position, int32_t eye,
                                                      void* result)
{
    const Vector3f point = Argument<Vector3f>(position);
    *static_cast<Vector3f*>(result) = Self(self).ScreenToWorldPoint(point, Eye(eye));
}

void InternalCalls::Camera_WorldToScreenPoint_Injected(ScriptingObjectPtr self, void* position, int32_t eye,
                                                      void* result)
{
    const Vector3f point = Argument<Vector3f>(position);
    *static_cast<Vector3f*>(result) = Self(self).WorldToScreenPoint(point, nullptr, Eye(eye));
}

float InternalCalls::Camera_get_aspect(ScriptingObjectPtr self)
{
    return Self(self).GetAspect();
}

void InternalCalls::Camera_set_aspect(ScriptingObjectPtr self, float value)
{
    Self(self).SetAspect(value);
}

void InternalCalls::Camera_get_backgroundColor_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<ColorRGBAf*>(result) = Self(self).GetBackgroundColor();
}

void InternalCalls::Camera_set_backgroundColor_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetBackgroundColor(Argument<ColorRGBAf>(value));
}

int32_t InternalCalls::Camera_get_clearFlags(ScriptingObjectPtr self)
{
    return Self(self).GetClearFlags();
}

void InternalCalls::Camera_set_clearFlags(ScriptingObjectPtr self, int32_t value)
{
    Self(self).SetClearFlags(value);
}

int32_t InternalCalls::Camera_get_cullingMask(ScriptingObjectPtr self)
{
    // The mask keeps its bits in the signed type, so a camera that draws all 32 layers reports -1.
    return static_cast<int32_t>(Self(self).GetCullingMask());
}

float InternalCalls::Camera_get_depth(ScriptingObjectPtr self)
{
    return Self(self).GetDepth();
}

int32_t InternalCalls::Camera_get_eventMask(ScriptingObjectPtr self)
{
    // Signed in the same way as the culling mask; HitTestMask combines the two for mouse events.
    return static_cast<int32_t>(Self(self).GetEventMask());
}

float InternalCalls::Camera_get_farClipPlane(ScriptingObjectPtr self)
{
    return Self(self).GetFar();
}

void InternalCalls::Camera_set_farClipPlane(ScriptingObjectPtr self, float value)
{
    Self(self).SetFar(value);
}

float InternalCalls::Camera_get_fieldOfView(ScriptingObjectPtr self)
{
    return Self(self).GetFov();
}

void InternalCalls::Camera_set_fieldOfView(ScriptingObjectPtr self, float value)
{
    Self(self).SetFov(value);
}

ScriptingObjectPtr InternalCalls::Camera_get_main()
{
    return GetOrCreateScriptingWrapper(FindMainCamera());
}

float InternalCalls::Camera_get_nearClipPlane(ScriptingObjectPtr self)
{
    return Self(self).GetNear();
}

void InternalCalls::Camera_set_nearClipPlane(ScriptingObjectPtr self, float value)
{
    Self(self).SetNear(value);
}

float InternalCalls::Camera_get_orthographicSize(ScriptingObjectPtr self)
{
    return Self(self).GetOrthographicSize();
}

void InternalCalls::Camera_set_orthographicSize(ScriptingObjectPtr self, float value)
{
    Self(self).SetOrthographicSize(value);
}

// Pixel sizes leave dynamic-resolution scaling out.
int32_t InternalCalls::Camera_get_pixelWidth(ScriptingObjectPtr self)
{
    return Self(self).GetScreenViewportRectInt(false).width;
}

int32_t InternalCalls::Camera_get_pixelHeight(ScriptingObjectPtr self)
{
    return Self(self).GetScreenViewportRectInt(false).height;
}

// The rectangle, unlike the pixel sizes, is the scaled target's.
void InternalCalls::Camera_get_pixelRect_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Rectf*>(result) = Self(self).GetScreenViewportRect(true);
}

void InternalCalls::Camera_set_pixelRect_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetScreenViewportRect(Argument<Rectf>(value));
}

void InternalCalls::Camera_get_rect_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Rectf*>(result) = Self(self).GetNormalizedViewportRect();
}

void InternalCalls::Camera_set_rect_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetNormalizedViewportRect(Argument<Rectf>(value));
}

int32_t InternalCalls::Camera_get_targetDisplay(ScriptingObjectPtr self)
{
    return Self(self).GetTargetDisplay();
}

ScriptingObjectPtr InternalCalls::Camera_get_targetTexture(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetTargetTexture());
}

// Returns the game object whose collider the mouse ray hits, or null when the ray is unusable,
// nothing is hit or the collider cannot be resolved. The last parameter is unnamed and ignored:
// the layers come from the camera through HitTestMask.
ScriptingObjectPtr InternalCalls::Camera_RaycastTry_Injected(ScriptingObjectPtr self, void* rayAddress, float distance,
                                                            int32_t)
{
    const Camera& camera = Self(self);
    Ray ray;
    if (!HitTestRay(rayAddress, distance, ray))
        return nullptr;
    PhysicsManager& physics = GetPhysicsManager();
    RaycastHit hit;
    // The 3D test runs in the default physics scene, whichever scene the camera is in.
    if (!physics.GetDefaultPhysicsScene().Raycast(ray, distance, hit, HitTestMask(camera), kQueryTriggerUseGlobal))
        return nullptr;
    Object* collider = InstanceIDToObject(hit.m_Collider);
    // The hit holds an instance id, which may no longer resolve. The type is tested because the
    // static_cast below checks nothing itself.
    if (collider == nullptr || !collider->Is<Vuruz::Component>())
        return nullptr;
    GameObject* gameObject = static_cast<Vuruz::Component*>(collider)->GetGameObjectPtr();
    return gameObject != nullptr ? GetOrCreateScriptingWrapper(gameObject) : nullptr;
}

// The 2D counterpart of Camera_RaycastTry_Injected, with the same ray checks, layer mask and null
// answers. The unnamed last parameter is ignored here too.
ScriptingObjectPtr InternalCalls::Camera_RaycastTry2D_Injected(ScriptingObjectPtr self, void* rayAddress, float distance,
                                                              int32_t)
{
    const Camera& camera = Self(self);
    Ray ray;
    if (!HitTestRay(rayAddress, distance, ray))
        return nullptr;
    // Without the 2D physics module nothing can be hit.
    PhysicsManager2D* physics = GetPhysicsManager2D();
    if (physics == nullptr)
        return nullptr;
    // Here the query runs in the physics scene of the camera's own game object and not in a
    // default one.
    const int32_t scene = physics->GetPhysicsSceneHandleForGameObject(camera.GetGameObjectPtr());
    const RaycastHit2D hit =
        PhysicsQuery2D::GetRayIntersection(scene, ray.m_Origin, ray.m_Direction, distance, HitTestMask(camera));
    // A collider id of 0 means no hit, so the object lookup is skipped.
    Object* collider = hit.collider != 0 ? InstanceIDToObject(hit.collider) : nullptr;
    if (collider == nullptr || !collider->Is<Vuruz::Component>())
        return nullptr;
    GameObject* gameObject = static_cast<Vuruz::Component*>(collider)->GetGameObjectPtr();
    return gameObject != nullptr ? GetOrCreateScriptingWrapper(gameObject) : nullptr;
}
