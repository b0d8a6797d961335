#pragma once
#include "Runtime/Math/Vector3.h"

// Inverse of the 3x3 matrix with columns c0, c1, c2, for matrices too close to singular for the
// cofactor inverse: Gauss-Jordan elimination with partial pivoting in double precision. A matrix
// that is singular even so gets its pseudo-inverse, and the answer is false.
bool InvertMatrix3x3Robust(const Vector3f& c0, const Vector3f& c1, const Vector3f& c2, Vector3f& out0, Vector3f& out1,
                           Vector3f& out2);
