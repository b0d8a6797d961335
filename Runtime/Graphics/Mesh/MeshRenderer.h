#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Graphics/Renderer.h"

class Mesh;
struct RenderNodeBuildContext;
struct RendererUpdateJobData;

// Draws a Mesh with the renderer's materials, slot i drawing submesh i. The MeshFilter of the game
// object pushes the mesh id; m_AdditionalVertexStreams names a second mesh whose channels are drawn
// with the first. A statically batched renderer draws its range of a combined mesh. Main thread,
// except the node builders' job pass and the bounds jobs.
class MeshRenderer : public Renderer
{
public:
    MeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    static const Vuruz::Type* GetStaticType();
    const Vuruz::Type* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void PrepareForDestroy() override;
    DECLARE_OBJECT_TRANSFER()

    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;
    void AddToProbeAnchorManager() override;
    void RemoveFromProbeAnchorManager() override;
    // The combined mesh a statically batched renderer draws from; 0 otherwise.
    int32_t GetStaticBatchMeshID() const override;

    void SetMeshID(int32_t id);
    int32_t GetMeshID() const { return m_MeshID; }
    void SetAdditionalVertexStreams(int32_t id);
    // Stores the reference without resolving it (writers of stored renderers).
    void SetStoredAdditionalVertexStreamsID(int32_t id) { m_AdditionalVertexStreams = PPtr<Mesh>(id); }
    int32_t GetAdditionalVertexStreamsID() const { return m_AdditionalVertexStreams.GetInstanceID(); }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    Mesh* GetCachedAdditionalMesh() const { return m_CachedAdditionalMesh; }
    void RefreshMeshes();
    void UpdateLocalBounds();
    AABB CalculateLocalBounds() const;
    // The mesh went away: both cached meshes are forgotten, the ids stay.
    void OnMeshDeleted();

    static int32_t GetRegisteredCount();
    static void AddRenderNodesMainThread(RenderNodeBuildContext& context);
    static void AddRenderNodesJob(RenderNodeBuildContext& context);
    static void UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                uint32_t count);

    bool IsStaticallyBatched() const { return staticBatchSubMeshCount != 0; }

private:
    void BuildNode(RenderNodeBuildContext& context, bool onJob);

    Mesh* m_CachedMesh;
    Mesh* m_CachedAdditionalMesh;
    ListNode<Object> m_MeshUser;
    ListNode<Object> m_AdditionalMeshUser;
    int32_t m_MeshID;
    PPtr<Mesh> m_AdditionalVertexStreams;
};

// The draw callback mesh renderer nodes carry (a MeshRenderingData as custom data).
void MeshRendererNodeDraw(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument);
