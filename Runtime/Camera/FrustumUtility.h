#pragma once
#include "Runtime/Camera/CullingSetup.h"

class GfxDevice;

// Left, right, bottom, top, near, far from the rows of a world-to-clip matrix, each normalised.
void ExtractFrustumPlanes(const Matrix4x4f& worldToClip, Plane planes[kPlaneFrustumCount]);

// The clip cube's corners under clipToWorld: near corners 0-3, far corner i + 4 behind corner i.
// A corner whose w is within 1e-7 of 0 becomes (0, 0, 0).
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8]);

// The near plane is tilted when depth depends on x or y.
bool IsObliqueProjection(const Matrix4x4f& projection);

// The six planes of the device's projection times its view become the camera clip-plane built-ins
// ("vuruz_CameraWorldClipPlanes0" to 5), for passes that set their own matrices.
void UpdateCameraWorldClipPlanes(GfxDevice& device);
