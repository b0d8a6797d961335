/*
 * Writes the start values of new particles in groups of four, for normal emission, script emit
 * requests and replayed past emissions. Start and StartReplayed write straight into the storage
 * and share the helpers that place a group and clear its remaining state; StartFromEmitParams
 * fills records instead, one property at a time. Random values come from stepping a four-lane
 * generator, so the number and order of draws decide the outcome: adding, dropping or moving one
 * changes the values drawn after it. Groups are written whole, so the arrays need room up to the
 * last group's fourth lane.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/GradientByteKernels.h"
#include "Runtime/ParticleSystem/ParticleSubEmitterRequest.h"
#include "Runtime/ParticleSystem/ParticleSystemEmitParams.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Added to a particle's seed, so the rotation sign follows from the seed and takes no draw from
// the generator.
const uint32_t kRotationDirectionOffset = 0xFF2BB1A4u;

// One step of all four lanes: the new words, and their unit values.
Lane4u Draw(Rand4& random)
{
    random.Next();
    return Lane4Load(random.w);
}

Lane4f Unit(Lane4u word)
{
    return RandomUnitFromWords4(word);
}

// Writes array[i] to array[i + 3], whether or not all four belong to new particles.
void Fill(float* array, size_t i, Lane4f value)
{
    Lane4Store(array + i, value);
}

Lane4f Splat(const Vector3f& v, int axis)
{
    return Lane4Splat(v[axis]);
}

// The spin, the emitter velocity, the noise, the speed modifier and the axis of a group of four.
void ClearMotion(ParticleStorage& particles, size_t i, const Vector3f& emitterVelocity, const Vector3f& axisOfRotation)
{
    const Lane4f zero = Lane4Splat(0.0f);
    for (int a = 0; a < 3; ++a)
    {
        // Without 3D rotation only the z spin is in use, so x and y are left alone.
        if (particles.usesAngularVelocity && (a == 2 || particles.uses3DRotation))
            Fill(particles.angularVelocity[a].data(), i, zero);
        // Start passes zero here, so InheritVelocityModule::ApplyAtBirth has to run after it, or
        // the velocity it stores would be wiped.
        if (particles.usesEmitterVelocity)
            Fill(particles.emitterVelocity[a].data(), i, Splat(emitterVelocity, a));
        if (particles.usesNoiseSum)
            Fill(particles.noiseSum[a].data(), i, zero);
        if (particles.usesNoiseImpulse)
            Fill(particles.noiseImpulse[a].data(), i, zero);
        if (particles.usesAxisOfRotation)
            Fill(particles.axisOfRotation[a].data(), i, Splat(axisOfRotation, a));
    }
    if (particles.usesSpeedModifier)
        Fill(particles.speedModifier.data(), i, Lane4Splat(1.0f));
}

// The sub-emitter accumulators and the custom data of a group of four.
void ClearFurther(ParticleStorage& particles, size_t i)
{
    const Lane4f zero = Lane4Splat(0.0f);
    // A slot may still hold values from earlier use, which a new particle must not take over.
    for (int a = 0; a < particles.emitAccumulatorCount; ++a)
        Fill(particles.emitAccumulator[a].data(), i, zero);
    for (int slot = 0; slot < 2; ++slot)
        if (particles.usesCustomData[slot])
            for (ParticleFloatArray& component : particles.customData[slot])
                Fill(component.data(), i, zero);
}

// Bits are set one by one over the exact range, so unlike the group writes this leaves particles
// past end untouched.
void ClearBits(ParticleStorage& particles, size_t first, size_t end)
{
    if (particles.usesLights)
        for (size_t i = first; i < end; ++i)
            particles.hasLight.Set(i, false);
    if (particles.usesInsideTrigger)
        for (size_t i = first; i < end; ++i)
            particles.insideTrigger.Set(i, false);
}

// Draws the seeds of a group of four and puts it at the origin moving along forward; returns each
// particle's rotation sign.
Lane4f Place(ParticleStorage& particles, size_t i, Rand4& random, float flip, const Vector3f& origin,
             const Vector3f& forward)
{
    // The seeds are a group's first draw in Start, while in StartReplayed the lifetime is drawn
    // before them.
    const Lane4u seeds = Draw(random);
    Lane4Store(particles.randomSeed.data() + i, seeds);
    for (int a = 0; a < 3; ++a)
    {
        Fill(particles.position[a].data(), i, Splat(origin, a));
        // The velocity is only a direction at this point; no start speed is applied to it here.
        Fill(particles.velocity[a].data(), i, Splat(forward, a));
        Fill(particles.animatedVelocity[a].data(), i, Lane4Splat(0.0f));
    }
    // With flip at 0.3, a random value of 0.2 gives -1 and 0.8 gives 1, so about three particles
    // in ten turn the other way.
    return Lane4Select(RandomFromSeed4(seeds, kRotationDirectionOffset) > Lane4Splat(flip), Lane4Splat(1.0f),
                       Lane4Splat(-1.0f));
}

// A direction of no length moves nowhere rather than dividing by zero.
Vector3f UnitForward(const Matrix4x4f& emitter)
{
    const Vector3f axis = emitter.GetAxisZ();
    // The limit is on the squared length, so it corresponds to an axis length of 1e-15.
    return SqrMagnitude(axis) > 1e-30f ? axis / Magnitude(axis) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Copying the bytes avoids reading a colour through a pointer of another type. Color is the
// inverse, and both rely on ColorRGBA32 being four bytes.
uint32_t Word(ColorRGBA32 color)
{
    uint32_t word;
    std::memcpy(&word, &color, sizeof(word));
    return word;
}

ColorRGBA32 Color(uint32_t word)
{
    ColorRGBA32 color;
    std::memcpy(&color, &word, sizeof(color));
    return color;
}
} // namespace

void InitialModule::Start(ParticleStorage& particles, Rand4& random, const Matrix4x4f& emitter, size_t first,
                          size_t end, float time) const
{
    // A default block stands in when nothing is inherited, so the loop can read its fields without
    // testing for null.
    static const ParticleInheritedBlock kNothingInherited;
    const ParticleInheritedBlock& from = inherited != nullptr ? *inherited : kNothingInherited;
    const Vector3f origin = emitter.GetPosition();
    const Vector3f forward = UnitForward(emitter);
    // An infinite age marks that none was inherited; the curves are then evaluated at the emission
    // time passed in.
    const Lane4f t = Lane4Splat(from.age != __builtin_inff() ? from.age : time);
    const Lane4f zero = Lane4Splat(0.0f);
    const Lane4u tint = Lane4Splat(Word(from.color));
    const bool perAxisSize = particles.uses3DSize != 0;
    const bool perAxisRotation = particles.uses3DRotation != 0;
    for (size_t i = first; i < end; i += 4)
    {
        const Lane4f sign = Place(particles, i, random, randomizeRotationDirection, origin, forward);
        Fill(particles.agePercent.data(), i, zero);

        const Lane4f lifetime = startLifetime.EvaluateWithRandom4(t, Unit(Draw(random))) * from.lifetime;
        // The reciprocal is stored, so 5 becomes 0.2. The lower limit keeps a lifetime of 0 from
        // giving infinity and a negative one from giving a negative value.
        Fill(particles.invStartLifetime.data(), i, Lane4Splat(1.0f) / Lane4Max(lifetime, Lane4Splat(0.00001f)));

        const Lane4f baseSize = Lane4Max(startSize.EvaluateWithRandom4(t, Unit(Draw(random))), zero);
        // The base size stays free of the inherited scale because each axis applies its own. A
        // start size of 2 with scales (1, 3, 0.5) ends as 2, 6 and 1 when size3D is off.
        Lane4f size[3] = {baseSize * from.size.x, baseSize, baseSize};
        if (perAxisSize)
        {
            if (size3D)
            {
                // Separate axis sizes take two more draws per group, so switching size3D changes
                // the values drawn after this point.
                size[1] = Lane4Max(startSizeY.EvaluateWithRandom4(t, Unit(Draw(random))), zero) * from.size.y;
                size[2] = Lane4Max(startSizeZ.EvaluateWithRandom4(t, Unit(Draw(random))), zero) * from.size.z;
            }
            else
            {
                // The inherited scales per axis times the one start size.
                size[1] = baseSize * from.size.y;
                size[2] = baseSize * from.size.z;
            }
        }
        for (int a = 0; a < (perAxisSize ? 3 : 1); ++a)
        {
            Fill(particles.startSize[a].data(), i, size[a]);
            if (particles.usesCurrentSize)
                Fill(particles.currentSize[a].data(), i, size[a]);
        }

        const Lane4f rotationZ = startRotation.EvaluateWithRandom4(t, Unit(Draw(random)));
        // The sign applies to the sum: a start rotation of 30 plus an inherited 10 becomes -40
        // when the sign is -1.
        Fill(particles.rotation[2].data(), i, sign * (rotationZ + from.rotation.z));
        if (perAxisRotation)
        {
            // When the storage has x and y rotation but rotation3D is off, zeros are still
            // written, or the slots would keep old values.
            Lane4f x = zero, y = zero;
            if (rotation3D)
            {
                x = sign * (startRotationX.EvaluateWithRandom4(t, Unit(Draw(random))) + from.rotation.x);
                y = sign * (startRotationY.EvaluateWithRandom4(t, Unit(Draw(random))) + from.rotation.y);
            }
            Fill(particles.rotation[0].data(), i, x);
            Fill(particles.rotation[1].data(), i, y);
        }
        ClearMotion(particles, i, Vector3f(0.0f, 0.0f, 0.0f), from.axisOfRotation);

        // The colour's draw is made whatever its mode, so later seeds do not depend on it.
        const Lane4u color = startColor.Evaluate4(t, Unit(Draw(random)));
        // The four colours are handled as four 32-bit words, in the same byte layout that Word
        // gives the tint.
        Lane4Store(reinterpret_cast<uint32_t*>(particles.color.data() + i), MultiplyBytes4(color, tint));

        // Every particle of the batch gets the same group value, the seed in the inherited block.
        if (particles.usesRibbonGroup)
            Lane4Store(particles.ribbonGroup.data() + i, Lane4Splat(from.randomSeed));
        ClearFurther(particles, i);
    }
    ClearBits(particles, first, end);
}

void InitialModule::StartFromEmitParams(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                        const ParticleStorage& particles, const Matrix4x4f& emitter,
                                        const ParticleSystemEmitParams& params, ParticleSystemParticle* records,
                                        size_t count)
{
    const Lane4f t = Lane4Splat(state.playbackTime / settings.lengthInSec);
    const Lane4f zero = Lane4Splat(0.0f);
    const Vector3f origin = emitter.GetPosition();
    // This axis is not normalised as in UnitForward, so a z scale of 2 in the matrix gives a
    // velocity of length 2.
    const Vector3f forward = emitter.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    // One pass per property over all records, so the draws of a property are consecutive.
    auto eachGroup = [&](auto&& body) {
        // The last group runs whole too: 5 records touch 8 entries.
        for (size_t i = 0; i < count; i += 4)
            body(records + i);
    };
    // Each call steps the module's own generator once. Start differs in that its random parameter
    // hides that member.
    auto curve = [&](const MinMaxCurve& c) { return c.EvaluateWithRandom4(t, Unit(Draw(random))); };
    if (!params.positionSet)
        eachGroup([&](ParticleSystemParticle* r) { for (int k = 0; k < 4; ++k) r[k].position = origin; });
    if (!params.velocitySet)
        eachGroup([&](ParticleSystemParticle* r) { for (int k = 0; k < 4; ++k) r[k].velocity = forward; });
    // When the storage does not use the axis, the record's field is left as the caller had it.
    if (!params.axisOfRotationSet && particles.usesAxisOfRotation)
        eachGroup([&](ParticleSystemParticle* r) {
            for (int k = 0; k < 4; ++k)
                r[k].axisOfRotation = Vector3f(0.0f, 0.0f, 1.0f);
        });
    // A property the request sets is skipped together with its draws, so the values of later
    // properties depend on which ones were set.
    if (!params.rotationSet)
        eachGroup([&](ParticleSystemParticle* r) {
            Lane4f x = zero, y = zero;
            // With 3D rotation a group takes three draws in the order x, y, z, otherwise one for
            // z; Start draws z first.
            if (particles.uses3DRotation)
            {
                x = curve(startRotationX);
                y = curve(startRotationY);
            }
            const Lane4f z = curve(startRotation);
            for (int k = 0; k < 4; ++k)
                r[k].rotation = Vector3f(x[k], y[k], z[k]);
        });
    if (!params.rotationalSpeedSet)
        eachGroup([&](ParticleSystemParticle* r) {
            for (int k = 0; k < 4; ++k)
                r[k].angularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        });
    if (!params.startSizeSet)
        eachGroup([&](ParticleSystemParticle* r) {
            // Negative curve values become 0 before y and z copy them.
            const Lane4f x = Lane4Max(curve(startSize), zero);
            Lane4f y = x, z = x;
            if (particles.uses3DSize)
            {
                y = Lane4Max(curve(startSizeY), zero);
                z = Lane4Max(curve(startSizeZ), zero);
            }
            for (int k = 0; k < 4; ++k)
                r[k].startSize = Vector3f(x[k], y[k], z[k]);
        });
    if (!params.startColorSet)
        eachGroup([&](ParticleSystemParticle* r) {
            const Lane4u color = startColor.Evaluate4(t, Unit(Draw(random)));
            for (int k = 0; k < 4; ++k)
                r[k].startColor = Color(color[k]);
        });
    if (!params.randomSeedSet)
        eachGroup([&](ParticleSystemParticle* r) {
            const Lane4u seeds = Draw(random);
            for (int k = 0; k < 4; ++k)
                r[k].randomSeed = seeds[k];
        });
    eachGroup([&](ParticleSystemParticle* r) {
        if (params.startLifetimeSet)
        {
            // Only the remaining lifetime is written, as the start lifetime belongs to the caller.
            for (int k = 0; k < 4; ++k)
                r[k].remainingLifetime = r[k].startLifetime;
            return;
        }
        // Lifetimes are drawn last, after the seeds. The lower limit keeps them positive even
        // where the curve gives 0 or less.
        const Lane4f lifetime = Lane4Max(curve(startLifetime), Lane4Splat(0.00001f));
        for (int k = 0; k < 4; ++k)
            r[k].startLifetime = r[k].remainingLifetime = lifetime[k];
    });
}

size_t InitialModule::StartReplayed(const ParticleSystemReadOnlyState& settings, ParticleStorage& particles,
                                    const Matrix4x4f& emitter, const Vector3f& emitterVelocity,
                                    const ParticleSystemEmissionBatch& record, size_t& index)
{
    // Kept so that only the particles added by this call are counted and have their bits cleared.
    const size_t begin = index;
    // The curves are evaluated at the time of the past emission, not the present one, to give the
    // values that belonged to it.
    const Lane4f t = Lane4Splat(record.time / settings.lengthInSec);
    const Lane4f zero = Lane4Splat(0.0f);
    const Vector3f origin = emitter.GetPosition();
    const Vector3f forward = UnitForward(emitter);
    const bool perAxisSize = particles.uses3DSize != 0;
    const bool perAxisRotation = particles.uses3DRotation != 0;
    auto curve = [&](const MinMaxCurve& c) { return c.EvaluateWithRandom4(t, Unit(Draw(random))); };
    for (uint32_t group = 0; group < record.count; group += 4)
    {
        Lane4f offset;
        for (int k = 0; k < 4; ++k)
        {
            const uint32_t lane = group + static_cast<uint32_t>(k);
            // Particles from rate emission are spread out in age. With rateCount 3, spacing 0.1
            // and remainder 0.5, lanes 0 to 2 get 0.05, 0.15 and 0.25; lanes from 3 on get 0 and
            // have exactly the record's age.
            offset[k] = lane < record.rateCount ? record.spacing * (record.remainder + static_cast<float>(lane)) : 0.0f;
        }
        const Lane4f lifetime = Lane4Max(curve(startLifetime), Lane4Splat(0.000001f));
        const Lane4f remaining = lifetime - Lane4Splat(record.age) - offset;
        // A group that has died in all lanes is never made; its draw is spent.
        const Lane4i alive = remaining > zero;
        // The test is per group, so a dead lane beside a living one is still written, with an age
        // of 100 percent or more.
        if ((alive[0] | alive[1] | alive[2] | alive[3]) == 0)
            continue;
        const size_t i = index;
        // Skipped groups leave no gap, since index moves only for groups that are made. A record
        // of 6 advances it by 4 and then 2, though the second write still fills four lanes.
        index += std::min<size_t>(4, record.count - group);

        const Lane4f sign = Place(particles, i, random, randomizeRotationDirection, origin, forward);
        // A lifetime of 5, a record age of 2 and an offset of 0.05 leave 2.95, which is an age of
        // 41 percent. The limit at 0 covers a remaining time longer than the lifetime.
        Fill(particles.agePercent.data(), i,
             Lane4Max(Lane4Splat(1.0f) - remaining / lifetime, zero) * Lane4Splat(100.0f));
        Fill(particles.invStartLifetime.data(), i, Lane4Splat(1.0f) / lifetime);

        Lane4f size[3];
        // All three axes start from the one drawn size; no inherited scale enters a replay.
        size[0] = size[1] = size[2] = Lane4Max(curve(startSize), zero);
        if (perAxisSize && size3D)
        {
            size[1] = Lane4Max(curve(startSizeY), zero);
            size[2] = Lane4Max(curve(startSizeZ), zero);
        }
        for (int a = 0; a < (perAxisSize ? 3 : 1); ++a)
        {
            Fill(particles.startSize[a].data(), i, size[a]);
            if (particles.usesCurrentSize)
                Fill(particles.currentSize[a].data(), i, size[a]);
        }

        Fill(particles.rotation[2].data(), i, sign * curve(startRotation));
        if (perAxisRotation)
        {
            Lane4f x = zero, y = zero;
            if (rotation3D)
            {
                x = sign * curve(startRotationX);
                y = sign * curve(startRotationY);
            }
            Fill(particles.rotation[0].data(), i, x);
            Fill(particles.rotation[1].data(), i, y);
        }
        // The given emitter velocity is stored at once here, where Start leaves zero for a later
        // step to fill.
        ClearMotion(particles, i, emitterVelocity, Vector3f(0.0f, 0.0f, 1.0f));
        Lane4Store(reinterpret_cast<uint32_t*>(particles.color.data() + i),
                   startColor.Evaluate4(t, Unit(Draw(random))));
        ClearFurther(particles, i);
    }
    ClearBits(particles, begin, index);
    // The count includes dead lanes in groups that had a living one, so callers must not take
    // every counted particle to be alive.
    return index - begin;
}
