/*
 * Implements the geometry helpers shared by the shapes: a clamped projection onto a segment and a
 * ray-circle intersection. Both are stateless and work in whatever frame the caller's points
 * share.
 */
#include "Modules/Physics2D/Solver/p2Shape.h"

namespace p2ShapeUtility
{
p2Vec2 ClosestPointOnSegment(const p2Vec2& v1, const p2Vec2& v2, const p2Vec2& p)
{
    p2Vec2 e = v2 - v1;
    float ee = p2Dot(e, e);
    if (ee < p2_epsilonSquared)
        return v1;
    float t = p2Dot(p - v1, e) / ee;
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    // With v1 (0,0), v2 (4,0) and p (6,3), t is 24/16 = 1.5, clamped to 1, giving (4,0).
    return v1 + t * e;
}

bool RayCastCircle(p2RayCastOutput* output, const p2RayCastInput& input, const p2Vec2& center, float radius)
{
    p2Vec2 s = input.p1 - center;
    float b = p2Dot(s, s) - radius * radius;
    p2Vec2 r = input.p2 - input.p1;
    float c = p2Dot(s, r);
    float rr = p2Dot(r, r);
    // Negative when the ray starts inside the circle; a then comes out negative too, so such a ray
    // misses.
    float sigma = c * c - rr * b;
    if (sigma < 0.0f || rr < FLT_EPSILON)
        return false;
    float a = -(c + std::sqrt(sigma));
    if (0.0f <= a && a <= input.maxFraction * rr)
    {
        a /= rr;
        output->fraction = a;
        output->normal = s + a * r;
        output->normal.Normalize();
        return true;
    }
    return false;
}
}
