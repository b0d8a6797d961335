#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"

// A fixed stack of sixteen matrices; the top is matrix depth - 1.
struct MatrixStack
{
    enum
    {
        kMaxDepth = 16
    };

    Matrix4x4f matrices[kMaxDepth];
    int32_t depth;

    // Depth 1 with the identity on top; the other matrices keep their contents.
    void Reset();
    const Matrix4x4f& GetTop() const { return matrices[depth - 1]; }
};
