#pragma once
#include <cstddef>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Matrix3x3f;
struct Quaternionf;

// Column-major: element (row, column) at index 4 * column + row. Column vectors are multiplied on the
// right, so the translation of an affine matrix is column 3 (indices 12, 13, 14).
class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() = default;
    // Elements in storage (column-major) order; constexpr so that constants need no start-up code.
    constexpr Matrix4x4f(float d0, float d1, float d2, float d3, float d4, float d5, float d6, float d7, float d8,
                         float d9, float d10, float d11, float d12, float d13, float d14, float d15)
        : m_Data{d0, d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15}
    {
    }
    explicit Matrix4x4f(const float data[16]);
    explicit Matrix4x4f(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[4 * column + row]; }
    float Get(int row, int column) const { return m_Data[4 * column + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    Vector4f GetColumn(int column) const
    {
        return Vector4f(m_Data[4 * column], m_Data[4 * column + 1], m_Data[4 * column + 2], m_Data[4 * column + 3]);
    }
    Vector4f GetRow(int row) const { return Vector4f(m_Data[row], m_Data[row + 4], m_Data[row + 8], m_Data[row + 12]); }
    void SetColumn(int column, const Vector4f& v);
    void SetRow(int row, const Vector4f& v);

    // Setters overwrite all sixteen elements.
    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetTranslate(const Vector3f& v);
    Matrix4x4f& SetScale(const Vector3f& s);
    Matrix4x4f& SetBasis(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetBasisAndPosition(const Vector3f& position, const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetPerspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& q);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& q, const Vector3f& scale);
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& q);

    // Multiplies columns 0 to 2 (all four rows) by s.x, s.y, s.z.
    Matrix4x4f& Scale(const Vector3f& s);
    // this = this * T(v)
    Matrix4x4f& Translate(const Vector3f& v);
    Matrix4x4f& Transpose();
    // Rewrites the depth terms of a projection for new clip distances.
    void AdjustDepthRange(float zNear, float zFar);

    float GetDeterminant() const;
    Vector3f GetLossyScale() const;

    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }

    static const Matrix4x4f identity;
};

// a = a * b; b may be a itself.
void MultiplyMatrices4x4(Matrix4x4f& a, const Matrix4x4f& b);
// out = a * b with both taken as affine (bottom rows ignored); out's bottom row is (0, 0, 0, 1).
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

// Both return false and write sixteen zeros when the matrix cannot be inverted; in and out may alias.
// The full inverse fails only on an exact zero pivot.
bool InvertMatrix4x4Full(const float* in, float* out);
inline bool InvertMatrix4x4Full(const Matrix4x4f& in, Matrix4x4f& out) { return InvertMatrix4x4Full(in.m_Data, out.m_Data); }
// Affine inverse; the input's bottom row is never read.
bool InvertMatrix3x4(const float* in, float* out);
inline bool InvertMatrix3x4(const Matrix4x4f& in, Matrix4x4f& out) { return InvertMatrix3x4(in.m_Data, out.m_Data); }

enum ScaleClass
{
    kScaleClassNone = 0,
    kScaleClassUniform = 1,
    kScaleClassNonUniform = 2
};
int ComputeScaleClass(const Matrix4x4f& m, float epsilon);

// Upper-left 3x3 of m times each input vector; strides in bytes.
void TransformVectors3x3(const Matrix4x4f& m, const Vector3f* input, size_t inputStride, Vector3f* output,
                         size_t outputStride, size_t count);
