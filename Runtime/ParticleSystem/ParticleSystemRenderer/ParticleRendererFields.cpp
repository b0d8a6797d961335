/*
 * Gives the renderer's fields their starting values and puts its render data into the empty state.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRendererTypes.h"
#include <cstring>
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderData.h"

void ParticleRendererFields::ResetToDefaults()
{
    renderMode = ParticleSystemRenderMode::kBillboard;
    sortMode = ParticleSystemSortMode::kNone;
    minParticleSize = 0.0f;
    maxParticleSize = 0.5f;
    cameraVelocityScale = 0.0f;
    velocityScale = 0.0f;
    lengthScale = 2.0f;
    sortingFudge = 0.0f;
    normalDirection = 1.0f;
    shadowBias = 0.0f;
    renderAlignment = ParticleSystemRenderAlignment::kView;
    pivot = Vector3f(0, 0, 0);
    flip = Vector3f(0, 0, 0);
    useCustomVertexStreams = false;
    enableGPUInstancing = true;
    applyActiveColorSpace = true;
    allowRoll = true;
}

void ParticleRenderData::Clear()
{
    // Clearing the raw bytes is valid only while the members are plain data; one that owned memory
    // would lose it.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    // The fences are set after the memset, which would otherwise overwrite them.
    trailFence = kGeometryJobNone;
    fence = kGeometryJobNone;
    instanceFence = kGeometryJobNone;
}
