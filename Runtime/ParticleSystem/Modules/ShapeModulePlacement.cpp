/*
 * Gives new particles their positions and directions, four at a time. PlaceParticles builds one
 * context for the batch and picks a placer by shape type; the box placers here draw points in a
 * unit cube and pass them to FinishBatch, which randomises, transforms and stores them. They share
 * the module's random stream, so the number and order of draws decide what a seed produces.
 * Positions are added to what the storage holds, while velocities are overwritten. Mesh shapes
 * need the geometry that PrepareForUpdate acquires beforehand.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ShapeArcPlacement.h"
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/ShapeMeshPlacement.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeTextureSampler.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

using namespace shape4;

namespace
{
// Adds a * (target - d) to d, lane by lane.
void MoveTowards(ShapeBlock& d, const ShapeBlock& target, float amount)
{
    // An amount of 0 leaves d alone and 1 replaces it with the target. Values between give a
    // vector that is no longer of unit length; FinishBatch normalises it after the shape matrix.
    for (int i = 0; i < 4; ++i)
    {
        d.x[i] += amount * (target.x[i] - d.x[i]);
        d.y[i] += amount * (target.y[i] - d.y[i]);
        d.z[i] += amount * (target.z[i] - d.z[i]);
    }
}

// Lanes of almost no length become (0, 0, 1). The inner Select feeds 1 to the reciprocal root in
// those lanes, so it does not work on zero.
void NormalizeOrForward(ShapeBlock& d)
{
    using namespace math;
    const float4 x = Load4(d.x), y = Load4(d.y), z = Load4(d.z);
    const float4 lengthSquared = x * x + y * y + z * z;
    const float4 usable = CmpGT(lengthSquared, Splat(1e-30f));
    const float4 inverse = ReciprocalSqrt(Select(usable, lengthSquared, Splat(1.0f)));
    Store4(d.x, Select(usable, x * inverse, Splat(0.0f)));
    Store4(d.y, Select(usable, y * inverse, Splat(0.0f)));
    Store4(d.z, Select(usable, z * inverse, Splat(1.0f)));
}

// Cheaper relative of NormalizeOrForward: replaces near-zero lanes by (0, 0, 1) and leaves the
// others at their own length.
void ForwardWhereZero(ShapeBlock& d)
{
    using namespace math;
    const float4 x = Load4(d.x), y = Load4(d.y), z = Load4(d.z);
    const float4 usable = CmpGT(x * x + y * y + z * z, Splat(1e-30f));
    Store4(d.x, Select(usable, x, Splat(0.0f)));
    Store4(d.y, Select(usable, y, Splat(0.0f)));
    Store4(d.z, Select(usable, z, Splat(1.0f)));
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
        // A height spread evenly over -1 to 1 makes the points uniform over the sphere. With u2 of
        // 0.75, z is 0.5 and the ring radius r about 0.866; fmax keeps rounding from putting a
        // negative under the root.
        const float z = 2.0f * u2[i] - 1.0f;
        const float r = std::sqrt(std::fmax(1.0f - z * z, 0.0f));
        v.x[i] = r * c[i];
        v.y[i] = r * s[i];
        v.z[i] = z;
    }
    return v;
}

// Box (5): a point in the unit cube; rectangle (18): in the unit square, and it never writes
// rotation axes.
void PlaceBoxVolume(ShapeBatchContext context, bool flat)
{
    // The context is passed by value, so this switches off the axis for this call's copy alone.
    if (flat)
        context.deriveAxis = false;
    ParticleStorage& particles = *context.particles;
    // Draws are made for four lanes even when fewer particles remain; FinishBatch stores just the
    // lanes that exist.
    for (size_t j = context.startIndex; j < particles.count(); j += 4)
    {
        // The preset 0.5 becomes z 0 after centring, which keeps a rectangle flat and saves it the
        // third draw.
        float u1[4], u2[4], u3[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        DrawUnit(*context.random, u1);
        DrawUnit(*context.random, u2);
        if (!flat)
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
        // The draws themselves, from before the centring, serve as the texture position, so it
        // does not depend on the shape's transform.
        if (context.texture != nullptr)
            context.texture->TintAndKill(particles, j, u1, u2);
    }
}

// Box shell (15) on a face across the drawn axis, box edge (16) on an edge along it; the thickness
// pulls each coordinate towards the cube's minimum corner.
void PlaceBoxSurface(const ShapeBatchContext& context, const Vector3f& thickness, bool edge)
{
    ParticleStorage& particles = *context.particles;
    const float t[3] = {thickness.x, thickness.y, thickness.z};
    for (size_t j = context.startIndex; j < particles.count(); j += 4)
    {
        // Seven draws per group of four: three coordinates, one axis, three thickness values.
        // Reordering them changes the placement for a given seed.
        float u[3][4], r[3][4];
        for (int a = 0; a < 3; ++a)
            DrawUnit(*context.random, u[a]);
        // The axis comes from the raw integers of the new state, with the remainder by 3 picking
        // x, y or z.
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
                // On a shell the drawn axis is snapped to 0 or 1 and the other two stay free; on
                // an edge it is the reverse. A snapped 1 with thickness 0.2 and r of 0.5 becomes
                // 0.9, which centres to 0.4. A snapped 0 stays 0 whatever the thickness.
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
        // Uses the coordinates after snapping and thickness, so the texture position matches the
        // placed point.
        if (context.texture != nullptr)
            context.texture->TintAndKill(particles, j, c[0], c[1]);
    }
}

} // namespace

// Composes shape scale, rotation and the module's own scale, with the last applied to a point
// first. The rotation is written out from the quaternion's components.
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
        // The position takes the shape scale too: a position x of 2 with a shape scale x of 3
        // moves the shape by 6.
        matrix[r][3] = shape[r] * position[r];
    }
}

// The context borrows pointers to the particles and the module's random stream, so both must
// outlive it. The texture stays null until PlaceParticles sets it.
ShapeBatchContext MakeShapeBatchContext(ShapeModule& module, ParticleStorage& particles,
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
    // Fills context.matrix, which the product below reads.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            context.placement[r][c] = context.frame[0][r] * context.matrix[0][c] +
                                      context.frame[1][r] * context.matrix[1][c] +
                                      context.frame[2][r] * context.matrix[2][c];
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
    using namespace math;
    const float4 u = DrawUnit4(random);
    // A positive step limits the result to multiples of it. Range 360 with step 90 has 4 slots, so
    // a draw of 0.6 gives floor(2.4), which is 2, and the value 180. Range 100 with step 30 rounds
    // up to 4 slots: 0, 30, 60 and 90.
    if (step > 0.0f)
        Store4(out, Splat(step) * shape4::Floor(u * Splat(std::ceil(range / step))));
    else
        Store4(out, Splat(range) * u);
}

// Last stage for four particles starting at first. p and d come in shape space and are changed in
// place by the random and spherical amounts. Callers must pass a first below particles.count(), or
// the lane count wraps around.
void FinishBatch(const ShapeBatchContext& context, size_t first, ShapeBlock& p, ShapeBlock& d,
                 float randomDirectionAmount)
{
    ParticleStorage& particles = *context.particles;
    const bool alignRotation = context.alignToDirection && particles.uses3DRotation;
    const bool deriveAxis = context.deriveAxis && particles.usesAxisOfRotation;
    // The blends below mix with unit vectors, and the rotation and axis code reads d directly, so
    // in those cases d must have unit length now.
    if (randomDirectionAmount > 0.0f || context.sphericalDirectionAmount > 0.0f || alignRotation || deriveAxis)
        NormalizeOrForward(d);
    else
        // Nothing reads the shape-space length, and the direction is normalised after the shape
        // matrix: only a zero direction needs its stand-in.
        ForwardWhereZero(d);
    // Drawn just when the amount is above 0, so switching it on shifts the later draws of the
    // stream.
    if (randomDirectionAmount > 0.0f)
        MoveTowards(d, RandomUnitVectors(*context.random), randomDirectionAmount);
    if (context.sphericalDirectionAmount > 0.0f)
    {
        // Taken before the random offset below, so outward means away from the shape's origin at
        // the undisturbed point.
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

    const float(*m)[4] = context.matrix;
    const float(*f)[3] = context.frame;
    // Four-wide transforms; the stores below only touch particles that exist.
    using namespace math;
    const float4 px = Load4(p.x), py = Load4(p.y), pz = Load4(p.z);
    const float4 dx = Load4(d.x), dy = Load4(d.y), dz = Load4(d.z);
    const float(*fm)[4] = context.placement;
    float4 direction[3];
    float moved[3][4], velocity[3][4];
    for (int r = 0; r < 3; ++r)
    {
        // Directions cannot use the merged matrix as positions do: they are normalised between the
        // shape matrix and the frame.
        Store4(moved[r], Splat(fm[r][0]) * px + Splat(fm[r][1]) * py + Splat(fm[r][2]) * pz + Splat(fm[r][3]));
        direction[r] = Splat(m[r][0]) * dx + Splat(m[r][1]) * dy + Splat(m[r][2]) * dz;
    }
    const float4 lengthSquared =
        direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
    // A shape scale can flatten a direction to nothing, for example (0, 0, 1) with a z scale of 0;
    // such lanes fall back to +z.
    const float4 usable = CmpGT(lengthSquared, Splat(1e-30f));
    const float4 inverse = ReciprocalSqrt(Select(usable, lengthSquared, Splat(1.0f)));
    direction[0] = Select(usable, direction[0] * inverse, Splat(0.0f));
    direction[1] = Select(usable, direction[1] * inverse, Splat(0.0f));
    direction[2] = Select(usable, direction[2] * inverse, Splat(1.0f));
    for (int r = 0; r < 3; ++r)
    {
        Store4(velocity[r],
               Splat(f[0][r]) * direction[0] + Splat(f[1][r]) * direction[1] + Splat(f[2][r]) * direction[2]);
    }
    const size_t end = particles.count();
    // With 10 particles and first at 8, two lanes are stored.
    const size_t lanes = end - first < 4 ? end - first : 4;
    for (int r = 0; r < 3; ++r)
    {
        float* position = particles.position[r].data() + first;
        float* speed = particles.velocity[r].data() + first;
        // A full group can be stored in one go; a shorter one is written singly, because a
        // four-wide store would run past the last particle.
        if (lanes == 4)
        {
            Store4(position, Load4(position) + Load4(moved[r]));
            Store4(speed, Load4(velocity[r]));
            continue;
        }
        for (size_t i = 0; i < lanes; ++i)
        {
            position[i] += moved[r][i];
            speed[i] = velocity[r][i];
        }
    }

    if (alignRotation)
        for (size_t i = 0; i < lanes; ++i)
        {
            const float x = d.x[i], y = d.y[i], z = d.z[i];
            const float h2 = x * x + z * z;
            float sigma = y, kappa = 0.0f;
            // A direction straight up or down has no heading in the x-z plane, and dividing by h
            // would divide by zero, so sigma and kappa keep the values preset above.
            if (h2 > 1e-30f)
            {
                const float h = std::sqrt(h2);
                sigma = -x / h;
                kappa = z / h;
            }
            // A direction along +x has sigma -1 and kappa 0, which adds 0 to the first angle and a
            // quarter turn to the second.
            particles.rotation[0][first + i] += Atan2(-y, kappa * z - sigma * x);
            particles.rotation[1][first + i] += Atan2(-sigma, -kappa);
        }
    if (deriveAxis)
        for (size_t i = 0; i < lanes; ++i)
        {
            // The direction turned by a quarter in the x-y plane: (1, 0, 0) gives the axis (0, 1,
            // 0).
            float ax = -d.y[i], ay = d.x[i];
            if (ax * ax + ay * ay <= 0.01f)
            {
                // A direction close to the z axis leaves too little in x and y, so the offset from
                // this placement stands in. If that is short too, the axis becomes +y.
                ax = -moved[1][i];
                ay = moved[0][i];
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
            particles.axisOfRotation[0][first + i] = ax;
            particles.axisOfRotation[1][first + i] = ay;
            particles.axisOfRotation[2][first + i] = 0.0f;
        }
}

void PlaceParticles(ShapeModule& module, ParticleSystemState& state, ParticleStorage& particles,
                    const ShapeEmissionTiming& timing, const ShapeEmissionFrame& frame, size_t startIndex,
                    bool deriveAxis, size_t count)
{
    // Nothing new to place, so no draw is spent and the counter stays as it is.
    if (startIndex >= particles.count())
        return;
    ShapeBatchContext context =
        MakeShapeBatchContext(module, particles, state, timing, frame, startIndex, deriveAxis, count);
    // Lives until the function returns, since the context keeps a pointer to it while the placers
    // run.
    const ShapeTextureSampler texture(module);
    if (texture.HasTexture())
        context.texture = &texture;

    switch (module.type)
    {
        case kShapeBox:
            PlaceBoxVolume(context, false);
            break;
        case kShapeBoxShell:
            PlaceBoxSurface(context, module.boxThickness, false);
            break;
        case kShapeBoxEdge:
            PlaceBoxSurface(context, module.boxThickness, true);
            break;
        case kShapeRectangle:
            PlaceBoxVolume(context, true);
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
        default:
            // Legacy values also land here and place nothing. The counter moves on by the caller's
            // count, and only after a successful mesh placement, so a batch without geometry does
            // not use up sequence positions.
            if (IsMeshShapeType(module.type) && PlaceMeshShape(module, context))
                module.m_SequentialEmissionCount += static_cast<uint32_t>(count);
            break;
    }
}
