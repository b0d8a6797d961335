#pragma once
#include <cmath>
#include <cstdint>

class ParticleSystemModules;
class ParticleStorage;
struct Quaternionf;
struct ParticleGeometryParams;
struct ParticleRendererSettings;
struct ParticleSortBuffers;

// Writes four vertices for every particle of the count rounded up to 4 (in draw order when the
// buffers have one) for the billboard, stretched, horizontal and vertical render modes, through the
// member the render mode, the alignment and the rotation kind choose once per call. The filler
// entries of the last group repeat a real particle. Plain billboards go four at a time where the
// target allows; fourWide false keeps every particle on the one-at-a-time loop, which writes the same
// bytes (NaN for NaN).
void GenerateParticleQuads(uint8_t* out, const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                           const ParticleSystemModules& modules, const ParticleStorage& particles,
                           const ParticleSortBuffers& buffers, bool fourWide = true);

// The quad generators, one per case of the dispatcher; each writes four vertices for every particle
// of the count rounded up to 4, in draw order when the buffers have one. The Aligned, Stretched and
// Flat billboards have no pivot, one size and no sprites; the others handle them (Facing and Velocity
// take either form, as the call's settings ask).
typedef void (*ParticleQuadMember)(uint8_t* out, const ParticleGeometryParams& params,
                                   const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                   const ParticleStorage& particles, const ParticleSortBuffers& buffers);

// View, world or local axes (facing in shadow passes), one angle or three.
void GenerateAlignedBillboards(uint8_t* out, const ParticleGeometryParams& params,
                               const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                               const ParticleStorage& particles, const ParticleSortBuffers& buffers);
void GenerateAlignedBillboards3D(uint8_t* out, const ParticleGeometryParams& params,
                                 const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                 const ParticleStorage& particles, const ParticleSortBuffers& buffers);
void GenerateBillboards(uint8_t* out, const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                        const ParticleSystemModules& modules, const ParticleStorage& particles,
                        const ParticleSortBuffers& buffers);
void GenerateBillboards3D(uint8_t* out, const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                          const ParticleSystemModules& modules, const ParticleStorage& particles,
                          const ParticleSortBuffers& buffers);
// Turned toward the camera position.
void GenerateFacingBillboards(uint8_t* out, const ParticleGeometryParams& params,
                              const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                              const ParticleStorage& particles, const ParticleSortBuffers& buffers);
void GenerateFacingBillboards3D(uint8_t* out, const ParticleGeometryParams& params,
                                const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                const ParticleStorage& particles, const ParticleSortBuffers& buffers);
// Facing along the direction of travel.
void GenerateVelocityBillboards(uint8_t* out, const ParticleGeometryParams& params,
                                const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                const ParticleStorage& particles, const ParticleSortBuffers& buffers);
void GenerateVelocityBillboards3D(uint8_t* out, const ParticleGeometryParams& params,
                                  const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                  const ParticleStorage& particles, const ParticleSortBuffers& buffers);
// Stretched along the velocity seen from the camera.
void GenerateStretchedBillboards(uint8_t* out, const ParticleGeometryParams& params,
                                 const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                 const ParticleStorage& particles, const ParticleSortBuffers& buffers);
void GenerateStretchedParticles(uint8_t* out, const ParticleGeometryParams& params,
                                const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                const ParticleStorage& particles, const ParticleSortBuffers& buffers);
// On the two axes of the parameters.
void GenerateFlatBillboards(uint8_t* out, const ParticleGeometryParams& params,
                            const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                            const ParticleStorage& particles, const ParticleSortBuffers& buffers);
void GenerateHorizontalBillboards(uint8_t* out, const ParticleGeometryParams& params,
                                  const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                  const ParticleStorage& particles, const ParticleSortBuffers& buffers);
void GenerateVerticalBillboards(uint8_t* out, const ParticleGeometryParams& params,
                                const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                const ParticleStorage& particles, const ParticleSortBuffers& buffers);

// The member for the render mode, the alignment, the rotation kind and the form; null for the modes
// that draw no quads.
ParticleQuadMember ChooseParticleQuadMember(const ParticleGeometryParams& params,
                                            const ParticleRendererSettings& settings,
                                            const ParticleSystemModules& modules, const ParticleStorage& particles);

// The signed angle between a view rotation's up axis and the up axis the same view would have
// without roll.
float CameraRollAngle(const Quaternionf& viewRotation);

// Sine and cosine through the particle code's shared polynomial; inline for the per-particle loops.
inline void ParticleSinCos(float angle, float& sine, float& cosine)
{
    const auto wave = [](float turns)
    {
        // Adding and removing 1.5 * 2^23 rounds to the nearest integer, ties to even, for the turns of
        // any angle a particle has.
        const float nearest = (turns + 12582912.0f) - 12582912.0f;
        const float q = 0.25f - std::fabs(turns - nearest);
        const float q2 = q * q;
        return q * (6.283185f + q2 * (-41.34166f + q2 * (81.60182f + q2 * (-76.56862f + q2 * 39.657032f))));
    };
    const float turns = angle * 0.15915494f;
    cosine = wave(turns);
    sine = wave(turns - 0.25f);
}

