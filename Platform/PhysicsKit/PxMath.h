/*
 * Supplies the arithmetic for points, rotations, poses and boxes. Defaults are neutral: a zero
 * vector, the identity rotation and pose, and an empty box. Rotations must be unit length, because
 * rotating and inverting rely on the conjugate and do not normalize. Products apply their right
 * operand first, for quaternions, poses and matrices alike.
 */
#pragma once
// Value types of the physics kit: vectors, quaternions (x, y, z, w), rigid poses, 3x3 matrices and
// boxes. Small and inline on purpose: the solver and the queries use them in their inner loops.
#include <cmath>
#include <cstdint>

namespace physx
{
struct PxVec3
{
    float x = 0, y = 0, z = 0;
    PxVec3() = default;
    PxVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    PxVec3 operator+(const PxVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    PxVec3 operator-(const PxVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    PxVec3 operator-() const { return {-x, -y, -z}; }
    PxVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    PxVec3& operator+=(const PxVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    PxVec3& operator-=(const PxVec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    PxVec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    float dot(const PxVec3& o) const { return x * o.x + y * o.y + z * o.z; }
    PxVec3 cross(const PxVec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    PxVec3 multiply(const PxVec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    float magnitudeSquared() const { return dot(*this); }
    float magnitude() const { return std::sqrt(magnitudeSquared()); }
    // A zero vector stays zero instead of being divided by its length, so callers cannot count on
    // a unit result.
    PxVec3 getNormalized() const
    {
        const float m = magnitude();
        return m > 0 ? *this * (1.0f / m) : PxVec3();
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

struct PxQuat
{
    float x = 0, y = 0, z = 0, w = 1;
    PxQuat() = default;
    PxQuat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    PxQuat operator*(const PxQuat& q) const
    {
        return {w * q.x + q.w * x + y * q.z - q.y * z, w * q.y + q.w * y + z * q.x - q.z * x,
                w * q.z + q.w * z + x * q.y - q.x * y, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    PxQuat getConjugate() const { return {-x, -y, -z, w}; }
    // Computes v + 2w(u x v) + 2u x (u x v) without building a matrix. For a quarter turn about z
    // (z = w = 0.7071) and v = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0), u x t adds
    // (-1, 0, 0), and the result is (0, 1, 0).
    PxVec3 rotate(const PxVec3& v) const
    {
        const PxVec3 u(x, y, z);
        const PxVec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    PxVec3 rotateInv(const PxVec3& v) const { return getConjugate().rotate(v); }
    PxQuat getNormalized() const
    {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        // An all-zero quaternion becomes the identity, which is still a usable rotation.
        return m > 0 ? PxQuat(x / m, y / m, z / m, w / m) : PxQuat();
    }
};

struct PxTransform
{
    PxQuat q;
    PxVec3 p;
    PxTransform() = default;
    explicit PxTransform(const PxVec3& ap) : p(ap) {}
    PxTransform(const PxVec3& ap, const PxQuat& aq) : q(aq), p(ap) {}
    PxVec3 transform(const PxVec3& v) const { return q.rotate(v) + p; }
    // Undoes transform in reverse order: the translation comes off first, then the rotation.
    PxVec3 transformInv(const PxVec3& v) const { return q.rotateInv(v - p); }
    // this * o: o expressed in this pose's frame.
    PxTransform operator*(const PxTransform& o) const { return {transform(o.p), q * o.q}; }
    // The offset has to be turned into the inverse's frame: for a quarter turn about z with p =
    // (1, 0, 0), the inverse has p = (0, 1, 0).
    PxTransform getInverse() const { return {q.rotateInv(-p), q.getConjugate()}; }
};

struct PxMat33
{
    PxVec3 c0, c1, c2;  // columns
    static PxMat33 diagonal(const PxVec3& d) { return {{d.x, 0, 0}, {0, d.y, 0}, {0, 0, d.z}}; }
    // The columns are the rotated axes, so the matrix times v equals q.rotate(v).
    static PxMat33 fromQuat(const PxQuat& q)
    {
        return {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
    }
    PxVec3 operator*(const PxVec3& v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    PxMat33 operator*(const PxMat33& o) const { return {*this * o.c0, *this * o.c1, *this * o.c2}; }
    PxMat33 getTranspose() const
    {
        return {{c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}};
    }
};

struct PxBounds3
{
    // Starts inside out, so the first included point sets both corners; until then getExtents is
    // negative.
    PxVec3 minimum{1e30f, 1e30f, 1e30f};
    PxVec3 maximum{-1e30f, -1e30f, -1e30f};
    static PxBounds3 centerExtents(const PxVec3& c, const PxVec3& e) { return {c - e, c + e}; }
    void include(const PxVec3& v)
    {
        for (int i = 0; i < 3; ++i)
        {
            // fmin and fmax pass over a NaN operand, so a NaN component leaves the bounds as they
            // were.
            minimum[i] = std::fmin(minimum[i], v[i]);
            maximum[i] = std::fmax(maximum[i], v[i]);
        }
    }
    bool intersects(const PxBounds3& o) const
    {
        // Strict comparisons make touching boxes intersect: 0 to 1 and 1 to 2 on an axis count as
        // overlapping.
        return !(o.minimum.x > maximum.x || minimum.x > o.maximum.x || o.minimum.y > maximum.y ||
                 minimum.y > o.maximum.y || o.minimum.z > maximum.z || minimum.z > o.maximum.z);
    }
    // Moves each face out by d, so a side from 0 to 1 fattened by 0.5 runs from -0.5 to 1.5.
    void fatten(float d) { minimum -= PxVec3(d, d, d); maximum += PxVec3(d, d, d); }
    PxVec3 getCenter() const { return (minimum + maximum) * 0.5f; }
    PxVec3 getExtents() const { return (maximum - minimum) * 0.5f; }
};
}
