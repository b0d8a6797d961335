#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/DeferredLightList.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/DynamicArray.h"

class CullResults;
class RenderNodeQueue;
class RenderTexture;
struct LightmapSharedData;
struct RenderSurfaceBase;

// Fills the table: the first four layers of the mask (by layer number) get stencil bits 3, 2, 1 and
// 0; every other layer -1. The count is the number of layers in the mask.
void BuildLayerStencilTable(DeferredLayerStencilTable& table, uint32_t mask);
// The layer's stencil bit value (1 << bit), 0 for a layer without a bit.
uint32_t LayerStencilBitOf(const DeferredLayerStencilTable& table, int32_t layer);

// One deferred-shading loop call: the copied opaque list in G-buffer order and what classifying it
// found. Lives for one call; the G-buffer jobs hold references.
class DeferredRenderLoop : public ThreadSharedObject
{
public:
    enum Flags : uint8_t
    {
        kDeferredReflections = 1 << 0,
        kDynamicBatching = 1 << 1,
    };
    enum LeftoverMark : uint8_t
    {
        kLeftoverMark = 1 << 0,
    };

    DeferredRenderLoop(CameraLoopContext& context, MemLabelId arrayLabel);

    CameraLoopContext& context;
    LightmapSharedData* lightmapData;
    DrawList entries;
    dynamic_array<uint8_t> leftoverMarks;
    MinMaxAABB receiverBounds;
    bool leftoverReceiver;
    DrawList* leftoverList;
    dynamic_array<uint32_t> order;
    DeferredLayerStencilTable layerStencil;
    Vector4f lightmapDecode;
    Vector4f dynamicLightmapDecode;
    LightProbeContext lightProbes;
    uint8_t flags;

    bool HasReceivers() const;

protected:
    ~DeferredRenderLoop() override;
};

class DeferredRenderLoopScratch;

// a before b in the G-buffer draw order.
bool DeferredEntryLess(const RenderNodeQueue& queue, bool distanceSort, const DrawListEntry& a,
                       const DrawListEntry& b);
void SortDeferredEntries(DrawListEntry* first, DrawListEntry* end, bool distanceSort, const RenderNodeQueue& queue);

// Classifies the sorted entries: leftovers (marked and appended to the loop's leftover list), the
// shadow receivers' bounds and the layer stencil table of the layers drawn deferred.
void PrepareDeferredEntries(DeferredRenderLoopScratch& scratch, DeferredRenderLoop& loop, uint32_t lightCulledLayers);

// Resolves the LDR accumulation target into the camera target with pass 1 of the shading material.
void DeferredFinalPass(DeferredRenderLoop& loop, RenderTexture* cameraTarget, RenderTexture* accumulationTarget,
                       RenderSurfaceBase* explicitDepth);

// The deferred-shading opaque loop. Entries it does not draw go to leftoverList; outputs are null
// and false when the loop does not run.
void DoDeferredRenderLoop(CameraLoopContext& context, const DrawList& opaqueList, DrawList& leftoverList,
                          CullResults& cullResults, RenderTexture*& outDepthTexture,
                          RenderTexture*& outDepthNormalsTexture, bool& outDepthTextureFlag);
