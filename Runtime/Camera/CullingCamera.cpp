/*
 * Gathers what a culling pass needs from a camera into a CullingSetup: masks, matrices, axes,
 * planes and distances. PrepareCameraCullingParameters drives the work, and the helpers derive the
 * axes, test the shape of the view volume and limit the shadow distance. Order matters, since the
 * inverse matrices feed the shape test, which picks the matrix the cull planes come from. Project
 * settings arrive through one shared set of hooks, and a hook left null falls back to the camera's
 * far distance.
 */
#include "Runtime/Camera/CullingCamera.h"
#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Math/EulerAngles.h"
#include "Runtime/Transform/Transform.h"

namespace
{
CullingSettingsHooks s_SettingsHooks = {};

// Vectors of length 1e-5 or less become zero, which avoids dividing by a vanishing length.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

void SetCameraAxes(const ICullingCamera& camera, CullingSetup& setup)
{
    Transform* transform = camera.GetGameObject().QueryComponent<Transform>();
    if (transform == nullptr)
    {
        setup.up = setup.right = setup.forward = setup.eulerAngles = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    // World up kept in the camera's x-y plane, so that a rolled camera still has a level horizon.
    Vector3f localUp = transform->InverseTransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
    // A camera looking straight up or down has world up entirely along its z, so nothing is left
    // here and both up and right end up zero.
    localUp.z = 0.0f;
    setup.up = NormalizeOrZero(transform->TransformDirection(localUp));
    setup.forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    setup.right = NormalizeOrZero(Cross(setup.up, setup.forward));
    setup.eulerAngles = QuaternionToEuler(transform->GetRotation(), kOrderZXY);
}

// True when the view volume is a frustum from the camera position whose near and far planes lie
// at the projection's distances; orthographic and oblique projections are not.
bool IsFrustumFromPosition(const Matrix4x4f& clipToWorld, const Vector3f& position, float projectionNear,
                           float projectionFar)
{
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    // In a true frustum a near corner's offset from the camera, scaled by far / near, lands on the
    // far corner. With near 0.5 and far 100, k is 200 and the offset (0.1, 0.1, 0.5) becomes (20,
    // 20, 100). The squared factor 0.01 allows a miss of a tenth of the edge's length.
    const float k = projectionFar / projectionNear;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners[i];
        const Vector3f& farCorner = corners[i + 4];
        const Vector3f projected = position + k * (nearCorner - position);
        // Written so that NaN (a zero projection near) fails the edge.
        if (!(SqrMagnitude(projected - farCorner) <= 0.01f * SqrMagnitude(farCorner - nearCorner)))
            return false;
    }
    return true;
}

// Without a live custom pipeline the smaller distance wins: a shadow distance of 150 gives 150 for
// a far distance of 1000, but 100 for a far distance of 100.
float GetShadowCullDistance(float farDistance)
{
    // A custom render pipeline culls shadows itself, out to the far clip.
    if (s_SettingsHooks.getCustomRenderPipeline != nullptr)
    {
        const PPtr<Object> pipeline(s_SettingsHooks.getCustomRenderPipeline());
        if (pipeline.Dereference() != nullptr)
            return farDistance;
    }
    if (s_SettingsHooks.getShadowDistance == nullptr)
        return farDistance;
    return std::min(farDistance, s_SettingsHooks.getShadowDistance());
}
} // namespace

// Replaces the whole set, so a hook left null in the argument is switched off. To change one, copy
// the current set, edit it and pass it back.
void SetCullingSettingsHooks(const CullingSettingsHooks& hooks)
{
    s_SettingsHooks = hooks;
}

const CullingSettingsHooks& GetCullingSettingsHooks()
{
    return s_SettingsHooks;
}

// Returns false before writing to setup, so its old contents remain and must not be taken for this
// camera's.
bool PrepareCameraCullingParameters(const ICullingCamera& camera, CullingSetup& setup)
{
    if (!camera.HasUsableViewport())
        return false;

    setup.lastReserved = -1.0f;
    CullingParameters& parameters = setup.parameters;
    // Comes first because the lines below overwrite some of its fields and add flags to others;
    // the shape test later relies on the position it fills in.
    camera.CalculateCullingParameters(parameters);

    parameters.farDistance = camera.GetFar();
    parameters.cullingReserved = 0;
    parameters.cullingFlags |= kCullingSetupFlags;
    setup.cullingMask = camera.GetCullingMask();
    setup.cameraInstanceID = camera.GetInstanceID();
    setup.reserved = 0;

    parameters.cullingMask = camera.GetCullingMask();
    parameters.sceneCullingMask = kDefaultSceneCullingMask;

    setup.screenRect = camera.GetScreenViewportRect(true, true);
    // Negated because the camera looks along its negative z axis.
    setup.viewDirection = -NormalizeOrZero(camera.GetCameraToWorldMatrix().GetAxisZ());

    setup.projectionNear = camera.GetProjectionNear();
    setup.projectionFar = camera.GetProjectionFar();
    setup.cameraNear = camera.GetNear();
    setup.cameraFar = camera.GetFar();
    setup.cameraAspect = camera.GetAspect();

    setup.worldToCamera = camera.GetWorldToCameraMatrix();
    setup.worldToClip = camera.GetWorldToClipMatrix();
    InvertMatrix4x4Full(setup.worldToCamera, setup.cameraToWorld);
    InvertMatrix4x4Full(setup.worldToClip, setup.clipToWorld);

    SetCameraAxes(camera, setup);

    setup.farPlaneWorldWidth = camera.GetFarPlaneWorldWidth();
    setup.velocity = camera.GetVelocity();

    const float fieldOfView = camera.GetFov();
    if (IsFrustumFromPosition(setup.clipToWorld, parameters.position, setup.projectionNear, setup.projectionFar))
    {
        setup.cullingWorldToClip = setup.worldToClip;
    }
    else
    {
        // For other volumes a projection is rebuilt from the camera's near, far, field of view and
        // aspect, then combined with the view matrix. clipToWorld is recomputed to match, so here
        // it is the inverse of cullingWorldToClip and no longer of worldToClip.
        camera.BuildProjectionMatrix(setup.cullingWorldToClip, setup.cameraNear, setup.cameraFar, fieldOfView,
                                     setup.cameraAspect);
        MultiplyMatrices4x4(setup.cullingWorldToClip, setup.worldToCamera);
        InvertMatrix4x4Full(setup.cullingWorldToClip, setup.clipToWorld);
    }

    // Uses the projection's own near and far, unlike the rebuilt culling matrix above, which uses
    // the camera's.
    camera.BuildProjectionMatrix(setup.implicitProjection, setup.projectionNear, setup.projectionFar, fieldOfView,
                                 setup.cameraAspect);
    setup.isObliqueProjection = IsObliqueProjection(camera.GetProjectionMatrix()) ? 1 : 0;

    camera.CalculateFrustumPlanes(setup.shadowCullPlanes, setup.cullingWorldToClip, setup.farPlaneBaseTerm, true,
                                  GetShadowCullDistance(parameters.farDistance));
    // Both plane sets start out identical. The copy takes its size from the destination array.
    std::memcpy(setup.cameraCullPlanes, setup.shadowCullPlanes, sizeof(setup.cameraCullPlanes));

    std::memcpy(setup.layerCullDistances, camera.GetLayerCullDistances(), sizeof(setup.layerCullDistances));
    setup.layerCullSpherical = camera.GetLayerCullSpherical() ? 1 : 0;
    setup.eyeWorldToClip[0] = camera.GetStereoWorldToClipMatrix(0);
    setup.eyeWorldToClip[1] = camera.GetStereoWorldToClipMatrix(1);
    setup.stereoState = camera.GetStereoState();
    // Left unset on purpose: it is read only if the camera reports a custom mask, which then
    // replaces the default stored above.
    uint64_t sceneMask;
    if (camera.GetCustomSceneCullingMask(sceneMask))
        parameters.sceneCullingMask = sceneMask;
    return true;
}
