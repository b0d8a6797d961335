#pragma once
#include <cstdint>

// Per-particle record of GPU-instanced mesh particles: the transform (3 x 4 floats) for Position, 4
// bytes for Color, nothing for what the mesh supplies, 4 bytes a component for the rest.
struct ParticleInstanceLayout
{
    uint32_t recordBytes;
    // The part beyond the transform and the colour.
    uint32_t customBytes;
};

// Over a stream list ended by the end marker (at most 45 read); invalid ids are reported and skipped.
ParticleInstanceLayout ComputeParticleInstanceLayout(const uint8_t* streams);

// "Unexpected Particle System vertex stream (%d)", for every reader of the stream lists.
void ReportUnexpectedParticleStream(uint8_t stream);
