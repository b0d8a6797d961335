/*
 * Declares the component that carries one graphic's colour, materials, textures, mesh data, clip
 * and cull state to its canvas. Changes gather as bits in a single mask, m_DirtyFlags, which
 * stands between the calls that alter state and the later pass that writes records. Membership is
 * held as a canvas pointer plus two links, one main and one pop. The static stream functions work
 * only on the arrays passed to them and need no renderer instance.
 */
#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/UI/CanvasRenderData.h"
#include "Runtime/UI/UIStructs.h"
#include "Runtime/Utilities/DynamicArray.h"

class Material;
class Mesh;
class Texture;
struct MessageData;
struct TransformAccess;

namespace UI
{
class Canvas;

// The separate channel lists of a vertex stream, each with its own length.
struct UIVertexStreams
{
    // A borrowed view: it copies and frees nothing, so the array behind data must outlive the
    // view. A default one is null with length zero.
    template <typename T> struct Stream
    {
        const T* data = nullptr;
        size_t size = 0;
    };
    Stream<Vector3f> positions;
    Stream<ColorRGBA32> colors;
    Stream<Vector2f> uv0, uv1, uv2, uv3;
    Stream<Vector3f> normals;
    Stream<Vector4f> tangents;
};

// One graphic's drawing state inside a canvas. Changes are kept as dirty bits and written into the
// canvas's records once per frame by SyncDirty. Main thread only.
class CanvasRenderer : public Vuruz::Component
{
public:
    // The first twelve values are single bits, and the kChanged and kMoved values below are unions
    // of them. The highest bit is 0x800, so any union fits the uint16_t mask. A new single bit
    // must not overlap these, and each union that should carry it has to be edited by hand.
    enum DirtyBits : uint16_t
    {
        kDirtyCanvasBounds = 0x001,
        kDirtyMatrix = 0x002,
        kDirtyLocalBounds = 0x004,
        kDirtyMaterials = 0x008,
        kDirtyClip = 0x010,
        kDirtyMesh = 0x020,
        kDirtyColor = 0x040,
        kDirtyGroupAlpha = 0x080,
        kDirtyIndex = 0x100,
        kDirtyCull = 0x200,
        kDirtyEvenIfInactive = 0x400,
        kDirtyMarkBatches = 0x800,

        // 0x808 is kDirtyMarkBatches (0x800) plus kDirtyMaterials (0x008); every kChanged value
        // includes 0x800.
        kChangedMaterials = 0x808,
        kChangedColor = 0x840,
        kChangedClip = 0x810,
        kChangedCull = 0xA00,
        // 0x825 adds both bounds bits (0x001 and 0x004) to the mesh bit 0x020, as new geometry can
        // change its extent.
        kChangedMesh = 0x825,
        kChangedGroup = 0x880,
        // 0x813 covers canvas bounds, matrix and clip but not local bounds, which a transform
        // change leaves alone.
        kChangedTransform = 0x813,
        kChangedLoad = 0xC02,
        // 0xC6D covers both bounds, materials, mesh and colour, and includes kDirtyEvenIfInactive
        // (0x400), which among the kChanged values only this one and kChangedLoad have.
        kChangedClear = 0xC6D,
        // Every single bit except kDirtyEvenIfInactive: 0xFFF less 0x400 is 0xBFF.
        kChangedAttach = 0xBFF,
        // Selects the two bounds bits, the matrix bit and kDirtyEvenIfInactive (0x001 + 0x002 +
        // 0x004 + 0x400). It lacks 0x800, unlike the kChanged values.
        kMovedBits = 0x407,
    };
    static constexpr int kMaxSubMeshes = 8;

    CanvasRenderer(MemLabelId label, ObjectCreationMode mode);
    ~CanvasRenderer() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void PrepareForDestroy() override;
    void Deactivate(DeactivateOperation operation) override;
    // Version 1: the component's fields, then "m_CullTransparentMesh".
    DECLARE_OBJECT_TRANSFER()

    static void InitializeClass();
    static void CleanupClass();

    // --- Scripting state ---
    void SetColor(const ColorRGBAf& color);
    // Returns a reference to the field itself, so it follows later colour changes and must not
    // outlive the renderer.
    const ColorRGBAf& GetColor() const { return m_Color; }
    int32_t GetMaterialCount() const { return static_cast<int32_t>(m_Materials.size()); }
    void SetMaterialCount(int32_t count);
    int32_t GetPopMaterialCount() const { return static_cast<int32_t>(m_PopMaterials.size()); }
    void SetPopMaterialCount(int32_t count);
    void SetMaterial(Material* material, int32_t index);
    void SetPopMaterial(Material* material, int32_t index);
    // Null outside [0, count).
    Material* GetMaterial(int32_t index) const;
    Material* GetPopMaterial(int32_t index) const;
    void SetTexture(Texture* texture);
    void SetAlphaTexture(Texture* texture);
    void SetMesh(Mesh* mesh);
    void Clear();
    bool GetCull() const { return m_Cull != 0; }
    void SetCull(bool cull);
    bool GetCullTransparentMesh() const { return m_CullTransparentMesh != 0; }
    // Stores the flag and raises no dirty bit, so this call alone queues no work for SyncDirty.
    void SetCullTransparentMesh(bool value) { m_CullTransparentMesh = value ? 1 : 0; }
    void EnableRectClipping(float x, float y, float width, float height);
    void DisableRectClipping();
    bool GetHasPopInstruction() const { return m_HasPopInstruction != 0; }
    void SetHasPopInstruction(bool value);
    // The depth stored in the link is read only while the link is attached; -1 stands for no
    // depth.
    int32_t GetAbsoluteDepth() const { return m_MainLink.IsAttached() ? m_MainLink.absoluteDepth : -1; }
    bool HasMoved();

    // --- Membership ---
    void AttachToCanvas(Canvas* canvas, bool pop);
    void SetCanvas(Canvas* canvas);
    // True when left with neither a canvas nor an attached main link.
    bool FindCanvas();
    void OnCanvasMembershipChanged();
    Canvas* GetCanvas() const { return m_Canvas; }
    // Hands out the link by mutable reference, so a caller can edit it directly, without any dirty
    // bit being raised here.
    RendererLink& GetMainLink() { return m_MainLink; }
    RendererLink& GetPopLink() { return m_PopLink; }

    // --- Writing the records ---
    void SyncDirty();
    uint16_t GetDirtyFlags() const { return m_DirtyFlags; }
    uint32_t GetVertexCountContributed() const { return m_VertexCountContributed; }
    uint32_t GetIndexCountContributed() const { return m_IndexCountContributed; }
    const MinMaxAABB& GetLocalBounds() const { return m_LocalBounds; }
    // Runs the sibling-order and transform change systems of every renderer.
    static void ProcessChangeSystems();

    // --- Vertex streams ---
    static void SplitUIVertexStreams(const UIVertex* vertices, size_t count, dynamic_array<Vector3f>& positions,
                                     dynamic_array<ColorRGBA32>& colors, dynamic_array<Vector2f>& uv0,
                                     dynamic_array<Vector2f>& uv1, dynamic_array<Vector2f>& uv2,
                                     dynamic_array<Vector2f>& uv3, dynamic_array<Vector3f>& normals,
                                     dynamic_array<Vector4f>& tangents);
    // Takes no source index list, so the indices written can depend on nothing but the vertex
    // count.
    static void SplitIndicesStreams(size_t vertexCount, dynamic_array<int32_t>& indices);
    // An index at or beyond any stream's length is refused with an error and nothing is written.
    static bool CreateUIVertexStream(const UIVertexStreams& streams, const int32_t* indices, size_t indexCount,
                                     dynamic_array<UIVertex>& vertices);

private:
    void MarkDirty(uint16_t bits);
    void RecountGeometry();
    void MarkAncestorsRebuild(Canvas* canvas);
    // Returns the held pointer unchanged and does no reference counting of its own.
    SharedMeshData* AcquireMeshData() const { return m_MeshData; }
    void SetChangeInterest(bool interested);
    // Static, so the affected object comes in as receiver rather than through this.
    static void OnGroupChanged(Vuruz::Component* receiver, int32_t, const MessageData&);
    static void OnHierarchyChanged(Vuruz::Component* receiver, int32_t, const MessageData&);
    static void OnParentHierarchyChanged(const TransformAccess* accesses, uint32_t count);

    ColorRGBAf m_Color;
    SharedMeshData* m_MeshData;
    MinMaxAABB m_LocalBounds;
    // Materials are held as integers, not pointers, so GetMaterial has to turn an entry into a
    // Material on request.
    dynamic_array<int32_t> m_Materials;
    dynamic_array<int32_t> m_PopMaterials;
    int32_t m_TextureID;
    int32_t m_AlphaTextureID;
    Vector4f m_TextureInfo;
    uint8_t m_TextureFlag;
    uint16_t m_DirtyFlags;
    uint8_t m_Cull;
    bool m_CullTransparentMesh;
    uint8_t m_ClipEnabled;
    Vector4f m_ClipRect;
    uint8_t m_HasPopInstruction;
    Canvas* m_Canvas;
    uint32_t m_VertexCountContributed;
    uint32_t m_IndexCountContributed;
    uint8_t m_RegisteredForChanges;
    RendererLink m_MainLink;
    RendererLink m_PopLink;
};
} // namespace UI
