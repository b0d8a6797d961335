#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class BaseRenderer;
class RenderNodeQueue;
class ShaderPropertySheet;
class SharedMaterialData;

// One subset of one node, as handed to a type's batch draw.
struct RenderNodeSubset
{
    uint32_t nodeIndex;
    int32_t subsetIndex;
};

typedef void (*RenderNodeDrawFunction)(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex,
                                       void* argument);
typedef void (*RenderNodeDrawBatchFunction)(const RenderNodeQueue& queue, const RenderNodeSubset* subsets,
                                            uint32_t count, void* argument);
typedef void (*RenderNodeCleanupFunction)(RenderNodeQueue& queue, uint32_t nodeIndex);

// The light-probe interpolation of a node: barycentric weights inside a tetrahedron, or a custom
// probe index.
struct LightProbeSample
{
    float weights[4];
    int32_t index;
    uint8_t interpolated;
};

// A node's material: shared data counted while the node lives; a custom queue of -1 takes the shader's.
struct RenderNodeMaterial
{
    const SharedMaterialData* shared;
    int32_t customRenderQueue;
};

// One record of a node's per-material property sheets (bit 0 of info stays clear here).
struct PerMaterialCustomProperties
{
    const ShaderPropertySheet* sheet;
    uint32_t info;
    uint32_t info2;
};
static_assert(sizeof(PerMaterialCustomProperties) == 16, "per-material entries are 16 bytes");

// Everything the render loops need to sort and draw one visible renderer, so that they never touch
// the renderer components. Side data (materials, custom data) lives in the queue's pages.
struct RenderNode
{
    enum : uint32_t
    {
        kRendererTypeMask = 0x3F,
        kShadowCastingShift = 6,
        kReceiveShadows = 1u << 8,
        kUseAlternativeDraw = 1u << 9,
        kReflectionProbeUsageShift = 13,
        kLightProbeUsageShift = 15,
        kDynamicOccludee = 1u << 18,
        kPropertySheetArray = 1u,
    };
    enum : uint32_t
    {
        kNodeKindRenderer = 0,
        kNodeKindBoundsInCustomData = 1,
        kNodeKindObjectCallback = 2,
    };

    // The fields the opaque sort key reads come first (the probe volume index fills their last word),
    // so building the keys touches one cache line per node rather than three.
    uint16_t staticBatchFirstSubMesh;
    uint16_t staticBatchSubMeshCount;
    uint32_t batchKey;
    uint16_t lightmapIndex;
    uint16_t realtimeLightmapIndex;
    uint16_t canvasBatchOrder;
    uint16_t lightProbeProxyVolumeIndex;
    // Then what every draw reads (placement, lightmap pairs, flags, sheets, materials and callbacks),
    // so that a draw touches the node's first lines only; the bounds and the previous placement,
    // read by culling, shadows and motion vectors, come last.
    Matrix4x4f worldMatrix;
    uint32_t transformType;
    uint32_t transformFrame;
    int32_t sortingKey;
    uint32_t sortingGroup;
    float lightmapScaleOffset[4];
    float realtimeLightmapScaleOffset[4];
    uint32_t rendererFlags;
    uint32_t renderingLayerMask;
    int32_t rendererPriority;
    uint32_t nodeKind;
    int32_t layer;
    int32_t materialCount;
    float lodFade;
    uint8_t lodMask;
    float sortDistanceBias;
    int16_t anchorProbeIndex;
    int16_t anchorProbeImportance;
    union
    {
        const ShaderPropertySheet* propertySheets;
        const PerMaterialCustomProperties* perMaterialPropertySheets;
    };
    uint32_t propertySheetsInfo;
    uint32_t propertySheetsInfo2;
    RenderNodeMaterial* materials;
    void* customData;
    RenderNodeDrawFunction drawNode;
    RenderNodeDrawFunction drawNodeAlternative;
    RenderNodeDrawBatchFunction drawBatch;
    RenderNodeCleanupFunction cleanup;
    uint32_t typeFlags;
    int32_t instanceID;
    BaseRenderer* renderer;
    Matrix4x4f prevWorldMatrix;
    AABB worldAABB;
    AABB localAABB;
    AABB reflectionProbeBounds;
    LightProbeSample lightProbeSample;

    uint32_t GetRendererType() const { return rendererFlags & kRendererTypeMask; }
    bool HasPropertySheetArray() const { return (propertySheetsInfo & kPropertySheetArray) != 0; }
};
static_assert(offsetof(RenderNode, lightProbeProxyVolumeIndex) + sizeof(uint16_t) == 16,
              "the opaque sort key's fields share the node's first 16 bytes");
