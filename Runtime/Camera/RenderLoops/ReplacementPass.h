#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/DynamicArray.h"

class RenderNodeQueue;
class Shader;
class ShaderPassContext;

// One object of a replacement pass: the node's material slot drawn with every pass of the
// replacement subshader that matches the material's tag value.
struct ReplacementPassItem
{
    uint64_t sortKey;
    uint32_t nodeIndex;
    uint32_t subShaderIndex;
    Shader* shader;
    uint32_t materialSlot;
    float lodFade;
    int32_t sortingKey;
    uint32_t sortingGroup;
    uint16_t canvasBatchOrder;
};

// Draws objects with the subshader of a replacement shader picked by a tag of their materials (the
// depth-normals texture uses it). Lives for one call.
class ReplacementPass : public ThreadSharedObject
{
public:
    ReplacementPass(const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera, Shader* replacementShader,
                    int32_t tag, bool dynamicBatching);

    const RenderNodeQueue& queue;
    dynamic_array<ReplacementPassItem> items;
    Matrix4x4f worldToCamera;
    Shader* replacementShader;
    int32_t tag;
    bool dynamicBatching;

protected:
    ~ReplacementPass() override {}
};

// Items of every node (shadows-only nodes too) or of every list entry that the replacement shader has
// a subshader for; no render-queue filter. Sorted by sorting key, sort key, then canvas order
// descending.
void BuildReplacementPassItemsForNodes(ReplacementPass& pass);
void BuildReplacementPassItemsForList(ReplacementPass& pass, const DrawList& list);
void RunReplacementPassJob(ReplacementPass& pass, ShaderPassContext& passContext);

// Nothing without a replacement shader or without items.
void RenderReplacementPassForNodes(const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera, int32_t tag,
                                   Shader* replacementShader, ShaderPassContext& passContext);
void RenderReplacementPassForList(const DrawList& list, const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera,
                                  Shader* replacementShader, int32_t tag, ShaderPassContext& passContext);
