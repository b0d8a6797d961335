#pragma once
#include <cfloat>
#include <cmath>

// The solver's float value types. Every operation is written out in float so results match bit for bit
// across builds (no contraction).
struct p2Vec2
{
    float x, y;
    p2Vec2() : x(0.0f), y(0.0f) {}
    p2Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}
    void SetZero() { x = 0.0f; y = 0.0f; }
    void Set(float xIn, float yIn) { x = xIn; y = yIn; }
    p2Vec2 operator-() const { return p2Vec2(-x, -y); }
    void operator+=(const p2Vec2& v) { x += v.x; y += v.y; }
    void operator-=(const p2Vec2& v) { x -= v.x; y -= v.y; }
    void operator*=(float a) { x *= a; y *= a; }
    float Length() const { return std::sqrt(x * x + y * y); }
    float LengthSquared() const { return x * x + y * y; }
    // Makes the vector unit length and returns the old length; shorter than FLT_EPSILON stays as is.
    float Normalize()
    {
        float length = Length();
        if (length < FLT_EPSILON)
            return 0.0f;
        float inv = 1.0f / length;
        x *= inv;
        y *= inv;
        return length;
    }
    p2Vec2 Skew() const { return p2Vec2(-y, x); }
};

struct p2Vec3
{
    float x, y, z;
    p2Vec3() : x(0.0f), y(0.0f), z(0.0f) {}
    p2Vec3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}
    void SetZero() { x = 0.0f; y = 0.0f; z = 0.0f; }
    p2Vec3 operator-() const { return p2Vec3(-x, -y, -z); }
};

inline p2Vec2 operator+(const p2Vec2& a, const p2Vec2& b) { return p2Vec2(a.x + b.x, a.y + b.y); }
inline p2Vec2 operator-(const p2Vec2& a, const p2Vec2& b) { return p2Vec2(a.x - b.x, a.y - b.y); }
inline p2Vec2 operator*(float s, const p2Vec2& a) { return p2Vec2(s * a.x, s * a.y); }
inline bool operator==(const p2Vec2& a, const p2Vec2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const p2Vec2& a, const p2Vec2& b) { return !(a == b); }
inline float p2Dot(const p2Vec2& a, const p2Vec2& b) { return a.x * b.x + a.y * b.y; }
inline float p2Cross(const p2Vec2& a, const p2Vec2& b) { return a.x * b.y - a.y * b.x; }
inline p2Vec2 p2Cross(const p2Vec2& a, float s) { return p2Vec2(s * a.y, -s * a.x); }
inline p2Vec2 p2Cross(float s, const p2Vec2& a) { return p2Vec2(-s * a.y, s * a.x); }
inline float p2Distance(const p2Vec2& a, const p2Vec2& b) { return (b - a).Length(); }
inline float p2DistanceSquared(const p2Vec2& a, const p2Vec2& b) { return (b - a).LengthSquared(); }
inline p2Vec2 p2Min(const p2Vec2& a, const p2Vec2& b) { return p2Vec2(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y); }
inline p2Vec2 p2Max(const p2Vec2& a, const p2Vec2& b) { return p2Vec2(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y); }
inline p2Vec2 p2Abs(const p2Vec2& a) { return p2Vec2(std::fabs(a.x), std::fabs(a.y)); }

inline p2Vec3 operator+(const p2Vec3& a, const p2Vec3& b) { return p2Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline p2Vec3 operator-(const p2Vec3& a, const p2Vec3& b) { return p2Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline p2Vec3 operator*(float s, const p2Vec3& a) { return p2Vec3(s * a.x, s * a.y, s * a.z); }
inline float p2Dot(const p2Vec3& a, const p2Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline p2Vec3 p2Cross(const p2Vec3& a, const p2Vec3& b)
{
    return p2Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

struct p2Mat22
{
    p2Vec2 ex, ey;
    p2Mat22() {}
    p2Mat22(const p2Vec2& c1, const p2Vec2& c2) : ex(c1), ey(c2) {}
    // A zero determinant gives the zero matrix, as with the 3 by 3 routines.
    p2Mat22 GetInverse() const
    {
        float a = ex.x, b = ey.x, c = ex.y, d = ey.y;
        float det = a * d - b * c;
        if (det != 0.0f)
            det = 1.0f / det;
        return p2Mat22(p2Vec2(det * d, -det * c), p2Vec2(-det * b, det * a));
    }
};
inline p2Vec2 p2Mul(const p2Mat22& m, const p2Vec2& v)
{
    return p2Vec2(m.ex.x * v.x + m.ey.x * v.y, m.ex.y * v.x + m.ey.y * v.y);
}

struct p2Mat33
{
    p2Vec3 ex, ey, ez;
    p2Mat33() {}
    p2Mat33(const p2Vec3& c1, const p2Vec3& c2, const p2Vec3& c3) : ex(c1), ey(c2), ez(c3) {}
    void SetZero() { ex.SetZero(); ey.SetZero(); ez.SetZero(); }
    p2Vec3 Solve33(const p2Vec3& b) const;
    p2Vec2 Solve22(const p2Vec2& b) const;
    void GetInverse22(p2Mat33* out) const;
    void GetSymInverse33(p2Mat33* out) const;
};

inline p2Vec3 p2Mul(const p2Mat33& m, const p2Vec3& v) { return v.x * m.ex + v.y * m.ey + v.z * m.ez; }
// The upper-left 2 by 2 block times v.
inline p2Vec2 p2Mul22(const p2Mat33& m, const p2Vec2& v)
{
    return p2Vec2(m.ex.x * v.x + m.ey.x * v.y, m.ex.y * v.x + m.ey.y * v.y);
}

struct p2Rot
{
    float s, c;
    p2Rot() : s(0.0f), c(1.0f) {}
    explicit p2Rot(float angle) : s(std::sin(angle)), c(std::cos(angle)) {}
    void Set(float angle) { s = std::sin(angle); c = std::cos(angle); }
    void SetIdentity() { s = 0.0f; c = 1.0f; }
    float GetAngle() const { return std::atan2(s, c); }
};

struct p2Transform
{
    p2Vec2 p;
    p2Rot q;
    p2Transform() {}
    p2Transform(const p2Vec2& position, const p2Rot& rotation) : p(position), q(rotation) {}
    void SetIdentity() { p.SetZero(); q.SetIdentity(); }
    void Set(const p2Vec2& position, float angle) { p = position; q.Set(angle); }
};

inline p2Vec2 p2Mul(const p2Rot& q, const p2Vec2& v) { return p2Vec2(q.c * v.x - q.s * v.y, q.s * v.x + q.c * v.y); }
inline p2Vec2 p2MulT(const p2Rot& q, const p2Vec2& v) { return p2Vec2(q.c * v.x + q.s * v.y, -q.s * v.x + q.c * v.y); }
inline p2Rot p2Mul(const p2Rot& q, const p2Rot& r)
{
    p2Rot out;
    out.s = q.s * r.c + q.c * r.s;
    out.c = q.c * r.c - q.s * r.s;
    return out;
}
inline p2Rot p2MulT(const p2Rot& q, const p2Rot& r)
{
    p2Rot out;
    out.s = q.c * r.s - q.s * r.c;
    out.c = q.c * r.c + q.s * r.s;
    return out;
}
inline p2Vec2 p2Mul(const p2Transform& t, const p2Vec2& v) { return p2Mul(t.q, v) + t.p; }
inline p2Vec2 p2MulT(const p2Transform& t, const p2Vec2& v) { return p2MulT(t.q, v - t.p); }
// A⁻¹·B: B's frame expressed in A's frame.
inline p2Transform p2MulT(const p2Transform& a, const p2Transform& b)
{
    return p2Transform(p2MulT(a.q, b.p - a.p), p2MulT(a.q, b.q));
}

// The motion of a body's centre of mass over one step.
struct p2Sweep
{
    p2Vec2 localCenter;
    p2Vec2 c0, c;
    float a0, a;
    float alpha0;

    // The transform at fraction beta of the step.
    void GetTransform(p2Transform* xf, float beta) const
    {
        xf->p = (1.0f - beta) * c0 + beta * c;
        float angle = (1.0f - beta) * a0 + beta * a;
        xf->q.Set(angle);
        xf->p -= p2Mul(xf->q, localCenter);
    }
    // Moves the start of the sweep forward to alpha.
    void Advance(float alpha)
    {
        float beta = (alpha - alpha0) / (1.0f - alpha0);
        c0 += beta * (c - c0);
        a0 += beta * (a - a0);
        alpha0 = alpha;
    }
    // Brings a0 into [0, 2π) and moves a by the same multiple.
    void Normalize()
    {
        const float twoPi = 6.2831855f;
        float d = twoPi * std::floor(a0 * 0.15915494f);
        a0 -= d;
        a -= d;
    }
};

struct p2AABB
{
    p2Vec2 lowerBound, upperBound;
    p2Vec2 GetCenter() const { return 0.5f * (lowerBound + upperBound); }
    p2Vec2 GetExtents() const { return 0.5f * (upperBound - lowerBound); }
    float GetPerimeter() const
    {
        float wx = upperBound.x - lowerBound.x;
        float wy = upperBound.y - lowerBound.y;
        return 2.0f * (wx + wy);
    }
    void Combine(const p2AABB& a, const p2AABB& b)
    {
        lowerBound = p2Min(a.lowerBound, b.lowerBound);
        upperBound = p2Max(a.upperBound, b.upperBound);
    }
    bool Contains(const p2AABB& aabb) const
    {
        return lowerBound.x <= aabb.lowerBound.x && lowerBound.y <= aabb.lowerBound.y &&
               aabb.upperBound.x <= upperBound.x && aabb.upperBound.y <= upperBound.y;
    }
};

// Touching boxes overlap.
inline bool p2TestOverlap(const p2AABB& a, const p2AABB& b)
{
    if (b.lowerBound.x - a.upperBound.x > 0.0f || b.lowerBound.y - a.upperBound.y > 0.0f)
        return false;
    if (a.lowerBound.x - b.upperBound.x > 0.0f || a.lowerBound.y - b.upperBound.y > 0.0f)
        return false;
    return true;
}
