/*
 * Manages which particles carry a light and the pool of light copies that serve them. A template
 * light's settings block is held by reference, and copies of it move between an in-use list and a
 * free list, both linked through the states themselves. Each frame the template is acquired on the
 * main thread first; the update then recycles lights and takes new ones. The module owns one
 * reference to each pooled light, and cleanup gives these back together with the template.
 */
#include "Runtime/ParticleSystem/Modules/LightsModule.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/ParticleSystem/Modules/ParticleLightState.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

// m_Template has to be null before the body runs, because ResetToDefaults releases whatever it
// points to.
LightsModule::LightsModule(MemLabelId label)
    : rangeCurve(label), intensityCurve(label), random(Rand::FromSeed(0)), ratioAccumulator(0.0f), m_Template(nullptr),
      m_TemplateLightID(0), m_RenderMode(0)
{
    ResetToDefaults();
}

LightsModule::~LightsModule()
{
    MainThreadCleanup();
}

void LightsModule::ResetToDefaults()
{
    enabled = false;
    light.SetInstanceID(0);
    ratio = 0.0f;
    randomDistribution = true;
    color = true;
    range = true;
    intensity = true;
    rangeCurve.Reset(kMinMaxCurveScalar, 1.0f);
    intensityCurve.Reset(kMinMaxCurveScalar, 1.0f);
    maxLights = 20;
    ratioAccumulator = 0.0f;
    ReleaseTemplate();
    m_TemplateLightID = 0;
    DestroyLightList(m_InUse);
    DestroyLightList(m_Free);
}

void LightsModule::SeedRandom(uint32_t seed)
{
    // The accumulator restarts with the generator, so the same seed repeats the same choice of
    // particles in both selection modes.
    random = Rand::FromSeed(seed);
    ratioAccumulator = 0.0f;
}

void LightsModule::SelectNewParticles(ParticleStorage& particles, size_t first, size_t count)
{
    const size_t end = particles.count();
    // The bit array must cover the whole store; if it is shorter, no bit is touched.
    if (!particles.usesLights || particles.hasLight.GetBitCount() < end)
        return;
    for (size_t i = first; i < end; ++i)
    {
        bool lit;
        if (randomDistribution)
            // Ratio 0 draws nothing, so the pattern of later emissions stays where it was.
            lit = ratio != 0.0f && random.GetFloat() <= ratio;
        else if (i - first < count)
        {
            // The carried sum spreads lights evenly, also across emissions: with ratio 0.25 it
            // reaches 1 at the fourth particle, which is lit, and falls back to 0.
            ratioAccumulator += ratio;
            lit = ratioAccumulator >= 1.0f;
            if (lit)
                ratioAccumulator -= 1.0f;
        }
        else
            lit = false;
        particles.hasLight.Set(i, lit);
    }
}

void LightsModule::AcquireTemplateLight(int32_t renderMode)
{
    m_RenderMode = renderMode;
    ReleaseTemplate();
    Light* source = PPtr<Light>(light.GetInstanceID());
    // With no light to resolve, the template stays empty and Update makes no lights.
    if (source == nullptr)
        return;
    SetTemplateState(&source->GetLightData(), source->GetInstanceID());
}

void LightsModule::SetTemplateState(SharedLightState* state, int32_t lightID)
{
    ReleaseTemplate();
    // A null state drops the template but keeps the pools and the remembered ID, so the same light
    // can come back and reuse its copies.
    if (state == nullptr)
        return;
    state->Retain();
    m_Template = state;
    // Lights made from another light carry its settings: they go.
    if (lightID != m_TemplateLightID)
    {
        DestroyLightList(m_InUse);
        DestroyLightList(m_Free);
        m_TemplateLightID = lightID;
    }
}

void LightsModule::MainThreadCleanup()
{
    ReleaseTemplate();
    DestroyLightList(m_InUse);
    DestroyLightList(m_Free);
}

void LightsModule::ReleaseTemplate()
{
    if (m_Template != nullptr)
        m_Template->Release();
    m_Template = nullptr;
}

// The state must be on this very list. Where a neighbour is missing, the list's own end pointer is
// moved instead, which also covers removing the sole entry.
void LightsModule::Unlink(LightList& list, ParticleLightState& state)
{
    (state.prev != nullptr ? state.prev->next : list.front) = state.next;
    (state.next != nullptr ? state.next->prev : list.back) = state.prev;
    state.prev = state.next = nullptr;
    --list.count;
}

void LightsModule::MoveLightToList(LightList& list, ParticleLightState& state)
{
    // The old links are overwritten, so the state must already be off its former list. Adding at
    // the front leaves the oldest entry at the back.
    state.next = list.front;
    state.prev = nullptr;
    (list.front != nullptr ? list.front->prev : list.back) = &state;
    list.front = &state;
    ++list.count;
}

void LightsModule::DestroyLightList(LightList& list)
{
    while (list.front != nullptr)
    {
        ParticleLightState& state = *list.front;
        Unlink(list, state);
        // Rendering may still hold it; its last holder frees it.
        state.Release();
    }
}

void LightsModule::RecycleLights()
{
    for (ParticleLightState* state = m_InUse.front; state != nullptr;)
    {
        // Fetched first, since moving the state to the free list rewrites its next pointer.
        ParticleLightState* next = state->next;
        // A count of 1 is the module's own reference; a higher one means someone still reads the
        // light, so it must not be refilled yet.
        if (state->GetRefCount() == 1)
        {
            Unlink(m_InUse, *state);
            MoveLightToList(m_Free, *state);
        }
        state = next;
    }
}

ParticleLightState* LightsModule::TakeLight()
{
    // Takes the light that has been free longest. It still holds values from its earlier use,
    // which Update overwrites. With an empty pool the template is copied, so m_Template must not
    // be null.
    ParticleLightState* state = m_Free.back;
    if (state != nullptr)
        Unlink(m_Free, *state);
    else
    {
        // The copy's own count is 1, the module's reference. A failed copy frees its block first.
        void* block = VZ_MALLOC_ALIGNED(kMemParticles, sizeof(ParticleLightState), 16);
        try
        {
            state = new (block) ParticleLightState(*m_Template);
        }
        catch (...)
        {
            VZ_FREE(kMemParticles, block);
            throw;
        }
    }
    MoveLightToList(m_InUse, *state);
    return state;
}
