#pragma once
#include <cstdint>
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRendererTypes.h"

class ParticleSystem;
class ParticleSystemModules;
class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

// What the bounds read of the system's renderer. Without a renderer the caller passes none: render
// mode 0, no pivot, no mesh.
struct ParticleRendererBoundsSettings
{
    int32_t renderMode;
    float velocityScale;
    float lengthScale;
    Vector3f pivot;
    // The empty box when the renderer has no mesh.
    MinMaxAABB meshBounds;
};

// Recomputes the state's boundsMin and boundsMax in simulation space: from the particles, or, for a
// system that passes the procedural test, from its settings alone. Fills the slots up to the next
// group of four with copies of the last particle first, so four-wide loops see real particles.
void UpdateParticleSystemBounds(ParticleStorage& particles, ParticleSystemState& state,
                                const ParticleSystemReadOnlyState& settings, const ParticleSystemModules& modules,
                                const ParticleRendererBoundsSettings* renderer);
// The same for a component; its renderer's settings join once the renderer class exists.
void UpdateParticleSystemBounds(ParticleSystem& system);

// The box as centre and extent in world space (simulation space 1 is world space already).
AABB GetParticleSystemBoundsInWorld(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state);
