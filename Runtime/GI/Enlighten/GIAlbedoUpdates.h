#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GI/Enlighten/GIMetaPassEntry.h"
#include "Runtime/Utilities/Hash128.h"

class EnlightenSceneMapping;
struct ColorRGBAf;
class RadiosityDataStore;
namespace Enlighten
{
class UpdateManager;
}

// What the albedo steps render with and time themselves by. The meta pass installs its captures at
// start-up; a null capture fails the refresh.
struct GIAlbedoServices
{
    GIMetaPassCapture renderAlbedo = nullptr;
    GIMetaPassCapture renderEmission = nullptr;
    // Milliseconds from any fixed point; null uses the steady clock.
    double (*nowMs)() = nullptr;
};
void SetGIAlbedoServices(const GIAlbedoServices& services);
const GIAlbedoServices& GetGIAlbedoServices();

// The runtime's state the albedo steps read and change; the runtime manager hands out its own.
struct GIAlbedoState
{
    // Both sorted, without repeats; work takes the smallest GUID first.
    std::vector<Hash128>* refreshQueue = nullptr;
    std::vector<Hash128>* applyQueue = nullptr;
    RadiosityDataStore* store = nullptr;
    // The data hash a GUID is registered with; (0, 0) when it is not.
    Hash128 (*dataHashOf)(const Hash128& guid, void* owner) = nullptr;
    void* owner = nullptr;
    // Null while the runtime has no update manager: nothing can be applied.
    Enlighten::UpdateManager* kit = nullptr;
    int32_t* albedoUpdateCounter = nullptr;
    const EnlightenSceneMapping* mapping = nullptr;
    bool realtimeGIEnabled = false;
};

// A GUID already queued stays once.
void InsertGuid(std::vector<Hash128>& queue, const Hash128& guid);
void EraseGuid(std::vector<Hash128>& queue, const Hash128& guid);

// Queues the renderer's system for a refresh; false when the mapping has no system for it.
bool RequestRendererAlbedoUpdate(GIAlbedoState& state, int32_t rendererInstanceID);
// Renders albedo (and emission when asked) for the system and fills its kit buffers.
bool RefreshSystemAlbedo(GIAlbedoState& state, const Hash128& guid, bool renderEmission);
// At least one system per call, then until budgetMs passed; true when the queue ran empty in time.
bool ProcessAlbedoRefreshQueue(GIAlbedoState& state, int32_t budgetMs);
// Hands the system's buffers to the kit.
bool ApplyAlbedo(GIAlbedoState& state, const Hash128& guid);
// Applies queued systems within the budget; a full update follows once the queue is empty.
void IssueAlbedoUpdates(GIAlbedoState& state, int32_t budgetMs);
// The fast path for a new "_EmissionColor": the renderer's material turns dynamic in the kit and
// takes the colour, without rendering; false when the renderer has no system or data.
bool UpdateRendererEmission(GIAlbedoState& state, int32_t rendererInstanceID, const ColorRGBAf& colour);
// The renderers of the system with GUID guid as the meta pass draws them; empty without one.
std::vector<GIMetaPassEntry> BuildMetaPassEntries(const EnlightenSceneMapping* mapping, const Hash128& guid);
