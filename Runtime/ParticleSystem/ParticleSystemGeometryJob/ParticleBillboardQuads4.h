#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Vector3.h"

class ParticleStorage;
class UVModule;
struct ParticleGeometryParams;
struct ParticleSortBuffers;

// What the four-wide billboard loop takes from its call: the quad frame (already scaled), the camera
// roll and the per-call switches.
struct ParticleBillboardQuads4Setup
{
    const ParticleGeometryParams* params;
    const UVModule* uv;
    Vector3f right, up, forward;
    Vector3f flipProbability;
    float roll;
    float shadowBias;
    bool shadowPass;
    bool sheet;
    bool flip;
};

// Camera-, world- or local-aligned billboards with one rotation angle, no pivot, one size and no
// sprites, in the default layout: writes the quads of the particles in draw order from 0 to the count
// rounded down to 4, four at a time, with the same bits as the one-at-a-time loop (the same
// operations in the same order, lane by lane; only which NaN a NaN result is may differ, as the
// compiler orders the operands of an add or multiply as it likes). Answers the particles written;
// the caller does the rest. Writes none where the target has no SSE2.
size_t GenerateBillboardQuads4(uint8_t* out, const ParticleBillboardQuads4Setup& setup,
                               const ParticleStorage& particles, const ParticleSortBuffers& buffers);
