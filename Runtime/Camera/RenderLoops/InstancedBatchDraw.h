#pragma once
#include <cstdint>

class GfxDevice;
class InstancingProperties;
class RenderNodeQueue;
class ShaderPropertySheet;
struct DrawBatchRun;
struct RenderNode;
struct RenderNodeSubset;

// The instancing fit test: the sheet holds exactly the layout's per-instance properties that come
// from property sheets, each as a single value of the kind the layout reads. A null sheet fits.
bool InstancingSheetFits(const InstancingProperties& layout, const ShaderPropertySheet* sheet);

// What a node type supplies to draw its instanced runs: the draw of instanceCount instances of the
// first subset's mesh and sub-mesh, with the per-instance buffers bound for bindCount. The blocks
// hold the draw's instances from their start; firstInstance (the run-relative index of the first)
// is what the draw hands the shaders as "vuruz_BaseInstanceID" (+ 0.5), as explicit instanced draws do.
struct InstancedBatchCallbacks
{
    void (*drawInstances)(void* userData, const RenderNodeQueue& queue, const RenderNodeSubset& first,
                          uint32_t firstInstance, uint32_t instanceCount, uint32_t bindCount) = nullptr;
    void* userData = nullptr;
    // Optional. What an instanced draw keeps to one of (default: the node's custom data, its mesh).
    const void* (*meshKey)(void* userData, const RenderNode& node) = nullptr;
    // Optional. A node type's own value of a built-in it keeps outside property sheets (the sprite
    // colour and flip): false falls back to the sheets.
    bool (*builtinValue)(void* userData, const RenderNode& node, uint8_t builtin, float* out16) = nullptr;
};

// Draws a batch run that carries an instancing layout, for a node type's batch callback. The run is
// cut where the mesh (the node's custom data) or the sub-mesh changes and at the layout's instance
// limit; each instance gets its node's matrices, LOD fade and rendering layer, the built-ins its
// draw carried, and its other properties from the node's sheet, else the material's, else zero.
// Answers the number of instanced draws; 0 for a run without a layout.
int32_t DrawInstancedBatchRun(GfxDevice& device, const RenderNodeQueue& queue, const RenderNodeSubset* subsets,
                              uint32_t count, const DrawBatchRun& run, const InstancedBatchCallbacks& callbacks);
