#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"

class MinMaxCurve;

// current size[a] = base[a] * max(curve a at t, 0) for the axes the store keeps, over count (a
// multiple of four) particles from begin. All axes draw the same random value for offset.
void ScaleSizeGroups(ParticleSystemParticleArrays& particles, const MinMaxCurve* const curves[3], uint32_t offset,
                     const float* t, const ParticleFloatArray* base, size_t begin, size_t count);
