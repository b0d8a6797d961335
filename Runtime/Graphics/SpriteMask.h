#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/Sprite.h"

class MeshBuffers;
class SharedMeshData;
struct DeviceStencilState;
struct RenderNodeBuildContext;

// The custom data of a mask node, from the queue's pages; one reference on each shared record until
// the node is cleaned up.
struct SpriteMaskNodeData
{
    MeshBuffers* buffers;
    SharedMeshData* mesh;
    // 1 for the back node (raises the stencil), 0 for the front node (lowers it again).
    uint8_t increment;
};
static_assert(sizeof(SpriteMaskNodeData) == 24, "mask node data takes 24 bytes of the queue's pages");

// Writes its sprite's shape into the stencil, no colour: raised at the back end of its sorting range,
// lowered at the front end, so that the sprites sorted in between see one more mask where it covers.
// Without a custom range the two ends lie before and after everything. Main thread.
class SpriteMask : public Renderer, public SpriteUser
{
public:
    enum End : int32_t
    {
        kBackEnd = 0,
        kFrontEnd = 1,
    };

    SpriteMask(MemLabelId label, ObjectCreationMode mode);
    ~SpriteMask() override;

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

    // The one-renderer path: the front node only; -1 without a sprite.
    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;
    void OnSortingChanged() override;

    // Two sorting entries, 0 the back end and 1 the front end, each a key in the low word and the
    // sorting-group word in the high word.
    int32_t GetSortingEntryCount() const override { return 2; }
    uint32_t GetSortingGroupID(int32_t entry) const override;
    void SetSortingGroupID(int32_t entry, uint32_t id) override;
    uint32_t GetSortingGroupOrder(int32_t entry) const override;
    void SetSortingGroupOrder(int32_t entry, uint32_t order) override;
    uint64_t GetSortingData(int32_t entry) const override;
    void SetSortingData(int32_t entry, uint64_t value) override;

    // SpriteUser
    void OnSpriteDestroyed() override;
    void OnSpriteRenderDataChanged() override;
    void RefreshSprite(bool updateBounds);

    void SetSprite(int32_t spriteID);
    int32_t GetSpriteID() const { return m_Sprite.GetInstanceID(); }
    // Stores the reference without resolving it (writers of stored renderers).
    void SetStoredSpriteID(int32_t spriteID) { m_Sprite = PPtr<Sprite>(spriteID); }
    Sprite* GetCachedSprite() const { return m_CachedSprite; }
    float GetMaskAlphaCutoff() const { return m_MaskAlphaCutoff; }
    void SetMaskAlphaCutoff(float cutoff) { m_MaskAlphaCutoff = cutoff; }
    bool IsCustomRangeActive() const { return m_IsCustomRangeActive; }
    void SetCustomRangeActive(bool active);
    int32_t GetSpriteSortPoint() const { return m_SpriteSortPoint; }
    void SetSpriteSortPoint(int32_t point) { m_SpriteSortPoint = point; }

    // The range ends; layers as sorting values, set from a layer's unique id.
    void SetSortingLayerID(End end, int32_t uniqueID);
    void SetSortingOrder(End end, int16_t order);
    int16_t GetSortingLayer(End end) const { return end == kFrontEnd ? m_FrontSortingLayer : m_BackSortingLayer; }
    int16_t GetSortingOrder(End end) const { return end == kFrontEnd ? m_FrontSortingOrder : m_BackSortingOrder; }
    // Both ends as sorting values, without the tag manager (writers of stored masks).
    void SetStoredRange(int16_t frontLayer, int16_t frontOrder, int16_t backLayer, int16_t backOrder);

    void SetupMaterialProperties();

    // Shared by every mask: the stencil states and the material on "Sprites/Mask".
    static void OnGraphicsInitialized();
    static void CreateStencilStates();
    static void ReleaseStencilStates();
    static void LoadMaskMaterial();
    static int32_t GetMaskMaterialID();
    static GfxStencilState GetStencilDesc(bool increment);
    static DeviceStencilState* GetStencilState(bool increment);

    // Builds two nodes per mask: the back node in an added slot, the front node in the renderer's own.
    static void AddRenderNodesMainThread(RenderNodeBuildContext& context);
    static void RenderMaskNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument);
    static void CleanupMaskNode(RenderNodeQueue& queue, uint32_t nodeIndex);
    static void UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                uint32_t count);

private:
    Sprite* ResolveSprite() const;
    void RestoreRangeOrder();
    // which is kBackEnd for the raising node, kFrontEnd for the lowering one.
    void FillRenderNodeMaskData(RenderNode& node, SpriteMaskNodeData& data, End which) const;

    Sprite* m_CachedSprite;
    PPtr<Sprite> m_Sprite;
    float m_MaskAlphaCutoff;
    bool m_IsCustomRangeActive;
    int32_t m_SpriteSortPoint;
    int16_t m_FrontSortingOrder;
    int16_t m_FrontSortingLayer;
    int16_t m_BackSortingOrder;
    int16_t m_BackSortingLayer;
    uint64_t m_SortingEntries[2];
};

// The message of an unknown sorting layer id; its arguments are the id and the end (1 front, 0 back).
extern const char* const kSpriteMaskInvalidLayerIDMessage;

// Keeps the class in a link that reaches it only through stored data.
void LinkSpriteMaskClass();
