#pragma once
#include <cstddef>
#include "Runtime/Math/Matrix4x4.h"

// Four-wide matrix loops for the renderer and skinning. Every output may alias an input.
void CopyMatrix4x4(const float* source, float* destination);
void TransposeMatrix4x4(const float* source, float* destination);
// out = a * b
void MultiplyMatrices4x4Ref(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out[k] = a[k] * b[k]
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
// out[k] = (base * a[k]) * b[k]; skin matrices are built in place with out == a.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, size_t count);
