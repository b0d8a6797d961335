/*
 * Turns linear progress into eased progress with one formula per ease. The ends return before any
 * formula runs, so rounding in the sine curves cannot shift them.
 */
#include "Platform/Tweens/Ease.h"
#include <cmath>

namespace
{
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;
} // namespace

float Ease_Evaluate(int32_t ease, float t)
{
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease == kEaseUnset ? kDefaultEase : ease)
    {
        case kEaseInSine:
            return 1.0f - std::cos(t * kHalfPi);
        case kEaseOutSine:
            return std::sin(t * kHalfPi);
        case kEaseInOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case kEaseInQuad:
            return t * t;
        case kEaseOutQuad:
            return -t * (t - 2.0f);
        case kEaseInOutQuad:
            // The halves meet at 0.5. For t = 0.75 the second gives -1 + 2.5 * 0.75 = 0.875.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case kEaseInCubic:
            return t * t * t;
        case kEaseOutCubic:
        {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case kEaseInOutCubic:
        {
            if (t < 0.5f)
                return 4.0f * t * t * t;
            // Maps the second half onto -1..0: t = 0.75 gives u = -0.5 and a result of 0.9375.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        default:
            return t;
    }
}
