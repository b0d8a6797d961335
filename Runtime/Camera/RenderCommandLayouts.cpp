/*
 * Expands one command list into a run-time layout table and into compile-time arrays of ids, sizes
 * and alignments. The compile-time arrays exist only for the static asserts, which stop the build
 * when the list and the payload structs disagree. At run time a reader of a command stream passes
 * a command's id, and for payload sizes the payload's start, and gets an answer from the table
 * without any allocation or changing state.
 */
#include "Runtime/Camera/RenderCommandLayouts.h"
#include <cstring>

namespace
{
// The id is dropped from each row, so a row is found by its position alone and the list has to be
// in id order.
const RenderCommandLayout kLayouts[kRenderCommandCount] = {
#define RENDER_COMMAND(id, name, size, alignment, elementSize, countOffset)                                           \
    {#name, size, alignment, elementSize, countOffset},
#include "Runtime/Camera/RenderCommandLayouts.inc"
#undef RENDER_COMMAND
};

// The ids must run 0..49 without gaps, so the table can be indexed by id.
constexpr int32_t kIds[] = {
#define RENDER_COMMAND(id, name, size, alignment, elementSize, countOffset) id,
#include "Runtime/Camera/RenderCommandLayouts.inc"
#undef RENDER_COMMAND
};
// A list whose third entry had id 3 would fail at i = 2, since every later lookup would then
// return a neighbour's layout.
constexpr bool IdsAreDense()
{
    for (int32_t i = 0; i < kRenderCommandCount; ++i)
        if (kIds[i] != i)
            return false;
    // The loop looks at the first 50 ids only; comparing the element count also rules out a longer
    // list.
    return sizeof(kIds) / sizeof(kIds[0]) == kRenderCommandCount;
}
static_assert(IdsAreDense(), "command ids are dense");

// Sizes and alignments are repeated as constexpr arrays because elements of kLayouts, which is
// merely const, can't be read in a constant expression.
constexpr uint32_t kSizes[] = {
#define RENDER_COMMAND(id, name, size, alignment, elementSize, countOffset) size,
#include "Runtime/Camera/RenderCommandLayouts.inc"
#undef RENDER_COMMAND
};
constexpr uint32_t kAlignments[] = {
#define RENDER_COMMAND(id, name, size, alignment, elementSize, countOffset) alignment,
#include "Runtime/Camera/RenderCommandLayouts.inc"
#undef RENDER_COMMAND
};

// The size must agree exactly, but the listed alignment may be stricter than the struct needs: a
// 4-byte aligned struct passes for a command listed with 8.
template <typename T>
constexpr bool Matches(int32_t id)
{
    return sizeof(T) == kSizes[id] && alignof(T) <= kAlignments[id];
}
static_assert(Matches<DrawMeshCommand>(kDrawMesh), "payload layout");
static_assert(Matches<DrawRendererCommand>(kDrawRenderer), "payload layout");
// Both draws share one struct, so a field added for one changes the payload of the other and both
// list entries must follow.
static_assert(Matches<DrawProceduralCommand>(kDrawProcedural) && Matches<DrawProceduralCommand>(kDrawProceduralIndirect),
              "payload layout");
static_assert(Matches<DrawMeshInstancedCommand>(kDrawMeshInstanced), "payload layout");
static_assert(Matches<DrawMeshInstancedIndirectCommand>(kDrawMeshInstancedIndirect), "payload layout");
static_assert(offsetof(DrawMeshInstancedIndirectCommand, sheetIndex) == 16, "offsets");
static_assert(Matches<BlitCommand>(kBlit), "payload layout");
static_assert(Matches<AcquireTempRTCommand>(kAcquireTempRT), "payload layout");
static_assert(Matches<SetRenderTargetCommand>(kSetRenderTarget), "payload layout");
static_assert(Matches<ClearRenderTargetCommand>(kClearRenderTarget), "payload layout");
static_assert(Matches<RectCommand>(kViewport) && Matches<RectCommand>(kScissorOn), "payload layout");
static_assert(Matches<DepthBiasCommand>(kDepthBias), "payload layout");
static_assert(Matches<GlobalFloatCommand>(kGlobalFloat), "payload layout");
static_assert(Matches<GlobalVectorCommand>(kGlobalVector), "payload layout");
static_assert(Matches<GlobalMatrixCommand>(kGlobalMatrix), "payload layout");
static_assert(Matches<ToggleKeywordCommand>(kToggleKeyword), "payload layout");
static_assert(Matches<ViewProjectionCommand>(kViewProjection), "payload layout");
static_assert(Matches<CopyBufferCounterCommand>(kCopyBufferCounter), "payload layout");
static_assert(Matches<FenceCommand>(kFenceInsert) && Matches<FenceCommand>(kFenceWait), "payload layout");
static_assert(Matches<ComputeValueParamCommand>(kComputeValueParam), "payload layout");
static_assert(Matches<ComputeTextureParamCommand>(kComputeTextureParam), "payload layout");
static_assert(Matches<ComputeBufferParamCommand>(kComputeBufferParam), "payload layout");
static_assert(Matches<ComputeDispatchCommand>(kComputeDispatch), "payload layout");
static_assert(Matches<SetRenderTargetsCommand>(kSetRenderTargets), "payload layout");
static_assert(Matches<RandomWriteTextureCommand>(kRandomWriteTexture), "payload layout");
static_assert(Matches<RandomWriteBufferCommand>(kRandomWriteBuffer), "payload layout");
static_assert(Matches<CopyTextureCommand>(kCopyTexture), "payload layout");
static_assert(Matches<ConvertTextureCommand>(kConvertTexture), "payload layout");
static_assert(Matches<GlobalTextureCommand>(kGlobalTexture), "payload layout");
static_assert(Matches<GlobalBufferCommand>(kGlobalBuffer), "payload layout");
// Only the 8-byte head is compared here; the elements behind it are counted by
// GetRenderCommandPayloadSize.
static_assert(Matches<GlobalArrayCommand>(kGlobalFloatArray) && Matches<GlobalArrayCommand>(kGlobalVectorArray) &&
                  Matches<GlobalArrayCommand>(kGlobalMatrixArray),
              "payload layout");
static_assert(Matches<ShadowSamplingCommand>(kShadowSampling), "payload layout");
static_assert(Matches<PluginEventCommand>(kPluginEvent), "payload layout");
static_assert(Matches<PluginEventDataCommand>(kPluginEventData), "payload layout");
static_assert(Matches<PluginBlitCommand>(kPluginBlit), "payload layout");
static_assert(Matches<PluginTextureUpdateCommand>(kPluginTextureUpdate), "payload layout");
static_assert(Matches<ResolveAACommand>(kResolveAA), "payload layout");
static_assert(Matches<ReadbackBufferCommand>(kReadbackBuffer), "payload layout");
static_assert(Matches<ReadbackTextureCommand>(kReadbackTexture), "payload layout");
// Equal sizes don't reveal swapped fields, so key offsets are pinned too. Here the count and three
// arrays of eight take 4 + 3 * 32 = 100 bytes before depthIndex.
static_assert(offsetof(SetRenderTargetsCommand, depthIndex) == 100 &&
                  offsetof(SetRenderTargetsCommand, colorLoad) == 124 &&
                  offsetof(SetRenderTargetsCommand, depthLoad) == 140,
              "offsets");
static_assert(offsetof(CopyTextureCommand, destinationIndex) == 36 && offsetof(CopyTextureCommand, mode) == 64,
              "offsets");
static_assert(offsetof(PluginBlitCommand, source) == 12 && offsetof(PluginBlitCommand, second) == 36, "offsets");
static_assert(offsetof(PluginTextureUpdateCommand, layout) == 16, "offsets");
static_assert(offsetof(ReadbackTextureCommand, format) == 36 && offsetof(ReadbackTextureCommand, callback) == 40,
              "offsets");
// The pointer sits at 8 and command at 16, which holds only with 8-byte pointers; the last 4 of
// the 32 bytes are tail padding.
static_assert(sizeof(PluginCustomBlitParameters) == 32 && offsetof(PluginCustomBlitParameters, command) == 16,
              "the record plug-ins read");
static_assert(offsetof(DrawMeshCommand, subMesh) == 68 && offsetof(DrawMeshCommand, requestIndex) == 76, "offsets");
static_assert(offsetof(SetRenderTargetCommand, colorLoad) == 24, "offsets");
static_assert(offsetof(ViewProjectionCommand, setProjection) == 128, "offsets");
} // namespace

const RenderCommandLayout& GetRenderCommandLayout(int32_t id)
{
    return kLayouts[id];
}

// The id indexes the table directly, so it must be valid. The payload is read only for commands
// with a count, and must then hold at least its fixed head.
uint32_t GetRenderCommandPayloadSize(int32_t id, const uint8_t* payload)
{
    const RenderCommandLayout& layout = kLayouts[id];
    // A negative offset marks a fixed-size payload.
    if (layout.countOffset < 0)
        return layout.size;
    int32_t count;
    // Copying the bytes avoids any demand on the alignment of the count within the stream.
    std::memcpy(&count, payload + layout.countOffset, sizeof(count));
    if (count < 0)
        count = 0;
    // The count is no longer negative here, so the cast keeps its value; -1 would have become
    // 4294967295. With a head of 8 bytes, elements of 16 and a count of 3, the result is 8 + 48 =
    // 56.
    return layout.size + static_cast<uint32_t>(count) * layout.elementSize;
}
