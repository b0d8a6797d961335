/*
 * Keeps the albedo and emission inputs of the GI systems current in two queued stages. A request
 * puts the GUID of a renderer's system into the refresh queue; a refresh renders the system's
 * textures, builds the kit buffers from them and moves the GUID to the apply queue; applying hands
 * the buffers to the kit. An emission colour change skips the rendering and goes straight to the
 * apply queue. Since the kit reads the buffers later on its worker, code that rewrites them first
 * waits for the last command that was given them.
 */
#include "Runtime/GI/Enlighten/GIAlbedoUpdates.h"
#include <algorithm>
#include <chrono>
#include <cstring>
#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoGuid.h"
#include "Platform/GIKit/KitMaterialFunctions.h"
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/GI/Enlighten/GIHashValue.h"
#include "Runtime/GI/Enlighten/Hash128SortedSet.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"
#include "Runtime/GI/Enlighten/RadiosityDataStore.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
GIAlbedoServices s_Services;

double SteadyMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double NowMs()
{
    return s_Services.nowMs != nullptr ? s_Services.nowMs() : SteadyMs();
}

Hash128 DataHashOf(const GIAlbedoState& state, const Hash128& guid)
{
    return state.dataHashOf != nullptr ? state.dataHashOf(guid, state.owner) : Hash128();
}

// The lookup takes two steps, from GUID to data hash and from data hash to data. A GUID without a
// registration yields the hash (0, 0), which is looked up like any other.
RadiosityData* DataOf(const GIAlbedoState& state, const Hash128& guid)
{
    return state.store != nullptr ? state.store->FindRadiosityData(DataHashOf(state, guid)) : nullptr;
}

// Frees temporary capture memory on every way out.
struct TempBuffer
{
    explicit TempBuffer(size_t size) : data(static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTempAlloc, size, 16))) {}
    ~TempBuffer() { VZ_FREE(kMemTempAlloc, data); }
    // Not copyable, since two copies would free the same memory twice.
    TempBuffer(const TempBuffer&) = delete;
    TempBuffer& operator=(const TempBuffer&) = delete;
    uint8_t* data;
};

// Captures into temporary memory and copies only on success, so a failed capture leaves the
// destination as it was. The byte count is that of the downsampled result: a 64 x 32 albedo is
// rendered at 128 x 64 but needs 64 * 32 * 4 = 8192 bytes.
bool Capture(GIMetaPassCapture capture, const std::vector<GIMetaPassEntry>& entries, int32_t width, int32_t height,
             int32_t metaFlags, const GIChartMap* chartMap, uint8_t* destination, size_t bytes)
{
    if (capture == nullptr)
        return false;
    TempBuffer buffer(bytes);
    if (buffer.data == nullptr)
        return false;
    // Rendered at twice the output size: the downsample makes it a fixed 4x supersampling.
    if (!capture(width * 2, height * 2, entries.data(), entries.size(), buffer.data, 1, 1, metaFlags, true, chartMap))
        return false;
    std::memcpy(destination, buffer.data, bytes);
    return true;
}

// The kit reads the buffers an albedo command handed over when that command runs, on its worker.
void WaitForKitReads(const GIAlbedoState& state, RadiosityData& data)
{
    // Zero means that no command is outstanding. Without a kit there is nothing to wait on, and
    // the mark is just cleared.
    if (data.buffersReadByCommand != 0 && state.kit != nullptr)
        state.kit->WaitForCommand(data.buffersReadByCommand);
    data.buffersReadByCommand = 0;
}

// An exact match: every bit of the GUID counts.
const uint8_t kExactMask[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
} // namespace

void SetGIAlbedoServices(const GIAlbedoServices& services)
{
    s_Services = services;
}

const GIAlbedoServices& GetGIAlbedoServices()
{
    return s_Services;
}

// Keeps the order that the binary searches here and the smallest-first processing depend on.
void InsertGuid(std::vector<Hash128>& queue, const Hash128& guid)
{
    const auto at = std::lower_bound(queue.begin(), queue.end(), guid, &Hash128Less);
    // The search stops at the first element not less than guid, so the two are equal exactly when
    // guid is not less than that element. With 10 and 30 queued, 20 stops at 30 and goes in before
    // it, while 30 stops at 30 and is not added again.
    if (at == queue.end() || Hash128Less(guid, *at))
        queue.insert(at, guid);
}

void EraseGuid(std::vector<Hash128>& queue, const Hash128& guid)
{
    const auto at = std::lower_bound(queue.begin(), queue.end(), guid, &Hash128Less);
    // For a GUID that is not queued the search ends at the next larger one, which must stay.
    if (at != queue.end() && !Hash128Less(guid, *at))
        queue.erase(at);
}

std::vector<GIMetaPassEntry> BuildMetaPassEntries(const EnlightenSceneMapping* mapping, const Hash128& guid)
{
    std::vector<GIMetaPassEntry> entries;
    const Hash128Value key = ToHash128Value(guid);
    const EnlightenSystemInformation* system = mapping != nullptr ? mapping->GetSystem(key) : nullptr;
    if (system == nullptr)
        return entries;
    // Indices come from files: the range is clipped to the renderers there are.
    const size_t first = std::min<size_t>(system->rendererIndex, mapping->m_Renderers.size());
    // Clipping the start first keeps this subtraction from wrapping around. With 10 renderers,
    // index 8 and size 5 give min(5, 2) = 2 entries; index 12 is clipped to 10 and gives none.
    const size_t count = std::min<size_t>(system->rendererSize, mapping->m_Renderers.size() - first);
    for (size_t i = first; i < first + count; ++i)
    {
        const EnlightenRendererInformation& renderer = mapping->m_Renderers[i];
        // Scale one and offset zero leave the coordinates unchanged; the entry keeps them unless
        // the mapping has a chunk for this renderer in this system.
        GIMetaPassEntry entry{renderer.renderer, renderer.dynamicLightmapSTInSystem, Vector4f(1.0f, 1.0f, 0.0f, 0.0f)};
        Vector4f chunk;
        if (mapping->GetTerrainChunkScaleOffset(renderer.renderer, key, chunk))
            entry.terrainST = chunk;
        entries.push_back(entry);
    }
    return entries;
}

bool RequestRendererAlbedoUpdate(GIAlbedoState& state, int32_t rendererInstanceID)
{
    if (state.mapping == nullptr || state.refreshQueue == nullptr)
        return false;
    const EnlightenRendererInformation* renderer = state.mapping->GetRendererInformation(rendererInstanceID);
    // The system id is checked at both ends before it is used as an index.
    if (renderer == nullptr || renderer->systemId < 0 || size_t(renderer->systemId) >= state.mapping->m_Systems.size())
        return false;
    // The queues hold the input system hash, which is the GUID that the data hash is later looked
    // up by.
    InsertGuid(*state.refreshQueue, ToHash128(state.mapping->m_Systems[size_t(renderer->systemId)].inputSystemHash));
    return true;
}

// False means that the system was not refreshed, and ProcessAlbedoRefreshQueue then does not pass
// it on to the apply queue.
bool RefreshSystemAlbedo(GIAlbedoState& state, const Hash128& guid, bool renderEmission)
{
    RadiosityData* data = DataOf(state, guid);
    if (data == nullptr)
        return false;
    uint8_t* albedoTexture = data->GetAlbedoTextureData();
    uint8_t* emissiveTexture = data->GetEmissiveTextureData();
    void* albedoBuffer = data->GetAlbedoBuffer();
    void* emissiveBuffer = data->GetEmissiveBuffer();
    void* workspace = data->GetDynamicMaterialWorkspace();
    // All targets are checked before anything is rendered, so a system with a missing buffer costs
    // no capture.
    if (albedoTexture == nullptr || emissiveTexture == nullptr || albedoBuffer == nullptr ||
        emissiveBuffer == nullptr || workspace == nullptr || data->materialData == nullptr)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    if (!data->GetOutputSize(width, height) || width <= 0 || height <= 0)
        return false;
    // Widened before multiplying, so that the product is not computed in 32-bit integers.
    const size_t texels = size_t(width) * size_t(height);
    const std::vector<GIMetaPassEntry> entries = BuildMetaPassEntries(state.mapping, guid);
    // An earlier apply may have left a command that still reads this system's buffers. Writing
    // before it has run would change its input halfway through.
    WaitForKitReads(state, *data);
    // Albedo takes four bytes per texel and emission eight, and the row strides below must agree.
    // For 64 x 32 that is 8192 and 16384 bytes, with strides of 256 and 512.
    if (!Capture(s_Services.renderAlbedo, entries, width, height, kGIMetaAlbedo, data->chartMap, albedoTexture,
                 texels * 4))
        return false;
    // Without emission the texture is zeroed, because the emissive buffer is built from it either
    // way and would otherwise keep the old light.
    if (renderEmission)
    {
        if (!Capture(s_Services.renderEmission, entries, width, height, kGIMetaEmissionBaked, data->chartMap,
                     emissiveTexture, texels * 8))
            return false;
    }
    else
        std::memset(emissiveTexture, 0, texels * 8);
    const Enlighten::InputTextureDescription albedo = {albedoTexture, width, height, width * 4};
    if (!Enlighten::InitialiseAlbedoBufferFromTexture(workspace, data->materialData, albedo, 1, albedoBuffer))
        return false;
    const Enlighten::InputTextureDescription emission = {emissiveTexture, width, height, width * 8};
    return Enlighten::InitialiseEmissiveBufferFromTexture(workspace, data->materialData, emission, 1, emissiveBuffer);
}

// The clock is read after each system, so a budget of 0 still completes one. With 5 ms and systems
// of 3 ms each, two are done: 3 is below 5, 6 is not. If the last system uses up the budget the
// result is false although the queue is now empty, and the next call returns true.
bool ProcessAlbedoRefreshQueue(GIAlbedoState& state, int32_t budgetMs)
{
    std::vector<Hash128>& queue = *state.refreshQueue;
    const double start = NowMs();
    for (;;)
    {
        if (queue.empty())
            return true;
        // A copy, not a reference: the erase below shifts the elements, and the GUID is still
        // needed afterwards.
        const Hash128 guid = queue.front();
        const bool refreshed = RefreshSystemAlbedo(state, guid, state.realtimeGIEnabled);
        // A failed system is dropped: it comes back with the next request.
        queue.erase(queue.begin());
        if (refreshed)
            InsertGuid(*state.applyQueue, guid);
        if (NowMs() - start >= double(budgetMs))
            return false;
    }
}

bool ApplyAlbedo(GIAlbedoState& state, const Hash128& guid)
{
    // Looked up here and not through DataOf, so that the error message can name the hash.
    const Hash128 dataHash = DataHashOf(state, guid);
    RadiosityData* data = state.store != nullptr ? state.store->FindRadiosityData(dataHash) : nullptr;
    if (data == nullptr)
    {
        ErrorString(Format("Failed to apply albedo. SystemCoreData %s not found.", Hash128ToString(dataHash).c_str()).c_str());
        return false;
    }
    if (data->albedoBuffer == nullptr || data->emissiveBuffer == nullptr || data->dynamicMaterialWorkspace == nullptr ||
        data->materialData == nullptr)
    {
        ErrorString(Format("ApplyAlbedo: missing buffer... albedo:%p emissive:%p materialWS:%p materialData:%p.",
                           data->albedoBuffer, data->emissiveBuffer, data->dynamicMaterialWorkspace,
                           static_cast<void*>(data->materialData))
                        .c_str());
        return false;
    }
    // Must come before the two updates below, which write into buffers that the previous command
    // may still be reading.
    WaitForKitReads(state, *data);
    Enlighten::UpdateAlbedoBuffer(data->dynamicMaterialWorkspace, data->materialData, data->albedoBuffer);
    Enlighten::UpdateEmissiveBuffer(data->dynamicMaterialWorkspace, data->materialData, data->emissiveBuffer);
    // Without a kit the buffers are already updated but nobody receives them. The false keeps the
    // GUID at the front of the queue, and a later try updates them again.
    if (state.kit == nullptr)
        return false;
    Enlighten::SystemAlbedoData albedo;
    albedo.albedoBuffer = data->albedoBuffer;
    albedo.emissiveBuffer = data->emissiveBuffer;
    // The command carries pointers, not the contents, so the buffers must stay in place until it
    // has run. The returned number is stored for WaitForKitReads, which the next writer calls.
    data->buffersReadByCommand = state.kit->QueueSetParameter(Enlighten::SetParameterCommand<Enlighten::CpuSystem, Enlighten::SystemAlbedoData>{
        Geo::GeoGuid::FromBytes(guid.u64), albedo, &Enlighten::CpuSystem::SetAlbedoData});
    return true;
}

void IssueAlbedoUpdates(GIAlbedoState& state, int32_t budgetMs)
{
    std::vector<Hash128>& queue = *state.applyQueue;
    // An idle frame returns here and does not touch the update counter.
    if (queue.empty())
        return;
    const double start = NowMs();
    for (;;)
    {
        // The queue can run empty in two ways: with time left, which is seen here, or on the very
        // system that uses up the budget, which is seen below. Both leave the loop, so the full
        // update is requested once per call at most.
        if (queue.empty())
        {
            if (state.kit != nullptr)
                state.kit->RequestFullUpdate();
            break;
        }
        // A system that cannot be applied stays in front and is tried again until the budget is
        // spent; the next frame starts with it.
        if (ApplyAlbedo(state, queue.front()))
            queue.erase(queue.begin());
        else
            ErrorString("Failed to issue albedo update.");
        if (NowMs() - start >= double(budgetMs))
        {
            if (queue.empty() && state.kit != nullptr)
                state.kit->RequestFullUpdate();
            break;
        }
    }
    // Counts calls that had work, not systems: it rises by one whether several systems were
    // applied or none.
    if (state.albedoUpdateCounter != nullptr)
        ++*state.albedoUpdateCounter;
}

bool UpdateRendererEmission(GIAlbedoState& state, int32_t rendererInstanceID, const ColorRGBAf& colour)
{
    const EnlightenRendererInformation* renderer =
        state.mapping != nullptr ? state.mapping->GetRendererInformation(rendererInstanceID) : nullptr;
    if (renderer == nullptr || renderer->systemId < 0 || size_t(renderer->systemId) >= state.mapping->m_Systems.size() ||
        state.store == nullptr)
        return false;
    const EnlightenSystemInformation& system = state.mapping->m_Systems[size_t(renderer->systemId)];
    // The mapping already names the data by its radiosity hash, so the detour through dataHashOf
    // is not needed here.
    RadiosityData* data = state.store->FindRadiosityData(ToHash128(system.radiositySystemHash));
    if (data == nullptr)
        return false;
    void* workspace = data->GetDynamicMaterialWorkspace();
    uint8_t* emissiveTexture = data->GetEmissiveTextureData();
    void* emissiveBuffer = data->GetEmissiveBuffer();
    if (workspace == nullptr || emissiveTexture == nullptr || emissiveBuffer == nullptr || data->materialData == nullptr)
        return false;
    // The kit gets linear colour channels; alpha passes through unchanged.
    const float linear[4] = {ShaderGammaToLinear(colour.r), ShaderGammaToLinear(colour.g),
                             ShaderGammaToLinear(colour.b), colour.a};
    const int64_t lookupSize = Enlighten::CalcMaterialGuidsLookupWorkspaceSize(data->materialData);
    // Tested while still signed, since a negative size converted to size_t would ask for an
    // enormous allocation.
    if (lookupSize < 0)
        return false;
    WaitForKitReads(state, *data);
    void* lookup = Geo::AlignedMalloc(size_t(lookupSize), 16,
                                      "Enlighten::CalcMaterialGuidsLookupWorkspaceSize(radData->materialData) 16");
    // The renderer's instance hash selects the material, and the full masks limit the match to
    // exactly that one.
    const uint8_t* material = renderer->instanceHash.bytes;
    const bool dynamic = Enlighten::InitialiseMaterialEmissiveAsDynamic(workspace, data->materialData, material,
                                                                        kExactMask, kExactMask, lookup);
    // The colour is set only if the material could be made dynamic; otherwise the call is skipped
    // and coloured is false.
    const bool coloured = dynamic && Enlighten::SetMaterialEmissiveColour(workspace, data->materialData, material,
                                                                          kExactMask, kExactMask, linear, lookup);
    // Released before the result is tested, so that the failing path frees it too.
    Geo::AlignedFree(lookup, "emissiveWorkspaceMemory");
    if (!coloured)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    if (!data->GetOutputSize(width, height) || width <= 0 || height <= 0)
        return false;
    // Rebuilds the buffer from the emissive texture as it stands, with the new colour taken from
    // the workspace; nothing is rendered.
    const Enlighten::InputTextureDescription emission = {emissiveTexture, width, height, width * 8};
    if (!Enlighten::InitialiseEmissiveBufferFromTexture(workspace, data->materialData, emission, 1, emissiveBuffer))
        return false;
    // Queued under the input system hash, not the radiosity hash used for the lookup above,
    // because ApplyAlbedo resolves its GUIDs through dataHashOf.
    if (state.applyQueue != nullptr)
        InsertGuid(*state.applyQueue, ToHash128(system.inputSystemHash));
    return true;
}
