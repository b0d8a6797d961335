#pragma once
#include <cstdint>

class BaseRenderer;
struct RendererListContext;

// The batch callback of the particle renderers of one camera or shadow pass: completes each system's
// update job, snapshots what its geometry job reads, packs every renderer's vertices and indices into
// one shared vertex and one shared index buffer (trails and instanced meshes in lists of their own)
// and schedules the jobs through the device. Runs on the thread that renders the pass.
void PrepareParticleSystemGeometryJobs(BaseRenderer** renderers, uint32_t count, RendererListContext* context);
