#pragma once
#include <cstddef>
#include "Runtime/Math/Vector3.h"

struct MeshParticleTransform;
struct ParticleSystemGeometryJob;

// The transforms of four particles on a basis the whole call shares (view, world and local
// alignment), with the bits BuildMeshParticleTransform gives each: lane by lane the same operations
// in the same order. index may repeat a particle.
void BuildMeshParticleTransforms4(const ParticleSystemGeometryJob& job, const size_t index[4], float roll,
                                  const Vector3f basis[3], const Vector3f& scale, MeshParticleTransform out[4]);
