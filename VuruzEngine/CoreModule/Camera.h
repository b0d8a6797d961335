#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

struct VuruzEngine_RenderTexture;

// VuruzEngine.Camera: every value is the engine camera's; the three static callbacks are fired by the
// engine for each camera it culls or renders.
struct VuruzEngine_Camera
{
    VuruzEngine_Behaviour base;
};

// Camera/CameraCallback: delegate void (Camera cam)
struct VuruzEngine_Camera_CameraCallback
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Camera_CameraCallback);

// Camera/MonoOrStereoscopicEye: handed to the engine unchanged; the shorter overloads pass Mono.
struct VuruzEngine_Camera_MonoOrStereoscopicEye
{
    int32_t value__;
};
struct VuruzEngine_Camera_MonoOrStereoscopicEye_StaticFields
{
    int32_t Left;
    int32_t Right;
    int32_t Mono;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Camera_MonoOrStereoscopicEye);
constexpr int32_t kManagedEyeMono = 2;

// Scripts assign and combine these directly.
struct VuruzEngine_Camera_StaticFields
{
    VuruzEngine_Camera_CameraCallback* onPreCull;
    VuruzEngine_Camera_CameraCallback* onPreRender;
    VuruzEngine_Camera_CameraCallback* onPostRender;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Camera);

float Camera_get_nearClipPlane(VuruzEngine_Camera* self);
void Camera_set_nearClipPlane(VuruzEngine_Camera* self, float value);
float Camera_get_farClipPlane(VuruzEngine_Camera* self);
void Camera_set_farClipPlane(VuruzEngine_Camera* self, float value);
float Camera_get_fieldOfView(VuruzEngine_Camera* self);
void Camera_set_fieldOfView(VuruzEngine_Camera* self, float value);
float Camera_get_orthographicSize(VuruzEngine_Camera* self);
void Camera_set_orthographicSize(VuruzEngine_Camera* self, float value);
float Camera_get_depth(VuruzEngine_Camera* self);
float Camera_get_aspect(VuruzEngine_Camera* self);
void Camera_set_aspect(VuruzEngine_Camera* self, float value);
int32_t Camera_get_cullingMask(VuruzEngine_Camera* self);
int32_t Camera_get_eventMask(VuruzEngine_Camera* self);
int32_t Camera_get_clearFlags(VuruzEngine_Camera* self);
void Camera_set_clearFlags(VuruzEngine_Camera* self, int32_t value);
int32_t Camera_get_pixelWidth(VuruzEngine_Camera* self);
int32_t Camera_get_pixelHeight(VuruzEngine_Camera* self);
// Null while the camera draws to its display.
VuruzEngine_RenderTexture* Camera_get_targetTexture(VuruzEngine_Camera* self);
int32_t Camera_get_targetDisplay(VuruzEngine_Camera* self);
VuruzEngine_Camera* Camera_get_main();

VuruzEngine_Color Camera_get_backgroundColor(VuruzEngine_Camera* self);
void Camera_set_backgroundColor(VuruzEngine_Camera* self, VuruzEngine_Color value);
VuruzEngine_Rect Camera_get_rect(VuruzEngine_Camera* self);
void Camera_set_rect(VuruzEngine_Camera* self, VuruzEngine_Rect value);
VuruzEngine_Rect Camera_get_pixelRect(VuruzEngine_Camera* self);
void Camera_set_pixelRect(VuruzEngine_Camera* self, VuruzEngine_Rect value);

VuruzEngine_Vector3 Camera_WorldToScreenPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye);
VuruzEngine_Vector3 Camera_WorldToScreenPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position);
VuruzEngine_Vector3 Camera_ScreenToWorldPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye);
VuruzEngine_Vector3 Camera_ScreenToWorldPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position);
VuruzEngine_Vector3 Camera_ScreenToViewportPoint(VuruzEngine_Camera* self, VuruzEngine_Vector3 position);
VuruzEngine_Ray Camera_ScreenPointToRay(VuruzEngine_Camera* self, VuruzEngine_Vector2 position, int32_t eye);
// z is dropped, so positions that differ only in z give one ray.
VuruzEngine_Ray Camera_ScreenPointToRay(VuruzEngine_Camera* self, VuruzEngine_Vector3 position, int32_t eye);
VuruzEngine_Ray Camera_ScreenPointToRay(VuruzEngine_Camera* self, VuruzEngine_Vector3 position);

// The mouse-event hit tests: the hit game object or null. The engine casts with the camera's own
// layers; the mask argument is passed on and not used.
VuruzEngine_GameObject* Camera_RaycastTry(VuruzEngine_Camera* self, VuruzEngine_Ray ray, float distance,
                                          int32_t layerMask);
VuruzEngine_GameObject* Camera_RaycastTry2D(VuruzEngine_Camera* self, VuruzEngine_Ray ray, float distance,
                                            int32_t layerMask);

int32_t Camera_get_allCamerasCount();
// NullReferenceException for a null array, ArgumentException when it is shorter than the camera
// count; else the cameras from index 0, their number returned, later elements left as they were.
int32_t Camera_GetAllCameras(ScriptingArray* cameras);

// Entry points the engine calls by name. Each subscriber runs in the order combined; one that throws
// is logged and the later ones still run.
void Camera_FireOnPreCull(VuruzEngine_Camera* camera);
void Camera_FireOnPreRender(VuruzEngine_Camera* camera);
void Camera_FireOnPostRender(VuruzEngine_Camera* camera);
