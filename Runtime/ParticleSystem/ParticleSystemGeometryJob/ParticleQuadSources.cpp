/*
 * Gathers the raw array pointers that a quad generator loop reads, settling the storage's options
 * once per call.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleQuadSources.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

// The pointers are borrowed: they hold only while the storage's arrays are not resized and the
// sort buffers are not freed.
ParticleQuadSources ResolveParticleQuadSources(const ParticleStorage& particles, const ParticleSortBuffers& buffers,
                                               bool rotation3D)
{
    ParticleQuadSources sources;
    for (int axis = 0; axis < 3; ++axis)
    {
        sources.position[axis] = particles.position[axis].data();
        sources.velocity[axis] = particles.velocity[axis].data();
        sources.animatedVelocity[axis] = particles.animatedVelocity[axis].data();
        // The z array carries the rotation in both modes, so it is set regardless of rotation3D.
        sources.rotation[axis] = axis == 2 || rotation3D ? particles.rotation[axis].data() : nullptr;
    }
    sources.speedModifier = particles.usesSpeedModifier ? particles.speedModifier.data() : nullptr;
    const ParticleFloatArray* sizes = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    sources.sizeX = sizes[0].data();
    // With uniform size, sizeY points at the x array, so loops can read both without a test.
    sources.sizeY = sizes[particles.uses3DSize ? 1 : 0].data();
    sources.age = particles.agePercent.data();
    sources.seed = particles.randomSeed.data();
    sources.sheet = buffers.sheetFrames;
    sources.colors = buffers.colors;
    sources.order = buffers.order;
    return sources;
}
