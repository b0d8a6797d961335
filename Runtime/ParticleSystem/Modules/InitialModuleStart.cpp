#include <algorithm>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSubEmitterRequest.h"
#include "Runtime/ParticleSystem/ParticleSystemEmitParams.h"
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
ColorRGBA32 Multiply(ColorRGBA32 a, ColorRGBA32 b)
{
    return ColorRGBA32(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                       static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255));
}

Vector3f ForwardOf(const Matrix4x4f& emitter)
{
    const Vector3f axis = emitter.GetAxisZ();
    const float length = Magnitude(axis);
    return length > 1e-30f ? axis / length : Vector3f(0.0f, 0.0f, 1.0f);
}
} // namespace

void InitialModule::Start(ParticleSystemParticleArrays& particles, Rand& random,
                          const Matrix4x4f& emitter, size_t first, size_t end) const
{
    const Vector3f origin = emitter.GetPosition();
    const Vector3f forward = ForwardOf(emitter);
    float lifetime = startLifetime.GetScalar();
    ColorRGBA32 color(startColor.maxColor);
    Vector3f size(startSize.GetScalar(), size3D ? startSizeY.GetScalar() : startSize.GetScalar(),
                  size3D ? startSizeZ.GetScalar() : startSize.GetScalar());
    Vector3f rotation(startRotationX.GetScalar(), startRotationY.GetScalar(), startRotation.GetScalar());
    if (inherited != nullptr)
    {
        lifetime *= inherited->lifetime;
        color = Multiply(color, inherited->color);
        size = Scale(size, inherited->size);
        rotation += inherited->rotation;
    }
    const float invLifetime = lifetime > 0.0f ? 1.0f / lifetime : 1e30f;
    // The store's last group is written whole, so four-wide loops read real values in the fillers.
    const size_t fill = std::min((end + 3) & ~size_t(3), particles.capacity());
    if (fill <= first)
        return;
    const auto set = [first, fill](auto& array, auto value) { std::fill(array.data() + first, array.data() + fill, value); };
    for (int axis = 0; axis < 3; ++axis)
    {
        set(particles.position[axis], origin[axis]);
        set(particles.velocity[axis], forward[axis]);
        set(particles.animatedVelocity[axis], 0.0f);
        // Only the axes the store keeps: x and y of rotations with 3D rotation, y and z of sizes with 3D size.
        if (axis == 2 || particles.uses3DRotation)
        {
            set(particles.rotation[axis], rotation[axis]);
            if (particles.usesAngularVelocity)
                set(particles.angularVelocity[axis], 0.0f);
        }
        if (axis == 0 || particles.uses3DSize)
        {
            set(particles.startSize[axis], size[axis]);
            if (particles.usesCurrentSize)
                set(particles.currentSize[axis], size[axis]);
        }
        if (particles.usesEmitterVelocity)
            set(particles.emitterVelocity[axis], 0.0f);
        if (particles.usesNoiseSum)
            set(particles.noiseSum[axis], 0.0f);
        if (particles.usesNoiseImpulse)
            set(particles.noiseImpulse[axis], 0.0f);
        if (particles.usesAxisOfRotation)
            set(particles.axisOfRotation[axis],
                inherited != nullptr ? inherited->axisOfRotation[axis] : (axis == 2 ? 1.0f : 0.0f));
    }
    set(particles.agePercent, 0.0f);
    set(particles.invStartLifetime, invLifetime);
    set(particles.color, color);
    if (particles.usesSpeedModifier)
        set(particles.speedModifier, 1.0f);
    for (int a = 0; a < particles.emitAccumulatorCount; ++a)
        set(particles.emitAccumulator[a], 0.0f);
    uint32_t* seeds = particles.randomSeed.data();
    for (size_t i = first; i < end; ++i)
        seeds[i] = random.Get();
    for (size_t i = std::max(end, first + 1); i < fill; ++i)
        seeds[i] = seeds[i - 1];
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
