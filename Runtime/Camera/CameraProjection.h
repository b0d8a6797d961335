#pragma once
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Math/Matrix4x4.h"

// Screen position of a world point through the view-projection on the viewport; z is the depth in
// front of the camera (along its forward axis). False, with out (0, 0, 0), when the clip-space w
// vanishes.
bool ProjectWorldToScreen(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& viewProjection,
                          const Rectf& viewport, Vector3f& out);

// The world point under a screen position whose z is the distance along the camera's forward axis.
// False, with out (0, 0, 0), when the clip-space w vanishes or the ray runs parallel to the view plane.
bool UnprojectScreenToWorld(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                            const RectInt& viewport, Vector3f& out);
