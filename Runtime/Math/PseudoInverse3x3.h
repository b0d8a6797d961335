#pragma once
#include "Runtime/Math/Vector4.h"

// Pseudo-inverse of the 3x3 matrix with columns c0, c1, c2 (w lanes ignored, written 0), through a
// branch-free singular value decomposition; singular values below 1e-6 are treated as 0. Used where
// a determinant is too small for the plain inverse.
void PseudoInverse3x3(const Vector4f& c0, const Vector4f& c1, const Vector4f& c2, Vector4f& out0, Vector4f& out1,
                      Vector4f& out2);
