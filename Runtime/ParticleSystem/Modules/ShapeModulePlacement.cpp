#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"

// Until the shapes are placed, every particle keeps the emitter origin and forward axis.
void PlaceParticles(ShapeModule&, ParticleSystemState&, ParticleSystemParticleArrays&, const ShapeEmissionTiming&,
                    const ShapeEmissionFrame&, size_t, bool, size_t)
{
}
