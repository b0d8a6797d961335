#include <algorithm>
#include <cstring>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/GradientByteKernels.h"
#include "Runtime/ParticleSystem/ParticleSubEmitterRequest.h"
#include "Runtime/ParticleSystem/ParticleSystemEmitParams.h"
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
const uint32_t kRotationDirectionOffset = 0xFF2BB1A4u;

Vector3f ForwardOf(const Matrix4x4f& emitter)
{
    const Vector3f axis = emitter.GetAxisZ();
    const float length = Magnitude(axis);
    return length > 1e-30f ? axis / length : Vector3f(0.0f, 0.0f, 1.0f);
}

// One step of all four lanes: the new words, and their unit values.
Lane4u Draw(Rand4& random)
{
    random.Next();
    return Lane4Load(random.w);
}

Lane4f Unit(Lane4u word)
{
    return Lane4ToFloat(word & 0x7FFFFFu) * RandomUnitFromWord(1u);
}

void Fill(float* array, size_t i, Lane4f value)
{
    Lane4Store(array + i, value);
}
} // namespace

void InitialModule::Start(ParticleSystemParticleArrays& particles, Rand4& random, const Matrix4x4f& emitter,
                          size_t first, size_t end, float time) const
{
    static const ParticleInheritedBlock kNothingInherited;
    const ParticleInheritedBlock& from = inherited != nullptr ? *inherited : kNothingInherited;
    const Vector3f origin = emitter.GetPosition();
    const Vector3f axis = emitter.GetAxisZ();
    // A direction of no length moves nowhere rather than dividing by zero.
    const Vector3f forward = SqrMagnitude(axis) > 1e-30f ? axis / Magnitude(axis) : Vector3f(0.0f, 0.0f, 0.0f);
    const Lane4f t = Lane4Splat(from.age != __builtin_inff() ? from.age : time);
    const Lane4f zero = Lane4Splat(0.0f);
    uint32_t tintWord;
    std::memcpy(&tintWord, &from.color, sizeof(tintWord));
    const Lane4u tint = Lane4Splat(tintWord);
    const bool perAxisSize = particles.uses3DSize != 0;
    const bool perAxisRotation = particles.uses3DRotation != 0;
    for (size_t i = first; i < end; i += 4)
    {
        const Lane4u seeds = Draw(random);
        Lane4Store(particles.randomSeed.data() + i, seeds);
        const Lane4f sign = Lane4Select(RandomFromSeed4(seeds, kRotationDirectionOffset) >
                                            Lane4Splat(randomizeRotationDirection),
                                        Lane4Splat(1.0f), Lane4Splat(-1.0f));
        for (int a = 0; a < 3; ++a)
        {
            Fill(particles.position[a].data(), i, Lane4Splat(origin[a]));
            Fill(particles.velocity[a].data(), i, Lane4Splat(forward[a]));
            Fill(particles.animatedVelocity[a].data(), i, zero);
        }
        Fill(particles.agePercent.data(), i, zero);

        const Lane4f lifetime = startLifetime.EvaluateWithRandom4(t, Unit(Draw(random))) * from.lifetime;
        Fill(particles.invStartLifetime.data(), i, Lane4Splat(1.0f) / Lane4Max(lifetime, Lane4Splat(0.00001f)));

        const Lane4f baseSize = Lane4Max(startSize.EvaluateWithRandom4(t, Unit(Draw(random))), zero);
        Lane4f size[3] = {baseSize * from.size.x, baseSize, baseSize};
        if (perAxisSize)
        {
            if (size3D)
            {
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
        Fill(particles.rotation[2].data(), i, sign * (rotationZ + from.rotation.z));
        if (perAxisRotation)
        {
            Lane4f x = zero, y = zero;
            if (rotation3D)
            {
                x = sign * (startRotationX.EvaluateWithRandom4(t, Unit(Draw(random))) + from.rotation.x);
                y = sign * (startRotationY.EvaluateWithRandom4(t, Unit(Draw(random))) + from.rotation.y);
            }
            Fill(particles.rotation[0].data(), i, x);
            Fill(particles.rotation[1].data(), i, y);
        }
        for (int a = 0; a < 3; ++a)
        {
            if (particles.usesAngularVelocity && (a == 2 || perAxisRotation))
                Fill(particles.angularVelocity[a].data(), i, zero);
            if (particles.usesEmitterVelocity)
                Fill(particles.emitterVelocity[a].data(), i, zero);
            if (particles.usesNoiseSum)
                Fill(particles.noiseSum[a].data(), i, zero);
            if (particles.usesNoiseImpulse)
                Fill(particles.noiseImpulse[a].data(), i, zero);
            if (particles.usesAxisOfRotation)
                Fill(particles.axisOfRotation[a].data(), i, Lane4Splat(from.axisOfRotation[a]));
        }
        if (particles.usesSpeedModifier)
            Fill(particles.speedModifier.data(), i, Lane4Splat(1.0f));

        // The colour's draw is made whatever its mode, so later seeds do not depend on it.
        const Lane4u color = startColor.Evaluate4(t, Unit(Draw(random)));
        Lane4Store(reinterpret_cast<uint32_t*>(particles.color.data() + i), MultiplyBytes4(color, tint));

        for (int a = 0; a < particles.emitAccumulatorCount; ++a)
            Fill(particles.emitAccumulator[a].data(), i, zero);
        if (particles.usesRibbonGroup)
            Lane4Store(particles.ribbonGroup.data() + i, Lane4Splat(from.randomSeed));
        for (int slot = 0; slot < 2; ++slot)
            if (particles.usesCustomData[slot])
                for (ParticleFloatArray& component : particles.customData[slot])
                    Fill(component.data(), i, zero);
    }
    if (particles.usesLights)
        for (size_t i = first; i < end; ++i)
            particles.hasLight.Set(i, false);
    if (particles.usesInsideTrigger)
        for (size_t i = first; i < end; ++i)
            particles.insideTrigger.Set(i, false);
}

void InitialModule::FillEmitParams(ParticleSystemParticle* records, size_t count, const ParticleSystemEmitParams& params,
                                   Rand& random, const Matrix4x4f& emitter) const
{
    const Vector3f origin = emitter.GetPosition();
    const Vector3f forward = ForwardOf(emitter);
    const float size = startSize.GetScalar();
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystemParticle& p = records[i];
        if (!params.positionSet)
            p.position = origin;
        if (!params.velocitySet)
            p.velocity = forward;
        if (!params.rotationSet)
            p.rotation = Vector3f(startRotationX.GetScalar(), startRotationY.GetScalar(), startRotation.GetScalar());
        if (!params.rotationalSpeedSet)
            p.angularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        if (!params.startSizeSet)
            p.startSize = size3D ? Vector3f(size, startSizeY.GetScalar(), startSizeZ.GetScalar())
                                 : Vector3f(size, size, size);
        if (!params.startColorSet)
            p.startColor = ColorRGBA32(startColor.maxColor);
        if (!params.randomSeedSet)
            p.randomSeed = random.Get();
        if (!params.startLifetimeSet)
        {
            p.startLifetime = startLifetime.GetScalar();
            p.remainingLifetime = p.startLifetime;
        }
        if (!params.axisOfRotationSet)
            p.axisOfRotation = Vector3f(0.0f, 0.0f, 1.0f);
    }
}
