#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderData.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRendererSettings.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRendererTypes.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemVertexStream.h"
#include "Runtime/Utilities/DynamicArray.h"

class ComputeBuffer;
class Mesh;
class MeshVertexFormat;
class ParticleSystem;

// Draws the live particles of the particle system on its game object as quads or mesh instances.
// Owns its settings, its cache of usable meshes and its per-frame draw record; geometry jobs read a
// copy of the settings (ParticleRendererSettings), never the component. Main thread.
class ParticleSystemRenderer : public Renderer
{
public:
    ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    static const Vuruz::Type* GetStaticType();
    const Vuruz::Type* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void PrepareForDestroy() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    // Visible also asks for fresh bounds; the system's transform interests follow whether the renderer
    // is active (visible on an active game object).
    void SetVisibilityEnabled(bool visible) override;
    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;
    DECLARE_OBJECT_TRANSFER()

    // This class's defaults, leaving the base renderer's settings alone.
    void ResetFields() override;

    const ParticleRendererFields& GetFields() const { return m_Fields; }
    // Writers of the render mode or the instancing switch go through SetFields so the layout follows.
    void SetFields(const ParticleRendererFields& fields);
    int32_t GetMaskInteraction() const { return m_MaskInteraction; }
    void SetMaskInteraction(int32_t interaction);
    // "_MaskInteractionEnabled" in the renderer's own property sheet: 1 under a mask interaction.
    void UpdateMaskInteractionProperty();

    // The stored stream list, ended by ParticleSystemVertexStream::kEnd.
    const uint8_t* GetVertexStreams() const { return m_VertexStreams; }
    // Keeps the first 45 ids; clears the layout hash.
    void SetVertexStreams(const uint8_t* streams, size_t count);

    PPtr<Mesh> GetMesh(int index) const { return m_Meshes[index]; }
    void SetMesh(int index, PPtr<Mesh> mesh) { m_Meshes[index] = mesh; }
    // References that resolve to a live mesh.
    int32_t GetMeshCount() const;
    void UpdateCachedMeshes();
    void OnMeshModifiedOrDeleted(Mesh* mesh);
    int32_t GetCachedMeshCount() const { return m_CachedMeshCount; }
    Mesh* GetCachedMesh(int index) const { return m_CachedMeshes[index]; }
    const dynamic_array<uint32_t>& GetCachedTriangles(int index) const { return m_TriangleLists[index]; }
    // Empty (min > max) when no mesh is cached.
    const Vector3f& GetCachedMeshBoundsMin() const { return m_CachedBoundsMin; }
    const Vector3f& GetCachedMeshBoundsMax() const { return m_CachedBoundsMax; }

    // Material slot 0 decides the layout; the trail slot does not.
    void SetParticleMaterial(int slot, PPtr<Material> material);

    // Vertex layout, rebuilt only while the hash is 0.
    void UpdateVertexLayout();
    bool CanUseMeshInstancing() const;
    uint32_t GetLayoutHash() const { return m_LayoutHash; }
    void ClearLayoutHash() { m_LayoutHash = 0; }
    const uint8_t* GetEffectiveStreams() const { return m_EffectiveStreams; }
    uint16_t GetVertexStride() const { return m_VertexStride; }
    uint16_t GetUVCount() const { return m_UVCount; }
    // Low byte format (0 float, 2 unsigned normalised byte), high byte components; 0 when absent.
    uint16_t GetChannelDescriptor(int channel) const { return m_Channels[channel]; }
    const MeshVertexFormat* GetVertexFormat() const { return m_VertexFormat; }
    bool UsesNoiseSum() const { return m_UsesNoiseSum; }
    bool UsesNoiseImpulse() const { return m_UsesNoiseImpulse; }
    uint32_t GetTrailKey() const { return m_TrailKey; }
    void SetTrailKey(uint32_t key) { m_TrailKey = key; }

    // The settings a geometry job reads.
    void FillSettings(ParticleRendererSettings& settings) const;

    ParticleRenderData& GetRenderData() { return m_RenderData; }
    const ParticleRenderData& GetRenderData() const { return m_RenderData; }
    ComputeBuffer*& GetInstanceBuffer() { return m_InstanceBuffer; }
    // Frees the instance buffer once the device has finished the draws queued so far.
    void ReleaseInstanceBuffer();

    ParticleSystem* GetParticleSystem() const;
    // Asks the renderer update manager for fresh bounds at its next synchronisation.
    void MarkBoundsDirty();

private:
    void ClearMeshSlot(int index);

    ParticleRendererFields m_Fields;
    uint8_t m_VertexStreams[kParticleStreamListSize];
    PPtr<Mesh> m_Meshes[kParticleRendererMaxMeshes];
    int32_t m_MaskInteraction;

    uint8_t m_EffectiveStreams[kParticleStreamListSize];
    uint16_t m_VertexStride;
    uint16_t m_UVCount;
    uint16_t m_Channels[14];
    bool m_UsesNoiseSum;
    bool m_UsesNoiseImpulse;
    const MeshVertexFormat* m_VertexFormat;
    uint32_t m_LayoutHash;
    uint32_t m_TrailKey;

    Mesh* m_CachedMeshes[kParticleRendererMaxMeshes];
    int32_t m_CachedMeshCount;
    Vector3f m_CachedBoundsMin;
    Vector3f m_CachedBoundsMax;
    dynamic_array<uint32_t> m_TriangleLists[kParticleRendererMaxMeshes];
    ListNode<Object> m_MeshUsers[kParticleRendererMaxMeshes];

    ParticleRenderData m_RenderData;
    ComputeBuffer* m_InstanceBuffer;
};
