/*
 * Defines the shared vector constants and a normalisation that scales by the largest component
 * before squaring anything.
 */
#include "Runtime/Math/Vector3.h"
#include <limits>

// The constexpr constructor makes these constants ready before any dynamic initialiser runs, so
// other static objects may read them.
const Vector3f Vector3f::zero(0.0f, 0.0f, 0.0f);
const Vector3f Vector3f::one(1.0f, 1.0f, 1.0f);
const Vector3f Vector3f::infinityVec(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::infinity());
const Vector3f Vector3f::xAxis(1.0f, 0.0f, 0.0f);
const Vector3f Vector3f::yAxis(0.0f, 1.0f, 0.0f);
const Vector3f Vector3f::zAxis(0.0f, 0.0f, 1.0f);

Vector3f NormalizeRobust(const Vector3f& v, float epsilon, float& outReciprocalLength)
{
    Vector3f c = v;
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(c[i]) <= epsilon)
            c[i] = 0.0f;
    }

    const float ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
    // On a tie the lower index wins.
    int major = 0;
    if (ay > ax && az <= ay)
        major = 1;
    else if (az > (ax > ay ? ax : ay))
        major = 2;

    const float largest = std::fabs(c[major]);
    if (largest == 0.0f)
    {
        outReciprocalLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // Dividing by the largest component keeps the sum of squares within 1..3.
    const int i1 = (major + 1) % 3, i2 = (major + 2) % 3;
    const float a = c[i1] / largest;
    const float b = c[i2] / largest;
    // For (3, 0, 4) the major axis is z, a = 0.75 and b = 0, so sum = 1.5625 and k = 0.8. The
    // result is (0.6, 0, 0.8) with reciprocal length 0.8 / 4 = 0.2.
    const double sum = 1.0 + (double)a * a + (double)b * b;
    const float k = (float)(1.0 / std::sqrt(sum));

    Vector3f result;
    result[i1] = a * k;
    result[i2] = b * k;
    // The major component divided by its own size is 1 or -1, so only its sign is left to apply.
    result[major] = c[major] < 0.0f ? -k : k;
    outReciprocalLength = k / largest;
    return result;
}
