#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderData.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRendererSettings.h"

class ParticleSystem;
class ParticleSystemModules;
class ParticleStorage;

// Everything one geometry job of one system and pass reads on its worker: a snapshot of the
// parameters and settings, the captured meshes, and the system's particles and modules, which the
// job holds a share of until Release.
struct alignas(16) ParticleSystemGeometryJob
{
    MemLabelId label;
    ParticleGeometryParams params;
    ParticleMeshBlock meshes;
    // Size of the combined bounds of the renderer's meshes: the unit of the mesh pivot.
    Vector3f meshExtent;
    uint8_t isInstanced;
    ParticleRendererSettings settings;
    // Instanced records gather the bounds of their instances here.
    Vector3f boundsMin;
    Vector3f boundsMax;
    ParticleStorage* particles;
    ParticleSystemModules* modules;
    // Instanced records: where the service put the per-instance memory.
    void* instanceData;

    // Takes the system's particles, label and modules; no meshes yet.
    void Init(ParticleSystem& system);
    // Releases the captured meshes and drops the job's share: the last holder of a system destroyed
    // meanwhile frees its particles and modules.
    void Release();
};

// The job body: gathers colours, sheet frames and the draw order, then writes the vertices (and for
// meshes the indices) with the generator the settings choose.
void GenerateParticleGeometry(ParticleSystemGeometryJob& job, uint8_t* vertices, uint8_t* indices);
