#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"

class GameObject;

// What the culling set-up asks of a camera. The camera component implements it; tests use a fake.
class ICullingCamera
{
public:
    virtual ~ICullingCamera() = default;

    virtual bool HasUsableViewport() const = 0;
    // Fills the camera's part of the record (matrix, position, level-of-detail block, planes, masks,
    // layer distances).
    virtual void CalculateCullingParameters(CullingParameters& parameters) const = 0;
    // The pixel rectangle; the two options' meanings lie with the camera.
    virtual Rectf GetScreenViewportRect(bool firstOption, bool secondOption) const = 0;

    virtual Matrix4x4f GetCameraToWorldMatrix() const = 0;
    virtual Matrix4x4f GetWorldToCameraMatrix() const = 0;
    virtual Matrix4x4f GetProjectionMatrix() const = 0;
    virtual Matrix4x4f GetWorldToClipMatrix() const = 0;
    virtual Matrix4x4f GetStereoWorldToClipMatrix(int eye) const = 0;

    virtual float GetProjectionNear() const = 0;
    virtual float GetProjectionFar() const = 0;
    virtual float GetNear() const = 0;
    virtual float GetFar() const = 0;
    virtual float GetAspect() const = 0;
    virtual float GetFov() const = 0; // vertical, degrees
    virtual float GetFarPlaneWorldWidth() const = 0;

    // Perspective or orthographic by the camera's own mode, with the given clip values.
    virtual void BuildProjectionMatrix(Matrix4x4f& out, float zNear, float zFar, float fieldOfView,
                                       float aspect) const = 0;
    // Six planes of worldToClip in the order of FrustumPlaneIndex; with rebuild, near and far are
    // rebuilt from the camera and far is moved out to lie distance in front of it.
    virtual void CalculateFrustumPlanes(Plane planes[kPlaneFrustumCount], const Matrix4x4f& worldToClip,
                                        float& farPlaneBaseTerm, bool rebuild, float distance) const = 0;

    virtual uint32_t GetCullingMask() const = 0;
    virtual const float* GetLayerCullDistances() const = 0; // kNumLayers values
    virtual bool GetLayerCullSpherical() const = 0;
    virtual int32_t GetStereoState() const = 0;
    virtual Vector3f GetVelocity() const = 0;
    // False when the camera renders no scene of its own.
    virtual bool GetCustomSceneCullingMask(uint64_t& mask) const = 0;

    virtual int32_t GetInstanceID() const = 0;
    virtual GameObject& GetGameObject() const = 0;
};

// The graphics and quality settings live above this library; they install these at start-up.
// A null entry means the settings are absent.
struct CullingSettingsHooks
{
    // Instance ID of the custom render pipeline asset, 0 when none.
    int32_t (*getCustomRenderPipeline)();
    // Shadow distance of the current quality level.
    float (*getShadowDistance)();
};

void SetCullingSettingsHooks(const CullingSettingsHooks& hooks);
const CullingSettingsHooks& GetCullingSettingsHooks();

// False, with the record untouched, when the camera has no usable viewport.
bool PrepareCameraCullingParameters(const ICullingCamera& camera, CullingSetup& setup);
