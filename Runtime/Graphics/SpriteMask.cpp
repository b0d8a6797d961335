/*
 * Draws a sprite's shape into the stencil buffer as a pair of nodes sorted around the sprites it
 * affects. A mask keeps a sprite reference and a cached pointer to the sprite it is attached to;
 * RefreshSprite brings the two in step, and node building reads the cached one. Range changes go
 * through OnSortingChanged, which packs them into two 64-bit entries that are copied into the
 * nodes. A filled node holds references on the sprite's mesh records until its cleanup callback.
 * The stencil states and the material are shared and made when graphics start, so a mask awakened
 * earlier finds material id 0.
 */
#include "Runtime/Graphics/SpriteMask.h"
#include <algorithm>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/SortingGroupRegistry.h"
#include "Runtime/Graphics/SpriteRenderData.h"
#include "Runtime/Graphics/SpriteRendererNodeDraw.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

const char* const kSpriteMaskInvalidLayerIDMessage =
    "Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list). "
    "UniqueID : %d Node : %d";

namespace
{
// Bits 44 to 63 hold the sorting group id, bits 32 to 43 the order in the group, the low word the
// sort key. This value reads as id 0xFFFFF, order 0 and the key of layer 0, order 0.
constexpr uint64_t kDefaultSortingEntry = 0xFFFFF00080008000ull;
constexpr int32_t kMaskMaterialHideFlags = 61;

DeviceStencilState* s_IncrementState = nullptr;
DeviceStencilState* s_DecrementState = nullptr;
int32_t s_MaskMaterialID = 0;

// Adding 0x8000 maps the signed 16-bit range onto 0 to 0xFFFF, so an unsigned compare sorts by
// layer first, then by order. Layer -1 with order 5 gives 0x7FFF8005, below 0x80008000 for layer
// 0, order 0.
uint32_t SortKey(int16_t layer, int16_t order)
{
    const uint32_t biasedLayer = static_cast<uint32_t>(static_cast<int32_t>(layer) + 0x8000) & 0xFFFFu;
    const uint32_t biasedOrder = static_cast<uint32_t>(static_cast<int32_t>(order) + 0x8000) & 0xFFFFu;
    return (biasedLayer << 16) | biasedOrder;
}

TagManager* FindTagManager()
{
    return static_cast<TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
}

// Anything but 1 means the back entry, so an out-of-range index still lands inside the array.
int32_t EntryIndex(int32_t entry)
{
    return entry == 1 ? 1 : 0;
}

const SpriteMaskNodeData* MaskDataOf(const RenderNode& node)
{
    return static_cast<const SpriteMaskNodeData*>(node.customData);
}

const bool s_SpriteMaskHooksSet =
    SetNativeClassHooks(TypeRecords::SpriteMask,
                        NativeClassHooks{&NativeObjectFactory<SpriteMask>, static_cast<int32_t>(sizeof(SpriteMask)),
                                         &SpriteMask::InitializeClass, nullptr, &SpriteMask::CleanupClass});
} // namespace

void LinkSpriteMaskClass()
{
    (void)s_SpriteMaskHooksSet;
}

SpriteMask::SpriteMask(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererSpriteMask, label, mode), m_CachedSprite(nullptr), m_MaskAlphaCutoff(0.2f),
      m_IsCustomRangeActive(false), m_SpriteSortPoint(0), m_FrontSortingOrder(0), m_FrontSortingLayer(0),
      m_BackSortingOrder(0), m_BackSortingLayer(0), m_SortingEntries{kDefaultSortingEntry, kDefaultSortingEntry}
{
    (void)s_SpriteMaskHooksSet;
    localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// The sprite calls back into its attached users, so the mask has to unlink before its memory goes.
SpriteMask::~SpriteMask()
{
    DetachFromSprite();
}

const Vuruz::Type* SpriteMask::GetStaticType()
{
    return &TypeRecords::SpriteMask;
}

const Vuruz::Type* SpriteMask::GetType() const
{
    return &TypeRecords::SpriteMask;
}

void SpriteMask::InitializeClass()
{
    GetRendererUpdateManager().RegisterRendererType(
        kRendererSpriteMask, 0, &SpriteMask::UpdateTransform, &RendererUpdateManager::PrepareAllJob,
        &RendererUpdateManager::PrepareOneJob, &RendererUpdateManager::FinishJob);
    // After the graphics managers are loaded: the shader name map finds "Sprites/Mask" only then.
    CallbackArray<>& graphicsStarted = GetGlobalCallbacks().afterPlayerInitEngineGraphics;
    if (!graphicsStarted.IsRegistered(&SpriteMask::OnGraphicsInitialized))
        graphicsStarted.Register(&SpriteMask::OnGraphicsInitialized);
    // No job builder: a mask makes two nodes, and a job's range has room for one per renderer. The
    // main thread grows the queue for the second.
    RegisterRendererNodeCallbacks(kRendererSpriteMask, &SpriteMask::AddRenderNodesMainThread, nullptr, nullptr,
                                  nullptr);
}

// The update manager may already be gone, hence the null test. Clearing the node callbacks keeps
// the queue builder from calling into a class that has been taken down.
void SpriteMask::CleanupClass()
{
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->UnregisterRendererType(kRendererSpriteMask);
    RegisterRendererNodeCallbacks(kRendererSpriteMask, nullptr, nullptr, nullptr, nullptr);
    ReleaseStencilStates();
    s_MaskMaterialID = 0;
}

void SpriteMask::OnGraphicsInitialized()
{
    CreateStencilStates();
    LoadMaskMaterial();
}

// The stencil comparison always passes, so what the buffer held does not matter. The operations
// saturate instead of wrapping: lowering 0 leaves 0, not 255. Both faces share one setting, so a
// mirrored mask with reversed winding counts the same.
GfxStencilState SpriteMask::GetStencilDesc(bool increment)
{
    GfxStencilState state;
    state.enabled = 1;
    state.readMask = 0xFF;
    state.writeMask = 0xFF;
    state.front = GfxStencilFaceState{kFuncAlways, increment ? uint8_t(kStencilOpIncrSat) : uint8_t(kStencilOpDecrSat),
                                      kStencilOpKeep, kStencilOpKeep};
    state.back = state.front;
    return state;
}

// Without a device both pointers stay null, and RenderMaskNode then draws with the state of the
// pass alone. The null tests let this run again without creating a state twice.
void SpriteMask::CreateStencilStates()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    if (s_IncrementState == nullptr)
        s_IncrementState = device->CreateStencilState(GetStencilDesc(true));
    if (s_DecrementState == nullptr)
        s_DecrementState = device->CreateStencilState(GetStencilDesc(false));
}

void SpriteMask::ReleaseStencilStates()
{
    // The device owns them.
    s_IncrementState = nullptr;
    s_DecrementState = nullptr;
}

DeviceStencilState* SpriteMask::GetStencilState(bool increment)
{
    return increment ? s_IncrementState : s_DecrementState;
}

// Falls back from the named shader to the default one; with neither, the id stays 0 and masks
// asking for the shared material store 0.
void SpriteMask::LoadMaskMaterial()
{
    Shader* shader = nullptr;
    if (const ScriptMapper* mapper = GetScriptMapper())
        shader = static_cast<Shader*>(mapper->FindShader(core::string("Sprites/Mask")));
    // The default shader as graphics start-up left it: asking the resource table again would only
    // repeat its message when the player has no built-in resources.
    if (shader == nullptr)
        shader = Shader::GetDefaultIfLoaded();
    if (shader == nullptr)
    {
        s_MaskMaterialID = 0;
        return;
    }
    Material* material = Material::CreateMaterial(shader, kMaskMaterialHideFlags);
    s_MaskMaterialID = material != nullptr ? material->GetInstanceID() : 0;
}

int32_t SpriteMask::GetMaskMaterialID()
{
    return s_MaskMaterialID;
}

void SpriteMask::UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t*,
                                 uint32_t count)
{
    // Unlike sprite renderers, a mask keeps the odd-negative-scale bit: it has no flip to stand in.
    UpdateRendererTransformsOfType(job, entries, count, &TypeRecords::SpriteMask, ~0u);
}

Sprite* SpriteMask::ResolveSprite() const
{
    return m_Sprite.GetInstanceID() != 0 ? static_cast<Sprite*>(m_Sprite) : nullptr;
}

void SpriteMask::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // A mode with this bit set stops after the base class and leaves material, property sheet and
    // sprite link as they are.
    if ((static_cast<int32_t>(mode) & 0x20) != 0)
        return;
    // The shared mask material is never stored (it is made at start-up): a stored mask without a
    // material of its own takes it here, or it would draw nothing.
    if (GetMaterialCount() == 0)
        SetMaterialCount(1);
    if (GetMaterialInstanceID(0) == 0)
        SetMaterialInstanceID(s_MaskMaterialID, 0);
    SetupMaterialProperties();
    RefreshSprite(true);
}

void SpriteMask::CheckConsistency()
{
    Renderer::CheckConsistency();
    // The negated compare also catches NaN, for which every comparison is false: NaN and -0.3
    // become 0, 1.5 becomes 1.
    if (!(m_MaskAlphaCutoff > 0.0f))
        m_MaskAlphaCutoff = 0.0f;
    else if (m_MaskAlphaCutoff > 1.0f)
        m_MaskAlphaCutoff = 1.0f;
    RestoreRangeOrder();
}

void SpriteMask::ResetFields()
{
    Renderer::ResetFields();
    m_Sprite = PPtr<Sprite>();
    m_MaskAlphaCutoff = 0.2f;
    m_CachedSprite = nullptr;
}

void SpriteMask::Reset()
{
    Renderer::Reset();
    SetMaterialCount(1);
    SetMaterialInstanceID(s_MaskMaterialID, 0);
    if (m_IsCustomRangeActive)
    {
        m_IsCustomRangeActive = false;
        OnSortingChanged();
    }
    const TagManager* tags = FindTagManager();
    const int32_t defaultLayer =
        tags != nullptr ? static_cast<int32_t>(tags->GetSortingLayerUniqueIDFromName(core::string("Default"))) : 0;
    // The front end goes first because RestoreRangeOrder pulls the back end down to it. With an
    // old front order of -5 on the same layer, a back order reset to 0 first would be cut to -5
    // and stay there when the front rises.
    SetSortingLayerID(kFrontEnd, defaultLayer);
    SetSortingOrder(kFrontEnd, 0);
    SetSortingLayerID(kBackEnd, defaultLayer);
    SetSortingOrder(kBackEnd, 0);
    m_SpriteSortPoint = 0;
}

// Empties the cache as well as unlinking, so that node building passes over the mask from here on.
void SpriteMask::PrepareForDestroy()
{
    DetachFromSprite();
    m_CachedSprite = nullptr;
    Renderer::PrepareForDestroy();
}

// Keeps the back end at or below the front end, comparing orders only on equal layers. It is the
// back end that moves: front (2, 5) with back (3, 9) gives back (2, 5), while back (1, 9) stays
// because its layer is already lower.
void SpriteMask::RestoreRangeOrder()
{
    m_BackSortingLayer = std::min(m_FrontSortingLayer, m_BackSortingLayer);
    if (m_BackSortingLayer == m_FrontSortingLayer)
        m_BackSortingOrder = std::min(m_FrontSortingOrder, m_BackSortingOrder);
}

void SpriteMask::SetCustomRangeActive(bool active)
{
    if (active == m_IsCustomRangeActive)
        return;
    m_IsCustomRangeActive = active;
    OnSortingChanged();
}

void SpriteMask::OnSortingChanged()
{
    Renderer::OnSortingChanged();
    RestoreRangeOrder();
    // Without a custom range the keys are the lowest and highest 32-bit values, so no key SortKey
    // can make lies outside them. The group bits in the high word are kept.
    const uint32_t backKey = m_IsCustomRangeActive ? SortKey(m_BackSortingLayer, m_BackSortingOrder) : 0u;
    const uint32_t frontKey = m_IsCustomRangeActive ? SortKey(m_FrontSortingLayer, m_FrontSortingOrder) : 0xFFFFFFFFu;
    m_SortingEntries[0] = (m_SortingEntries[0] & 0xFFFFFFFF00000000ull) | backKey;
    m_SortingEntries[1] = (m_SortingEntries[1] & 0xFFFFFFFF00000000ull) | frontKey;
    // One call covers the whole renderer, so the loop leaves at the first entry that is in a
    // group.
    for (int32_t entry = 0; entry < 2; ++entry)
        if (GetSortingGroupID(entry) != kNoSortingGroup)
        {
            UpdateRendererSortingGroup(*this);
            return;
        }
}

// Takes a unique id but stores the layer's sorting value, which is what the keys compare. An
// unknown id is logged and changes nothing. Id 0 is accepted even without a tag manager and then
// means value 0.
void SpriteMask::SetSortingLayerID(End end, int32_t uniqueID)
{
    const TagManager* tags = FindTagManager();
    const uint32_t id = static_cast<uint32_t>(uniqueID);
    const bool known = id == 0 || (tags != nullptr && tags->IsValidSortingLayerID(id));
    if (!known)
    {
        ErrorStringObject(Format(kSpriteMaskInvalidLayerIDMessage, uniqueID, static_cast<int32_t>(end)).c_str(),
                          GetInstanceID());
        return;
    }
    const int16_t value = static_cast<int16_t>(tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(id) : 0);
    (end == kFrontEnd ? m_FrontSortingLayer : m_BackSortingLayer) = value;
    RestoreRangeOrder();
    OnSortingChanged();
}

// A back order above the front order on the same layer is cut to it, so reading the value back can
// give less than was set.
void SpriteMask::SetSortingOrder(End end, int16_t order)
{
    int16_t& stored = end == kFrontEnd ? m_FrontSortingOrder : m_BackSortingOrder;
    if (stored == order)
        return;
    stored = order;
    RestoreRangeOrder();
    OnSortingChanged();
}

// Assigns all four values before ordering them; the single setters would compare a new end with an
// old one and could cut the back end on the way.
void SpriteMask::SetStoredRange(int16_t frontLayer, int16_t frontOrder, int16_t backLayer, int16_t backOrder)
{
    m_FrontSortingLayer = frontLayer;
    m_FrontSortingOrder = frontOrder;
    m_BackSortingLayer = backLayer;
    m_BackSortingOrder = backOrder;
    OnSortingChanged();
}

uint32_t SpriteMask::GetSortingGroupID(int32_t entry) const
{
    return static_cast<uint32_t>(m_SortingEntries[EntryIndex(entry)] >> 44);
}

// Keeps the low 20 bits of the id, so 0x100001 would be stored as 1, and leaves key and group
// order untouched.
void SpriteMask::SetSortingGroupID(int32_t entry, uint32_t id)
{
    uint64_t& e = m_SortingEntries[EntryIndex(entry)];
    e = (e & ~(0xFFFFFull << 44)) | (static_cast<uint64_t>(id & 0xFFFFFu) << 44);
}

uint32_t SpriteMask::GetSortingGroupOrder(int32_t entry) const
{
    return static_cast<uint32_t>(m_SortingEntries[EntryIndex(entry)] >> 32) & 0xFFFu;
}

// The order has 12 bits, 0 to 4095; 4096 would be stored as 0.
void SpriteMask::SetSortingGroupOrder(int32_t entry, uint32_t order)
{
    uint64_t& e = m_SortingEntries[EntryIndex(entry)];
    e = (e & ~(0xFFFull << 32)) | (static_cast<uint64_t>(order & 0xFFFu) << 32);
}

uint64_t SpriteMask::GetSortingData(int32_t entry) const
{
    return m_SortingEntries[EntryIndex(entry)];
}

void SpriteMask::SetSortingData(int32_t entry, uint64_t value)
{
    m_SortingEntries[EntryIndex(entry)] = value;
}

// Node building skips a mask without a cached sprite. The reference in m_Sprite keeps its id.
void SpriteMask::OnSpriteDestroyed()
{
    m_CachedSprite = nullptr;
}

// The sheet is rewritten in any case, since the same sprite may now have another texture;
// RefreshSprite acts only if the reference resolves to a different sprite.
void SpriteMask::OnSpriteRenderDataChanged()
{
    SetupMaterialProperties();
    RefreshSprite(true);
}

// Does nothing if the resolved sprite is the cached one, so repeated calls do not attach twice. On
// a change the old link is undone before the new one is made; a null sprite leaves the mask
// detached, with an empty box if bounds were asked for.
void SpriteMask::RefreshSprite(bool updateBounds)
{
    Sprite* sprite = ResolveSprite();
    if (sprite == m_CachedSprite)
        return;
    m_CachedSprite = sprite;
    DetachFromSprite();
    if (updateBounds)
    {
        localBounds = sprite != nullptr ? sprite->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        BoundsChanged();
    }
    if (sprite != nullptr)
        AttachToSprite(*sprite);
}

void SpriteMask::SetSprite(int32_t spriteID)
{
    if (spriteID == m_Sprite.GetInstanceID())
        return;
    m_Sprite = PPtr<Sprite>(spriteID);
    OnSpriteRenderDataChanged();
}

// Puts the texture and cutoff into the renderer's own property sheet, which lets masks share one
// material. Without a sprite the sheet stays as it was. SetMaskAlphaCutoff changes just the field;
// the value reaches the sheet when this runs next.
void SpriteMask::SetupMaterialProperties()
{
    Sprite* sprite = ResolveSprite();
    if (sprite == nullptr)
        return;
    static const FastPropertyName kMainTex("_MainTex");
    static const FastPropertyName kCutoff("_Cutoff");
    ShaderPropertySheet& sheet = GetOrCreatePropertySheet();
    const PPtr<Texture2D> textureRef = sprite->GetRenderData().texture;
    const Texture2D* texture = textureRef.GetInstanceID() != 0 ? static_cast<Texture2D*>(textureRef) : nullptr;
    sheet.ReserveProperties(2);
    sheet.SetTextureID(kMainTex, texture != nullptr ? texture->GetTextureID() : 0u, 2, 0);
    sheet.SetFloat(kCutoff, 0, m_MaskAlphaCutoff);
    sheet.ComputeHash();
}

// Needs a cached sprite with prepared render data and a node whose world matrix is already filled.
// It takes one reference on the buffers and one on the mesh, which CleanupMaskNode gives back.
void SpriteMask::FillRenderNodeMaskData(RenderNode& node, SpriteMaskNodeData& data, End which) const
{
    const SpriteRenderData& renderData = m_CachedSprite->GetRenderData();
    data.buffers = renderData.AcquireMeshBuffers();
    data.mesh = renderData.AcquireMeshData();
    data.increment = which == kBackEnd ? 1 : 0;
    if (m_SpriteSortPoint == 1)
        node.worldAABB =
            TransformSpriteAABB(CalculateSpriteLocalBounds(*m_CachedSprite, false, false), node.worldMatrix);
    const uint64_t entry = GetSortingData(which);
    node.sortingKey = static_cast<int32_t>(static_cast<uint32_t>(entry));
    node.sortingGroup = static_cast<uint32_t>(entry >> 32);
    node.customData = &data;
    node.drawNode = &SpriteMask::RenderMaskNode;
    node.drawBatch = nullptr;
    node.cleanup = &SpriteMask::CleanupMaskNode;
}

int32_t SpriteMask::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    if (m_CachedSprite == nullptr || request.pages == nullptr || !m_CachedSprite->PrepareRenderData(true))
        return -1;
    const int32_t index = Renderer::AddAsRenderNode(queue, request);
    if (index < 0)
        return index;
    void* memory = request.pages->Allocate(sizeof(SpriteMaskNodeData));
    RenderNode& node = queue.GetNodes()[index];
    // The base class has already added the node, so after a failed allocation it stays in the
    // queue with null callbacks, and its index is still returned.
    if (memory == nullptr)
    {
        node.customData = nullptr;
        node.drawNode = nullptr;
        node.cleanup = nullptr;
        return index;
    }
    FillRenderNodeMaskData(node, *static_cast<SpriteMaskNodeData*>(memory), kFrontEnd);
    return index;
}

// Handles a run of mask entries and leaves context.position at the first entry of another type.
void SpriteMask::AddRenderNodesMainThread(RenderNodeBuildContext& context)
{
    RenderNodeQueue& queue = *context.header->queue;
    const uint32_t type = context.GetRendererType();
    for (; context.position < context.end && context.GetRendererType() == type; ++context.position)
    {
        const RendererEntry& entry = context.GetEntry();
        if (entry.renderer == nullptr || (entry.packed & RendererEntry::kRemovalPending) != 0)
            continue;
        SpriteMask& mask = static_cast<SpriteMask&>(*static_cast<Renderer*>(entry.renderer));
        if (mask.m_CachedSprite == nullptr || !mask.m_CachedSprite->PrepareRenderData(true))
            continue;
        // The builder reserved one slot per renderer; the back node is the extra one.
        queue.ResizeNodes(queue.GetNodeCount() + 1);
        // Back node first, front node right after it: a mask met at writeIndex 1 fills slots 1 and
        // 2, and the next renderer starts at 3. The node is looked up after the resize, so a moved
        // array cannot leave the reference stale.
        for (End which : {kBackEnd, kFrontEnd})
        {
            void* memory = context.pages.Allocate(sizeof(SpriteMaskNodeData));
            if (memory == nullptr)
                break;
            RenderNode& node = queue.GetNodes()[context.writeIndex];
            FillRenderNodeBasicData(mask, node, 0.0f);
            FillRenderNodeMaterials(mask, context.pages, node);
            node.lodMask = entry.lodMask;
            node.instanceID = mask.GetInstanceID();
            // With the probe bits cleared and the indices at -1, the node asks for no light or
            // reflection probe.
            node.rendererFlags &= ~((7u << kLightProbeShift) | (3u << kReflectionProbeShift));
            node.anchorProbeIndex = -1;
            node.lightProbeSample.index = -1;
            const ShaderPropertySheet* sheet = mask.GetRendererPropertyBlock();
            FillRenderNodeCustomProperties(&sheet, 1, context.pages, node);
            mask.FillRenderNodeMaskData(node, *static_cast<SpriteMaskNodeData*>(memory), which);
            ++context.writeIndex;
        }
    }
}

void SpriteMask::RenderMaskNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    const SpriteMaskNodeData* data = MaskDataOf(node);
    GfxDevice* device = GetUncheckedGfxDevice();
    if (data == nullptr || data->buffers == nullptr || data->mesh == nullptr || device == nullptr)
        return;
    uint32_t channelMask = data->mesh->vertexData.GetChannelMask();
    // A non-negative argument replaces the mesh's own channel mask; null or a negative value keeps
    // it.
    if (argument != nullptr && *static_cast<const int32_t*>(argument) >= 0)
        channelMask = static_cast<uint32_t>(*static_cast<const int32_t*>(argument));
    // The sprite draw's preparation reads only the buffers and the mesh.
    SpriteNodeData sprite = {};
    sprite.buffers = data->buffers;
    sprite.mesh = data->mesh;
    SpriteNodeBuffersDraw draw;
    if (!PrepareSpriteNodeBuffersDraw(*device, sprite, channelMask, draw) || draw.indexBuffer == nullptr)
        return;
    SelectSurfaceAndApply(*device, node, subsetIndex);
    // Has to follow SelectSurfaceAndApply, because applying the pass can bind a stencil state of
    // its own that would replace this one.
    if (DeviceStencilState* state = GetStencilState(data->increment != 0))
        device->SetStencilState(state, 0);
    device->DrawBuffers(draw.indexBuffer, draw.range.topology, draw.streams, draw.streamCount, &draw.range, 1,
                        draw.declaration);
}

// Gives back the references taken at the fill; the data block is page memory and is not freed
// here. Nulling customData makes a second cleanup do nothing.
void SpriteMask::CleanupMaskNode(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    RenderNode& node = queue.GetNodes()[nodeIndex];
    SpriteMaskNodeData* data = static_cast<SpriteMaskNodeData*>(node.customData);
    if (data == nullptr)
        return;
    ReleaseSpriteNodeRecords(data->buffers, data->mesh);
    node.customData = nullptr;
}

// The cached sprite and the sorting entries are not stored; RefreshSprite and OnSortingChanged
// derive them from these fields. Names and order are part of the stored form, so changing either
// breaks the match with data already written.
template <class TransferFunction> void SpriteMask::TransferFields(TransferFunction& transfer)
{
    Renderer::TransferFields(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_MaskAlphaCutoff, "m_MaskAlphaCutoff");
    transfer.Transfer(m_FrontSortingLayer, "m_FrontSortingLayer", 1);
    transfer.Transfer(m_BackSortingLayer, "m_BackSortingLayer", 1);
    transfer.Transfer(m_FrontSortingOrder, "m_FrontSortingOrder", 1);
    transfer.Transfer(m_BackSortingOrder, "m_BackSortingOrder", 1);
    transfer.Transfer(m_IsCustomRangeActive, "m_IsCustomRangeActive", 0x800000);
    transfer.Align();
    transfer.Transfer(m_SpriteSortPoint, "m_SpriteSortPoint", 0x800000);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(SpriteMask)
