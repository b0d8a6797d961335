#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderData.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleSystemRenderer;
class RenderNodeQueue;
struct DeviceStencilState;
struct RenderNodeBuildContext;
struct RenderNodeAddRequest;
struct RenderNodeSubset;

// What a particle node carries to its draws: the renderer's draw record as it was when the node
// was added.
struct ParticleNodeData
{
    ParticleRenderData data;
    uint16_t renderMode;
};

// Node flags the batching compares.
enum ParticleNodeFlags : uint32_t
{
    kParticleNodeNoSpriteTexture = 1,
    kParticleNodeInstancing = 12,
};

int32_t AddParticleRenderNode(ParticleSystemRenderer& renderer, RenderNodeQueue& queue,
                              const RenderNodeAddRequest& request);
// Equal keys draw together: same vertex layout, same trail state and trail lighting.
uint32_t GetParticleBatchKey(const ParticleSystemRenderer& renderer);
uint32_t GetParticleNodeFlags(const ParticleSystemRenderer& renderer);

// A billboard node's draw ranges: at most 16384 quads each, so that 16-bit indices reach every vertex.
void AppendBillboardRanges(const ParticleRenderData& data, dynamic_array<DrawBuffersRange>& ranges);

// The batch callback of particle nodes; the argument is the render loop's DrawBatchRun (null draws
// with every channel of the vertex format). Trails first (material slot 1), then the particles;
// instanced mesh nodes draw each mesh instanced from their instance buffer.
void DrawParticleBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count,
                       void* argument);

// The add-nodes callbacks of particle renderers; the second, for the node jobs, leaves a renderer
// whose materials are not ready to the main thread.
void AddParticleRenderNodes(RenderNodeBuildContext& context);
void AddParticleRenderNodesWhenReady(RenderNodeBuildContext& context);

// The three mask-interaction states, made after the device starts and forgotten before it goes.
void CreateMaskStencilStates();
void ReleaseMaskStencilStates();
// Null before the states are made.
DeviceStencilState* GetMaskStencilState(int32_t maskInteraction);

// The shader property names and the two trail vertex formats, once.
void InitializeParticleRendererStatics();
