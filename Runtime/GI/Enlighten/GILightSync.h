#pragma once
#include <cstddef>
#include "Runtime/GI/Enlighten/GILightRecord.h"
#include "Runtime/GI/Enlighten/Hash128SortedSet.h"
#include "Runtime/Utilities/DynamicArray.h"

class SharedLightState;
namespace Enlighten
{
class UpdateManager;
}

// Keeps the kit's lights equal to the ones the engine wants lit: the scene's realtime lights and
// the ones culling last reported. A light is known by its key, so any change of its settings
// leaves under the old key and enters under the new one; only keys that came or went cross over.
class GILightSync
{
public:
    explicit GILightSync(MemLabelId label = kMemGI);

    // Culling's active lights; replaces the last report. Lights that bounce nothing are left out.
    void UpdateLights(const SharedLightState* const* lights, size_t count);
    // The scene's realtime lights are wanted only when realtime GI is on; without a manager the
    // changes are recorded but nothing is sent.
    void SyncLights(bool realtimeGIEnabled, Enlighten::UpdateManager* manager);
    // Forgets what was sent, so the next sync sends every wanted light again.
    void Clear();

    // The keys the kit was given.
    Hash128SortedSet& GetSentLights() { return m_Lights; }

private:
    void AddWanted(const SharedLightState& light, Hash128SortedSet& keys, dynamic_array<GILightRecord>& records);
    void ApplyLightChanges(const dynamic_array<Hash128>& added, const dynamic_array<Hash128>& removed,
                           dynamic_array<GILightRecord>& wanted, Enlighten::UpdateManager* manager);

    GILightColorMode m_ColorMode;
    Hash128SortedSet m_Lights;
    Hash128SortedSet m_VisibleKeys;
    dynamic_array<GILightRecord> m_VisibleLights;
};

// One light command; false when nothing was issued (no manager, or an area light).
bool SendLightToEnlighten(const GILightRecord& record, Enlighten::UpdateManager* manager);
