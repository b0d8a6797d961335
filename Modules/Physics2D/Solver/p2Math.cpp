#include "Modules/Physics2D/Solver/p2Math.h"

// A determinant of exactly 0 is used as 0, so a singular system solves to the zero vector.
static float InverseOrZero(float det)
{
    return det != 0.0f ? 1.0f / det : det;
}

p2Vec3 p2Mat33::Solve33(const p2Vec3& b) const
{
    float det = InverseOrZero(p2Dot(ex, p2Cross(ey, ez)));
    p2Vec3 x;
    x.x = det * p2Dot(b, p2Cross(ey, ez));
    x.y = det * p2Dot(ex, p2Cross(b, ez));
    x.z = det * p2Dot(ex, p2Cross(ey, b));
    return x;
}

p2Vec2 p2Mat33::Solve22(const p2Vec2& b) const
{
    float a11 = ex.x, a12 = ey.x, a21 = ex.y, a22 = ey.y;
    float det = InverseOrZero(a11 * a22 - a12 * a21);
    return p2Vec2(det * (a22 * b.x - a12 * b.y), det * (a11 * b.y - a21 * b.x));
}

void p2Mat33::GetInverse22(p2Mat33* out) const
{
    float a = ex.x, b = ey.x, c = ex.y, d = ey.y;
    float det = InverseOrZero(a * d - b * c);
    out->ex.x = det * d;
    out->ey.x = -det * b;
    out->ex.z = 0.0f;
    out->ex.y = -det * c;
    out->ey.y = det * a;
    out->ey.z = 0.0f;
    out->ez.x = 0.0f;
    out->ez.y = 0.0f;
    out->ez.z = 0.0f;
}

void p2Mat33::GetSymInverse33(p2Mat33* out) const
{
    float det = InverseOrZero(p2Dot(ex, p2Cross(ey, ez)));
    float a11 = ex.x, a12 = ey.x, a13 = ez.x;
    float a22 = ey.y, a23 = ez.y;
    float a33 = ez.z;

    out->ex.x = det * (a22 * a33 - a23 * a23);
    out->ex.y = det * (a13 * a23 - a12 * a33);
    out->ex.z = det * (a12 * a23 - a13 * a22);

    out->ey.x = out->ex.y;
    out->ey.y = det * (a11 * a33 - a13 * a13);
    out->ey.z = det * (a13 * a12 - a11 * a23);

    out->ez.x = out->ex.z;
    out->ez.y = out->ey.z;
    out->ez.z = det * (a11 * a22 - a12 * a12);
}
