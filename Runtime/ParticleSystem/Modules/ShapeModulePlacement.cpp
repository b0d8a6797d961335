#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ShapeArcPlacement.h"
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/ShapeMeshPlacement.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeTextureSampler.h"
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

using namespace shape4;

namespace
{
// Adds a * (target - d) to d, lane by lane.
void MoveTowards(ShapeBlock& d, const ShapeBlock& target, float amount)
{
    for (int i = 0; i < 4; ++i)
    {
        d.x[i] += amount * (target.x[i] - d.x[i]);
        d.y[i] += amount * (target.y[i] - d.y[i]);
        d.z[i] += amount * (target.z[i] - d.z[i]);
    }
}

void NormalizeOrForward(ShapeBlock& d)
{
    for (int i = 0; i < 4; ++i)
    {
        const float lengthSquared = d.x[i] * d.x[i] + d.y[i] * d.y[i] + d.z[i] * d.z[i];
        if (lengthSquared > 1e-30f)
        {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            d.x[i] *= inverse;
            d.y[i] *= inverse;
            d.z[i] *= inverse;
        }
        else
        {
            d.x[i] = 0.0f;
            d.y[i] = 0.0f;
            d.z[i] = 1.0f;
        }
    }
}

// Two draws: a unit vector uniform over the sphere.
ShapeBlock RandomUnitVectors(Rand4& random)
{
    float u1[4], u2[4], phi[4], s[4], c[4];
    DrawUnit(random, u1);
    DrawUnit(random, u2);
    for (int i = 0; i < 4; ++i)
        phi[i] = kTwoPi * u1[i];
    SinCos4(phi, s, c);
    ShapeBlock v;
    for (int i = 0; i < 4; ++i)
    {
        const float z = 2.0f * u2[i] - 1.0f;
        const float r = std::sqrt(std::fmax(1.0f - z * z, 0.0f));
        v.x[i] = r * c[i];
        v.y[i] = r * s[i];
        v.z[i] = z;
    }
    return v;
}

void Rotate(const float m[3][3], float x, float y, float z, float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[0][r] * x + m[1][r] * y + m[2][r] * z;
}

// Box (5): a point in the unit cube.
void PlaceBox(const ShapeBatchContext& context)
{
    ParticleSystemParticleArrays& particles = *context.particles;
    for (size_t j = context.startIndex; j < particles.count(); j += 4)
    {
        float u1[4], u2[4], u3[4];
        DrawUnit(*context.random, u1);
        DrawUnit(*context.random, u2);
        DrawUnit(*context.random, u3);
        ShapeBlock p, d;
        for (int i = 0; i < 4; ++i)
        {
            p.x[i] = u1[i] - 0.5f;
            p.y[i] = u2[i] - 0.5f;
            p.z[i] = u3[i] - 0.5f;
            d.x[i] = 0.0f;
            d.y[i] = 0.0f;
            d.z[i] = 1.0f;
        }
        FinishBatch(context, j, p, d, context.randomDirectionAmount);
        if (context.texture != nullptr)
            context.texture->TintAndKill(particles, j, u1, u2);
    }
}

// Box shell (15) on a face across the drawn axis, box edge (16) on an edge along it; the thickness
// pulls each coordinate towards the cube's minimum corner.
void PlaceBoxSurface(const ShapeBatchContext& context, const Vector3f& thickness, bool edge)
{
    ParticleSystemParticleArrays& particles = *context.particles;
    const float t[3] = {thickness.x, thickness.y, thickness.z};
    for (size_t j = context.startIndex; j < particles.count(); j += 4)
    {
        float u[3][4], r[3][4];
        for (int a = 0; a < 3; ++a)
            DrawUnit(*context.random, u[a]);
        context.random->Next();
        uint32_t faceAxis[4];
        for (int i = 0; i < 4; ++i)
            faceAxis[i] = context.random->w[i] % 3u;
        for (int a = 0; a < 3; ++a)
            DrawUnit(*context.random, r[a]);
        float c[3][4];
        for (int a = 0; a < 3; ++a)
            for (int i = 0; i < 4; ++i)
            {
                const float snapped = u[a][i] >= 0.5f ? 1.0f : 0.0f;
                const bool along = faceAxis[i] == static_cast<uint32_t>(a);
                c[a][i] = (along != edge ? snapped : u[a][i]) * (1.0f - t[a] * r[a][i]);
            }
        ShapeBlock p, d;
        for (int i = 0; i < 4; ++i)
        {
            p.x[i] = c[0][i] - 0.5f;
            p.y[i] = c[1][i] - 0.5f;
            p.z[i] = c[2][i] - 0.5f;
            d.x[i] = 0.0f;
            d.y[i] = 0.0f;
            d.z[i] = 1.0f;
        }
        FinishBatch(context, j, p, d, context.randomDirectionAmount);
        if (context.texture != nullptr)
            context.texture->TintAndKill(particles, j, c[0], c[1]);
    }
}

// Rectangle (18): a point in the unit square; it never writes rotation axes.
void PlaceRectangle(ShapeBatchContext context)
{
    context.deriveAxis = false;
    ParticleSystemParticleArrays& particles = *context.particles;
    for (size_t j = context.startIndex; j < particles.count(); j += 4)
    {
        float u1[4], u2[4];
        DrawUnit(*context.random, u1);
        DrawUnit(*context.random, u2);
        ShapeBlock p, d;
        for (int i = 0; i < 4; ++i)
        {
            p.x[i] = u1[i] - 0.5f;
            p.y[i] = u2[i] - 0.5f;
            p.z[i] = 0.0f;
            d.x[i] = 0.0f;
            d.y[i] = 0.0f;
            d.z[i] = 1.0f;
        }
        FinishBatch(context, j, p, d, context.randomDirectionAmount);
        if (context.texture != nullptr)
            context.texture->TintAndKill(particles, j, u1, u2);
    }
}
} // namespace

void BuildShapeMatrix(const ShapeModule& module, const Vector3f& shapeScale, float matrix[3][4])
{
    const Quaternionf q = ShapeRotationFromEuler(module.m_Rotation);
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float rotation[3][3] = {
        {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y)},
        {2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x)},
        {2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y)},
    };
    const float scale[3] = {module.m_Scale.x, module.m_Scale.y, module.m_Scale.z};
    const float shape[3] = {shapeScale.x, shapeScale.y, shapeScale.z};
    const float position[3] = {module.m_Position.x, module.m_Position.y, module.m_Position.z};
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            matrix[r][c] = shape[r] * rotation[r][c] * scale[c];
        matrix[r][3] = shape[r] * position[r];
    }
}

ShapeBatchContext MakeShapeBatchContext(ShapeModule& module, ParticleSystemParticleArrays& particles,
                                        const ParticleSystemState& state, const ShapeEmissionTiming& timing,
                                        const ShapeEmissionFrame& frame, size_t startIndex, bool deriveAxis,
                                        size_t count)
{
    ShapeBatchContext context;
    context.particles = &particles;
    context.random = &module.m_Random;
    context.texture = nullptr;
    for (int c = 0; c < 3; ++c)
    {
        context.frame[c][0] = frame.axis[c].x;
        context.frame[c][1] = frame.axis[c].y;
        context.frame[c][2] = frame.axis[c].z;
    }
    BuildShapeMatrix(module, state.shapeScale, context.matrix);
    context.randomDirectionAmount = module.randomDirectionAmount;
    context.sphericalDirectionAmount = module.sphericalDirectionAmount;
    context.randomPositionAmount = module.randomPositionAmount;
    context.alignToDirection = module.alignToDirection;
    context.deriveAxis = deriveAxis;
    context.timing = timing;
    context.startIndex = startIndex;
    context.count = count;
    return context;
}

void RandomArcValue(Rand4& random, float range, float step, float out[4])
{
    float u[4];
    DrawUnit(random, u);
    if (step > 0.0f)
    {
        const float steps = std::ceil(range / step);
        for (int i = 0; i < 4; ++i)
            out[i] = step * Floor(u[i] * steps);
    }
    else
        for (int i = 0; i < 4; ++i)
            out[i] = range * u[i];
}

void FinishBatch(const ShapeBatchContext& context, size_t first, ShapeBlock& p, ShapeBlock& d,
                 float randomDirectionAmount)
{
    NormalizeOrForward(d);
    if (randomDirectionAmount > 0.0f)
        MoveTowards(d, RandomUnitVectors(*context.random), randomDirectionAmount);
    if (context.sphericalDirectionAmount > 0.0f)
    {
        ShapeBlock outward = p;
        NormalizeOrForward(outward);
        MoveTowards(d, outward, context.sphericalDirectionAmount);
    }
    if (context.randomPositionAmount > 0.0f)
    {
        const ShapeBlock offset = RandomUnitVectors(*context.random);
        for (int i = 0; i < 4; ++i)
        {
            p.x[i] += context.randomPositionAmount * offset.x[i];
            p.y[i] += context.randomPositionAmount * offset.y[i];
            p.z[i] += context.randomPositionAmount * offset.z[i];
        }
    }

    ParticleSystemParticleArrays& particles = *context.particles;
    const float(*m)[4] = context.matrix;
    const size_t end = particles.count();
    for (int i = 0; i < 4 && first + i < end; ++i)
    {
        const size_t index = first + i;
        float shaped[3], moved[3];
        for (int r = 0; r < 3; ++r)
            shaped[r] = m[r][0] * p.x[i] + m[r][1] * p.y[i] + m[r][2] * p.z[i] + m[r][3];
        Rotate(context.frame, shaped[0], shaped[1], shaped[2], moved);
        for (int r = 0; r < 3; ++r)
            particles.position[r][index] += moved[r];

        float direction[3];
        for (int r = 0; r < 3; ++r)
            direction[r] = m[r][0] * d.x[i] + m[r][1] * d.y[i] + m[r][2] * d.z[i];
        const float lengthSquared =
            direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
        if (lengthSquared > 1e-30f)
        {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            for (float& component : direction)
                component *= inverse;
        }
        else
        {
            direction[0] = 0.0f;
            direction[1] = 0.0f;
            direction[2] = 1.0f;
        }
        float velocity[3];
        Rotate(context.frame, direction[0], direction[1], direction[2], velocity);
        for (int r = 0; r < 3; ++r)
            particles.velocity[r][index] = velocity[r];

        if (context.alignToDirection && particles.uses3DRotation)
        {
            const float x = d.x[i], y = d.y[i], z = d.z[i];
            const float h2 = x * x + z * z;
            float sigma = y, kappa = 0.0f;
            if (h2 > 1e-30f)
            {
                const float h = std::sqrt(h2);
                sigma = -x / h;
                kappa = z / h;
            }
            particles.rotation[0][index] += Atan2(-y, kappa * z - sigma * x);
            particles.rotation[1][index] += Atan2(-sigma, -kappa);
        }
        if (context.deriveAxis && particles.usesAxisOfRotation)
        {
            float ax = -d.y[i], ay = d.x[i];
            if (ax * ax + ay * ay <= 0.01f)
            {
                ax = -moved[1];
                ay = moved[0];
            }
            const float axisSquared = ax * ax + ay * ay;
            if (axisSquared <= 0.01f)
            {
                ax = 0.0f;
                ay = 1.0f;
            }
            else
            {
                const float inverse = 1.0f / std::sqrt(axisSquared);
                ax *= inverse;
                ay *= inverse;
            }
            particles.axisOfRotation[0][index] = ax;
            particles.axisOfRotation[1][index] = ay;
            particles.axisOfRotation[2][index] = 0.0f;
        }
    }
}

void PlaceParticles(ShapeModule& module, ParticleSystemState& state, ParticleSystemParticleArrays& particles,
                    const ShapeEmissionTiming& timing, const ShapeEmissionFrame& frame, size_t startIndex,
                    bool deriveAxis, size_t count)
{
    if (startIndex >= particles.count())
        return;
    ShapeBatchContext context =
        MakeShapeBatchContext(module, particles, state, timing, frame, startIndex, deriveAxis, count);
    const ShapeTextureSampler texture(module);
    if (texture.HasTexture())
        context.texture = &texture;

    switch (module.type)
    {
        case kShapeBox:
            PlaceBox(context);
            break;
        case kShapeBoxShell:
            PlaceBoxSurface(context, module.boxThickness, false);
            break;
        case kShapeBoxEdge:
            PlaceBoxSurface(context, module.boxThickness, true);
            break;
        case kShapeRectangle:
            PlaceRectangle(context);
            break;
        case kShapeSphere:
        case kShapeHemisphere:
        case kShapeCone:
        case kShapeConeVolume:
        case kShapeCircle:
        case kShapeSingleSidedEdge:
        case kShapeDonut:
            PlaceArcShape(module, context);
            break;
        case kShapeMesh:
        case kShapeMeshRenderer:
        case kShapeSkinnedMeshRenderer:
        case kShapeSprite:
        case kShapeSpriteRenderer:
            if (PlaceMeshShape(module, context))
                module.m_SequentialEmissionCount += static_cast<uint32_t>(count);
            break;
        default:
            break;
    }
}
