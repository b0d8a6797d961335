#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class BaseRenderer;
class Camera;

// What per-renderer-type visibility callbacks learn of the view (the global callback arrays name it
// RendererListContext).
struct RendererListContext
{
    int32_t cameraType;
    Matrix4x4f matrix;
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Quaternionf rotation;
    Vector3f position;
    float fieldOfView;
    float nearClip;
    float farClip;
    bool orthographic;
    bool isReflectionProbe;
    Vector3f velocity;
    // World width of the view at the far plane.
    float farPlaneWidth;
    bool shadowPass;
};
typedef RendererListContext CameraRenderInfo;

enum
{
    kVisibilityCallbackTypeCount = 14,
};

void MakeCameraRenderInfo(CameraRenderInfo& out, const Camera& camera, const Matrix4x4f& matrix);
// For each renderer type whose array is not empty, the global visibility callbacks of that type.
void InvokeRendererTypeCallbacks(dynamic_array<BaseRenderer*>* rendererTypeVisible, CameraRenderInfo& cameraInfo);
