#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Geometry/AABBUtility.h"

class GfxDevice;

// Left, right, bottom, top, near, far from the rows of a world-to-clip matrix, each normalised.
void ExtractFrustumPlanes(const Matrix4x4f& worldToClip, Plane planes[kPlaneFrustumCount]);
// The same, with the far plane normalised so that a far plane at a huge distance (or a degenerate
// one) keeps a usable normal: tiny components count as 0 and a zero normal becomes (0, 1, 0).
void ExtractFrustumPlanesRobustFar(const Matrix4x4f& worldToClip, Plane planes[kPlaneFrustumCount]);

// The clip cube's corners under clipToWorld: near corners 0-3, far corner i + 4 behind corner i.
// A corner whose w is within 1e-7 of 0 becomes (0, 0, 0).
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8]);

// A spot light's pyramid to the given distance: the apex, then the four far corners (-x -y, +x -y,
// +x +y, -x +y of the light's axes), half a side being distance / cotangent.
void GetSpotPyramidCorners(const Matrix4x4f& lightToWorld, float distance, float cotangent, Vector3f out[5]);

// At most this many polygons, each clipping stage holding at most 64 vertices.
constexpr int32_t kMaxClippedPolygons = 8;
// The normalised-device bounds of the polygons under toClip, after clipping them to w >= 0 and to the
// near plane; clamped to the clip cube, and the empty box when nothing is left on screen.
void ComputeClippedPolygonBounds(const Vector3f* points, const uint8_t* vertexCounts, int32_t polygonCount,
                                 const Matrix4x4f& toClip, MinMaxAABB& out);

// The near plane is tilted when depth depends on x or y.
bool IsObliqueProjection(const Matrix4x4f& projection);

// The six planes of the device's projection times its view become the camera clip-plane built-ins
// ("vuruz_CameraWorldClipPlanes0" to 5), for passes that set their own matrices.
void UpdateCameraWorldClipPlanes(GfxDevice& device);
