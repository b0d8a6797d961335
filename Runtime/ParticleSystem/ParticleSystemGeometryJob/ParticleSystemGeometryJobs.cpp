#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJobs.h"

void PrepareParticleSystemGeometryJobs(BaseRenderer** renderers, uint32_t count, RendererListContext* context)
{
    (void)renderers;
    (void)count;
    (void)context;
}
