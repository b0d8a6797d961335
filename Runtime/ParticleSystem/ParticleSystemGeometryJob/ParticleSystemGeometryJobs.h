#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDrawTypes.h"

class BaseRenderer;
struct RendererListContext;

// The batch callback of the particle renderers of one camera or shadow pass: completes each system's
// update job, snapshots what its geometry job reads, packs every renderer's vertices and indices into
// one shared vertex and one shared index buffer (trails and instanced meshes in lists of their own)
// and schedules the jobs through the device. Runs on the thread that renders the pass.
void PrepareParticleSystemGeometryJobs(BaseRenderer** renderers, uint32_t count, RendererListContext* context);
// Puts it among the batch callbacks of the particle renderer's type, once; the particle system
// manager's start-up calls it.
void RegisterParticleSystemGeometryJobs();
void UnregisterParticleSystemGeometryJobs();

// The job bodies handed to the device. Entry i of the main list holds a ParticleSystemGeometryJob
// (the shared quad-index entry one without particles), of the trail list a ParticleTrailJobData.
void ParticleGeometryJobFunc(GeometryJobRequest* requests, uint32_t index);
void ParticleTrailGeometryJobFunc(GeometryJobRequest* requests, uint32_t index);
void ParticleInstancedMeshJobFunc(GeometryJobRequest* requests, uint32_t index);
// Frees a main or trail list once all its jobs have run.
void FreeParticleGeometryJobArray(GeometryJobRequest* requests, uint32_t count);
