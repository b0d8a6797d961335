#pragma once
#include <cstdint>
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"

class RenderTexture;
class ShaderPassContext;
class ShadowMapJobHeaderScratch;

// One draw of one caster: sorted by key, then drawn in that order.
struct ShadowDrawItem
{
    uint64_t key;
    uint32_t nodeIndex;
    uint32_t drawRecordIndex;
};
static_assert(sizeof(ShadowDrawItem) == 16, "shadow draw items are 16 bytes");

enum : uint64_t
{
    kShadowKeyTwoSided = 1ull << 63,
    // Bits 39 to 63: what decides the pass, the winding and the culling.
    kShadowKeyStateMask = ~((1ull << 39) - 1ull),
};

// What shadow drawing asks of the layers beside it; a null entry skips the step.
struct ShadowRenderHooks
{
    // Runs the light's command buffers of the event (0 to 5) whose pass mask meets the mask.
    void (*runLightEvent)(const SharedLightState& light, int32_t event, uint32_t mask, ShaderPassContext& context);
};
void SetShadowRenderHooks(const ShadowRenderHooks& hooks);
const ShadowRenderHooks& GetShadowRenderHooks();

uint64_t MakeShadowCasterSortKey(const RenderNode& node, const ShadowCasterDrawRecord& record,
                                 const Matrix4x4f& worldToClip);
// Appends one item per draw record of the entry.
void BuildShadowCasterDrawItems(const ShadowCasterEntry& entry, const RenderNodeQueue& nodes,
                                const ShadowCasterDrawRecord* drawRecords, const Matrix4x4f& worldToClip,
                                uint32_t& itemCount, ShadowDrawItem* items);
// Ascending by the unsigned key: introsort with the item count as the first budget.
void SortShadowCasterDrawItems(ShadowDrawItem* first, ShadowDrawItem* last, int64_t budget);

// Draws the casters of one split whose mask byte has the split's bit.
void RenderShadowCastersForSplit(int32_t splitIndex, const ShadowCullData& cullData, ShaderPassContext& passContext,
                                 const ShadowCasterEntry* casters, uint32_t casterCount, const uint8_t* splitMasks,
                                 const ShadowCasterDrawRecord* drawRecords, const RenderNodeQueue& queue,
                                 bool dynamicBatching);
void RenderShadowCastersJob(ShadowMapJobHeaderScratch& scratch, const ShadowMapJobHeader& header);

// Draws the light's casters into a temporary "Shadowmap" texture; null when none could be made.
// The caller releases the texture after the light's lighting.
RenderTexture* RenderShadowMaps(ShadowMapJobHeader& header, ShaderPassContext& passContext, uint32_t targetFlags);
