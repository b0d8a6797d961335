#pragma once
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

// Column-major: element (row, column) at index 3 * column + row.
class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() = default;
    // Elements in storage (column-major) order.
    constexpr Matrix3x3f(float d0, float d1, float d2, float d3, float d4, float d5, float d6, float d7, float d8)
        : m_Data{d0, d1, d2, d3, d4, d5, d6, d7, d8}
    {
    }
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[3 * column + row]; }
    float Get(int row, int column) const { return m_Data[3 * column + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetColumn(int column) const { return Vector3f(m_Data[3 * column], m_Data[3 * column + 1], m_Data[3 * column + 2]); }
    void SetColumn(int column, const Vector3f& v)
    {
        m_Data[3 * column] = v.x;
        m_Data[3 * column + 1] = v.y;
        m_Data[3 * column + 2] = v.z;
    }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    float GetDeterminant() const;
    Matrix3x3f& Transpose();
    // Returns false and leaves all elements 0 when the matrix is singular (exact zero pivot).
    bool Invert();
    // The normal matrix: transposed inverse.
    bool InvertTranspose();
    // this = this * b
    Matrix3x3f& Multiply(const Matrix3x3f& b);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }

    static const Matrix3x3f identity;
};
