#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

enum TrailMode : int32_t
{
    // Each particle keeps its own ring of points, filled here.
    kTrailModePerParticle = 0,
    // The renderer joins the particles themselves.
    kTrailModeRibbon = 1,
};

// Trails behind the particles: the settings the renderer draws with and, per particle, the points.
class TrailModule : public ParticleSystemModule
{
public:
    explicit TrailModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "TrailModule"; }

    // Expires old points of [begin, end) and stamps a new one where a particle has moved far enough.
    // The clock advances by step on every call, sub-emitter batches included.
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleStorage& particles, size_t begin, size_t end, float step);
    // (seconds a point of particle i lives, the particle's inverse start lifetime); sizes is the size
    // group in use (current sizes when kept, else start sizes).
    std::pair<float, float> GetParticleTrailLifetime(const ParticleStorage& particles, size_t i,
                                                     const float* const sizes[3]) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // A double, so that a clock days into play still moves by a frame's step.
    double GetTrailTime() const { return m_TrailTime; }
    void SetTrailTime(double time) { m_TrailTime = time; }
    bool AreTrailsInvalid() const { return m_TrailsInvalid; }

    int32_t mode;
    float ratio;
    MinMaxCurve lifetime;
    float minVertexDistance;
    int32_t textureMode;
    int32_t ribbonCount;
    float shadowBias;
    bool worldSpace;
    bool dieWithParticles;
    bool sizeAffectsWidth;
    bool sizeAffectsLifetime;
    bool inheritParticleColor;
    bool generateLightingData;
    bool splitSubEmitterRibbons;
    bool attachRibbonsToTransform;
    MinMaxGradient colorOverLifetime;
    MinMaxCurve widthOverTrail;
    MinMaxGradient colorOverTrail;

private:
    bool m_TrailsInvalid;
    double m_TrailTime;
};
