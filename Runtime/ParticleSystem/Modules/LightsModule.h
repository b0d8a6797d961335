#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ShapeSourceReference.h"

class ParticleSystemModules;
class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
class SharedLightState;
class VisibleLightSet;
struct LightCullingPlane;
struct ParticleLightState;

inline constexpr char kLightsTemplateTypeName[] = "PPtr<Light>";

// Lights that follow a share of the particles: copies of one template light, placed, tinted, dimmed
// and sized by their particles, pooled from frame to frame.
class LightsModule : public ParticleSystemModule
{
public:
    // A pool of light states, newest at the front. The module holds one reference to each.
    struct LightList
    {
        ParticleLightState* front = nullptr;
        ParticleLightState* back = nullptr;
        size_t count = 0;
    };

    explicit LightsModule(MemLabelId label = kMemParticles);
    ~LightsModule() override;
    // Drops the template and every light; the random state stays.
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "LightsModule"; }

    void SeedRandom(uint32_t seed);
    // Sets or clears the light bit of every particle from first to the end of the store; count of
    // them are new this time.
    void SelectNewParticles(ParticleStorage& particles, size_t first, size_t count);
    // Main thread, before the update job: takes the template light's current settings block, and the
    // particle renderer's mode (4 draws meshes), which sizes the lights of per-axis sized particles.
    void AcquireTemplateLight(int32_t renderMode = 0);
    void MainThreadCleanup();

    // One light per lit particle of [begin, end), built from the template.
    void Update(const ParticleSystemModules& modules, const ParticleSystemReadOnlyState& settings,
                const ParticleSystemState& state, const ParticleStorage& particles, size_t begin, size_t end);
    // Lights only this module still holds go back to the free pool.
    void RecycleLights();
    // The culling pass's hand-over for one light type: at most maxLights of the frame's lights, oldest
    // (lowest particle) first, each visible one appended to lights and counted.
    void AddVisibleLights(const LightCullingPlane& plane, VisibleLightSet& lights, uint32_t& counter,
                          int32_t type);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const LightList& GetInUseLights() const { return m_InUse; }
    const LightList& GetFreeLights() const { return m_Free; }
    const SharedLightState* GetTemplateState() const { return m_Template; }
    // Tests hand a block in directly; the module takes a reference.
    void SetTemplateState(SharedLightState* state, int32_t lightID);

    ShapeSourceReference<kLightsTemplateTypeName> light;
    float ratio;
    bool randomDistribution;
    bool color;
    bool range;
    bool intensity;
    MinMaxCurve rangeCurve;
    MinMaxCurve intensityCurve;
    int32_t maxLights;

    Rand random;
    float ratioAccumulator;

private:
    static void MoveLightToList(LightList& list, ParticleLightState& light);
    static void Unlink(LightList& list, ParticleLightState& light);
    void DestroyLightList(LightList& list);
    void ReleaseTemplate();
    ParticleLightState* TakeLight();

    LightList m_InUse;
    LightList m_Free;
    SharedLightState* m_Template;
    int32_t m_TemplateLightID;
    int32_t m_RenderMode;
};
