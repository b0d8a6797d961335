/*
 * Runs one particle geometry job from its snapshot. Init binds the job to a system,
 * GenerateParticleGeometry builds temporary colours, sheet frames and draw order and passes them
 * to the mesh or quad writer, and Release gives up what the job held. Generation reads the
 * particles and modules, so it has to come before Release.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include <cmath>
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderPreparation.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"

void ParticleSystemGeometryJob::Init(ParticleSystem& system)
{
    particles = &system.GetParticles();
    modules = &system.GetModules();
    label = system.GetMemoryLabel();
    meshes.meshCount = 0;
    isInstanced = 0;
    instanceData = nullptr;
    // Inverted infinite bounds are the empty box: the first point merged by min and max replaces
    // both ends.
    boundsMin = Vector3f(INFINITY, INFINITY, INFINITY);
    boundsMax = Vector3f(-INFINITY, -INFINITY, -INFINITY);
}

void ParticleSystemGeometryJob::Release()
{
    for (int32_t i = 0; i < meshes.meshCount && i < kParticleRendererMaxMeshes; ++i)
        meshes.meshes[i].renderingData.Release();
    meshes.meshCount = 0;
    // Both pointers are null for a record without a system and after an earlier Release, so the
    // share is dropped at most once.
    if (particles != nullptr && modules != nullptr)
        ParticleSystem::ReleaseShare(*particles, *modules);
    particles = nullptr;
    modules = nullptr;
}

void GenerateParticleGeometry(ParticleSystemGeometryJob& job, uint8_t* vertices, uint8_t* indices)
{
    ParticleStorage& particles = *job.particles;
    const ParticleSystemModules& modules = *job.modules;
    const size_t count = particles.count();
    if (count == 0)
        return;
    const UVModule& uv = modules.uv;
    // A 1x1 grid has a single frame, so no sheet frames are kept for it unless the module is in
    // sprite mode.
    const bool sheet = uv.GetEnabled() && (uv.tilesX > 1 || uv.tilesY > 1 || uv.mode == UVAnimationMode::kSprites);
    const bool sorted = job.settings.fields.sortMode != ParticleSystemSortMode::kNone;
    ParticleSortBuffers* buffers = AllocateParticleSortBuffers(count, sheet, sorted);
    ComputeRenderColors(modules, particles, buffers->colors, buffers->sheetFrames,
                        (job.params.flags & kParticleGeometryLinearColors) != 0);
    // Fills the last group of four with copies of the last particle's values: with 5 particles,
    // slots 5 to 7 repeat slot 4. The early return for an empty system keeps count - 1 valid.
    for (size_t i = count; i < RoundUpToFour(count); ++i)
    {
        buffers->colors[i] = buffers->colors[count - 1];
        if (buffers->sheetFrames != nullptr)
            buffers->sheetFrames[i] = buffers->sheetFrames[count - 1];
    }
    PrepareCameraAndSort(job.params, job.settings, particles, buffers->order);

    // Captured meshes decide first. Mesh mode without any captured mesh writes nothing instead of
    // falling back to quads.
    if (job.meshes.meshCount > 0)
        GenerateMeshParticles(job, *buffers, vertices, indices);
    else if (job.settings.fields.renderMode != ParticleSystemRenderMode::kMesh)
        GenerateParticleQuads(vertices, job.params, job.settings, modules, particles, *buffers);
    FreeParticleSortBuffers(buffers);
}
