#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/ParticleStorage.h"

class MinMaxCurve;

// Per-axis curve kernels of the size and rotation modules.

// current size[a] = base[a] * max(curve a at t, 0) for the axes the store keeps, over count (a
// multiple of four) particles from begin. All axes draw the same random value for offset.
void ScaleSizeGroups(ParticleStorage& particles, const MinMaxCurve* const curves[3], uint32_t offset, const float* t,
                     const ParticleFloatArray* base, size_t begin, size_t count);

// angular velocity[a] += sign * (curve a at t) over count particles from begin, for z alone unless
// threeAxes (curves x, y, z); the sign is -1 where the particle's direction value is at most
// randomizeDirection.
void AddSpinGroups(ParticleStorage& particles, const MinMaxCurve* const curves[3], bool threeAxes, uint32_t offset,
                   float randomizeDirection, const float* t, size_t begin, size_t count);
