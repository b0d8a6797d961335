#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Vector3.h"

class ShapeModule;
class ParticleSystemParticleArrays;
class ParticleSystemState;

// When the particles of one emit call were born: the i-th at step fraction clamp(k * (g + i), 0, 1),
// counted back from the end of the step (0 the end, 1 its start). Emit calls without sub-step timing
// pass k = g = 0.
struct ShapeEmissionTiming
{
    float k;
    float g;
};

// The rotation from shape space into simulation space as three columns, and the origin the core
// has already written into the new positions.
struct ShapeEmissionFrame
{
    Vector3f axis[3];
    Vector3f origin;
};

// Places the particles startIndex to the end of the store: adds the shape point to each position
// and overwrites each velocity with the shape direction. deriveAxis is clear when the emit request
// brought its own rotation axis; count is the number this call emitted. Called only while the
// shape module is enabled, after the new particles hold their start values.
void PlaceParticles(ShapeModule& module, ParticleSystemState& state, ParticleSystemParticleArrays& particles,
                    const ShapeEmissionTiming& timing, const ShapeEmissionFrame& frame, size_t startIndex,
                    bool deriveAxis, size_t count);
