/*
 * Provides a four-float value type with exact comparison, componentwise arithmetic and a dot
 * product that counts w like the other components. The body of Transfer lives in a separate
 * header, needed wherever it is instantiated.
 */
#pragma once
#include <cmath>

struct Vector4f
{
    float x, y, z, w;

    // Leaves all four floats indeterminate unless the object is value-initialised.
    Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    // Valid for 0 to 3, unchecked, and dependent on the order x, y, z, w.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4f& v) const { return !(*this == v); }

    // Negates w too, so this is not a flip of the xyz direction alone.
    Vector4f operator-() const { return Vector4f(-x, -y, -z, -w); }

    // Defined in VectorTransfer.h.
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

inline Vector4f operator+(const Vector4f& a, const Vector4f& b) { return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Vector4f operator-(const Vector4f& a, const Vector4f& b) { return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vector4f operator*(const Vector4f& a, float s) { return Vector4f(a.x * s, a.y * s, a.z * s, a.w * s); }
inline Vector4f operator*(float s, const Vector4f& a) { return a * s; }

inline float Dot(const Vector4f& a, const Vector4f& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
