#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Vector3.h"

class ShapeModule;
class ParticleStorage;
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
void PlaceParticles(ShapeModule& module, ParticleSystemState& state, ParticleStorage& particles,
                    const ShapeEmissionTiming& timing, const ShapeEmissionFrame& frame, size_t startIndex,
                    bool deriveAxis, size_t count);

class Rand4;
class ShapeTextureSampler;

// Four particles' vectors in shape space, one row per axis.
struct ShapeBlock
{
    float x[4];
    float y[4];
    float z[4];
};

// What every batch of one placement call shares.
struct ShapeBatchContext
{
    ParticleStorage* particles;
    Rand4* random;
    const ShapeTextureSampler* texture;
    // Emission frame rotation, column c in frame[c].
    float frame[3][3];
    // Shape matrix, row r, column 3 the translation.
    float matrix[3][4];
    // The frame times the shape matrix: shape points straight into simulation space.
    float placement[3][4];
    float randomDirectionAmount;
    float sphericalDirectionAmount;
    float randomPositionAmount;
    bool alignToDirection;
    bool deriveAxis;
    ShapeEmissionTiming timing;
    size_t startIndex;
    size_t count;
};

// The shape matrix: scale, then the shape rotation, then the shape position, all scaled per axis by
// the shape scale.
void BuildShapeMatrix(const ShapeModule& module, const Vector3f& shapeScale, float matrix[3][4]);
ShapeBatchContext MakeShapeBatchContext(ShapeModule& module, ParticleStorage& particles,
                                        const ParticleSystemState& state, const ShapeEmissionTiming& timing,
                                        const ShapeEmissionFrame& frame, size_t startIndex, bool deriveAxis,
                                        size_t count);

// The common end of every batch of particles first to first + 3: random and spherical direction,
// random position, the transforms into simulation space, then the rotations and axes. p and d are
// changed in place. The cone passes 0 as its random-direction amount.
void FinishBatch(const ShapeBatchContext& context, size_t first, ShapeBlock& p, ShapeBlock& d,
                 float randomDirectionAmount);

// Four values in [0, range] from one draw, whole multiples of step when step is above 0.
void RandomArcValue(Rand4& random, float range, float step, float out[4]);

// The step fraction of the i-th particle of the call: 0 the end of the step, 1 its start.
inline float EmissionStepFraction(const ShapeEmissionTiming& timing, size_t i)
{
    const float t = timing.k * (timing.g + static_cast<float>(i));
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
