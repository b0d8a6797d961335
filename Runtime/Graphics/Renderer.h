#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Shaders/MaterialRendererSlots.h"
#include "Runtime/Utilities/DynamicArray.h"

class Material;
class Transform;
class GameObject;
struct TransformAccess;

// Renderer type numbers (bits 0-5 of the flags word), the row of the update manager and of the node
// callback table.
enum RendererTypeNumber : uint32_t
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererSprite = 3,
    kRendererTrail = 5,
    kRendererLine = 6,
    kRendererParticleSystem = 7,
    kRendererSpriteMask = 9,
};

// The drawn part of a game object: materials, settings, membership of the renderer registry (while
// enabled and active) and the bounds refresh of its type. Subclasses keep the local bounds and add
// their nodes. Main thread, except for the bounds jobs, which write only the render data.
// Codes a renderer raises on its object event list besides destruction (kObjectWillBeDestroyedEvent).
enum RendererEventCode : int32_t
{
    kRendererBecameVisibleEvent = 0,
    kRendererBecameInvisibleEvent = 1,
};

class Renderer : public Vuruz::Component, public BaseRenderer, public RendererMaterialSlots
{
public:
    enum : uint32_t
    {
        kCastShadowsShift = 6,
        kReceiveShadowsBit = 1u << 8,
        kMotionVectorsShift = 10,
        kVisibleBit = 1u << 12,
        kReflectionProbeShift = 13,
        kLightProbeShift = 15,
        kDynamicOccludeeBit = 1u << 18,
    };

    Renderer(uint32_t rendererType, MemLabelId label, ObjectCreationMode mode);
    ~Renderer() override;

    static const Vuruz::Type* GetStaticType();
    const Vuruz::Type* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();

    // --- Object and component ---
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void PrepareForDestroy() override;
    void Deactivate(DeactivateOperation operation) override;
    bool SupportsEnabledFlag() const override { return true; }
    bool GetEnabled() const override { return m_Enabled != 0; }
    void SetEnabled(bool enabled) override;
    void OnMessageMaskChanged(uint32_t newMask) override;
    // Bit 28 of the scene entry: whether a script on the game object handles "OnWillRenderObject".
    void SupportedMessagesDidChange();
    DECLARE_OBJECT_TRANSFER()

    // --- BaseRenderer ---
    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;
    int32_t GetLayer() const override;
    int32_t GetInstanceID() const override { return Object::GetInstanceID(); }
    // The mask of the scene that holds the game object's root.
    uint64_t GetSceneCullingMask() const override;
    void UpdateSceneState() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void SendWillRenderObject() override;

    // --- materials (RendererMaterialSlots) ---
    int32_t GetRendererInstanceID() const override { return Object::GetInstanceID(); }
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(m_Materials.size()); }
    PPtr<Material> GetMaterialSlot(int index) const override;
    void SetMaterialSlot(int index, PPtr<Material> material) override;
    int32_t GetMaterialInstanceID(int32_t index) const { return m_Materials[index].GetInstanceID(); }
    // Node building asks for every slot below GetMaterialCount; the check keeps a stale count safe.
    int32_t GetMaterialID(int32_t index) const override
    {
        return index >= 0 && index < GetMaterialCount() ? m_Materials[index].GetInstanceID() : 0;
    }
    void SetMaterialInstanceID(int32_t id, int32_t index) { m_Materials[index] = PPtr<Material>(id); }
    void SetMaterialCount(int32_t count);

    // --- sorting ---
    virtual void OnSortingChanged();
    void SetSortingOrder(int16_t order);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingLayerID(int32_t id);
    int32_t GetSortingLayerID() const;
    int16_t GetSortingLayer() const { return m_SortingLayer; }
    uint32_t GetSortKey() const { return static_cast<uint32_t>(sortingKey); }

    // --- settings ---
    uint32_t GetShadowCastingMode() const { return (typeAndFlags >> kCastShadowsShift) & 3u; }
    void SetShadowCastingMode(uint32_t mode);
    bool GetReceiveShadows() const { return (typeAndFlags & kReceiveShadowsBit) != 0; }
    void SetReceiveShadows(bool receive) { SetFlagBits(8, 1, receive ? 1u : 0u); }
    uint32_t GetMotionVectorGenerationMode() const { return (typeAndFlags >> kMotionVectorsShift) & 3u; }
    void SetMotionVectorGenerationMode(uint32_t mode) { SetFlagBits(kMotionVectorsShift, 3, mode); }
    uint32_t GetLightProbeUsage() const { return (typeAndFlags >> kLightProbeShift) & 7u; }
    void SetLightProbeUsage(uint32_t usage) { SetFlagBits(kLightProbeShift, 7, usage); }
    uint32_t GetReflectionProbeUsage() const { return (typeAndFlags >> kReflectionProbeShift) & 3u; }
    void SetReflectionProbeUsage(uint32_t usage) { SetFlagBits(kReflectionProbeShift, 3, usage); }
    bool IsVisibleInScene() const { return (typeAndFlags & kVisibleBit) != 0; }
    // Whether the owner lets the renderer draw at all (besides enabled and active); subclasses may hear it.
    virtual void SetVisibilityEnabled(bool enabled);
    // In the scene, the anchor manager's references follow the change.
    void SetProbeAnchor(int32_t transformID);
    // The reference on the probe anchor that a renderer in the scene holds.
    virtual void AddToProbeAnchorManager();
    virtual void RemoveFromProbeAnchorManager();
    int32_t GetProbeAnchorID() const { return m_ProbeAnchor.GetInstanceID(); }
    void ClearStaticBatchInfo();
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }
    // Whose matrix places the renderer: its own transform, or for a statically batched renderer the
    // batch root when loaded (never loaded here); null for a batched renderer without one, which
    // sits in world space.
    Transform* GetStaticBatchTransform() const;
    Matrix4x4f GetStaticBatchTransformMatrix() const;

    // --- scene registration ---
    bool IsInScene() const { return GetSceneHandle() >= 0; }
    void RefreshSceneRegistration();
    int32_t GetLastUpdateFrame() const { return m_LastUpdateFrame; }
    void SetLastUpdateFrame(int32_t frame) { m_LastUpdateFrame = frame; }

    // --- transform and bounds (each refreshes the renderer first) ---
    void RefreshTransformInfo();
    // The render data: matrices, bounds and the rest of the block nodes copy.
    const BaseRenderer& GetTransformInfo();
    void GetWorldAABB(AABB& out);
    // The renderer's record in mip streaming; -1 when not registered.
    int32_t GetTextureStreamingIndex() const { return m_TextureStreamingIndex; }
    void SetTextureStreamingIndex(int32_t index) { m_TextureStreamingIndex = index; }
    void GetLocalAABB(AABB& out);
    // After the subclass changed localBounds.
    void BoundsChanged();

    static void OnParentHierarchyChanged(const TransformAccess* accesses, uint32_t count);
    // A root moved to a scene of another mask: the scene entries of its renderers take the new mask.
    static void OnGameObjectSceneChanged(GameObject* gameObject);

protected:
    // Stores value (masked) in the flags word's field at shift; leaves every other bit.
    void SetFlagBits(uint32_t shift, uint32_t mask, uint32_t value)
    {
        typeAndFlags = (typeAndFlags & ~(mask << shift)) | ((value & mask) << shift);
    }
    // The common node of every renderer; subclasses add their custom data after it.
    int32_t AddBasicRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request);

private:
    void AddToScene();
    void RemoveFromScene();
    void SwapProbeAnchorReference();
    void WriteSceneEntryFlags();
    bool HandlesWillRenderObject() const;

    dynamic_array<PPtr<Material>> m_Materials;
    PPtr<Transform> m_StaticBatchRoot;
    int32_t m_LightProbeHint;
    PPtr<Transform> m_ProbeAnchor;
    int32_t m_PreviousProbeAnchor;
    PPtr<GameObject> m_LightProbeVolumeOverride;
    int32_t m_TextureStreamingIndex;
    uint8_t m_Enabled;
    uint8_t m_VisibilityEnabled;
    int32_t m_LastUpdateFrame;
    int32_t m_SortingLayerID;
    int16_t m_SortingOrder;
    int16_t m_SortingLayer;
};

extern const char* const kInvalidSortingLayerIDMessage;

// Visits a node builder's run of renderers of the current entry's type, leaving out those being
// removed, and moves the context past the run.
struct RenderNodeBuildContext;
typedef void (*RendererRunVisitor)(Renderer& renderer, RenderNodeBuildContext& context);
void ForEachRendererOfRun(RenderNodeBuildContext& context, RendererRunVisitor visit);

// Mip streaming follows renderers into and out of the scene; null members while it is not there.
struct RendererStreamingHooks
{
    void (*addRenderer)(Renderer& renderer);
    void (*removeRenderer)(Renderer& renderer);
};
void SetRendererStreamingHooks(const RendererStreamingHooks& hooks);
