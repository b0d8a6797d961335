#pragma once
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector3.h"

// Projects one N x N cube face (8-bit ARGB, TextureFormat 5; any other format is ignored) onto order-2
// spherical harmonics and adds it into the accumulator, weighted so that six faces cover the sphere. A texel
// at face coordinates (u, v) in [-1, 1] looks along faceCentre + u axisU + v axisV. faceIndex is unused.
void AddCubemapFaceToSphericalHarmonics(SphericalHarmonicsL2& accumulator, const ImageReference& image, int faceIndex,
                                        const Vector3f& axisU, const Vector3f& axisV, const Vector3f& faceCentre);
