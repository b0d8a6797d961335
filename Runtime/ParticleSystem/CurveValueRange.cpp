#include "Runtime/ParticleSystem/CurveValueRange.h"
#include <algorithm>
#include <cmath>

int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) >= 1e-4f)
    {
        const double A = a, B = b, C = c, D = d;
        const double f = B / (3.0 * A);
        const double g = C / (3.0 * A) - f * f;
        const double h = g * g * g;
        const double q = D / (2.0 * A) + f * f * f - C * f / (2.0 * A);
        double x1;
        if (h + q * q > 0.0)
        {
            const double s = std::sqrt(h + q * q);
            // The two cube roots are u and -g/u; take the larger in magnitude so that u is never 0.
            double u = std::cbrt(s - q);
            if (std::fabs(u) < std::fabs(std::cbrt(-s - q)))
                u = std::cbrt(-s - q);
            x1 = u == 0.0 ? -f : u - f - g / u;
        }
        else
        {
            const double r = std::sqrt(-h);
            const double cosine = r > 0.0 ? std::max(-1.0, std::min(1.0, -q / r)) : 1.0;
            x1 = 2.0 * std::sqrt(-g) * std::cos(std::acos(cosine) / 3.0) - f;
        }
        roots[0] = static_cast<float>(x1);
        const double qa = A, qb = A * x1 + B, qc = B * x1 + C + A * x1 * x1;
        const double discriminant = qb * qb - 4.0 * qa * qc;
        if (discriminant < 0.0)
            return 1;
        const double root = std::sqrt(discriminant);
        roots[1] = static_cast<float>((-qb + root) / (2.0 * qa));
        roots[2] = static_cast<float>((-qb - root) / (2.0 * qa));
        return 3;
    }
    if (std::fabs(b) < 1e-5f)
    {
        if (std::fabs(c) <= 1e-5f)
            return 0;
        roots[0] = -d / c;
        return 1;
    }
    const double discriminant = static_cast<double>(c) * c - 4.0 * static_cast<double>(b) * d;
    if (discriminant < 0.0)
        return 0;
    const double root = std::sqrt(discriminant);
    roots[0] = static_cast<float>((-c + root) / (2.0 * b));
    roots[1] = static_cast<float>((-c - root) / (2.0 * b));
    return 2;
}

void FindCurveValueRange(const AnimationCurve& curve, ValueRange& range)
{
    const dynamic_array<Keyframe>& keys = curve.GetKeys();
    if (keys.empty())
        return;
    range.Encapsulate(keys[0].value);
    for (size_t i = 0; i + 1 < keys.size(); ++i)
    {
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, static_cast<int>(i), static_cast<int>(i) + 1, 0.0f);
        const float* k = cache.coeff;
        const auto value = [k](float x) { return k[3] + x * (k[2] + x * (k[1] + x * k[0])); };
        const float length = keys[i + 1].time - keys[i].time;
        float stationary[2];
        int count = 0;
        const float a = 3.0f * k[0], b = 2.0f * k[1], c = k[2];
        if (std::fabs(a) < 1e-5f)
        {
            if (std::fabs(b) > 1e-5f)
                stationary[count++] = -c / b;
        }
        else
        {
            const float discriminant = b * b - 4.0f * a * c;
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                stationary[count++] = (-b + root) / (2.0f * a);
                stationary[count++] = (-b - root) / (2.0f * a);
            }
        }
        for (int r = 0; r < count; ++r)
            if (stationary[r] >= 0.0f && keys[i].time + stationary[r] < keys[i + 1].time)
                range.Encapsulate(value(stationary[r]));
        range.Encapsulate(value(length));
    }
}
