#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Utilities/DynamicArray.h"

class RenderNodeQueue;
class ShaderPassContext;

// One shadow-caster draw of a depth pass.
struct DepthPassItem
{
    uint64_t sortKey;
    uint32_t nodeIndex;
    uint32_t subShaderIndex;
    Shader* shader;
    uint32_t materialSlot;
};

// Draws the opaque objects' shadow-caster passes into the active depth target. Lives for one call.
class DepthPass : public ThreadSharedObject
{
public:
    DepthPass(const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera, bool dynamicBatching);

    const RenderNodeQueue& queue;
    dynamic_array<DepthPassItem> items;
    Matrix4x4f worldToCamera;
    int32_t shadowProjection;
    bool dynamicBatching;
    bool instancingRequested;

protected:
    ~DepthPass() override {}
};

// subshader (8 bits), static batch (14), depth (10 top bits of the float), material (8), first
// static-batch submesh (8), batch key (16), from the top bit down.
uint64_t MakeDepthSortKey(uint32_t subShader, const RenderNode& node, float depth, int32_t materialInstanceID);
// The view-space depth of the node's bounds centre (third row of the matrix).
float ViewDepthOfNode(const Matrix4x4f& worldToCamera, const RenderNode& node);
// The submesh a material slot draws: slots beyond a static batch's count repeat its last submesh.
uint32_t SubMeshOfSlot(const RenderNode& node, uint32_t slot);

// Items of a draw list (queue above 2500, no usable subshader or no shadow-caster pass: no item),
// sorted.
void BuildDepthPassItemsForList(DepthPass& pass, const DrawList& list, const ReplacementShader& replacement);
void BuildDepthPassItemsForNodes(DepthPass& pass, const ReplacementShader& replacement);
void RunDepthPassJob(DepthPass& pass, ShaderPassContext& passContext);

void RenderDepthPassForList(const DrawList& list, const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera,
                            const ReplacementShader& replacement, bool deferred, ShaderPassContext& passContext);
void RenderDepthPassForNodes(const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera,
                             const ReplacementShader& replacement, bool deferred, ShaderPassContext& passContext);
