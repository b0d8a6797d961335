#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

// The points p with Dot(normal, p) + distance == 0; the normal points into the kept half-space.
struct Plane
{
    Vector3f normal;
    float distance;
};

enum FrustumPlaneIndex
{
    kPlaneFrustumLeft = 0,
    kPlaneFrustumRight,
    kPlaneFrustumBottom,
    kPlaneFrustumTop,
    kPlaneFrustumNear,
    kPlaneFrustumFar,
    kPlaneFrustumCount
};

constexpr int kNumLayers = 32;
// A camera has six frustum planes; lights' shadow culling may use more.
constexpr int kMaxCullingPlanes = 10;

// What level-of-detail selection needs of the camera.
struct LODParameters
{
    bool isOrthographic;
    Vector3f cameraPosition;
    float fieldOfView; // vertical, degrees
    float orthoSize;
    int32_t cameraPixelHeight;
};

// The camera's part of the record, filled by ICullingCamera::CalculateCullingParameters.
struct CullingParameters
{
    LODParameters lodParameters;
    uint32_t cullingMask;
    uint64_t sceneCullingMask;
    Vector3f position;
    float farDistance;
    uint32_t cullingFlags;
    uint32_t cullingReserved; // meaning lies with the culling code
    Matrix4x4f cullingMatrix;
    Plane cullingPlanes[kMaxCullingPlanes];
    int32_t cullingPlaneCount;
    float layerCullDistances[kNumLayers];
    int32_t layerCull; // 0 none, 1 planar, 2 spherical
};

// Culling-flag bits that the set-up always adds; their meaning lies with the culling code.
constexpr uint32_t kCullingSetupFlags = 0xC;
constexpr uint64_t kDefaultSceneCullingMask = 0x8000000000000000ull;

// Everything one culling pass of a camera needs. A plain value owned by the caller, handed over with
// the culling flags at zero.
struct CullingSetup
{
    CullingParameters parameters;

    Rectf screenRect;
    Vector3f viewDirection;
    float projectionNear;
    float projectionFar;
    float cameraNear;
    float cameraFar;
    float cameraAspect;
    Matrix4x4f cameraToWorld;
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    Matrix4x4f cullingWorldToClip;
    Matrix4x4f implicitProjection;
    Matrix4x4f eyeWorldToClip[2];
    Matrix4x4f worldToCamera;
    Vector3f up;
    Vector3f right;
    Vector3f forward;
    Vector3f eulerAngles; // radians
    Vector3f velocity;
    float farPlaneWorldWidth;
    Plane shadowCullPlanes[kPlaneFrustumCount];
    Plane cameraCullPlanes[kPlaneFrustumCount];
    float farPlaneBaseTerm;
    float layerCullDistances[kNumLayers];
    int32_t layerCullSpherical;
    uint32_t cullingMask;
    int32_t cameraInstanceID;
    uint32_t reserved; // always 0; meaning lies with the culling code
    int32_t stereoState;
    int32_t isObliqueProjection;
    float lastReserved; // always -1; meaning lies with the culling code
};
