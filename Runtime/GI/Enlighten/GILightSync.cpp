/*
 * Compares the keys of the wanted lights with those recorded as sent, and turns the differences
 * into remove and update commands. UpdateLights stores culling's lights as records; SyncLights
 * gathers the scene's realtime lights, merges the stored ones in and passes the difference to
 * ApplyLightChanges. Key sets and record arrays are filled side by side, so a key in a set has its
 * record in the matching array. The key also serves as the light's GUID in the kit.
 */
#include "Runtime/GI/Enlighten/GILightSync.h"
#include <algorithm>
#include "Platform/GIKit/KitLights.h"
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/GI/Enlighten/GILightCollection.h"

namespace
{
bool RecordLess(const GILightRecord& a, const GILightRecord& b)
{
    return Hash128Less(a.key, b.key);
}

void CopyVector4(const float in[3], float w, float out[4])
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = w;
}
} // namespace

GILightSync::GILightSync(MemLabelId label)
    : m_Lights(label)
    , m_VisibleKeys(label)
    , m_VisibleLights(label)
{
}

void GILightSync::AddWanted(const SharedLightState& light, Hash128SortedSet& keys,
                            dynamic_array<GILightRecord>& records)
{
    GILightRecord record;
    record.key = GetLightKey(light, m_ColorMode);
    // Two lights with equal keys would share one GUID in the kit, so only the first is recorded.
    if (keys.Find(record.key))
        return;
    FillLightRecord(record, light, m_ColorMode);
    keys.Push(record.key);
    records.push_back(record);
}

void GILightSync::UpdateLights(const SharedLightState* const* lights, size_t count)
{
    // Has to be set before AddWanted runs, because the key and the record are both built from it.
    m_ColorMode = GetGILightColorMode();
    m_VisibleKeys.Clear();
    m_VisibleLights.clear();
    for (size_t i = 0; i < count; ++i)
        if (lights[i]->m_BounceIntensity != 0.0f)
            AddWanted(*lights[i], m_VisibleKeys, m_VisibleLights);
}

void GILightSync::SyncLights(bool realtimeGIEnabled, Enlighten::UpdateManager* manager)
{
    m_ColorMode = GetGILightColorMode();
    Hash128SortedSet wantedKeys(kMemTempAlloc);
    dynamic_array<GILightRecord> wanted(kMemTempAlloc);
    // With realtime GI off no scene light is gathered, so those sent earlier turn up as removed
    // unless culling reported them too.
    if (realtimeGIEnabled)
    {
        dynamic_array<Light*> lights(kMemTempAlloc);
        CollectRealtimeGILights(lights);
        for (Light* light : lights)
            AddWanted(light->GetLightData(), wantedKeys, wanted);
    }
    // A light found by both sources under the same key is taken once, from the scene's list.
    for (const GILightRecord& record : m_VisibleLights)
        if (!wantedKeys.Find(record.key))
        {
            wantedKeys.Push(record.key);
            wanted.push_back(record);
        }
    dynamic_array<Hash128> added(kMemTempAlloc);
    dynamic_array<Hash128> removed(kMemTempAlloc);
    m_Lights.Diff(wantedKeys, added, removed);
    if (!added.empty() || !removed.empty())
        ApplyLightChanges(added, removed, wanted, manager);
}

void GILightSync::ApplyLightChanges(const dynamic_array<Hash128>& added, const dynamic_array<Hash128>& removed,
                                    dynamic_array<GILightRecord>& wanted, Enlighten::UpdateManager* manager)
{
    for (const Hash128& key : removed)
    {
        if (manager != nullptr)
            manager->RemoveLight(Geo::GeoGuid::FromBytes(key.u64));
        m_Lights.Remove(key);
    }
    // The records are still in the order they were gathered, and the binary search below needs
    // them sorted by key.
    std::sort(wanted.begin(), wanted.end(), RecordLess);
    for (const Hash128& key : added)
    {
        GILightRecord probe;
        probe.key = key;
        // RecordLess reads nothing but the key, so the probe's other fields may stay unset. The
        // search finds its record because an added key comes from the wanted set, where it was
        // pushed together with that record.
        const GILightRecord* record = std::lower_bound(wanted.begin(), wanted.end(), probe, RecordLess);
        m_Lights.Push(key);
        SendLightToEnlighten(*record, manager);
    }
}

void GILightSync::Clear()
{
    // Issues no remove commands, so the kit is not told. Culling's report is dropped as well, and
    // its lights are wanted again only after the next UpdateLights.
    m_Lights.Clear();
    m_VisibleKeys.Clear();
    m_VisibleLights.clear();
}

bool SendLightToEnlighten(const GILightRecord& record, Enlighten::UpdateManager* manager)
{
    if (manager == nullptr)
        return false;
    // Built from the same key bytes as the GUID in ApplyLightChanges, so a later removal names
    // this very light.
    const Geo::GeoGuid guid = Geo::GeoGuid::FromBytes(record.key.u64);
    Enlighten::Spotlight spot;
    Enlighten::DirectionalLight directional;
    Enlighten::PointLight point;
    switch (record.type)
    {
        case kLightSpot:
            CopyVector4(record.position, 1.0f, spot.m_Position);
            CopyVector4(record.direction, 1.0f, spot.m_Direction);
            std::copy(record.colour, record.colour + 4, spot.m_Colour);
            spot.m_Range = record.range;
            spot.m_SpotAngle = record.spotAngle;
            spot.m_InnerSpotAngle = record.innerSpotAngle;
            spot.m_FalloffTable = record.falloffTable;
            manager->UpdateLight(guid, &spot, sizeof(spot));
            break;
        case kLightDirectional:
            CopyVector4(record.direction, 1.0f, directional.m_Direction);
            std::copy(record.colour, record.colour + 4, directional.m_Colour);
            manager->UpdateLight(guid, &directional, sizeof(directional));
            break;
        case kLightPoint:
            CopyVector4(record.position, 1.0f, point.m_Position);
            std::copy(record.colour, record.colour + 4, point.m_Colour);
            point.m_Range = record.range;
            point.m_FalloffTable = record.falloffTable;
            manager->UpdateLight(guid, &point, sizeof(point));
            break;
        default:
            // Area lights are recorded as sent, but the kit has no light of their kind.
            return false;
    }
    return true;
}
