/*
 * Builds affine and projection matrices, combines and inverts them, and reads scale back out of
 * them. The setters layer on each other: a base setter fills the matrix and the caller then
 * overwrites or multiplies single columns, so their inner order matters. Two inverses serve
 * different inputs: a pivoting elimination for general matrices and a cofactor form for affine
 * ones. Both copy their input first, which lets the result land on the source. The full product
 * goes through the shared matrix kernel.
 */
#include "Runtime/Math/Matrix4x4.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
const float kIdentityData[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

const Matrix4x4f Matrix4x4f::identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

Matrix4x4f::Matrix4x4f(const float data[16])
{
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
        // The padding makes the matrix affine without translation, so a full inverse holds the 3x3
        // inverse in its upper-left block.
        Get(3, c) = 0.0f;
    }
    m_Data[12] = 0.0f;
    m_Data[13] = 0.0f;
    m_Data[14] = 0.0f;
    m_Data[15] = 1.0f;
}

void Matrix4x4f::SetColumn(int column, const Vector4f& v)
{
    for (int r = 0; r < 4; ++r)
        m_Data[4 * column + r] = v[r];
}

void Matrix4x4f::SetRow(int row, const Vector4f& v)
{
    for (int c = 0; c < 4; ++c)
        m_Data[4 * c + row] = v[c];
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    std::memcpy(m_Data, kIdentityData, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    std::memset(m_Data, 0, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& v)
{
    // Identity must come first, as only the translation elements are written afterwards.
    SetIdentity();
    m_Data[12] = v.x;
    m_Data[13] = v.y;
    m_Data[14] = v.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetColumn(0, Vector4f(a.x, a.y, a.z, 0.0f));
    SetColumn(1, Vector4f(b.x, b.y, b.z, 0.0f));
    SetColumn(2, Vector4f(c.x, c.y, c.z, 0.0f));
    SetColumn(3, Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // The axes become rows, so for orthonormal axes this is the inverse of the matrix SetBasis
    // makes.
    SetRow(0, Vector4f(a.x, a.y, a.z, 0.0f));
    SetRow(1, Vector4f(b.x, b.y, b.z, 0.0f));
    SetRow(2, Vector4f(c.x, c.y, c.z, 0.0f));
    SetRow(3, Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisAndPosition(const Vector3f& position, const Vector3f& a, const Vector3f& b,
                                            const Vector3f& c)
{
    // SetBasis resets column 3 to the origin, so the position has to be written after it.
    SetBasis(a, b, c);
    SetColumn(3, Vector4f(position.x, position.y, position.z, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar)
{
    // Half the angle, in radians: 90 degrees gives about 0.785, whose cotangent is 1.
    const float halfRadians = fieldOfViewDegrees * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float cotangent = std::cos(halfRadians) / std::sin(halfRadians);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // The call above put the plain cotangent in both axes. Dividing only the x term by aspect
    // makes the field of view the vertical one, and it must follow the call or be overwritten.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    // Negative when zNear < zFar. The camera looks down -z, and after the divide by w depth runs
    // from -1 at the near plane to 1 at the far one. With near 1 and far 3 the depth terms are -2
    // and -3: z = -1 gives -1 over w = 1, and z = -3 gives 3 over w = 3.
    const float deltaZ = zNear - zFar;
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    Get(2, 2) = (zNear + zFar) / deltaZ;
    Get(2, 3) = 2.0f * zNear * zFar / deltaZ;
    // Makes w equal to -z, the distance in front of the camera. Element (3, 3) stays 0 from
    // SetZero.
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    // Each axis is scaled to a length of 2 and shifted to be centred on 0. Left 0 and right 10
    // give a scale of 0.2 and an offset of -1, so 0 maps to -1 and 10 to 1. Equal bounds on an
    // axis would divide by zero.
    const float deltaX = right - left;
    const float deltaY = top - bottom;
    const float deltaZ = zFar - zNear;
    Get(0, 0) = 2.0f / deltaX;
    Get(1, 1) = 2.0f / deltaY;
    Get(2, 2) = -2.0f / deltaZ;
    Get(0, 3) = -(right + left) / deltaX;
    Get(1, 3) = -(top + bottom) / deltaY;
    Get(2, 3) = -(zFar + zNear) / deltaZ;
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& q)
{
    QuaternionToMatrix(q, *this);
    // Written after the rotation so that the position replaces whatever the conversion put in
    // column 3.
    SetColumn(3, Vector4f(position.x, position.y, position.z, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& q, const Vector3f& scale)
{
    SetTR(position, q);
    // Scaling the columns multiplies by the scale on the right, so points are scaled first, then
    // rotated, then moved. Column 3 is left out, which keeps the position unscaled.
    for (int r = 0; r < 4; ++r)
    {
        m_Data[r] *= scale.x;
        m_Data[4 + r] *= scale.y;
        m_Data[8 + r] *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& q)
{
    // The inverse of T * R is the inverse rotation times T(-position). The conjugate is the
    // inverse rotation only for a unit quaternion. Translate multiplies on the right, which gives
    // this order, and it adds to column 3, so it builds on what the conversion leaves there.
    QuaternionToMatrix(Quaternionf(-q.x, -q.y, -q.z, q.w), *this);
    Translate(-position);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int r = 0; r < 4; ++r)
    {
        m_Data[r] *= s.x;
        m_Data[4 + r] *= s.y;
        m_Data[8 + r] *= s.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    // Row 3 takes part too, so this also holds for a matrix with a projective bottom row.
    for (int r = 0; r < 4; ++r)
        m_Data[12 + r] += m_Data[r] * v.x + m_Data[4 + r] * v.y + m_Data[8 + r] * v.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = r + 1; c < 4; ++c)
        {
            const float t = Get(r, c);
            Get(r, c) = Get(c, r);
            Get(c, r) = t;
        }
    }
    return *this;
}

void Matrix4x4f::AdjustDepthRange(float zNear, float zFar)
{
    // A bottom row other than (0, 0, 0, 1) marks a perspective matrix; the comparison is exact.
    const bool perspective = m_Data[3] != 0.0f || m_Data[7] != 0.0f || m_Data[11] != 0.0f || m_Data[15] != 1.0f;
    const float deltaZ = zFar - zNear;
    if (perspective)
    {
        // The same values as in SetPerspectiveCotan, with the sign moved from the denominator to
        // the numerator. They fit a bottom row whose z term is -1; the x and y terms are kept.
        Get(2, 2) = -(zNear + zFar) / deltaZ;
        Get(2, 3) = -2.0f * zNear * zFar / deltaZ;
    }
    else
    {
        // The depth terms of SetOrtho.
        Get(2, 2) = -2.0f / deltaZ;
        Get(2, 3) = -(zNear + zFar) / deltaZ;
    }
}

float Matrix4x4f::GetDeterminant() const
{
    // The product of two floats is exact in double, so the 2x2 minors round only in their
    // subtraction.
    double e[16];
    for (int i = 0; i < 16; ++i)
        e[i] = m_Data[i];
    auto m = [&e](int r, int c) { return e[4 * c + r]; };

    // 2x2 minors of rows 2 and 3, then expansion along row 0 by rows 1..3 minors.
    const double s01 = m(2, 0) * m(3, 1) - m(2, 1) * m(3, 0);
    const double s02 = m(2, 0) * m(3, 2) - m(2, 2) * m(3, 0);
    const double s03 = m(2, 0) * m(3, 3) - m(2, 3) * m(3, 0);
    const double s12 = m(2, 1) * m(3, 2) - m(2, 2) * m(3, 1);
    const double s13 = m(2, 1) * m(3, 3) - m(2, 3) * m(3, 1);
    const double s23 = m(2, 2) * m(3, 3) - m(2, 3) * m(3, 2);

    // The 3x3 minors left when row 0 and one column are removed; their signs alternate in the
    // final sum.
    const double c0 = m(1, 1) * s23 - m(1, 2) * s13 + m(1, 3) * s12;
    const double c1 = m(1, 0) * s23 - m(1, 2) * s03 + m(1, 3) * s02;
    const double c2 = m(1, 0) * s13 - m(1, 1) * s03 + m(1, 3) * s01;
    const double c3 = m(1, 0) * s12 - m(1, 1) * s02 + m(1, 2) * s01;
    return (float)(m(0, 0) * c0 - m(0, 1) * c1 + m(0, 2) * c2 - m(0, 3) * c3);
}

Vector3f Matrix4x4f::GetLossyScale() const
{
    Vector3f scale(Magnitude(GetAxisX()), Magnitude(GetAxisY()), Magnitude(GetAxisZ()));
    // Lengths lose their sign, so a mirrored basis is reported as a negative x whichever axis was
    // flipped: a scale of (1, -1, 1) comes back as (-1, 1, 1).
    if (Matrix3x3f(*this).GetDeterminant() < 0.0f)
        scale.x = -scale.x;
    return scale;
}

void MultiplyMatrices4x4(Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f product;
    MultiplyMatrices4x4Ref(&a, &b, &product);
    a = product;
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    // Filled completely before out is assigned, so out may be a or b.
    Matrix4x4f product;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            float v = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
            // b's bottom row counts as (0, 0, 0, 1), so a's translation enters only the last
            // column.
            if (c == 3)
                v += a.Get(r, 3);
            product.Get(r, c) = v;
        }
        product.Get(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    out = product;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
    {
        // The negated form makes a NaN difference count as unequal. The tolerance is absolute for
        // each element, not relative to its size.
        if (!(std::fabs(a[i] - b[i]) <= epsilon))
            return false;
    }
    return true;
}

bool InvertMatrix4x4Full(const float* in, float* out)
{
    // Rows of [M | I]; pivoting swaps row pointers only.
    float work[4][8];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            work[r][c] = in[4 * c + r];
            work[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
    }
    float* r0 = work[0];
    float* r1 = work[1];
    float* r2 = work[2];
    float* r3 = work[3];
    auto swapRows = [](float*& a, float*& b) {
        float* t = a;
        a = b;
        b = t;
    };
    auto fail = [out]() {
        std::memset(out, 0, 16 * sizeof(float));
        return false;
    };

    // One pass from the bottom up carries the largest first-column magnitude to r0: 1, 2, 4, 3
    // becomes 4, 1, 2, 3. The multipliers are then at most 1 in size, which limits error growth.
    // The other rows need not be sorted.
    if (std::fabs(r3[0]) > std::fabs(r2[0]))
        swapRows(r3, r2);
    if (std::fabs(r2[0]) > std::fabs(r1[0]))
        swapRows(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0]))
        swapRows(r1, r0);
    // The largest candidate being 0 means the whole column is 0, so no inverse exists.
    if (r0[0] == 0.0f)
        return fail();

    float m1 = r1[0] / r0[0], m2 = r2[0] / r0[0], m3 = r3[0] / r0[0];
    // Column 0 is not cleared below the pivot because it is never read again.
    for (int c = 1; c < 4; ++c)
    {
        const float s = r0[c];
        r1[c] -= m1 * s;
        r2[c] -= m2 * s;
        r3[c] -= m3 * s;
    }
    for (int c = 4; c < 8; ++c)
    {
        const float s = r0[c];
        // The right half starts as the identity and is still mostly zeros here, so those columns
        // can be skipped.
        if (s != 0.0f)
        {
            r1[c] -= m1 * s;
            r2[c] -= m2 * s;
            r3[c] -= m3 * s;
        }
    }

    // Row r0 is finished; only the remaining three rows compete for the second pivot.
    if (std::fabs(r3[1]) > std::fabs(r2[1]))
        swapRows(r3, r2);
    if (std::fabs(r2[1]) > std::fabs(r1[1]))
        swapRows(r2, r1);
    if (r1[1] == 0.0f)
        return fail();

    m2 = r2[1] / r1[1];
    m3 = r3[1] / r1[1];
    for (int c = 2; c < 4; ++c)
    {
        r2[c] -= m2 * r1[c];
        r3[c] -= m3 * r1[c];
    }
    for (int c = 4; c < 8; ++c)
    {
        const float s = r1[c];
        if (s != 0.0f)
        {
            r2[c] -= m2 * s;
            r3[c] -= m3 * s;
        }
    }

    if (std::fabs(r3[2]) > std::fabs(r2[2]))
        swapRows(r3, r2);
    if (r2[2] == 0.0f)
        return fail();

    m3 = r3[2] / r2[2];
    for (int c = 3; c < 8; ++c)
        r3[c] -= m3 * r2[c];

    if (r3[3] == 0.0f)
        return fail();

    // Back substitution runs from the last row up. Only the right half is updated; the left
    // entries above the diagonal serve as multipliers. Each row must be final before the rows
    // above subtract it.
    float s = 1.0f / r3[3];
    for (int c = 4; c < 8; ++c)
        r3[c] *= s;

    float m0;
    m2 = r2[3];
    s = 1.0f / r2[2];
    for (int c = 4; c < 8; ++c)
        r2[c] = s * (r2[c] - r3[c] * m2);
    m1 = r1[3];
    for (int c = 4; c < 8; ++c)
        r1[c] -= r3[c] * m1;
    m0 = r0[3];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r3[c] * m0;

    m1 = r1[2];
    s = 1.0f / r1[1];
    for (int c = 4; c < 8; ++c)
        r1[c] = s * (r1[c] - r2[c] * m1);
    m0 = r0[2];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r2[c] * m0;

    m0 = r0[1];
    s = 1.0f / r0[0];
    for (int c = 4; c < 8; ++c)
        r0[c] = s * (r0[c] - r1[c] * m0);

    // After the swaps the pointers, not the work array, hold the rows in the order of the inverse.
    const float* rows[4] = {r0, r1, r2, r3};
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = rows[r][4 + c];
    }
    return true;
}

bool InvertMatrix3x4(const float* in, float* out)
{
    // The copy is what allows out to be the same array as in.
    float m[16];
    std::memcpy(m, in, sizeof(m));
    auto e = [&m](int r, int c) { return m[4 * c + r]; };

    // Summing by sign before the final add keeps the cancellation to a single step.
    float positive = 0.0f, negative = 0.0f;
    auto accumulate = [&positive, &negative](float t) {
        if (t >= 0.0f)
            positive += t;
        else
            negative += t;
    };
    // The three products that count positively in the determinant, followed by the three that
    // count negatively.
    accumulate(e(0, 0) * e(1, 1) * e(2, 2));
    accumulate(e(1, 0) * e(2, 1) * e(0, 2));
    accumulate(e(2, 0) * e(0, 1) * e(1, 2));
    accumulate(-e(2, 0) * e(1, 1) * e(0, 2));
    accumulate(-e(1, 0) * e(0, 1) * e(2, 2));
    accumulate(-e(0, 0) * e(2, 1) * e(1, 2));
    const float det = positive + negative;

    const float detSquared = det * det;
    // Rejects determinants smaller than about 3.2e-13 in size, not just exact zeros as the full
    // inverse does. A uniform scale s has determinant s cubed, so scales under roughly 7e-5 fail.
    if ((double)detSquared < 1e-25)
    {
        std::memset(out, 0, 16 * sizeof(float));
        return false;
    }

    // Cofactors transposed and divided by the determinant, stored column-major: inv[3] is row 0,
    // column 1.
    float inv[9];
    inv[0] = (e(1, 1) * e(2, 2) - e(2, 1) * e(1, 2)) / det;
    inv[3] = -(e(0, 1) * e(2, 2) - e(2, 1) * e(0, 2)) / det;
    inv[6] = (e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2)) / det;
    inv[1] = -(e(1, 0) * e(2, 2) - e(2, 0) * e(1, 2)) / det;
    inv[4] = (e(0, 0) * e(2, 2) - e(2, 0) * e(0, 2)) / det;
    inv[7] = -(e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2)) / det;
    inv[2] = (e(1, 0) * e(2, 1) - e(2, 0) * e(1, 1)) / det;
    inv[5] = -(e(0, 0) * e(2, 1) - e(2, 0) * e(0, 1)) / det;
    inv[8] = (e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1)) / det;

    const float tx = e(0, 3), ty = e(1, 3), tz = e(2, 3);
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            out[4 * c + r] = inv[3 * c + r];
        out[4 * c + 3] = 0.0f;
    }
    // The inverse translation is the old one taken through the inverse 3x3 and negated. For a
    // scale of 2 and a translation of 4 on x it is -(0.5 * 4) = -2, so 1 goes to 6 and back to 1.
    for (int r = 0; r < 3; ++r)
        out[12 + r] = -(inv[r] * tx + inv[3 + r] * ty + inv[6 + r] * tz);
    out[15] = 1.0f;
    return true;
}

int ComputeScaleClass(const Matrix4x4f& m, float epsilon)
{
    // Squared lengths drop the sign, so a mirrored but unit-length basis still counts as unscaled.
    const float a = SqrMagnitude(m.GetAxisX());
    const float b = SqrMagnitude(m.GetAxisY());
    const float c = SqrMagnitude(m.GetAxisZ());
    const float lo = std::fmin(a, std::fmin(b, c));
    const float hi = std::fmax(a, std::fmax(b, c));
    // epsilon applies to the squared length here: with 0.01, a length of 1.004 passes (1.008) and
    // 1.006 does not (1.012).
    if (lo >= 1.0f - epsilon && hi <= 1.0f + epsilon)
        return kScaleClassNone;
    // Here the ratio of the lengths themselves is tested. The zero check prevents a division by
    // zero and sends a matrix with a collapsed axis to non-uniform, even when all three axes are
    // zero.
    if (lo != 0.0f && std::sqrt(hi) / std::sqrt(lo) < 1.0f + epsilon)
        return kScaleClassUniform;
    return kScaleClassNonUniform;
}

void TransformVectors3x3(const Matrix4x4f& m, const Vector3f* input, size_t inputStride, Vector3f* output,
                         size_t outputStride, size_t count)
{
    // Byte pointers let the vectors sit inside larger records of any stride.
    const uint8_t* src = reinterpret_cast<const uint8_t*>(input);
    uint8_t* dst = reinterpret_cast<uint8_t*>(output);
    for (size_t i = 0; i < count; ++i, src += inputStride, dst += outputStride)
    {
        Vector3f v;
        // Copying through locals needs no alignment of the source or destination. Each vector is
        // read whole before its result is stored, so transforming in place with equal strides
        // works.
        std::memcpy(&v, src, sizeof(v));
        const Vector3f t = m.MultiplyVector3(v);
        std::memcpy(dst, &t, sizeof(t));
    }
}
