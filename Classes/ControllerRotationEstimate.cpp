/*
 * Derives a controller's attitude and turning rate from gravity samples alone. Each Update builds
 * the attitude with FromToRotation, compares it with the one kept from the previous call, and
 * divides the angles between them by the elapsed time. Calls therefore have to come in time order.
 */
#include "Classes/ControllerRotationEstimate.h"
#include <cmath>

Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to)
{
    const float kTooShort = 1.1920929e-7f;
    if (Magnitude(from) < kTooShort || Magnitude(to) < kTooShort)
        return Quaternionf::identity();
    const Vector3f a = Normalize(from);
    const Vector3f b = Normalize(to);
    const float d = Dot(a, b);
    if (d >= 0.999999f)
        return Quaternionf::identity();
    if (d < -0.999999f)
        return Quaternionf(0.0f, 0.0f, 1.0f, 0.0f);
    // With t the angle between the vectors, s is 2cos(t/2), so the cross product over s has length
    // sin(t/2) and s / 2 is the matching w. At 90 degrees d is 0, s about 1.414, and both come to
    // about 0.707. Near-opposite vectors have returned already, as s would approach zero.
    const float s = std::sqrt(2.0f * (d + 1.0f));
    const Vector3f axis = Cross(a, b) / s;
    return Normalize(Quaternionf(axis.x, axis.y, axis.z, s * 0.5f));
}

void ControllerRotationEstimate::Update(const Vector3f& gravity, double now, Vector3f& rotationRate,
                                        Quaternionf& attitude)
{
    attitude = FromToRotation(gravity, Vector3f(0.0f, 0.0f, -1.0f));
    const Quaternionf& p = m_PreviousAttitude;
    // The conjugate over the squared length is the inverse, so r is the turn from the previous
    // attitude to this one.
    const Quaternionf r = (Conjugate(p) / Dot(p, p)) * attitude;
    const float a = std::atan2(2.0f * (r.w * r.y + r.x * r.z), 1.0f - 2.0f * (r.y * r.y + r.x * r.x));
    // Rounding can push the sine slightly past 1, where asin would give NaN, hence the clamp.
    const float b = std::asin(std::fmax(-1.0f, std::fmin(1.0f, 2.0f * (r.w * r.x - r.y * r.z))));
    const float c = std::atan2(2.0f * (r.x * r.y + r.w * r.z), 1.0f - 2.0f * (r.x * r.x + r.z * r.z));
    // Samples at 1.0 and 1.5 seconds give a factor of 2, so a turn of 0.1 radians is reported as
    // 0.2 radians per second.
    const double elapsed = now - m_PreviousTime;
    // Rates over the time that passed, not the time still to come: a rotation keeps its sign.
    const float f = m_PreviousTime > 0.0 && elapsed > 0.0 ? static_cast<float>(1.0 / elapsed) : 0.0f;
    rotationRate = Vector3f(a * f, b * f, c * f);
    m_PreviousAttitude = attitude;
    m_PreviousTime = now;
}
