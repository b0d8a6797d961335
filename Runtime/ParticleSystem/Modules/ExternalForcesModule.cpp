/*
 * Collects the wind sources and force fields that act on the particles into one flat list before
 * an update, and lets go of them afterwards. GatherForceSources picks sources by layer mask, by
 * explicit list or by both, and AddForceField refreshes a field's flow voxels if its texture
 * changed. A field's entry holds a counted reference to its data block, so a gathered list has to
 * go through ReleaseForceSources once the update is done.
 */
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IWind.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include "Runtime/ParticleSystem/ForceFieldRegistry.h"
#include "Runtime/ParticleSystem/IParticleSystemForceField.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Volume textures may be 2048 on a side: the count is taken in 64 bits and a flow cache beyond
// this many voxels (256 MB of colours) is not made.
constexpr int64_t kMaxFlowVoxels = int64_t(1) << 24;

// On true, gameObject is non-null, so callers may test its layer and activity without a check of
// their own.
bool TakesPart(const IParticleSystemForceField& field, GameObject*& gameObject)
{
    gameObject = field.GetGameObjectPtr();
    return gameObject != nullptr && field.GetForceFieldData() != nullptr;
}

// Rewrites the block in place, so the caller must hold one that no running update reads.
void RefreshFlowVoxels(ForceFieldData& d)
{
    // The id is recorded before any early return, so a missing or oversized texture is not tried
    // again at each gather. Empty voxels then mean no flow.
    d.cachedFlowTextureID = d.flowTexture;
    d.flowVoxels.clear();
    d.flowWidth = d.flowHeight = d.flowDepth = 0;
    Texture3D* texture = PPtrResolveTyped<Texture3D>(d.flowTexture, false);
    if (texture == nullptr)
        return;
    const int32_t width = texture->GetDataWidth(), height = texture->GetDataHeight(), depth = texture->GetDataDepth();
    if (width <= 0 || height <= 0 || depth <= 0)
        return;
    // Widening the first factor makes the whole product 64-bit: 2048 cubed is 2^33. A 256 cubed
    // texture has exactly 2^24 voxels and still passes.
    const int64_t count = int64_t(width) * height * depth;
    if (count > kMaxFlowVoxels)
        return;
    d.flowVoxels.resize_uninitialized(static_cast<size_t>(count));
    // Texels that cannot be read leave still air, not old memory.
    if (!texture->GetPixels(d.flowVoxels.data(), 0))
        std::fill(d.flowVoxels.begin(), d.flowVoxels.end(), ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    d.flowWidth = width;
    d.flowHeight = height;
    d.flowDepth = depth;
}

void AddWindSource(const WindSource& source, float windTime, dynamic_array<ForceSourceEntry>& sources)
{
    const float a = windTime * 3.1415927f * source.GetPulseFrequency();
    // Three cosines of unequal rates make an uneven gust, scaled to stay within about -1 to 1. At
    // time 0 the pulse is 0.999, so magnitude 0.5 and main strength 2 give a strength of 2.999.
    const float pulse = (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)) * 0.333f;
    ForceSourceEntry entry;
    entry.matrix = source.GetLocalToWorld();
    entry.kind = kWindSourceShape;
    entry.windMode = static_cast<uint16_t>(source.GetMode());
    entry.windStrength = (1.0f + pulse * source.GetPulseMagnitude()) * source.GetMainStrength();
    entry.windRadius = source.GetRadius();
    entry.data = nullptr;
    sources.push_back(entry);
}
} // namespace

ExternalForcesModule::ExternalForcesModule(MemLabelId label) : influenceList(label)
{
    // The scalar settings have no initialisers; this call gives them their first values.
    ResetToDefaults();
}

void ExternalForcesModule::ResetToDefaults()
{
    enabled = false;
    multiplier = 1.0f;
    influenceFilter = kFilterByLayerMask;
    // All 32 layer bits set: no layer is filtered out.
    influenceMask = 0xFFFFFFFFu;
    influenceList.clear();
}

void ExternalForcesModule::GatherForceSources(ParticleSystemUpdateData& data) const
{
    GatherForceSources(data.forceSources, data.windTime);
}

void ExternalForcesModule::GatherForceSources(dynamic_array<ForceSourceEntry>& sources, float& windTime) const
{
    IWind* wind = GetIWind();
    WindSource* firstWind = wind != nullptr ? wind->GetWindSources() : nullptr;
    const TimeManager* time = GetTimeManagerPtr();
    windTime = time != nullptr ? time->GetTimeSinceLevelLoad() : 0.0f;
    // Entries are appended and old ones stay, so the list should arrive empty, as
    // ReleaseForceSources leaves it.
    sources.reserve(influenceList.size());

    if (influenceFilter != kFilterByList && influenceMask != 0)
    {
        // The service's list is circular through its own head, which comes before the first source.
        const WindSource* end = firstWind != nullptr ? firstWind->previous : nullptr;
        for (const WindSource* source = firstWind; source != nullptr && source != end; source = source->next)
            if ((source->GetLayerBits() & influenceMask) != 0 && source->IsEnabled())
                AddWindSource(*source, windTime, sources);
        for (IParticleSystemForceField* field : ForceFieldRegistry::GetLayerMaskFields())
        {
            GameObject* gameObject = nullptr;
            // Layer 5 is selected by mask 0x20, as 0x20 >> 5 is 1; the & 31 keeps the shift within
            // the word.
            if (TakesPart(*field, gameObject) && ((influenceMask >> (gameObject->GetLayer() & 31)) & 1) != 0 &&
                gameObject->IsActive())
                AddForceField(*field, sources);
        }
    }
    if (influenceFilter == kFilterByLayerMask)
        return;

    // Each distinct field once, in address order.
    dynamic_array<IParticleSystemForceField*> listed(kMemTempAlloc);
    listed.reserve(influenceList.size());
    for (const ForceFieldReference& reference : influenceList)
    {
        // A reference may resolve to nothing; such entries are skipped.
        IParticleSystemForceField* field = ForceFieldRegistry::Resolve(reference.instanceID);
        GameObject* gameObject = nullptr;
        if (field == nullptr || !TakesPart(*field, gameObject) || !gameObject->IsActive())
            continue;
        // Fields the mask selects were taken above.
        if (influenceFilter == kFilterByLayerMaskAndList && ((influenceMask >> (gameObject->GetLayer() & 31)) & 1) != 0)
            continue;
        listed.push_back(field);
    }
    // unique drops only neighbouring duplicates, so the sort must come first: A, B, A becomes A,
    // A, B and then A, B. Otherwise a field listed twice would act twice.
    std::sort(listed.begin(), listed.end());
    IParticleSystemForceField** last = std::unique(listed.begin(), listed.end());
    for (IParticleSystemForceField** it = listed.begin(); it != last; ++it)
        AddForceField(**it, sources);
}

void ExternalForcesModule::AddForceField(IParticleSystemForceField& field, dynamic_array<ForceSourceEntry>& sources)
{
    ForceFieldData* d = field.GetForceFieldData();
    if (d == nullptr)
        return;
    if (d->cachedFlowTextureID != d->flowTexture)
    {
        // A running update may still read the old block.
        d = ForceFieldData::Unshare(d);
        // The field must hold the refreshed block, or the next gather would compare the old id and
        // rebuild the voxels again.
        field.SetForceFieldData(d);
        RefreshFlowVoxels(*d);
    }
    ForceSourceEntry entry;
    // A field without a transform acts at the world origin, unrotated and unscaled.
    entry.matrix.SetIdentity();
    if (GameObject* gameObject = field.GetGameObjectPtr())
        if (Transform* transform = gameObject->QueryComponent<Transform>())
            entry.matrix = transform->GetLocalToWorldMatrix();
    // A shape out of range is carried as one the update ignores, never as the wind's kind, which
    // would keep its block from being released.
    entry.kind = static_cast<uint16_t>(d->shape >= kForceFieldSphere && d->shape <= kForceFieldBox ? d->shape : 4);
    entry.windMode = 0;
    entry.windStrength = 0.0f;
    entry.windRadius = 0.0f;
    entry.data = d;
    // Keeps the block alive until ReleaseForceSources, even if the field switches to another block
    // meanwhile.
    d->AddReference();
    sources.push_back(entry);
}

void ExternalForcesModule::ReleaseForceSources(ParticleSystemUpdateData& data)
{
    ReleaseForceSources(data.forceSources);
}

void ExternalForcesModule::ReleaseForceSources(dynamic_array<ForceSourceEntry>& sources)
{
    // Wind entries took no reference, so their kind excludes them here.
    for (ForceSourceEntry& entry : sources)
        if (entry.kind != kWindSourceShape && entry.data != nullptr)
            entry.data->Release();
    // Emptying the list also keeps a second call from dropping the same references twice.
    sources.clear_dealloc();
}
