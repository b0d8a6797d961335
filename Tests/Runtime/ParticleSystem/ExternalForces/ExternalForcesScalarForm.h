#pragma once
#include <cstddef>
#include "Runtime/Math/Matrix4x4.h"

class ParticleStorage;
struct ForceFieldData;

// One force field applied one particle at a time, as the settings read, with the same estimates and
// polynomials: the four-wide loops must give the same bits. dt is one step for every particle.
void ForceFieldOneByOne(int shape, ParticleStorage& particles, size_t first, size_t end, const Matrix4x4f& simToField,
                        const Matrix4x4f& fieldToSim, const ForceFieldData& d, float dt, float multiplier);
