#pragma once
#include <cstdint>
#include "Runtime/Camera/RendererEntry.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class PageAllocatorCursor;
class RenderNodeQueue;
struct LightProbeContext;

// What a renderer is asked when it adds itself to a queue.
struct RenderNodeAddRequest
{
    float lodFade;
    uint32_t nodeIndex;
    PageAllocatorCursor* pages;
    const LightProbeContext* lightProbeContext;
};

// The part of a drawable that culling and the render-node queues see. Scene renderers (the renderer
// component layer above) and one-frame intermediate renderers derive from it; the registry reaches
// the component side through the scene operations, whose defaults suit a renderer without a game
// object.
class BaseRenderer
{
public:
    explicit BaseRenderer(uint32_t rendererType);
    virtual ~BaseRenderer();

    // Writes the renderer's node at request.nodeIndex; returns that index, or -1 for no node.
    virtual int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) = 0;
    virtual int32_t GetLayer() const = 0;
    virtual int32_t GetMaterialCount() const { return 0; }
    // The material instance id of slot index (0 <= index < GetMaterialCount()).
    virtual int32_t GetMaterialID(int32_t) const { return 0; }
    // The combined mesh a statically batched renderer draws from; 0 for none.
    virtual int32_t GetStaticBatchMeshID() const { return 0; }
    // Tells the visibility callbacks of the renderer's type that it renders for the current camera;
    // nothing without one.
    virtual void RendererWillRender();

    // Scene side.
    virtual int32_t GetInstanceID() const { return 0; }
    // The culling mask of the renderer's scene: all bits when it is in none.
    virtual uint64_t GetSceneCullingMask() const { return ~0ull; }
    virtual void SetSceneHandle(SceneHandle handle) { m_SceneHandle = handle; }
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    // Re-adds or removes the renderer by its enabled and active state.
    virtual void UpdateSceneState() {}
    // Send "OnBecameVisible", "OnBecameInvisible" and "OnWillRenderObject" to the game object.
    virtual void BecameVisible() {}
    virtual void BecameInvisible() {}
    virtual void SendWillRenderObject() {}

    uint32_t GetRendererType() const { return typeAndFlags & 0x3Fu; }

    // Sorting entries: one here; a renderer drawn as several nodes (a sprite mask) has more. The base
    // ignores the entry index.
    virtual int32_t GetSortingEntryCount() const { return 1; }
    virtual uint32_t GetSortingGroupID(int32_t) const { return packedValue32 >> 12; }
    virtual void SetSortingGroupID(int32_t, uint32_t id) { packedValue32 = (packedValue32 & 0xFFFu) | (id << 12); }
    virtual uint32_t GetSortingGroupOrder(int32_t) const { return packedValue32 & 0xFFFu; }
    virtual void SetSortingGroupOrder(int32_t, uint32_t order)
    {
        packedValue32 = (packedValue32 & ~0xFFFu) | (order & 0xFFFu);
    }
    // The sort key in the low half, the sorting-group word in the high half.
    virtual uint64_t GetSortingData(int32_t) const
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(sortingKey)) | (static_cast<uint64_t>(packedValue32) << 32);
    }
    virtual void SetSortingData(int32_t, uint64_t value)
    {
        sortingKey = static_cast<int32_t>(static_cast<uint32_t>(value));
        packedValue32 = static_cast<uint32_t>(value >> 32);
    }

    // Copied into every node of the renderer (FillRenderNodeBasicData).
    Matrix4x4f worldMatrix;
    // The owner's companion matrix: the renderer component keeps the previous frame's world matrix
    // here, for motion vectors.
    Matrix4x4f secondMatrix;
    AABB worldBounds;
    AABB localBounds;
    uint32_t transformType;
    uint32_t transformFrame;
    uint16_t staticBatchFirstSubMesh;
    uint16_t staticBatchSubMeshCount;
    int32_t sortingKey;
    // Bits 12-31 the sorting-group index (0xFFFFF none), bits 0-11 the order inside the group.
    uint32_t packedValue32;
    float lightmapScaleOffset[4];
    float realtimeLightmapScaleOffset[4];
    uint16_t lightmapIndex;
    uint16_t realtimeLightmapIndex;
    // Bits 0-5 the renderer type (the row of the node callback table), then the flags of a node.
    uint32_t typeAndFlags;
    uint32_t renderingLayerMask;
    int32_t rendererPriority;

private:
    SceneHandle m_SceneHandle;
};
