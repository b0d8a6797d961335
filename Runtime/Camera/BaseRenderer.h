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

    // Copied into every node of the renderer (FillRenderNodeBasicData).
    Matrix4x4f worldMatrix;
    Matrix4x4f prevWorldMatrix;
    AABB worldBounds;
    AABB localBounds;
    uint32_t transformType;
    uint32_t transformFrame;
    uint16_t staticBatchFirstSubMesh;
    uint16_t staticBatchSubMeshCount;
    int32_t sortingKey;
    uint32_t sortingGroup;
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
