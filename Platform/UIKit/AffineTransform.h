#pragma once
#include <cmath>

// A 2D affine transform as the view system keeps it: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct CGAffineTransform
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

constexpr CGAffineTransform CGAffineTransformIdentity{};
// What a missing transition coordinator or view answers: all zero.
constexpr CGAffineTransform CGAffineTransformZero{0, 0, 0, 0, 0, 0};

inline CGAffineTransform CGAffineTransformMakeRotation(double angle)
{
    const double cosine = std::cos(angle), sine = std::sin(angle);
    return CGAffineTransform{cosine, sine, -sine, cosine, 0, 0};
}

// t1 applied first, then t2.
inline CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2)
{
    return CGAffineTransform{t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// A singular transform has no inverse and comes back unchanged, as the system's does.
inline CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t)
{
    const double determinant = t.a * t.d - t.b * t.c;
    if (determinant == 0)
        return t;
    const double a = t.d / determinant, b = -t.b / determinant, c = -t.c / determinant, d = t.a / determinant;
    return CGAffineTransform{a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}
