#pragma once
#include <cstddef>

class ParticleSystemParticleArrays;
struct ParticleGeometryParams;
struct ParticleRendererSettings;
struct ParticleSortEntry;

// The geometry job's first step, before any vertex is written: camera velocity into view space, the
// draw order (when the sort mode asks for one; order has room for the count rounded up to 4, the
// spare entries repeating the last), the flat-billboard axes and the normal bend. The particle
// colours are the job's own to gather.
void PrepareCameraAndSort(ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                          const ParticleSystemParticleArrays& particles, ParticleSortEntry* order);
