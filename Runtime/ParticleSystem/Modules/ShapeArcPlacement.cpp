#include "Runtime/ParticleSystem/Modules/ShapeArcPlacement.h"
#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/Modules/ShapeTextureSampler.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

using namespace shape4;

namespace
{
enum ArcMode
{
    kArcRandom = 0,
    kArcLoop = 1,
    kArcPingPong = 2,
    kArcBurstSpread = 3,
};

// How the angle (or the edge position) of each particle is found; the same rule for every shape.
struct ArcRule
{
    ArcMode mode;
    float range;
    float step;
    // The phase in range units at the end and at the start of the step.
    float phaseEnd;
    float phaseStart;
    float burstReciprocal;

    void Angles(const ShapeBatchContext& context, size_t first, float out[4]) const
    {
        if (mode == kArcRandom)
        {
            RandomArcValue(*context.random, range, step, out);
            return;
        }
        for (int lane = 0; lane < 4; ++lane)
        {
            const size_t i = first - context.startIndex + lane;
            if (mode == kArcBurstSpread)
            {
                float theta = range * (static_cast<float>(i) * burstReciprocal);
                if (step > 0.0f)
                    theta = step * Floor(theta / step);
                out[lane] = theta;
                continue;
            }
            float theta = phaseEnd + EmissionStepFraction(context.timing, i) * (phaseStart - phaseEnd);
            if (step > 0.0f)
                theta = step * Floor(theta / step);
            // An empty range has nowhere to wrap to: everything sits at 0.
            if (!(range > 0.0f))
            {
                out[lane] = 0.0f;
                continue;
            }
            if (mode == kArcLoop)
            {
                float wrapped = theta - range * std::trunc(theta / range);
                if (wrapped < 0.0f)
                    wrapped += range;
                out[lane] = wrapped;
            }
            else
            {
                const float reciprocal = 1.0f / range;
                float h = std::fabs(theta * reciprocal - 2.0f * std::trunc(theta / (2.0f * range)));
                if (h >= 1.0f)
                    h = 2.0f - h - 0.000001f;
                out[lane] = range * (h - Floor(h));
            }
        }
    }
};

ArcMode ModeOf(int32_t mode)
{
    return mode == 0 ? kArcRandom : (mode == 1 ? kArcLoop : (mode == 2 ? kArcPingPong : kArcBurstSpread));
}

float BurstReciprocal(size_t count, bool fullCircle)
{
    const float h = fullCircle ? static_cast<float>(count) : (count == 1 ? 1.0f : static_cast<float>(count) - 1.0f);
    return h > 0.0f ? 1.0f / h : 0.0f;
}

// The shape formulas of one batch after its angle: fill p, d and the texture coordinates.
struct ArcShape
{
    int32_t type;
    float radius;
    float thickness;
    float cubedInner;
    float innerFactor;
    float sinAngle;
    float cosAngle;
    float length;
    float donutRadius;
    float coneRandomDirection;

    void Fill(Rand4& random, const float theta[4], ShapeBlock& p, ShapeBlock& d, float u[4], float v[4]) const
    {
        float s[4], c[4];
        {
            math::float4 sine;
            math::Store4(c, SinCos(math::Load4(theta), sine));
            math::Store4(s, sine);
        }
        switch (type)
        {
            case kShapeSphere:
            case kShapeHemisphere:
            {
                using namespace math;
                const float4 uz = DrawUnit4(random), ur = DrawUnit4(random);
                const float4 zDraw = type == kShapeHemisphere ? Splat(0.5f) + Splat(0.5f) * uz : uz;
                const float4 z = Splat(2.0f) * zDraw - Splat(1.0f);
                const float4 w = Sqrt(Splat(1.0f) - z * z);
                const float4 sine = Load4(s), cosine = Load4(c);
                const float4 dx = w * cosine, dy = w * sine;
                const float4 m = Splat(cubedInner) * ur + (Splat(1.0f) - ur);
                const float4 positive = CmpGT(m, Splat(0.0f));
                const float4 f = Select(positive, Splat(radius) * CubeRoot(Select(positive, m, Splat(1.0f))), Splat(0.0f));
                Store4(d.x, dx);
                Store4(d.y, dy);
                Store4(d.z, z);
                Store4(p.x, f * dx);
                Store4(p.y, f * dy);
                Store4(p.z, f * z);
                Store4(u, Load4(theta) * Splat(1.0f / kTwoPi));
                Store4(v, zDraw);
                break;
            }
            case kShapeCone:
            {
                using namespace math;
                const float4 ur = DrawUnit4(random);
                const float4 area = Splat(innerFactor) * ur + (Splat(1.0f) - ur);
                const float4 root = Sqrt(area);
                const float4 sine = Load4(s), cosine = Load4(c);
                float4 bx = root * cosine, by = root * sine;
                Store4(u, area * cosine * Splat(0.5f) + Splat(0.5f));
                Store4(v, area * sine * Splat(0.5f) + Splat(0.5f));
                Store4(p.x, Splat(radius) * bx);
                Store4(p.y, Splat(radius) * by);
                Store4(p.z, Splat(0.0f));
                if (coneRandomDirection > 0.0f)
                {
                    const float4 psi = Splat(6.2831855f) * DrawUnit4(random);
                    const float4 uSigma = DrawUnit4(random);
                    const float4 sigma = Sqrt(Splat(0.001f) * uSigma + (Splat(1.0f) - uSigma));
                    float4 psiSine;
                    const float4 psiCosine = SinCos(psi, psiSine);
                    const float4 a = Splat(coneRandomDirection);
                    bx = bx + a * (sigma * psiCosine - bx);
                    by = by + a * (sigma * psiSine - by);
                }
                Store4(d.x, bx * Splat(sinAngle));
                Store4(d.y, by * Splat(sinAngle));
                Store4(d.z, Splat(cosAngle));
                break;
            }
            case kShapeConeVolume:
            {
                float ur[4], second[4];
                DrawUnit(random, ur);
                DrawUnit(random, second);
                float area[4], root[4];
                for (int i = 0; i < 4; ++i)
                    area[i] = innerFactor * ur[i] + (1.0f - ur[i]);
                Sqrt4(area, root);
                for (int i = 0; i < 4; ++i)
                {
                    const float bx = root[i] * c[i], by = root[i] * s[i];
                    u[i] = area[i] * c[i] * 0.5f + 0.5f;
                    v[i] = area[i] * s[i] * 0.5f + 0.5f;
                    d.x[i] = bx * sinAngle;
                    d.y[i] = by * sinAngle;
                    d.z[i] = cosAngle;
                    const float l2 = d.x[i] * d.x[i] + d.y[i] * d.y[i] + d.z[i] * d.z[i];
                    const float scale = l2 > 1e-30f ? length * second[i] / std::sqrt(l2) : 0.0f;
                    p.x[i] = radius * bx + scale * d.x[i];
                    p.y[i] = radius * by + scale * d.y[i];
                    p.z[i] = scale * d.z[i];
                }
                break;
            }
            case kShapeCircle:
            {
                float ur[4];
                DrawUnit(random, ur);
                const float inner = (1.0f - thickness) * (1.0f - thickness);
                float area[4], root[4];
                for (int i = 0; i < 4; ++i)
                    area[i] = inner + (1.0f - inner) * ur[i];
                Sqrt4(area, root);
                for (int i = 0; i < 4; ++i)
                {
                    const float r = root[i];
                    p.x[i] = radius * r * c[i];
                    p.y[i] = radius * r * s[i];
                    p.z[i] = 0.0f;
                    d.x[i] = c[i];
                    d.y[i] = s[i];
                    d.z[i] = 0.0f;
                    u[i] = r * c[i] * 0.5f + 0.5f;
                    v[i] = r * s[i] * 0.5f + 0.5f;
                }
                break;
            }
            case kShapeDonut:
            {
                float uPhi[4], uD[4], phi[4], sp[4], cp[4];
                DrawUnit(random, uPhi);
                DrawUnit(random, uD);
                for (int i = 0; i < 4; ++i)
                    phi[i] = 6.2831855f * uPhi[i];
                SinCos4(phi, sp, cp);
                for (int i = 0; i < 4; ++i)
                {
                    const float depth = innerFactor + (1.0f - innerFactor) * uD[i];
                    d.x[i] = c[i] * cp[i];
                    d.y[i] = s[i] * cp[i];
                    d.z[i] = sp[i];
                    const float g = radius + depth * donutRadius * cp[i];
                    p.x[i] = g * c[i];
                    p.y[i] = g * s[i];
                    p.z[i] = depth * donutRadius * sp[i];
                    u[i] = depth * cp[i] * 0.5f + 0.5f;
                    v[i] = depth * sp[i] * 0.5f + 0.5f;
                }
                break;
            }
            default:
            {
                // Single-sided edge: theta holds the position along the edge.
                const float reciprocal = 1.0f / radius;
                for (int i = 0; i < 4; ++i)
                {
                    p.x[i] = 2.0f * theta[i] - radius;
                    p.y[i] = 0.0f;
                    p.z[i] = 0.0f;
                    d.x[i] = 0.0f;
                    d.y[i] = 1.0f;
                    d.z[i] = 0.0f;
                    u[i] = theta[i] * reciprocal;
                    v[i] = 0.0f;
                }
                break;
            }
        }
    }
};
} // namespace

void PlaceArcShape(const ShapeModule& module, const ShapeBatchContext& context)
{
    const int32_t type = module.type;
    ArcRule rule;
    if (type == kShapeSingleSidedEdge)
    {
        rule.mode = ModeOf(module.radius.mode);
        rule.range = module.radius.value;
        rule.step = rule.range * module.radius.spread;
        rule.phaseEnd = module.m_RadiusPhase.current;
        rule.phaseStart = module.m_RadiusPhase.previous;
        rule.burstReciprocal = BurstReciprocal(context.count, false);
    }
    else
    {
        const bool sphere = type == kShapeSphere || type == kShapeHemisphere;
        rule.mode = ModeOf(module.arc.mode);
        rule.range = sphere ? module.arc.value / 360.0f * 2.0f * 3.1415927f : module.arc.value * 0.017453292f;
        rule.step = rule.range * module.arc.spread;
        rule.phaseEnd = kTwoPi * module.m_ArcPhase.current;
        rule.phaseStart = kTwoPi * module.m_ArcPhase.previous;
        rule.burstReciprocal = BurstReciprocal(context.count, module.arc.value == 360.0f);
    }

    ArcShape shape;
    shape.type = type;
    shape.radius = module.radius.value;
    shape.thickness = module.radiusThickness;
    shape.cubedInner = std::exp2(3.0f * std::log2(1.0f - module.radiusThickness));
    shape.innerFactor = std::max(1.0f - module.radiusThickness, 0.001f);
    const float angle = module.angle * 0.017453292f;
    shape.sinAngle = std::sin(angle);
    shape.cosAngle = std::cos(angle);
    shape.length = module.length;
    shape.donutRadius = module.donutRadius;
    shape.coneRandomDirection = module.randomDirectionAmount;
    const float finishRandomDirection = type == kShapeCone ? 0.0f : context.randomDirectionAmount;

    ParticleStorage& particles = *context.particles;
    for (size_t j = context.startIndex; j < particles.count(); j += 4)
    {
        float theta[4], u[4], v[4];
        rule.Angles(context, j, theta);
        ShapeBlock p, d;
        shape.Fill(*context.random, theta, p, d, u, v);
        FinishBatch(context, j, p, d, finishRandomDirection);
        if (context.texture != nullptr)
            context.texture->TintAndKill(particles, j, u, v);
    }
}
