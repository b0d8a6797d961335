#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteTiling.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2.h"

class PageAllocatorCursor;
struct RenderNodeBuildContext;

// The sprite node's custom data and its draw and release functions, which the sprite render data
// layer provides at start-up. The node takes over the mesh reference it is given and adds its own
// reference to the render data's buffers. Without them sprite nodes carry no custom data.
struct SpriteRendererNodeHooks
{
    void* (*createNodeData)(PageAllocatorCursor& pages, const SpriteRenderData& data, SharedMeshData* mesh,
                            const ColorRGBAf& color, bool flipX, bool flipY, int32_t stencilIndex);
    RenderNodeDrawFunction draw;
    RenderNodeDrawBatchFunction drawBatch;
    RenderNodeCleanupFunction release;
};
void SetSpriteRendererNodeHooks(const SpriteRendererNodeHooks& hooks);

// The device stencil state a node with mask interaction i (1 inside masks, 2 outside) binds; null for
// 0, or before the graphics are initialised. Created once, after the engine's graphics start.
struct DeviceStencilState;
struct GfxStencilState;
GfxStencilState GetSpriteMaskInteractionStencilDesc(int32_t interaction);
DeviceStencilState* GetSpriteMaskInteractionStencilState(int32_t interaction);

// Draws a Sprite on its game object: the sprite's own mesh (simple) or a private mesh sized by m_Size
// (sliced, tiled), tinted and flipped, in one render node per visible renderer. Main thread, except
// the node builders' job pass.
class SpriteRenderer : public Renderer, public SpriteUser
{
public:
    SpriteRenderer(MemLabelId label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    static const Vuruz::Type* GetStaticType();
    const Vuruz::Type* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    void Reset() override;
    void PrepareForDestroy() override;
    DECLARE_OBJECT_TRANSFER()

    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;

    // SpriteUser
    void OnSpriteDestroyed() override;
    void OnSpriteRenderDataChanged() override;
    // Resolves m_Sprite; on a change relinks the user node and, with updateBounds, the local bounds.
    void RefreshSprite(bool updateBounds);

    void SetSprite(int32_t spriteID);
    int32_t GetSpriteID() const { return m_Sprite.GetInstanceID(); }
    // Stores the reference without resolving it (writers of stored renderers).
    void SetStoredSpriteID(int32_t spriteID) { m_Sprite = PPtr<Sprite>(spriteID); }
    Sprite* GetCachedSprite() const { return m_CachedSprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX; }
    bool GetFlipY() const { return m_FlipY; }
    void SetFlipX(bool flip);
    void SetFlipY(bool flip);
    int32_t GetDrawMode() const { return m_DrawMode; }
    void SetDrawMode(int32_t mode);
    const Vector2f& GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size);
    int32_t GetMaskInteraction() const { return m_MaskInteraction; }
    void SetMaskInteraction(int32_t interaction);
    int32_t GetSpriteSortPoint() const { return m_SpriteSortPoint; }
    void SetSpriteSortPoint(int32_t point) { m_SpriteSortPoint = point; }
    bool WasSpriteAssigned() const { return m_WasSpriteAssigned; }

    AABB CalculateLocalBounds(int32_t drawMode) const;
    void SetupMaterialProperties();
    void UpdateGeometry();
    void AdjustScaleForDrawMode();
    void FillSpriteTilingProperty(SpriteTilingProperty& property) const;
    // "OnSpriteTilingPropertyChange" to the game object (the 2D colliders).
    void SendTilingPropertyChange();
    const SpriteRenderData* GetRenderDataForDrawing() const;
    bool PrepareGeometry();
    bool IsGeometryReady() const;

    // The two node builders of renderer type 3.
    static void AddRenderNodesMainThread(RenderNodeBuildContext& context);
    static void AddRenderNodesJob(RenderNodeBuildContext& context);
    static void CreateMaskInteractionStates();
    static void UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                uint32_t count);

private:
    bool IsSpriteUsable() const;
    void ReleaseTilingJobMesh();
    void ScheduleTilingJobIfNeeded() const;
    Sprite* ResolveSprite() const;
    // Builds the node at context's write position; false when the entry makes no node.
    bool BuildNode(RenderNodeBuildContext& context, bool mainThread);
    void ResetTilingRenderData();

    Sprite* m_CachedSprite;
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color;
    bool m_FlipX;
    bool m_FlipY;
    int32_t m_MaskInteraction;
    int32_t m_SpriteSortPoint;
    // The fill job of the private mesh; every reader of that mesh waits for it first.
    mutable JobFence m_TilingJobFence;
    SpriteRenderData* m_TilingRenderData;
    Vector2f m_Size;
    int32_t m_DrawMode;
    float m_AdaptiveModeThreshold;
    int32_t m_SpriteTileMode;
    int32_t m_PreviousDrawMode;
    bool m_WasSpriteAssigned;
    bool m_TilingJobPending;
    SpriteTilingJobData m_TilingJobData;
};

extern const char* const kSpriteRendererTooManyMaterialsMessage;
