#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/DynamicArray.h"

class CullResults;
class Material;
class RenderNodeQueue;
class RenderTexture;
struct DeviceStencilState;

// Built-in temporaries of the light pre-pass.
enum PrePassTemporary : int32_t
{
    kPrePassNormalsSpecTemporary = 7,
    kPrePassLightBufferTemporary = 8,
};

// The state of one light pre-pass call; it lives on the caller's stack.
struct PrePassLoopRecord
{
    explicit PrePassLoopRecord(CameraLoopContext& loopContext, DrawList& opaqueList);

    CameraLoopContext& context;
    DrawList& entries;
    LightProbeContext lightProbes;
    dynamic_array<uint32_t> order;
    DeferredLayerStencilTable layerStencil;
    MinMaxAABB receiverBounds;
    bool hdr;
};

// DeferredEntryLess, then for entries that are not statically batched the larger canvasBatchOrder.
bool PrePassEntryLess(const RenderNodeQueue& queue, bool distanceSort, const DrawListEntry& a, const DrawListEntry& b);
void SortPrePassEntries(DrawListEntry* first, DrawListEntry* end, bool distanceSort, const RenderNodeQueue& queue);

// The base pass into the normals-and-specular target; entries without a pre-pass subshader go to
// the leftover list. Answers the target.
RenderTexture* RenderPrePassBase(PrePassLoopRecord& loop, RenderTexture* cameraTarget, DrawList& leftoverList,
                                 bool& outLeftoverReceiverFlag);
// Every light into the light buffer; answers the light buffer, the fake one when no light drew, or
// null without the legacy deferred material.
RenderTexture* RenderPrePassLighting(PrePassLoopRecord& loop, const DeferredLightList& lightList,
                                     RenderTexture* cameraTarget, uint32_t depthTextureID,
                                     RenderTexture* normalsTarget, const Vector4f& shadowFade,
                                     bool leftoverReceiverFlag);
// One light; lightBuffer is made on the first light that draws.
void RenderPrePassLight(PrePassLoopRecord& loop, Material& material, const DeferredLightRecord& lightRecord,
                        int32_t shadowsSetting, int32_t shadowProjection, RenderTexture*& lightBuffer,
                        RenderTexture* cameraTarget, DeviceStencilState* stencilOffState,
                        const DeferredDeviceMatrices& savedMatrices, const Vector4f& shadowFade,
                        bool leftoverReceiverFlag);
// The final pass: the pre-pass final passes reading the light buffer.
void RenderPrePassFinal(PrePassLoopRecord& loop, RenderTexture* cameraTarget, RenderTexture* lightBuffer, bool hdr);

// The legacy light pre-pass opaque loop; outputs as for the deferred-shading loop, the depth texture
// being the normals-and-specular target unless a separate depth texture is made.
void DoPrePassRenderLoop(CameraLoopContext& context, DrawList& opaqueList, DrawList& leftoverList,
                         CullResults& cullResults, RenderTexture*& outDepthTexture,
                         RenderTexture*& outDepthNormalsTexture, bool& outDepthTextureFlag);
