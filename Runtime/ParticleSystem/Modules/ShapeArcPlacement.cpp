#include "Runtime/ParticleSystem/Modules/ShapeArcPlacement.h"
#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/Modules/ShapeTextureSampler.h"
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"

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
        SinCos4(theta, s, c);
        switch (type)
        {
            case kShapeSphere:
            case kShapeHemisphere:
            {
                float uz[4], ur[4];
                DrawUnit(random, uz);
                DrawUnit(random, ur);
                for (int i = 0; i < 4; ++i)
                {
                    const float zDraw = type == kShapeHemisphere ? 0.5f + 0.5f * uz[i] : uz[i];
                    const float z = 2.0f * zDraw - 1.0f;
                    const float w = std::sqrt(std::fmax(1.0f - z * z, 0.0f));
                    d.x[i] = w * c[i];
                    d.y[i] = w * s[i];
                    d.z[i] = z;
                    const float m = cubedInner * ur[i] + (1.0f - ur[i]);
                    const float f = m > 0.0f ? radius * CubeRoot(m) : 0.0f;
                    p.x[i] = f * d.x[i];
                    p.y[i] = f * d.y[i];
                    p.z[i] = f * d.z[i];
                    u[i] = theta[i] / kTwoPi;
                    v[i] = zDraw;
                }
                break;
            }
            case kShapeCone:
            case kShapeConeVolume:
            {
                float ur[4], second[4], third[4];
                DrawUnit(random, ur);
                const bool volume = type == kShapeConeVolume;
                const bool scatter = !volume && coneRandomDirection > 0.0f;
                if (volume)
                    DrawUnit(random, second);
                float ps[4] = {0, 0, 0, 0}, pc[4] = {1, 1, 1, 1};
                if (scatter)
                {
                    DrawUnit(random, second);
                    DrawUnit(random, third);
                    float psi[4];
                    for (int i = 0; i < 4; ++i)
                        psi[i] = 6.2831855f * second[i];
                    SinCos4(psi, ps, pc);
                }
                for (int i = 0; i < 4; ++i)
                {
                    const float sq = innerFactor * ur[i] + (1.0f - ur[i]);
                    const float r = std::sqrt(sq);
                    float bx = r * c[i], by = r * s[i];
                    u[i] = sq * c[i] * 0.5f + 0.5f;
                    v[i] = sq * s[i] * 0.5f + 0.5f;
                    p.x[i] = radius * bx;
                    p.y[i] = radius * by;
                    p.z[i] = 0.0f;
                    if (scatter)
                    {
                        const float sigma = std::sqrt(0.001f * third[i] + (1.0f - third[i]));
                        bx += coneRandomDirection * (sigma * pc[i] - bx);
                        by += coneRandomDirection * (sigma * ps[i] - by);
                    }
                    d.x[i] = bx * sinAngle;
                    d.y[i] = by * sinAngle;
                    d.z[i] = cosAngle;
                    if (volume)
                    {
                        const float l2 = d.x[i] * d.x[i] + d.y[i] * d.y[i] + d.z[i] * d.z[i];
                        const float scale = l2 > 1e-30f ? length * second[i] / std::sqrt(l2) : 0.0f;
                        p.x[i] += scale * d.x[i];
                        p.y[i] += scale * d.y[i];
                        p.z[i] += scale * d.z[i];
                    }
                }
                break;
            }
            case kShapeCircle:
            {
                float ur[4];
                DrawUnit(random, ur);
                const float inner = (1.0f - thickness) * (1.0f - thickness);
                for (int i = 0; i < 4; ++i)
                {
                    const float r = std::sqrt(inner + (1.0f - inner) * ur[i]);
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

    ParticleSystemParticleArrays& particles = *context.particles;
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
