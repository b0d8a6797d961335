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

#if defined(__x86_64__) || defined(__i386__)
// The same for sixteen particles, where HasMeshParticleTransforms16 says the processor has AVX-512.
void BuildMeshParticleTransforms16(const ParticleSystemGeometryJob& job, const size_t index[16], float roll,
                                   const Vector3f basis[3], const Vector3f& scale, MeshParticleTransform out[16]);
bool HasMeshParticleTransforms16();
// The same transforms as rows of lanes: the x, y and z of the columns x, y, z and t of
// MeshParticleTransform, then of its normal matrix's, each row one float per particle.
void BuildMeshParticleTransformLanes16(const ParticleSystemGeometryJob& job, const size_t index[16], float roll,
                                       const Vector3f basis[3], const Vector3f& scale, float out[21][16]);
#endif
