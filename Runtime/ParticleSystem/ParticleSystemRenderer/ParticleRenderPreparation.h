#pragma once
#include <cstddef>
#include <cstdint>

class Matrix4x4f;
class ParticleSystem;
class ParticleStorage;
class ParticleSystemRenderer;
struct ParticleGeometryParams;
struct ParticleMeshBlock;
struct ParticleRendererSettings;
struct ParticleSortEntry;
struct Quaternionf;
struct RendererListContext;

// Main thread, the system's jobs completed: the settings copy and the geometry parameters of one
// system and camera pass, but for what PrepareCameraAndSort adds in the job.
void PrepareGeometryJob(ParticleSystemRenderer& renderer, ParticleSystem& system, const RendererListContext& context,
                        ParticleGeometryParams& params, ParticleRendererSettings& settings);

// The view matrix and the camera axes and position taken from its inverse.
void ComputeCameraBasis(ParticleGeometryParams& params, const Matrix4x4f& view, const Quaternionf& cameraRotation,
                        const Matrix4x4f& systemMatrix, const Quaternionf& systemRotation);

// The geometry job's first step, before any vertex is written: camera velocity into view space, the
// draw order (when the sort mode asks for one; order has room for the count rounded up to 4, the
// spare entries repeating the last), the flat-billboard axes and the normal bend. The particle
// colours are the job's own to gather.
void PrepareCameraAndSort(ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                          const ParticleStorage& particles, ParticleSortEntry* order);

// The sort keys of the draw order for the settings' sort mode, then the sort and the padding.
void SortParticles(const ParticleGeometryParams& params, uint16_t sortMode, const ParticleStorage& particles,
                   ParticleSortEntry* order);

// Mesh mode: the meshes drawn, their index data and the vertex limit, or the instance layout and
// buffer when instanced. False when nothing can be drawn.
bool PrepareMeshParticles(ParticleSystemRenderer& renderer, ParticleMeshBlock& block, ParticleSystem& system,
                          const ParticleGeometryParams& params, ParticleRendererSettings& settings, bool instanced);
// Gives back the mesh captures of the block once its frame is drawn.
void ReleaseParticleMeshBlock(ParticleMeshBlock& block);
