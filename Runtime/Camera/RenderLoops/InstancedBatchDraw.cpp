/*
 * Draws a batch run with GPU instancing. DrawInstancedBatchRun describes each draw of the run to
 * the instancing loops, which call back FillBatchInstances to write the per-instance values into
 * constant-buffer blocks and DrawBatchInstances to issue the node type's draw. Both callbacks find
 * the run through one shared BatchFill. InstancingSheetFits is a separate test of a property sheet
 * against a layout, and follows the same split between values from sheets and values the engine
 * fills.
 */
#include "Runtime/Camera/RenderLoops/InstancedBatchDraw.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/InstancedDrawLoops.h"
#include "Runtime/GfxDevice/InstancedPropertySetters.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// Built-ins that renderers hand over in their property sheets rather than the engine filling them.
bool ComesFromSheet(uint8_t builtin)
{
    // Plain properties, which are no built-in at all, count here too, since a sheet is their
    // source.
    return builtin == kInstancingNotBuiltin || builtin == kInstancingBuiltinSpriteFlip ||
           builtin == kInstancingBuiltinSpriteColor;
}

ShaderSheetPropertyKind SheetKindAt(const ShaderPropertySheet& sheet, int index)
{
    // The sheet keeps its properties grouped by kind, so the kind is the last one that starts at
    // or below the index. With kinds starting at 0, 2, 2 and 5, index 1 stays in the first, while
    // index 2 passes the empty second kind and ends in the third.
    int kind = kSheetFloat;
    while (kind + 1 < kSheetKindCount && index >= sheet.GetKindStart(kind + 1))
        ++kind;
    return static_cast<ShaderSheetPropertyKind>(kind);
}

// The property's single value in the sheet, or null.
const float* FindValue(const ShaderPropertySheet* sheet, int32_t name, int32_t kind)
{
    // Other kinds hold no floats to copy, so they count as missing, just like a null sheet.
    if (sheet == nullptr || kind < kSheetFloat || kind > kSheetMatrix)
        return nullptr;
    FastPropertyName key;
    key.index = name;
    const int index = sheet->FindPropertyIndex(key, static_cast<ShaderSheetPropertyKind>(kind));
    return index >= 0 ? static_cast<const float*>(sheet->GetValuePointer(index)) : nullptr;
}

// The user data of both callbacks. It only points at data of the caller, so it is valid no longer
// than the DrawInstancedBatchRun call that builds it.
struct BatchFill
{
    const RenderNodeQueue* queue;
    const RenderNodeSubset* subsets;
    const DrawBatchRun* run;
    const InstancingProperties* layout;
    const InstancedBatchCallbacks* callbacks;
};

// One instance's value of one property, as floats (at most a matrix).
void InstanceValue(const BatchFill& fill, const InstancedProperty& p, uint32_t draw, float (&out)[16])
{
    // Zeroed first, so that unused components and properties without a source come out as zero.
    std::memset(out, 0, sizeof(out));
    const RenderNodeSubset& subset = fill.subsets[draw];
    const RenderNode& node = fill.queue->GetNode(subset.nodeIndex);
    const DrawBatchRun& run = *fill.run;
    // These four come straight from the node; no callback or sheet can override them.
    switch (p.builtin)
    {
    case kInstancingBuiltinObjectToWorld:
        std::memcpy(out, node.worldMatrix.m_Data, sizeof(out));
        return;
    case kInstancingBuiltinWorldToObject:
        InvertMatrix3x4(node.worldMatrix.m_Data, out);
        return;
    case kInstancingBuiltinLODFade:
        InstancingLODFade(node.lodFade, out);
        return;
    case kInstancingBuiltinRenderingLayer:
        // Shaders read the mask back as bits.
        std::memcpy(out, &node.renderingLayerMask, sizeof(uint32_t));
        return;
    default:
        break;
    }
    // The remaining properties try their sources in order: the node type's callback, the vectors
    // carried by the batcher, the node's own sheet, then the run's layout sheet. The first two
    // serve built-ins only.
    const InstancedBatchCallbacks& callbacks = *fill.callbacks;
    if (p.builtin != kInstancingNotBuiltin && callbacks.builtinValue != nullptr &&
        callbacks.builtinValue(callbacks.userData, node, p.builtin, out))
        return;
    const int32_t carried =
        p.builtin != kInstancingNotBuiltin ? DrawBatcher::GetCarriedVectorOffset(run.carriedBuiltins, p.builtin) : -1;
    if (carried >= 0 && run.instanceVectors != nullptr)
    {
        // Carried vectors lie draw after draw: with 2 vectors per draw, draw 3 and offset 1 read
        // element 3 * 2 + 1 = 7.
        const Vector4f& value = run.instanceVectors[static_cast<size_t>(draw) * run.vectorsPerDraw + carried];
        out[0] = value.x;
        out[1] = value.y;
        out[2] = value.z;
        out[3] = value.w;
        return;
    }
    const int32_t kind = p.GetKind();
    const float* value = FindValue(DrawBatcher::SheetOf(node, static_cast<uint32_t>(subset.subsetIndex)), p.name, kind);
    if (value == nullptr)
        value = FindValue(run.layoutSheet, p.name, kind);
    // Copies no more floats than the kind holds: 16 for a matrix, 4 for a vector, else 1.
    const size_t floats = kind == kSheetMatrix ? 16u : (kind == kSheetVector ? 4u : 1u);
    // Probe occlusion without a source is 1 in its four channels, meaning unoccluded; the zero
    // left above would darken the object.
    if (value != nullptr)
        std::memcpy(out, value, floats * sizeof(float));
    else if (p.builtin == kInstancingBuiltinProbesOcclusion)
        std::fill(out, out + 4, 1.0f);
}

void FillBatchInstances(void* userData, void* const* blocks, const uint32_t*, uint32_t firstInstance,
                        uint32_t instanceCount, JobFence&)
{
    const BatchFill& fill = *static_cast<const BatchFill*>(userData);
    for (const InstancedProperty& p : fill.layout->GetInstancedProperties())
    {
        // Capped at the 16 floats that the value buffer below holds.
        const uint32_t components = std::min<uint32_t>(p.components, 16u);
        // Instance i of a property lies at offset + i * stride in its block: with offset 16 and
        // stride 64, instance 2 starts at byte 144.
        uint8_t* base = static_cast<uint8_t*>(blocks[p.constantBuffer]) + p.offset;
        for (uint32_t i = 0; i < instanceCount; ++i)
        {
            float value[16];
            // The source is indexed within the whole run, the destination from the block's start.
            InstanceValue(fill, p, firstInstance + i, value);
            // A refused write ends this property only; the next property is still filled.
            if (!WriteInstancedValues(p, components, value, 0, base + static_cast<size_t>(i) * p.stride, 1, false))
                break;
        }
    }
}

void DrawBatchInstances(void* userData, uint32_t firstInstance, uint32_t instanceCount, uint32_t bindCount)
{
    const BatchFill& fill = *static_cast<const BatchFill*>(userData);
    // The first subset can stand for all instances because the loops never mix mesh keys or
    // sub-meshes in one draw.
    if (fill.callbacks->drawInstances != nullptr)
        fill.callbacks->drawInstances(fill.callbacks->userData, *fill.queue, fill.subsets[firstInstance], firstInstance,
                                      instanceCount, bindCount);
}
} // namespace

bool InstancingSheetFits(const InstancingProperties& layout, const ShaderPropertySheet* sheet)
{
    if (sheet == nullptr)
        return true;
    const dynamic_array<InstancedProperty>& properties = layout.GetInstancedProperties();
    int expected = 0;
    for (const InstancedProperty& p : properties)
        if (ComesFromSheet(p.builtin))
            ++expected;
    // Equal counts here and a match for each sheet property below together show that no property
    // is missing or extra.
    if (sheet->GetPropertyCount() != expected)
        return false;
    for (int i = 0; i < sheet->GetPropertyCount(); ++i)
    {
        const uint32_t count =
            (sheet->GetDescriptor(i) >> ShaderPropertySheet::kCountShift) & ShaderPropertySheet::kCountMask;
        // Arrays cannot be one instance's value.
        if (count > 1)
            return false;
        const int32_t name = sheet->GetName(i).index;
        const ShaderSheetPropertyKind kind = SheetKindAt(*sheet, i);
        // The kind must match as well as the name, since FindValue looks values up by both.
        const bool listed = std::any_of(properties.begin(), properties.end(),
                                        [&](const InstancedProperty& p)
                                        { return ComesFromSheet(p.builtin) && p.name == name && p.GetKind() == kind; });
        if (!listed)
            return false;
    }
    return true;
}

int32_t DrawInstancedBatchRun(GfxDevice& device, const RenderNodeQueue& queue, const RenderNodeSubset* subsets,
                              uint32_t count, const DrawBatchRun& run, const InstancedBatchCallbacks& callbacks)
{
    // Without a layout there is nothing to tell which values are per instance, so the run is left
    // undrawn.
    if (run.layout == nullptr || count == 0)
        return 0;
    dynamic_array<DynamicBatchingNode> nodes(kMemTempAlloc);
    nodes.resize_initialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = queue.GetNode(subsets[i].nodeIndex);
        nodes[i].worldMatrix = node.worldMatrix;
        nodes[i].transformType = node.transformType;
        // Only compared, to keep each instanced draw to one mesh; never read through.
        nodes[i].mesh = static_cast<const DynamicBatchingMesh*>(
            callbacks.meshKey != nullptr ? callbacks.meshKey(callbacks.userData, node) : node.customData);
        nodes[i].subMeshIndex = static_cast<uint32_t>(subsets[i].subsetIndex);
    }
    // Lives on the stack, which suffices because the callbacks run before DrawInstancedNodes
    // returns.
    const BatchFill fill = {&queue, subsets, &run, run.layout, &callbacks};
    Instancing::InstancedDrawCallbacks draw;
    draw.fill = &FillBatchInstances;
    draw.draw = &DrawBatchInstances;
    // The cast only fits the untyped pointer; both callbacks turn it back into a const BatchFill.
    draw.userData = const_cast<BatchFill*>(&fill);
    return Instancing::DrawInstancedNodes(device, *run.layout, nodes.data(), nodes.size(), draw);
}
