#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/DrawStateKey.h"
#include "Runtime/Camera/RenderLoops/ForwardPassItem.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

class ForwardShaderRenderLoopScratch;
struct ForwardLoopBuffers;
class ShaderFormPass;
class SharedMaterialData;
struct DeviceBuiltinValues;
struct LightmapSharedData;

// One shadowed light of a forward loop: the bounds of its receivers and the record the shadow
// hand-off prepared for it (null when it has neither a cached map nor a map to render).
struct ForwardShadowLight
{
    int32_t lightIndex; // visible-light index, -1 none
    MinMaxAABB receivers;
    void* record;
};

// Options of DoForwardShaderRenderLoop.
enum ForwardLoopOptions : uint32_t
{
    kForwardLoopLeftovers = 0x80,
};

// One forward draw of one list: its entries, their light sets and pass items. Lives for one call
// and its draw jobs.
class ForwardShaderRenderLoop : public GfxDeviceAsyncCommand::Arg
{
public:
    enum Flags : uint8_t
    {
        kHasShadows = 1 << 0,
        kDynamicBatching = 1 << 1,
        kInstancing = 1 << 2,
        kSoftShadows = 1 << 3,
        kSingleJob = 1 << 4,
    };

    explicit ForwardShaderRenderLoop(CameraLoopContext& context);

    CameraLoopContext& context;
    LightmapSharedData* lightmapData;
    DrawList entries;
    dynamic_array<uint32_t> lightOffsets;
    // Per entry: entries of one group share their shader, material and light set, so that the draws
    // compare one word for the three. Mostly the first entry of a run in entry order.
    dynamic_array<uint32_t> drawGroups;
    dynamic_array<uint8_t> lightData;
    dynamic_array<ForwardPassItem> items;
    // The opaque sort's working memory.
    dynamic_array<uint64_t> sortWords;
    GrabPassMap grabs;
    LightProbeContext lightProbes;
    uint32_t spotCookieTexture;
    uint32_t attenuationTexture;
    uint8_t flags;
    bool vertexLitMode;
    // Nodes reach for shadows only within this view distance (0 in vertex-lit mode).
    float shadowDistance;
    // The snapshot's light-probe proxy volumes are in use.
    bool proxyVolumes;
    // The first shadow-casting main light of the entries, and every other shadowed light that a
    // receiver's base or additive passes light.
    ForwardShadowLight mainShadow;
    dynamic_array<ForwardShadowLight> additionalShadows;

    // The main-thread half after the preparation: renders the shadow maps, sets the camera-wide
    // values, runs the draw jobs between the camera events and releases the loop.
    static void ExecuteForward(ForwardShaderRenderLoop& loop, const JobFence& sortFence, bool afterDeferred,
                               bool clearCamera, bool opaque, uint32_t options);
    // Splits the items into the device's jobs and runs them with ForwardRenderJob once the sort is done.
    static void RunJobs(ForwardShaderRenderLoop& loop, const JobFence& sortFence, bool opaque, bool noShadowmask,
                        ShaderPassContext& passContext);
    // Hands the shadow records back and releases the loop through the device.
    static void ReleaseShadows(ForwardShaderRenderLoop& loop);

protected:
    ~ForwardShaderRenderLoop() override;

private:
    // Where the arrays above came from and go back to.
    ForwardLoopBuffers* m_Buffers;
};

// The forward loop's shadow hand-off, installed by the shadow layer at start-up; without it, or when
// it answers null, lights draw without shadows.
struct ForwardShadowHooks
{
    // The record of one light for receivers within the bounds: the camera's cached map, or a prepared
    // shadow-map job; null when there is neither.
    void* (*prepareLightShadowMap)(CameraLoopContext& context, int32_t lightIndex,
                                   const MinMaxAABB& receivers) = nullptr;
    // Renders a prepared map (a cached one is used as it is) before the draws that sample it.
    void (*renderLightShadowMap)(CameraLoopContext& context, void* record, ShaderPassContext& passContext) = nullptr;
    // Receiver values and keywords for the record's light; false (shadow keywords cleared) without a map.
    bool (*setupShadowReceiving)(void* record, DeviceBuiltinValues& builtins,
                                 ShaderPassContext& passContext) = nullptr;
    // Shadow keywords off.
    void (*clearShadowKeywords)(ShaderPassContext& passContext) = nullptr;
    void (*releaseShadows)(void* record) = nullptr;
    // The build, the device and the quality level allow shadows at a positive distance.
    bool (*shadowsActive)() = nullptr;
};
void SetForwardShadowHooks(const ForwardShadowHooks& hooks);
const ForwardShadowHooks& GetForwardShadowHooks();
// Shadows are active for cameras: the forward loop and the camera depth texture ask it (false
// without the shadow layer).
bool AreCameraShadowsActive();

// True when the forward loop draws a pass of this type for the entry.
bool ShouldDrawForwardPass(bool softVegetation, int32_t passOptions, int32_t passType, bool lightmapped,
                           bool vertexLitMode, bool hasAdditiveLights, const SharedMaterialData& material,
                           int32_t lightModeTag);

// The sort orders of the pass items (a before b).
bool ForwardOpaqueItemLess(const ForwardShaderRenderLoop& loop, const ForwardPassItem& a, const ForwardPassItem& b,
                           bool distanceSort);
// Sorts the loop's items in the opaque order.
void SortForwardOpaqueItems(ForwardShaderRenderLoop& loop, bool distanceSort);
bool ForwardTransparentItemLess(const ForwardShaderRenderLoop& loop, const ForwardPassItem& a,
                                const ForwardPassItem& b);

// Prepares, sorts and draws one list. Rendering path 0 (vertex lit) comes from the context's results.
void DoForwardShaderRenderLoop(CameraLoopContext& context, const DrawList& drawList, int32_t renderingPath,
                               bool opaque, bool afterDeferred, bool clearCamera, uint32_t options);

// The preparation alone (for callers that draw the items themselves, and for tests): the loop with
// its light sets and items, sorted. The caller releases it.
ForwardShaderRenderLoop* PrepareForwardShaderRenderLoop(CameraLoopContext& context, const DrawList& drawList,
                                                        int32_t renderingPath, bool opaque);
// Draws the items of one scratch of the loop (a ForwardShaderRenderLoop).
void ForwardRenderJob(GfxDeviceAsyncCommand::ArgScratch* scratch, GfxDeviceAsyncCommand::Arg* loop);

// The scratches of a loop whose extra-node and queue cursors are still to be placed.
struct ForwardExtraNodeCursorData
{
    const ForwardShaderRenderLoop* loop;
    ForwardShaderRenderLoopScratch* const* scratches;
    int32_t count;
};
// Walks the sorted items: the first item of every scratch after the first fixes where that scratch
// starts among the extra nodes, just after those the earlier items reached.
void AssignExtraNodeCursors(ForwardExtraNodeCursorData& data);

// A receiver of a shadowed light other than the main shadow light: the light's receiver bounds grow,
// or it gets its own record, unless it is a local light wholly beyond the shadow distance.
void AddReceiverBounds(ForwardShaderRenderLoop& loop, const AABB& bounds, int32_t lightIndex);
// The shadow record of a light (the main shadow light's or an additional one); null without.
void* FindForwardShadowRecord(const ForwardShaderRenderLoop& loop, int32_t lightIndex);
// The state key of one item; its flags carry bit 17 when the loop has shadows and the node receives
// them within the shadow distance.
DrawStateKey MakeForwardStateKey(const ForwardShaderRenderLoop& loop, const ForwardPassItem& item);
// Renders every prepared shadow map of the loop before the draws that sample them; a light with a
// record sets the loop's shadow flag. The records are released after the draws.
void RenderForwardLoopShadows(ForwardShaderRenderLoop& loop, ShaderPassContext& passContext);
