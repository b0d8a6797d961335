/*
 * Holds the drawing state of one UI element and copies what changed into its records in a canvas's
 * render data. Most setters store a value and call MarkDirty, which gathers bits and queues the
 * renderer at the manager; SyncDirty later turns the bits into record writes. Changes of
 * membership or order flag the canvas for a list rebuild instead, and that rebuild calls
 * AttachToCanvas to create the links. Transform changes are polled from the dispatch systems that
 * InitializeClass registers. The main link and the optional pop link share this state except for
 * their materials.
 */
#include "Runtime/UI/CanvasRenderer.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/Utilities/CoreString.h"

namespace UI
{
namespace
{
// System ids from the change dispatches, -1 while unregistered. The two transform ids also serve
// as bit positions in Deactivate, so they are tested for -1 before use.
int32_t s_TRSChangeSystem = -1;
int32_t s_SiblingChangeSystem = -1;
int32_t s_ParentHierarchySystem = -1;

// A static initializer whose purpose is the call itself: it installs the factory, the object size
// and the class set-up and clean-up functions.
const bool s_CanvasRendererHooksSet = SetNativeClassHooks(
    TypeRecords::CanvasRenderer,
    NativeClassHooks{&NativeObjectFactory<CanvasRenderer>, static_cast<int32_t>(sizeof(CanvasRenderer)),
                     &CanvasRenderer::InitializeClass, nullptr, &CanvasRenderer::CleanupClass});

// Materials are kept as instance IDs, so each use looks the object up again. An ID that finds
// nothing, or finds an object of another type, gives null instead of a bad cast.
Material* ResolveMaterial(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->Is<Material>() ? static_cast<Material*>(object) : nullptr;
}

CanvasRenderer* RendererOf(const TransformAccess& access)
{
    Transform* transform = access.hierarchy->transforms[access.index];
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->QueryComponent<CanvasRenderer>() : nullptr;
}

Transform* TransformOf(const Vuruz::Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

// Records only see the first eight instructions; anything past them is never drawn.
uint32_t UsableSubMeshCount(const SharedMeshData* mesh)
{
    // Null counts as 0 submeshes; SyncDirty relies on this when it computes the instruction count
    // without testing the mesh.
    return mesh != nullptr ? std::min<uint32_t>(static_cast<uint32_t>(mesh->subMeshes.size()), 8u) : 0u;
}

// The member pointer selects the attribute, so one loop serves positions, colours, coordinates and
// the rest. The uninitialized resize is fine because the loop writes the full length.
template <typename T> void WriteStream(dynamic_array<T>& out, const UIVertex* vertices, size_t count, T UIVertex::*field)
{
    out.resize_uninitialized(count, true);
    for (size_t i = 0; i < count; ++i)
        out[i] = vertices[i].*field;
}

template <typename T> bool IndexInStream(const UIVertexStreams::Stream<T>& stream, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < stream.size;
}
} // namespace

// Starts without a canvas, links or dirty bits. Being active at AwakeFromLoad marks it for the
// first time.
CanvasRenderer::CanvasRenderer(MemLabelId label, ObjectCreationMode mode)
    : Vuruz::Component(label, mode), m_Color(1.0f, 1.0f, 1.0f, 1.0f), m_MeshData(nullptr),
      m_LocalBounds(EmptyMinMaxAABB()), m_Materials(label), m_PopMaterials(label), m_TextureID(0), m_AlphaTextureID(0),
      m_TextureInfo(0, 0, 0, 0), m_TextureFlag(0), m_DirtyFlags(0), m_Cull(0), m_CullTransparentMesh(0),
      m_ClipEnabled(0), m_ClipRect(0, 0, 0, 0), m_HasPopInstruction(0), m_Canvas(nullptr), m_VertexCountContributed(0),
      m_IndexCountContributed(0), m_RegisteredForChanges(0)
{
    (void)s_CanvasRendererHooksSet;
}

CanvasRenderer::~CanvasRenderer()
{
    // This is the renderer's own reference; records hold theirs separately and the render data
    // releases those. After MainThreadCleanup the pointer is already null.
    if (m_MeshData != nullptr)
        m_MeshData->Release();
}

const Vuruz::Type* CanvasRenderer::GetType() const
{
    return &TypeRecords::CanvasRenderer;
}

const Vuruz::Type* CanvasRenderer::GetStaticType()
{
    return &TypeRecords::CanvasRenderer;
}

// --- Class set-up ---------------------------------------------------------------------------------

void CanvasRenderer::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeRecords::CanvasRenderer, EngineMessages::OnCanvasGroupChanged,
                                    &CanvasRenderer::OnGroupChanged, nullptr);
    handler.RegisterMessageCallback(&TypeRecords::CanvasRenderer, EngineMessages::OnCanvasHierarchyChanged,
                                    &CanvasRenderer::OnHierarchyChanged, nullptr);
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        // Position, rotation and scale share one system because any of them leads to the same new
        // matrix. This system and the sibling one are polled in ProcessChangeSystems.
        s_TRSChangeSystem = dispatch->RegisterSystem("gCanvasRendererTransformGlobalTRSChangeSystem",
                                                     kTransformChangeWorldT | kTransformChangeWorldR |
                                                         kTransformChangeWorldS);
        s_SiblingChangeSystem =
            dispatch->RegisterSystem("gCanvasRendererSiblingHierarchyChangeSystem", kTransformChangeSibling);
    }
    // Unlike the two systems above, parent changes arrive through a callback, which looks for the
    // canvas again.
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        s_ParentHierarchySystem = dispatch->RegisterSystemForType(
            "gCanvasRendererParentHierarchyChangeSystem", &TypeRecords::CanvasRenderer, kHierarchyChangeParent,
            &CanvasRenderer::OnParentHierarchyChanged);
}

void CanvasRenderer::CleanupClass()
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        if (s_TRSChangeSystem >= 0)
            dispatch->UnregisterSystem(s_TRSChangeSystem);
        if (s_SiblingChangeSystem >= 0)
            dispatch->UnregisterSystem(s_SiblingChangeSystem);
    }
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        if (s_ParentHierarchySystem >= 0)
            dispatch->UnregisterSystem(s_ParentHierarchySystem);
    // Back to -1, so that later calls to SetChangeInterest or Deactivate skip the systems that are
    // gone.
    s_TRSChangeSystem = s_SiblingChangeSystem = s_ParentHierarchySystem = -1;
}

void CanvasRenderer::OnGroupChanged(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    static_cast<CanvasRenderer*>(receiver)->MarkDirty(kChangedGroup);
}

void CanvasRenderer::OnHierarchyChanged(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    CanvasRenderer& renderer = *static_cast<CanvasRenderer*>(receiver);
    // This has to come before SetCanvas(nullptr), which drops the pointer the parent canvas is
    // found through. The links stay attached; a list rebuild or the clean-up ends them.
    if (renderer.m_Canvas != nullptr)
        renderer.MarkAncestorsRebuild(renderer.m_Canvas->GetParentCanvas());
    renderer.SetCanvas(nullptr);
}

void CanvasRenderer::OnParentHierarchyChanged(const TransformAccess* accesses, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (CanvasRenderer* renderer = RendererOf(accesses[i]))
            renderer->OnCanvasMembershipChanged();
}

// Serves all renderers at once, not a single one. A sibling change alters record order and so
// needs a list rebuild, while a moved transform needs new values in existing records and is marked
// dirty.
void CanvasRenderer::ProcessChangeSystems()
{
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    if (s_SiblingChangeSystem >= 0 && GetTransformChangeDispatch() != nullptr)
    {
        ExpandBitsToArray(s_SiblingChangeSystem, changed);
        for (const TransformAccess& access : changed)
            if (CanvasRenderer* renderer = RendererOf(access))
                if (renderer->m_MainLink.IsAttached())
                    renderer->m_MainLink.owner->flags |= CanvasRenderData::kRebuildRenderList;
    }
    if (s_TRSChangeSystem >= 0 && GetTransformChangeDispatch() != nullptr)
    {
        // The array is reused, so the sibling results are emptied out before the moved transforms
        // are gathered.
        changed.clear();
        ExpandBitsToArray(s_TRSChangeSystem, changed);
        for (const TransformAccess& access : changed)
        {
            CanvasRenderer* renderer = RendererOf(access);
            if (renderer == nullptr)
                continue;
            Canvas* canvas = renderer->m_Canvas;
            // Pixel-perfect layouts depend on where the element lands on screen.
            if (canvas != nullptr && canvas->GetRenderMode() != Canvas::kWorldSpace && canvas->GetPixelPerfect())
                renderer->GetGameObject().SendMessageAny(EngineMessages::OnRectTransformDimensionsChange,
                                                         MessageData());
            renderer->MarkDirty(kChangedTransform);
        }
    }
}

// --- Dirty state ----------------------------------------------------------------------------------

void CanvasRenderer::MarkDirty(uint16_t bits)
{
    // Bits add up until SyncDirty clears them. The queue is kept per canvas, so m_Canvas should be
    // set before marking, as AttachToCanvas does.
    m_DirtyFlags |= bits;
    if (CanvasManager* manager = GetCanvasManager())
        manager->AddDirtyRenderer(m_Canvas, *this);
}

// Climbs until it has flagged a canvas that already has records. A canvas with an empty list may
// have no placeholder in its parent, so the parent must be walked again too. If a renderer appears
// under B, with B and its parent A empty and the root filled, A and the root are flagged and the
// climb ends there.
void CanvasRenderer::MarkAncestorsRebuild(Canvas* canvas)
{
    for (; canvas != nullptr; canvas = canvas->GetParentCanvas())
    {
        canvas->SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
        if (!canvas->GetRenderData().records.empty())
            break;
    }
}

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    // Marked even when unchanged: the managed graphics rely on a set colour always reaching the batch.
    if (!(color == m_Color))
        m_Color = color;
    MarkDirty(kChangedColor);
}

void CanvasRenderer::SetMaterialCount(int32_t count)
{
    // Negative counts become 0, and slots added by growing hold 0, which stands for no material.
    count = std::max(count, 0);
    if (count == GetMaterialCount())
        return;
    m_Materials.resize_with_value(static_cast<size_t>(count), 0);
    MarkDirty(kChangedMaterials);
}

void CanvasRenderer::SetPopMaterialCount(int32_t count)
{
    count = std::max(count, 0);
    if (count == GetPopMaterialCount())
        return;
    m_PopMaterials.resize_with_value(static_cast<size_t>(count), 0);
    MarkDirty(kChangedMaterials);
}

void CanvasRenderer::SetMaterial(Material* material, int32_t index)
{
    if (index < 0 || index >= GetMaterialCount())
    {
        ErrorStringObject("Failed setting material. Index is out of bounds.", GetInstanceID());
        return;
    }
    // Compares the resolved objects, not the IDs. If the stored ID no longer finds a material,
    // setting null is no visible change and marks nothing, although the slot is still overwritten
    // with 0.
    const Material* before = ResolveMaterial(m_Materials[index]);
    m_Materials[index] = material != nullptr ? material->GetInstanceID() : 0;
    if (before != material)
        MarkDirty(kChangedMaterials);
}

void CanvasRenderer::SetPopMaterial(Material* material, int32_t index)
{
    if (index < 0 || index >= GetPopMaterialCount())
    {
        ErrorStringObject("Failed setting material. Index is out of bounds.", GetInstanceID());
        return;
    }
    const Material* before = ResolveMaterial(m_PopMaterials[index]);
    m_PopMaterials[index] = material != nullptr ? material->GetInstanceID() : 0;
    if (before != material)
        MarkDirty(kChangedMaterials);
}

// An index out of range quietly gives null here, whereas the setter logs an error.
Material* CanvasRenderer::GetMaterial(int32_t index) const
{
    return index >= 0 && index < GetMaterialCount() ? ResolveMaterial(m_Materials[index]) : nullptr;
}

Material* CanvasRenderer::GetPopMaterial(int32_t index) const
{
    return index >= 0 && index < GetPopMaterialCount() ? ResolveMaterial(m_PopMaterials[index]) : nullptr;
}

void CanvasRenderer::SetTexture(Texture* texture)
{
    const int32_t oldID = m_TextureID;
    const uint8_t oldFlag = m_TextureFlag;
    if (texture != nullptr)
    {
        m_TextureID = static_cast<int32_t>(texture->GetTextureID());
        m_TextureInfo = Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                 static_cast<float>(texture->GetDataWidth()),
                                 static_cast<float>(texture->GetDataHeight()));
        // The exact type comparison is what permits the cast to Texture2D; for other texture types
        // the flag is 0.
        m_TextureFlag = texture->GetType() == &TypeRecords::Texture2D &&
                                static_cast<Texture2D*>(texture)->GetTextureFormat() == kTexFormatAlpha8
                            ? 1
                            : 0;
    }
    else
    {
        m_TextureID = 0;
        m_TextureInfo = Vector4f(0, 0, 0, 0);
        m_TextureFlag = 0;
    }
    // The flag is compared as well as the ID, so the same ID with a different format still marks
    // the renderer.
    if (oldID != m_TextureID || oldFlag != m_TextureFlag)
        MarkDirty(kChangedMaterials);
}

void CanvasRenderer::SetAlphaTexture(Texture* texture)
{
    const int32_t id = texture != nullptr ? static_cast<int32_t>(texture->GetTextureID()) : 0;
    if (id == m_AlphaTextureID)
        return;
    m_AlphaTextureID = id;
    MarkDirty(kChangedMaterials);
}

void CanvasRenderer::SetCull(bool cull)
{
    if (cull == (m_Cull != 0))
        return;
    m_Cull = cull ? 1 : 0;
    // Culling also changes the canvas's totals, because RecountGeometry counts a culled renderer
    // as 0 vertices and 0 indices.
    MarkDirty(kChangedCull);
}

void CanvasRenderer::EnableRectClipping(float x, float y, float width, float height)
{
    const Vector4f rect(x, y, width, height);
    // Layout code may set the same rectangle repeatedly; an exact match while clipping is on costs
    // no sync.
    if (m_ClipEnabled && m_ClipRect == rect)
        return;
    m_ClipEnabled = 1;
    m_ClipRect = rect;
    MarkDirty(kChangedClip);
}

void CanvasRenderer::DisableRectClipping()
{
    if (!m_ClipEnabled)
        return;
    // The rectangle stays stored. Enabling clipping again with the same values still marks,
    // because the early return there requires the flag to be on.
    m_ClipEnabled = 0;
    MarkDirty(kChangedClip);
}

// The pop instruction needs a second record, which a sync cannot create, so the list is rebuilt
// instead of a dirty bit being set. Without a canvas there is nothing to flag; the next collection
// reads the value.
void CanvasRenderer::SetHasPopInstruction(bool value)
{
    if (value == (m_HasPopInstruction != 0))
        return;
    m_HasPopInstruction = value ? 1 : 0;
    if (m_Canvas != nullptr)
        m_Canvas->SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
}

void CanvasRenderer::SetMesh(Mesh* mesh)
{
    if (m_MeshData != nullptr)
        m_MeshData->Release();
    m_MeshData = nullptr;
    m_LocalBounds = EmptyMinMaxAABB();
    if (mesh != nullptr)
    {
        // The reference obtained here belongs to the renderer until the next SetMesh or the
        // destructor.
        m_MeshData = mesh->AcquireSharedMeshData();
        const AABB& bounds = mesh->GetLocalAABB();
        // Turns centre and extent into corners: centre 5 and extent 2 on one axis give 3 to 7.
        // Without a mesh the box stays the empty one set above.
        m_LocalBounds.minimum = bounds.center - bounds.extent;
        m_LocalBounds.maximum = bounds.center + bounds.extent;
        // A warning and nothing more: the mesh is kept whole and UsableSubMeshCount cuts the list
        // when records are filled.
        if (mesh->GetSubMeshCount() > kMaxSubMeshes)
        {
            const core::string message = Format(
                "Mesh '%s' has more than the %d submeshes. Extra submeshes will be ignored.", mesh->GetName(),
                kMaxSubMeshes);
            WarningStringObject(message.c_str(), mesh->GetInstanceID());
        }
    }
    // Null is marked too, so that the sync can replace the reference the records still hold to the
    // old mesh.
    MarkDirty(kChangedMesh);
}

// Resets mesh, colour, materials and both textures. Pop materials, culling and clipping keep their
// values.
void CanvasRenderer::Clear()
{
    SetMesh(nullptr);
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!(m_Color == white))
        m_Color = white;
    SetMaterialCount(0);
    SetTexture(nullptr);
    SetAlphaTexture(nullptr);
    MarkDirty(kChangedClear);
}

// Polls the change systems first, so a move made just before the call is seen. The answer stays
// true until SyncDirty clears the bits.
bool CanvasRenderer::HasMoved()
{
    ProcessChangeSystems();
    return (m_DirtyFlags & kMovedBits) != 0;
}

// --- Membership -----------------------------------------------------------------------------------

void CanvasRenderer::SetCanvas(Canvas* canvas)
{
    if (canvas != m_Canvas)
    {
        // Leaves the old canvas's queue while m_Canvas still names it; after the assignment below
        // the right set could not be found.
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveDirtyRenderer(m_Canvas, *this);
        // The old canvas's totals are not reduced here. They start from 0 when its list is
        // rebuilt, so the contribution must not be carried along to be subtracted somewhere else.
        m_VertexCountContributed = m_IndexCountContributed = 0;
    }
    m_Canvas = canvas;
}

// Called by the list rebuild, once for the main record and again after the children for the pop
// record. Both calls append, so call order decides draw order.
void CanvasRenderer::AttachToCanvas(Canvas* canvas, bool pop)
{
    if (canvas == nullptr)
        return;
    SetCanvas(canvas);
    canvas->GetRenderData().AddLink(pop ? m_PopLink : m_MainLink);
    // Reset even when the canvas is the same one, because the rebuild has just set its totals to
    // 0. Keeping the old counts would make RecountGeometry see no change and add nothing.
    m_VertexCountContributed = m_IndexCountContributed = 0;
    // The fresh record holds default values, so the renderer has to be synced again after each
    // attachment.
    MarkDirty(kChangedAttach);
}

// Looks up the canvas and flags the lists concerned. Returns true when there is neither a canvas
// nor a main link, so no rebuild will pick the renderer up and the caller marks it dirty itself.
bool CanvasRenderer::FindCanvas()
{
    Canvas* canvas = Canvas::FindCanvasAtOrAbove(TransformOf(*this));
    SetCanvas(canvas);
    if (canvas != nullptr)
    {
        canvas->SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
        // When the renderer moved between canvases, the old owner rebuilds too and so drops the
        // record it still has.
        if (m_MainLink.IsAttached() && m_MainLink.owner != &canvas->GetRenderData())
            m_MainLink.owner->flags |= CanvasRenderData::kRebuildRenderList;
        MarkAncestorsRebuild(canvas->GetParentCanvas());
        return false;
    }
    // No canvas was found, but the former owner still lists this renderer and must rebuild without
    // it.
    if (m_MainLink.IsAttached())
        m_MainLink.owner->flags |= CanvasRenderData::kRebuildRenderList;
    return !m_MainLink.IsAttached();
}

void CanvasRenderer::OnCanvasMembershipChanged()
{
    if (FindCanvas())
        MarkDirty(kChangedTransform);
}

// --- Records --------------------------------------------------------------------------------------

void CanvasRenderer::RecountGeometry()
{
    // Replaces this renderer's share in the canvas totals. Repeated calls within one sync are
    // harmless, since the second finds the counts unchanged.
    if (m_Canvas == nullptr)
        return;
    uint32_t vertices = 0, indices = 0;
    if (!m_Cull && m_MeshData != nullptr)
    {
        const uint32_t count = UsableSubMeshCount(m_MeshData);
        for (uint32_t i = 0; i < count; ++i)
        {
            vertices += m_MeshData->subMeshes[i].vertexCount;
            indices += m_MeshData->subMeshes[i].indexCount;
        }
    }
    // The pop record draws the same mesh a second time: a quad of 4 vertices and 6 indices counts
    // as 8 and 12.
    if (m_HasPopInstruction)
    {
        vertices *= 2;
        indices *= 2;
    }
    CanvasRenderData& data = m_Canvas->GetRenderData();
    if (vertices != m_VertexCountContributed)
    {
        // The old share goes out before the new one comes in: a total of 100 with a share of 4
        // that grows to 8 becomes 104. The minimum keeps the unsigned subtraction from wrapping
        // below 0.
        data.vertexTotal -= std::min(data.vertexTotal, m_VertexCountContributed);
        data.vertexTotal += vertices;
        m_VertexCountContributed = vertices;
    }
    if (indices != m_IndexCountContributed)
    {
        data.indexTotal -= std::min(data.indexTotal, m_IndexCountContributed);
        data.indexTotal += indices;
        m_IndexCountContributed = indices;
    }
}

void CanvasRenderer::SyncDirty()
{
    // Returning without clearing keeps the bits, so changes made while detached are written once a
    // record exists.
    if (!m_MainLink.IsAttached() || m_DirtyFlags == 0)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    // An inactive renderer also keeps its bits for later, unless one of them belongs to the set
    // that is written regardless.
    if ((gameObject == nullptr || !gameObject->IsActive()) && (m_DirtyFlags & kDirtyEvenIfInactive) == 0)
        return;
    const uint16_t bits = m_DirtyFlags;
    const bool markBatches = (bits & kDirtyMarkBatches) != 0;
    // The pop link takes part only while attached. Both records get the same values apart from the
    // materials.
    RendererLink* links[2] = {&m_MainLink, m_PopLink.IsAttached() ? &m_PopLink : nullptr};
    Transform* transform = TransformOf(*this);

    for (RendererLink* link : links)
    {
        if (link == nullptr)
            continue;
        CanvasRenderData& data = *link->owner;
        CanvasRenderRecord& record = data.records[link->recordIndex];
        const dynamic_array<int32_t>& materials = link == &m_PopLink ? m_PopMaterials : m_Materials;
        const int32_t materialCount = std::min<int32_t>(static_cast<int32_t>(materials.size()), 8);
        // An instruction needs a submesh and a material, so the smaller count wins: 3 submeshes
        // with 1 material give 1 instruction.
        const int32_t instructionCount =
            std::min<int32_t>(static_cast<int32_t>(UsableSubMeshCount(m_MeshData)), materialCount);
        const uint16_t batches = CanvasRenderData::kRegenerateBatches;

        if (bits & kDirtyIndex)
        {
            record.recordIndex = link->recordIndex;
            record.changeLevel = 2;
            data.flags |= batches;
        }
        if (bits & kDirtyMatrix)
        {
            // Starts from the canvas's matrix and multiplies in the transform's, so points go from
            // local to world to canvas space. Without a transform the canvas matrix stands alone.
            Matrix4x4f rendererToCanvas = data.worldToCanvas;
            if (transform != nullptr)
                MultiplyMatrices4x4(rendererToCanvas, transform->GetLocalToWorldMatrix());
            record.rendererToCanvas = rendererToCanvas;
            record.changeLevel = 2;
            // A moved matrix does not force new batches by itself; that depends on whether the
            // dirty bits include one that asks for it.
            if (markBatches)
                data.flags |= batches;
        }
        if (bits & kDirtyCull)
        {
            RecountGeometry();
            record.cull[0] = m_Cull;
            record.cull[1] = m_CullTransparentMesh;
            data.flags |= batches;
        }
        if (bits & kDirtyMesh)
        {
            RecountGeometry();
            // The record takes its own reference, so the mesh data stays alive for it even if
            // SetMesh replaces the renderer's mesh before the next sync.
            SetCanvasRecordMesh(record, m_MeshData);
            const uint32_t subMeshes = UsableSubMeshCount(m_MeshData);
            for (uint32_t i = 0; i < subMeshes; ++i)
                record.subMeshes[i] = m_MeshData->subMeshes[i];
            record.instructionCount = m_MeshData != nullptr ? instructionCount : 0;
            record.changeLevel = 2;
            data.flags |= batches;
        }
        if (bits & kDirtyLocalBounds)
        {
            record.localBounds = m_LocalBounds;
            record.changeLevel = 2;
            data.flags |= batches;
        }
        // Must follow the matrix and local bounds steps, because it computes from the values they
        // have just stored in the record.
        if (bits & kDirtyCanvasBounds)
        {
            TransformMinMaxAABB(record.localBounds, record.rendererToCanvas, record.canvasBounds);
            const MinMaxAABB& b = record.canvasBounds;
            // The negated corners let one kind of comparison test overlap: two boxes touch when no
            // component of one's rectA exceeds that of the other's rectB. For x ranges 0 to 10 and
            // 5 to 20, 0 <= 20 and -10 <= -5, so they overlap on x.
            record.rectA = Vector4f(b.minimum.x, b.minimum.y, -b.maximum.x, -b.maximum.y);
            record.rectB = Vector4f(b.maximum.x, b.maximum.y, -b.minimum.x, -b.minimum.y);
            // Flat means both depth ends lie within 0.001 of the canvas plane; an element tilted
            // from z 0 to 0.5 gets 0.
            record.flat = std::fabs(b.minimum.z) <= 0.001f && std::fabs(b.maximum.z) <= 0.001f ? 1 : 0;
            record.changeLevel = 2;
            if (markBatches)
                data.flags |= batches;
        }
        if (bits & kDirtyClip)
        {
            record.clipping = m_ClipEnabled;
            record.clipRect = m_ClipRect;
            record.changeLevel = 2;
            if (markBatches)
                data.flags |= batches;
        }
        if (bits & kDirtyColor)
        {
            record.color = m_Color;
            record.changeLevel = 4;
            data.flags |= batches;
        }
        if (bits & kDirtyGroupAlpha)
        {
            // No stop transform is given and the start is 1, so canvases in between do not end the
            // search for groups.
            record.inheritedAlpha = GetCanvasGroupAlpha(transform, nullptr, 1.0f);
            record.changeLevel = 4;
            data.flags |= batches;
        }
        if (bits & kDirtyMaterials)
        {
            // Writes the full array, so slots beyond the material count fall back to 0 and no ID
            // from a longer list remains.
            for (int32_t i = 0; i < CanvasRenderRecord::kMaxInstructions; ++i)
                record.materialIDs[i] = i < materialCount ? materials[i] : 0;
            record.instructionCount = instructionCount;
            record.textureID = m_TextureID;
            record.alphaTextureID = m_AlphaTextureID;
            record.texelSize = m_TextureInfo;
            record.alphaTextureFlag = m_TextureFlag;
            record.changeLevel = 2;
            data.flags |= batches;
        }
    }
    // Cleared after the loop, once both links have received the same changes.
    m_DirtyFlags = 0;
}

// --- Life cycle -----------------------------------------------------------------------------------

void CanvasRenderer::SetChangeInterest(bool interested)
{
    // Switches both polled systems on or off for this transform. Without a transform, hierarchy or
    // dispatch nothing happens, and a system that is not registered is skipped.
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (access.hierarchy == nullptr || dispatch == nullptr)
        return;
    if (s_TRSChangeSystem >= 0)
        dispatch->SetSystemInterested(*access.hierarchy, access.index, s_TRSChangeSystem, interested);
    if (s_SiblingChangeSystem >= 0)
        dispatch->SetSystemInterested(*access.hierarchy, access.index, s_SiblingChangeSystem, interested);
}

void CanvasRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vuruz::Component::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // May run repeatedly on an active object; the mark limits registration to once until
    // Deactivate resets it.
    if (!m_RegisteredForChanges)
    {
        m_RegisteredForChanges = 1;
        SetChangeInterest(true);
        // The canvas may not be known yet. The bits stay in the renderer, and AttachToCanvas
        // queues it again under the right canvas.
        MarkDirty(kChangedLoad);
    }
    // An attached renderer already has its place in a list. The lowest mode bit skips the search
    // as well.
    if ((mode & 1) != 0 || m_MainLink.IsAttached())
        return;
    Canvas* canvas = Canvas::FindCanvasAtOrAbove(TransformOf(*this));
    SetCanvas(canvas);
    if (canvas != nullptr)
    {
        // The link itself is not made here; the flagged rebuild walks the hierarchy and attaches
        // the renderer in its proper order.
        canvas->SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
        MarkAncestorsRebuild(canvas->GetParentCanvas());
    }
}

void CanvasRenderer::Deactivate(DeactivateOperation operation)
{
    if (m_RegisteredForChanges)
    {
        m_RegisteredForChanges = 0;
        Transform* transform = TransformOf(*this);
        TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
        const TransformAccess access =
            transform != nullptr ? transform->GetTransformAccess() : TransformAccess{nullptr, 0};
        if (access.hierarchy != nullptr && dispatch != nullptr)
        {
            if (operation == 0)
            {
                // Changes that arrived before deactivation still reach the records.
                const uint64_t changed = access.hierarchy->systemChanged[access.index];
                if (s_SiblingChangeSystem >= 0 && (changed & (uint64_t(1) << s_SiblingChangeSystem)) != 0)
                {
                    // The bit is cleared by hand because the change is handled here and now, so a
                    // later poll should not report it again. The 64-bit cast matters for ids from
                    // 31 up, which an int shift could not hold.
                    access.hierarchy->systemChanged[access.index] &= ~(uint64_t(1) << s_SiblingChangeSystem);
                    OnCanvasMembershipChanged();
                }
                if (s_TRSChangeSystem >= 0 && (changed & (uint64_t(1) << s_TRSChangeSystem)) != 0)
                {
                    access.hierarchy->systemChanged[access.index] &= ~(uint64_t(1) << s_TRSChangeSystem);
                    MarkDirty(kChangedTransform);
                }
            }
            // Interest ends after the pending bits were read, and MarkDirty keeps what they meant
            // until the renderer is synced again.
            SetChangeInterest(false);
        }
    }
    Vuruz::Component::Deactivate(operation);
}

void CanvasRenderer::PrepareForDestroy()
{
    // Takes the renderer out of the dirty queue early; its links stay until MainThreadCleanup.
    SetCanvas(nullptr);
    Vuruz::Component::PrepareForDestroy();
}

void CanvasRenderer::CheckConsistency()
{
    Vuruz::Component::CheckConsistency();
    if (m_MainLink.IsAttached())
        m_MainLink.owner->flags |= CanvasRenderData::kRebuildRenderList;
}

void CanvasRenderer::MainThreadCleanup()
{
    // The canvas's list points at the link members inside this object, so they must be removed
    // before the object goes away.
    if (m_MainLink.IsAttached())
        m_MainLink.owner->RemoveLink(m_MainLink);
    if (m_PopLink.IsAttached())
        m_PopLink.owner->RemoveLink(m_PopLink);
    Clear();
    // Comes after Clear, whose setters call MarkDirty and queue the renderer again. In the other
    // order the manager would keep a pointer to a destroyed renderer.
    if (CanvasManager* manager = GetCanvasManager())
        manager->RemoveDirtyRenderer(m_Canvas, *this);
    Vuruz::Component::MainThreadCleanup();
}

// --- Vertex streams -------------------------------------------------------------------------------

void CanvasRenderer::SplitUIVertexStreams(const UIVertex* vertices, size_t count, dynamic_array<Vector3f>& positions,
                                          dynamic_array<ColorRGBA32>& colors, dynamic_array<Vector2f>& uv0,
                                          dynamic_array<Vector2f>& uv1, dynamic_array<Vector2f>& uv2,
                                          dynamic_array<Vector2f>& uv3, dynamic_array<Vector3f>& normals,
                                          dynamic_array<Vector4f>& tangents)
{
    WriteStream(positions, vertices, count, &UIVertex::position);
    WriteStream(normals, vertices, count, &UIVertex::normal);
    WriteStream(colors, vertices, count, &UIVertex::color);
    WriteStream(uv0, vertices, count, &UIVertex::uv0);
    WriteStream(uv1, vertices, count, &UIVertex::uv1);
    WriteStream(uv2, vertices, count, &UIVertex::uv2);
    WriteStream(uv3, vertices, count, &UIVertex::uv3);
    WriteStream(tangents, vertices, count, &UIVertex::tangent);
}

// Writes the plain sequence 0, 1, 2 and so on, matching split streams in which each vertex stands
// for itself.
void CanvasRenderer::SplitIndicesStreams(size_t vertexCount, dynamic_array<int32_t>& indices)
{
    indices.resize_uninitialized(vertexCount, true);
    for (size_t i = 0; i < vertexCount; ++i)
        indices[i] = static_cast<int32_t>(i);
}

// Expands indexed streams into one vertex per index. Indices 0, 1, 2, 2, 3, 0 over four entries
// give six vertices, with entries 0 and 2 copied twice. With no indices the output becomes empty
// and the call succeeds.
bool CanvasRenderer::CreateUIVertexStream(const UIVertexStreams& streams, const int32_t* indices, size_t indexCount,
                                          dynamic_array<UIVertex>& vertices)
{
    // Checked before anything is written, so a bad index leaves the output as it was.
    for (size_t i = 0; i < indexCount; ++i)
    {
        const int32_t index = indices[i];
        // An index must fit all eight streams, so the shortest one sets the limit.
        if (!IndexInStream(streams.positions, index) || !IndexInStream(streams.colors, index) ||
            !IndexInStream(streams.uv0, index) || !IndexInStream(streams.uv1, index) ||
            !IndexInStream(streams.uv2, index) || !IndexInStream(streams.uv3, index) ||
            !IndexInStream(streams.normals, index) || !IndexInStream(streams.tangents, index))
        {
            const core::string message =
                Format("CreateUIVertexStream: index %d at position %d is outside the vertex streams.", index,
                       static_cast<int32_t>(i));
            ErrorString(message.c_str());
            return false;
        }
    }
    vertices.resize_uninitialized(indexCount, true);
    for (size_t i = 0; i < indexCount; ++i)
    {
        const int32_t index = indices[i];
        UIVertex& vertex = vertices[i];
        vertex.position = streams.positions.data[index];
        vertex.normal = streams.normals.data[index];
        vertex.tangent = streams.tangents.data[index];
        vertex.color = streams.colors.data[index];
        vertex.uv0 = streams.uv0.data[index];
        vertex.uv1 = streams.uv1.data[index];
        vertex.uv2 = streams.uv2.data[index];
        vertex.uv3 = streams.uv3.data[index];
    }
    return true;
}

// --- Stored form ----------------------------------------------------------------------------------

template <class TransferFunction> void CanvasRenderer::TransferFields(TransferFunction& transfer)
{
    Vuruz::Component::TransferFields(transfer);
    // The flag holds no object reference, so the pass that remaps references skips it. Mesh,
    // colour, materials and clipping are not transferred here and have to be set again after
    // loading.
    if constexpr (!std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        transfer.Transfer(m_CullTransparentMesh, "m_CullTransparentMesh", 0x800000);
}

IMPLEMENT_OBJECT_TRANSFER(CanvasRenderer)
} // namespace UI
