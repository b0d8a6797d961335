/*
 * Provides a three-float value type with componentwise arithmetic, products, lengths and two ways
 * to normalise. The length functions rest on Dot, and Normalize rests on them, so they share its
 * limits on very large and very small input; NormalizeRobust is the slower route for such vectors.
 * The constants are only declared here and need the source file that defines them.
 */
#pragma once
#include <cmath>

struct Vector3f
{
    float x, y, z;

    // Leaves the members indeterminate in a plain declaration; code that needs zeros must ask for
    // them with Vector3f{} or the zero constant.
    Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    // Index 0, 1 or 2 selects x, y or z by stepping from x, so the member order matters and the
    // index is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    // Exact comparison, with no tolerance; CompareApproximately is the tolerant one.
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }

    // Defined in Vector3Transfer.h.
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f infinityVec;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& a, float s) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator*(float s, const Vector3f& a) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator/(const Vector3f& a, float s) { return Vector3f(a.x / s, a.y / s, a.z / s); }

inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: Cross(xAxis, yAxis) is (0, 0, 1), and swapping the arguments flips the sign.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
// A zero vector divides 0 by 0 and gives NaN components, so callers must rule it out first.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }

// Tests each axis separately, with the bound included, rather than the distance. A NaN difference
// fails, so infinityVec does not match itself here although operator== says it does.
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float epsilon)
{
    return std::fabs(a.x - b.x) <= epsilon && std::fabs(a.y - b.y) <= epsilon && std::fabs(a.z - b.z) <= epsilon;
}

// Divides by the largest component first so that neither tiny nor huge vectors overflow or vanish.
// Components within epsilon of 0 are dropped; the zero vector gives (0, 1, 0) and reciprocal length 0.
Vector3f NormalizeRobust(const Vector3f& v, float epsilon, float& outReciprocalLength);
