/*
 * Builds, transposes, multiplies and inverts 3x3 matrices in place over column-major storage.
 * Inversion widens the matrix to 4x4, runs the general elimination there and narrows the result
 * back, and the normal-matrix form transposes that result.
 */
#include "Runtime/Math/Matrix3x3.h"
#include <cstring>
#include "Runtime/Math/Matrix4x4.h"

namespace
{
const float kIdentity3x3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

const Matrix3x3f Matrix3x3f::identity(1, 0, 0, 0, 1, 0, 0, 0, 1);

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    }
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    std::memcpy(m_Data, kIdentity3x3, sizeof(m_Data));
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    std::memset(m_Data, 0, sizeof(m_Data));
    return *this;
}

float Matrix3x3f::GetDeterminant() const
{
    return Get(0, 0) * (Get(1, 1) * Get(2, 2) - Get(1, 2) * Get(2, 1)) -
           Get(0, 1) * (Get(1, 0) * Get(2, 2) - Get(1, 2) * Get(2, 0)) +
           Get(0, 2) * (Get(1, 0) * Get(2, 1) - Get(1, 1) * Get(2, 0));
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    for (int r = 0; r < 3; ++r)
    {
        // Starting past the diagonal swaps each pair once; a full loop would swap it back.
        for (int c = r + 1; c < 3; ++c)
        {
            const float t = Get(r, c);
            Get(r, c) = Get(c, r);
            Get(c, r) = t;
        }
    }
    return *this;
}

bool Matrix3x3f::Invert()
{
    // The 4x4 elimination is the one exact-pivot inverse the engine trusts; reuse it.
    Matrix4x4f m(*this);
    // On failure m is all zeros, and the copy back passes those zeros on.
    const bool ok = InvertMatrix4x4Full(m, m);
    *this = Matrix3x3f(m);
    return ok;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool ok = Invert();
    Transpose();
    return ok;
}

Matrix3x3f& Matrix3x3f::Multiply(const Matrix3x3f& b)
{
    // The product is built apart because b may be *this and each row of the old matrix is read for
    // all three columns.
    Matrix3x3f product;
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            product.Get(r, c) = Get(r, 0) * b.Get(0, c) + Get(r, 1) * b.Get(1, c) + Get(r, 2) * b.Get(2, c);
    }
    *this = product;
    return *this;
}
