#pragma once
#include <cstdint>

class ParticleSystemModules;
class ParticleStorage;
struct Quaternionf;
struct ParticleGeometryParams;
struct ParticleRendererSettings;
struct ParticleSortBuffers;

// Writes four vertices for every particle of the count rounded up to 4 (in draw order when the
// buffers have one) for the billboard, stretched, horizontal and vertical render modes, with the
// generator the render mode, the alignment and the rotation kind choose once per call. The filler
// entries of the last group repeat a real particle. Plain billboards go four at a time where the
// target allows; fourWide false keeps every particle on the one-at-a-time loop, which writes the same
// bytes (NaN for NaN).
void GenerateParticleQuads(uint8_t* out, const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                           const ParticleSystemModules& modules, const ParticleStorage& particles,
                           const ParticleSortBuffers& buffers, bool fourWide = true);

// The signed angle between a view rotation's up axis and the up axis the same view would have
// without roll.
float ComputeCameraRoll(const Quaternionf& viewRotation);

// Sine and cosine through the particle code's shared polynomial.
void ParticleSinCos(float angle, float& sine, float& cosine);
