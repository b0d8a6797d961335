/*
 * Flattens a camera's view into one record and hands it, with the visible renderers grouped by
 * type, to the global callbacks of each type.
 */
#include "Runtime/Camera/CameraRenderInfo.h"
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

void MakeCameraRenderInfo(CameraRenderInfo& out, const Camera& camera, const Matrix4x4f& matrix)
{
    out.cameraType = camera.GetCameraType();
    out.matrix = matrix;
    out.worldToCamera = camera.GetWorldToCameraMatrix();
    out.projection = camera.GetProjectionMatrix();
    GameObject* gameObject = camera.Vuruz::Component::GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    // A camera without a GameObject or Transform reports the identity rotation.
    out.rotation = transform != nullptr ? transform->GetRotation() : Quaternionf(0, 0, 0, 1);
    out.position = camera.GetCameraToWorldMatrix().GetPosition();
    out.fieldOfView = camera.GetFov();
    out.nearClip = camera.GetNear();
    out.farClip = camera.GetFar();
    out.orthographic = camera.GetOrthographic();
    out.isReflectionProbe = false;
    out.velocity = camera.GetVelocity();
    // The orthographic size is already a half height; the perspective one comes from half the
    // angle in radians. A 60 degree view with far 1000 and aspect 2 is about 2309 wide.
    const float halfHeight = out.orthographic ? camera.GetOrthographicSize()
                                              : out.farClip * std::tan(out.fieldOfView * 0.5f * 0.017453292f);
    out.farPlaneWidth = 2.0f * halfHeight * camera.GetAspect();
    out.shadowPass = false;
}

// The array must hold kVisibilityCallbackTypeCount lists. All types receive the same cameraInfo
// through a non-const pointer, so a change made by one callback reaches the later ones.
void InvokeRendererTypeCallbacks(dynamic_array<BaseRenderer*>* rendererTypeVisible, CameraRenderInfo& cameraInfo)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    for (int t = 0; t < kVisibilityCallbackTypeCount; ++t)
    {
        dynamic_array<BaseRenderer*>& renderers = rendererTypeVisible[t];
        if (renderers.empty())
            continue;
        callbacks.rendererTypeCallbacks[t].Invoke(renderers.data(), static_cast<uint32_t>(renderers.size()), &cameraInfo);
    }
}
