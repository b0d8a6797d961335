/*
 * Supplies the starting particles, the neutral frame and the placing call shared by the shape
 * tests. Place starts new particles behind those already stored and then hands the same range to
 * PlaceParticles, so the start state must be complete before the shape runs.
 */
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

// Particles as the core leaves them before the shape: at the origin, moving along z, opaque white.
inline void StartParticles(ParticleStorage& particles, size_t first, size_t count)
{
    // Capacity is rounded up to a multiple of 32: 5 particles reserve 32 and 33 reserve 64.
    particles.reserve((first + count + 31) / 32 * 32);
    particles.resize(first + count);
    for (size_t i = first; i < first + count; ++i)
    {
        for (int a = 0; a < 3; ++a)
        {
            particles.position[a][i] = 0.0f;
            particles.velocity[a][i] = a == 2 ? 1.0f : 0.0f;
            if (particles.uses3DRotation)
                particles.rotation[a][i] = 0.0f;
        }
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        particles.agePercent[i] = 0.0f;
    }
}

inline ShapeEmissionFrame IdentityFrame()
{
    ShapeEmissionFrame frame;
    // Unit axes and a zero origin leave the results in the shape's own space.
    frame.axis[0] = Vector3f(1, 0, 0);
    frame.axis[1] = Vector3f(0, 1, 0);
    frame.axis[2] = Vector3f(0, 0, 1);
    frame.origin = Vector3f(0, 0, 0);
    return frame;
}

// Places count new particles at once with the given timing, the system state at unit shape scale.
inline void Place(ShapeModule& module, ParticleStorage& particles, size_t count,
                  ShapeEmissionTiming timing = ShapeEmissionTiming{0.0f, 0.0f}, bool deriveAxis = true)
{
    ParticleSystemState state;
    state.shapeScale = Vector3f(1, 1, 1);
    // Taken before StartParticles, which raises the count.
    const size_t start = particles.count();
    StartParticles(particles, start, count);
    PlaceParticles(module, state, particles, timing, IdentityFrame(), start, deriveAxis, count);
}

inline float DegreesAround(const ParticleStorage& particles, size_t i)
{
    float degrees = std::atan2(particles.position[1][i], particles.position[0][i]) * 57.29578f;
    // Negative angles move up by a turn, so -90 becomes 270. The small tolerance keeps rounding
    // noise such as -0.001 near 0 instead of turning it into 359.999.
    return degrees < -0.01f ? degrees + 360.0f : degrees;
}
