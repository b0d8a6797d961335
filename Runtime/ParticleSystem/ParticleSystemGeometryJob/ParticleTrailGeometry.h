#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class ParticleSystem;
class ParticleSystemModules;
class ParticleStorage;
class ParticleSystemRenderer;
class TrailModule;
struct ParticleSystemGeometryJob;

enum ParticleTrailMode : int32_t
{
    kParticleTrailPerParticle = 0,
    kParticleTrailRibbon = 1,
};

// The trail settings the geometry reads. The trail module keeps only some of them so far; the rest
// take their defaults until it does.
struct ParticleTrailSettings
{
    int32_t mode;
    int32_t ribbonCount;
    int32_t textureMode;
    float shadowBias;
    bool worldSpace;
    bool sizeAffectsWidth;
    bool inheritParticleColor;
    bool generateLightingData;
    bool splitSubEmitterRibbons;
    bool attachRibbonsToTransform;
};

ParticleTrailSettings ReadParticleTrailSettings(const TrailModule& trail);

// Vertices the trails of the particles take: ribbons P + 2n with P = 2 min(n, ribbonCount) (or
// 2 (n + P) attached to the transform), doubled when split by parent; per particle 2e + 4 for each
// particle with e > 0 stored points.
uint32_t CountParticleTrailVertices(const ParticleTrailSettings& settings, const ParticleStorage& particles);

// What one trail job reads (a share of the system's particles and modules is held for it).
struct ParticleTrailJobData
{
    MemLabelId label;
    ParticleStorage* particles;
    ParticleSystemModules* modules;
    ParticleTrailSettings settings;
    // Trail points into the strip builder's (view) space, and the builder's output back to world.
    Matrix4x4f stripTransform;
    Matrix4x4f outputTransform;
    Matrix4x4f localToWorld;
    Vector3f renderScale;
    float shadowBias;
    uint8_t isMeshMode;
    uint8_t pointsNeedWorldTransform;

    // Null system or renderer: only the particles are cleared.
    void Init(ParticleSystem* system, const ParticleSystemRenderer* renderer, const ParticleSystemGeometryJob& job,
              bool isShadowPass);
};

// Writes every trail of the record as one triangle strip (trails joined by repeated vertices) into
// vertexCount reserved vertices, then drops the record's share.
void GenerateParticleTrailGeometry(ParticleTrailJobData& trail, uint8_t* vertices, uint32_t vertexCount);
