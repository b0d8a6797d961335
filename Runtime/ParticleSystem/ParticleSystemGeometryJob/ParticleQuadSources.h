#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"

class ParticleStorage;
struct ParticleSortBuffers;
struct ParticleSortEntry;

// Where one quad generator call's particle values come from, resolved once so that its loop tests
// nothing per particle.
struct ParticleQuadSources
{
    const float* position[3];
    const float* velocity[3];
    const float* animatedVelocity[3];
    // Null without a speed modifier.
    const float* speedModifier;
    // x and y null without three-dimensional rotation.
    const float* rotation[3];
    const float* sizeX;
    const float* sizeY;
    const float* age;
    const uint32_t* seed;
    // Null without sheet frames.
    const float* sheet;
    const ColorRGBA32* colors;
    // Null without sorting.
    const ParticleSortEntry* order;
};

ParticleQuadSources ResolveParticleQuadSources(const ParticleStorage& particles, const ParticleSortBuffers& buffers,
                                               bool rotation3D);
