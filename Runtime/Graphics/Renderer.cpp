/*
 * Keeps a renderer component in step with the scene's renderer registry and turns it into render
 * nodes. Enabling, visibility and activation meet in UpdateSceneState, which adds the renderer to
 * the scene or removes it; the scene handle links it to its registry entry, where layer, shadow
 * mode, occludee state, culling mask and message support are mirrored. Setters therefore change
 * the member first and then refresh the entry or mark the renderer for the update manager.
 * Process-wide state (the hierarchy system id, the per-object renderer counts, the streaming
 * hooks) is shared by all renderers, and InitializeClass and CleanupClass set up and tear down the
 * first two. During rendering, AddAsRenderNode builds on AddBasicRenderNode to fill one node.
 */
#include "Runtime/Graphics/Renderer.h"
#include <unordered_map>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Camera/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/ReflectionProbeAnchorManager.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Graphics/RendererFrameSteps.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/SortingGroupRegistry.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

const char* const kInvalidSortingLayerIDMessage =
    "Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list).";

namespace
{
// Stays -1 until InitializeClass registers the system; SetHierarchyInterest does nothing while it
// is negative.
int32_t s_ParentHierarchySystem = -1;
// Registered renderers per game object: one hierarchy interest serves all renderers of an object.
std::unordered_map<int32_t, int32_t>* s_RenderersPerGameObject = nullptr;

// May return null, so callers carry a fallback: without tags the one sorting layer id accepted and
// reported is 0.
TagManager* FindTagManager()
{
    return static_cast<TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
}

Transform* TransformOf(const Renderer& renderer)
{
    GameObject* gameObject = renderer.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

void OnLayersChanged(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    // The callback is registered for the Renderer type, which is what makes this static_cast
    // valid. A renderer outside the scene has no entry to update; AddRenderer deals with it when
    // it enters.
    Renderer& renderer = *static_cast<Renderer*>(receiver);
    RendererRegistry* registry = GetRendererRegistryPtr();
    const SceneHandle handle = renderer.GetSceneHandle();
    if (registry != nullptr && handle >= 0 && handle < registry->GetEntryCount())
        registry->GetEntries()[handle].layer = renderer.GetLayer();
}

// Returns null without a registry or when the handle is out of range, as it is at -1 outside the
// scene. The callers here look the entry up afresh and do not store the pointer.
RendererEntry* SceneEntryOf(const Renderer& renderer)
{
    RendererRegistry* registry = GetRendererRegistryPtr();
    const SceneHandle handle = renderer.GetSceneHandle();
    if (registry == nullptr || handle < 0 || handle >= registry->GetEntryCount())
        return nullptr;
    return &registry->GetEntries()[handle];
}

void SetHierarchyInterest(Transform& transform, bool interested)
{
    TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch();
    const TransformAccess access = transform.GetTransformAccess();
    if (dispatch != nullptr && s_ParentHierarchySystem >= 0 && access.hierarchy != nullptr)
        dispatch->SetSystemInterested(*access.hierarchy, access.index, s_ParentHierarchySystem, interested);
}

// Runs during static initialisation and hands the class hooks to the type record, so
// InitializeClass and CleanupClass are reached through the hooks and not by a direct call here.
const bool s_RendererHooksSet = SetNativeClassHooks(
    TypeRecords::Renderer,
    NativeClassHooks{nullptr, static_cast<int32_t>(sizeof(Renderer)), &Renderer::InitializeClass, nullptr,
                     &Renderer::CleanupClass});
} // namespace

Renderer::Renderer(uint32_t rendererType, MemLabelId label, ObjectCreationMode mode)
    : Vuruz::Component(label, mode), BaseRenderer(rendererType), m_Materials(label), m_LightProbeHint(-1),
      m_PreviousProbeAnchor(0), m_TextureStreamingIndex(-1), m_Enabled(1), m_VisibilityEnabled(1),
      m_LastUpdateFrame(-1), m_SortingLayerID(0), m_SortingOrder(0), m_SortingLayer(0)
{
    (void)s_RendererHooksSet;
    // The arguments are shift, mask and value: the three settings start at 1, and the light probe
    // field is three bits wide where the other two have two bits.
    SetFlagBits(kMotionVectorsShift, 3, 1);
    SetFlagBits(kReflectionProbeShift, 3, 1);
    SetFlagBits(kLightProbeShift, 7, 1);
}

Renderer::~Renderer()
{
    // A renderer destroyed without its clean-up must not leave a dangling registry entry.
    if (IsInScene())
        RemoveFromScene();
}

const Vuruz::Type* Renderer::GetStaticType()
{
    return &TypeRecords::Renderer;
}

const Vuruz::Type* Renderer::GetType() const
{
    return &TypeRecords::Renderer;
}

void Renderer::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::Renderer, EngineMessages::OnLayersChanged,
                                                &OnLayersChanged, nullptr);
    // Without a dispatch the id stays -1, and renderers then go without notice of parent changes.
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        s_ParentHierarchySystem = dispatch->RegisterSystem("Renderer::kSystemParentHierarchy",
                                                           kHierarchyChangeParent, &Renderer::OnParentHierarchyChanged);
    if (s_RenderersPerGameObject == nullptr)
        s_RenderersPerGameObject = new std::unordered_map<int32_t, int32_t>();
    CreateRendererUpdateManager();
    CreateSortingGroupRegistry();
    InstallRendererFrameSteps();
    GetGlobalCallbacks().afterRootMovedToScene.Register(&Renderer::OnGameObjectSceneChanged);
    RegisterRendererAnimationBindings();
}

void Renderer::CleanupClass()
{
    // Bindings, scene callback and frame steps go first, so they are gone before the two managers
    // created in InitializeClass are destroyed.
    CleanupRendererAnimationBindings();
    GetGlobalCallbacks().afterRootMovedToScene.Unregister(&Renderer::OnGameObjectSceneChanged);
    RemoveRendererFrameSteps();
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        if (s_ParentHierarchySystem >= 0)
            dispatch->UnregisterSystem(s_ParentHierarchySystem);
    // Resetting the id and the map pointer turns the matching steps of a later RemoveFromScene
    // into no-ops instead of uses of freed state.
    s_ParentHierarchySystem = -1;
    delete s_RenderersPerGameObject;
    s_RenderersPerGameObject = nullptr;
    DestroySortingGroupRegistry();
    DestroyRendererUpdateManager();
}

void Renderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vuruz::Component::AwakeFromLoad(mode);
    // The sorting key is not among the transferred fields, so it is rebuilt here from the loaded
    // layer and order. If this call has just added the renderer, the anchor reference is already
    // current and the swap below returns at once.
    RefreshSceneRegistration();
    // A live re-read may have changed the anchor of a renderer already in the scene.
    if (IsInScene())
        SwapProbeAnchorReference();
}

void Renderer::SetProbeAnchor(int32_t transformID)
{
    // Outside the scene just the field changes; AddToScene takes the reference later.
    m_ProbeAnchor = PPtr<Transform>(transformID);
    if (IsInScene())
        SwapProbeAnchorReference();
}

// m_PreviousProbeAnchor is the anchor this renderer holds a reference on while it is in the scene.
void Renderer::AddToProbeAnchorManager()
{
    const int32_t anchor = m_ProbeAnchor.GetInstanceID();
    if (ReflectionProbeAnchorManager* anchors = GetReflectionProbeAnchorManagerPtr())
        anchors->AddAnchorReference(anchor);
    m_PreviousProbeAnchor = anchor;
}

void Renderer::RemoveFromProbeAnchorManager()
{
    // Releases the recorded id and not m_ProbeAnchor, which may already name the new anchor by the
    // time this runs.
    if (ReflectionProbeAnchorManager* anchors = GetReflectionProbeAnchorManagerPtr())
        anchors->RemoveAnchorReference(m_PreviousProbeAnchor);
    m_PreviousProbeAnchor = 0;
}

void Renderer::SwapProbeAnchorReference()
{
    if (m_ProbeAnchor.GetInstanceID() == m_PreviousProbeAnchor)
        return;
    // The removal must come first: the addition overwrites m_PreviousProbeAnchor, and the old
    // reference could then no longer be given back.
    RemoveFromProbeAnchorManager();
    AddToProbeAnchorManager();
}

void Renderer::CheckConsistency()
{
    Vuruz::Component::CheckConsistency();
    // A loaded batch range may claim more sub-meshes than there are materials: a count of 5 with 2
    // materials becomes 2. The cast cannot truncate, because the size is below a 16-bit value
    // whenever this branch runs.
    if (staticBatchSubMeshCount > m_Materials.size())
        staticBatchSubMeshCount = static_cast<uint16_t>(m_Materials.size());
}

void Renderer::Reset()
{
    Vuruz::Component::Reset();
    SetMaterialCount(1);
}

void Renderer::PrepareForDestroy()
{
    Vuruz::Component::PrepareForDestroy();
    if (IsInScene())
        RemoveFromScene();
}

// There are two ways to be known to the registry. A renderer in the scene is removed; one whose
// addition was put off during iteration has no handle yet, so its queued addition is cancelled
// instead.
void Renderer::Deactivate(DeactivateOperation operation)
{
    if (IsInScene())
        RemoveFromScene();
    else if (RendererRegistry* registry = GetRendererRegistryPtr())
        registry->CancelPendingAddition(this);
    Vuruz::Component::Deactivate(operation);
}

void Renderer::SetEnabled(bool enabled)
{
    // This switch and the visibility one are stored apart, so turning one back on does not
    // override the other.
    m_Enabled = enabled ? 1 : 0;
    UpdateSceneState();
}

void Renderer::SetVisibilityEnabled(bool enabled)
{
    m_VisibilityEnabled = enabled ? 1 : 0;
    UpdateSceneState();
}

void Renderer::OnMessageMaskChanged(uint32_t newMask)
{
    // The entry holds a cached copy of whether the object handles OnWillRenderObject, so a new
    // mask has to be followed by a refresh.
    Vuruz::Component::OnMessageMaskChanged(newMask);
    SupportedMessagesDidChange();
}

// Does nothing outside the scene; AddToScene writes the bit through WriteSceneEntryFlags once
// there is an entry.
void Renderer::SupportedMessagesDidChange()
{
    if (RendererEntry* entry = SceneEntryOf(*this))
    {
        if (HandlesWillRenderObject())
            entry->packed |= RendererEntry::kHandlesWillRenderObject;
        else
            entry->packed &= ~RendererEntry::kHandlesWillRenderObject;
    }
}

bool Renderer::HandlesWillRenderObject() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(EngineMessages::OnWillRenderObject);
}

void Renderer::WriteSceneEntryFlags()
{
    SupportedMessagesDidChange();
    RendererEntry* entry = SceneEntryOf(*this);
    if (entry == nullptr)
        return;
    // The old two-bit mode is cleared before the new one is put in. Going from 3 to 1 with an OR
    // alone would leave 3.
    entry->packed = (entry->packed & ~(3u << RendererEntry::kShadowCastingShift)) |
                    (GetShadowCastingMode() << RendererEntry::kShadowCastingShift);
    entry->dynamicOccludee = (typeAndFlags & kDynamicOccludeeBit) != 0 ? 1 : 0;
}

int32_t Renderer::GetLayer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
}

void Renderer::UpdateSceneState()
{
    GameObject* gameObject = GetGameObjectPtr();
    // Both switches must be on and the game object active. A renderer with no game object is not
    // wanted in the scene.
    const bool wanted = m_Enabled != 0 && m_VisibilityEnabled != 0 && gameObject != nullptr && gameObject->IsActive();
    // This early return makes repeated calls harmless: a renderer is not added twice, and one that
    // is out is not removed again.
    if (wanted == IsInScene())
        return;
    if (wanted)
        AddToScene();
    else
        RemoveFromScene();
}

namespace
{
// Both pointers start null, and each is tested before its call. Renderers already in the scene are
// not announced to hooks installed later.
RendererStreamingHooks s_StreamingHooks{nullptr, nullptr};
} // namespace

void SetRendererStreamingHooks(const RendererStreamingHooks& hooks)
{
    s_StreamingHooks = hooks;
}

void Renderer::AddToScene()
{
    RendererRegistry& registry = GetRendererRegistry();
    const SceneHandle handle = registry.AddRenderer(this);
    // While the registry is being iterated the addition waits; the registry calls UpdateSceneState later.
    if (handle < 0)
        return;
    // The handle has to be set before WriteSceneEntryFlags, which finds the entry through it.
    SetSceneHandle(handle);
    RendererEntry& entry = registry.GetEntries()[handle];
    // The entry starts without LOD data: the mask is zero and the group index bits are cleared,
    // while the other packed bits are kept.
    entry.lodMask = 0;
    entry.packed &= ~RendererEntry::kLODGroupIndexMask;
    WriteSceneEntryFlags();
    m_LastUpdateFrame = -1;
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->AddRenderer(*this);
    if (s_StreamingHooks.addRenderer != nullptr)
        s_StreamingHooks.addRenderer(*this);
    if (s_RenderersPerGameObject != nullptr)
    {
        // A missing key is created with 0, so the first renderer of an object switches the
        // hierarchy interest on. With two renderers the count goes 0, 1, 2 and the second one
        // leaves the interest alone.
        int32_t& count = (*s_RenderersPerGameObject)[GetGameObject().GetInstanceID()];
        if (count++ == 0)
            if (Transform* transform = TransformOf(*this))
                SetHierarchyInterest(*transform, true);
    }
    AddToProbeAnchorManager();
}

// Undoes AddToScene. The streaming hook and the update manager are called while the handle is
// still set, and the registry needs it to find the entry, so it is cleared after those three.
void Renderer::RemoveFromScene()
{
    if (s_StreamingHooks.removeRenderer != nullptr)
        s_StreamingHooks.removeRenderer(*this);
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->RemoveRenderer(*this);
    if (RendererRegistry* registry = GetRendererRegistryPtr())
        registry->RemoveRenderer(GetSceneHandle());
    SetSceneHandle(-1);
    // A renderer leaving while visible still reports becoming invisible, so listeners get an end
    // for each visible period. The handle is already -1 when they run.
    if ((typeAndFlags & kVisibleBit) != 0)
        BecameInvisible();
    GameObject* gameObject = GetGameObjectPtr();
    if (s_RenderersPerGameObject != nullptr && gameObject != nullptr)
    {
        auto it = s_RenderersPerGameObject->find(gameObject->GetInstanceID());
        // With two renderers the first removal leaves 1 and keeps the interest; the second reaches
        // 0, erases the key and switches the interest off.
        if (it != s_RenderersPerGameObject->end() && --it->second <= 0)
        {
            s_RenderersPerGameObject->erase(it);
            if (Transform* transform = TransformOf(*this))
                SetHierarchyInterest(*transform, false);
        }
    }
    RemoveFromProbeAnchorManager();
}

void Renderer::RefreshSceneRegistration()
{
    // The order matters: WriteSceneEntryFlags needs an entry, which exists only after the renderer
    // has been added. A renderer that stays in the scene gets its entry rewritten as well.
    UpdateSceneState();
    OnSortingChanged();
    WriteSceneEntryFlags();
}

void Renderer::BecameVisible()
{
    // The flag changes before listeners are told, so they already read the new state. Event
    // listeners come first, then the message to the game object, if there is one.
    typeAndFlags |= kVisibleBit;
    GetEventList().Invoke(this, kRendererBecameVisibleEvent);
    if (GetGameObjectPtr() != nullptr)
        GetGameObject().SendMessageAny(EngineMessages::OnBecameVisible, MessageData());
}

void Renderer::BecameInvisible()
{
    // Cleared before the notifications for the same reason as in BecameVisible; RemoveFromScene
    // tests this bit to decide whether to call here.
    typeAndFlags &= ~kVisibleBit;
    GetEventList().Invoke(this, kRendererBecameInvisibleEvent);
    if (GetGameObjectPtr() != nullptr)
        GetGameObject().SendMessageAny(EngineMessages::OnBecameInvisible, MessageData());
}

void Renderer::SendWillRenderObject()
{
    if (GetGameObjectPtr() != nullptr)
        GetGameObject().SendMessageAny(EngineMessages::OnWillRenderObject, MessageData());
}

PPtr<Material> Renderer::GetMaterialSlot(int index) const
{
    // An index outside the slots gives an empty pointer, not an error.
    return index >= 0 && index < GetMaterialCount() ? m_Materials[index] : PPtr<Material>();
}

void Renderer::SetMaterialSlot(int index, PPtr<Material> material)
{
    if (index < 0)
        return;
    // Writing past the end grows the list: with 2 slots, index 4 makes 5, and slots 2 and 3 get
    // initialized values.
    if (index >= GetMaterialCount())
        SetMaterialCount(index + 1);
    m_Materials[index] = material;
}

void Renderer::SetMaterialCount(int32_t count)
{
    if (count < 0)
        count = 0;
    m_Materials.resize_initialized(static_cast<size_t>(count));
    // The per-material property blocks are indexed like the materials, so they are resized along
    // with them.
    ResizePerMaterialPropertyBlocks();
    // Shrinking keeps the batch range within the materials. As in CheckConsistency, count is below
    // a 16-bit value here, so the cast loses nothing.
    if (staticBatchSubMeshCount > count)
        staticBatchSubMeshCount = static_cast<uint16_t>(count);
    if (IsInScene())
        if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
            manager->MarkRendererChanged(*this);
}

void Renderer::OnSortingChanged()
{
    // Adding 0x8000 maps the signed 16-bit range to 0..0xFFFF in order, so negative values come
    // before positive ones. Layer -1 with order 5 gives 0x7FFF and 0x8005, hence 0x7FFF8005. Taken
    // as unsigned, a key compares by layer first and by order within a layer.
    const uint32_t layer = (static_cast<uint32_t>(static_cast<int32_t>(m_SortingLayer) + 0x8000)) & 0xFFFFu;
    const uint32_t order = (static_cast<uint32_t>(static_cast<int32_t>(m_SortingOrder) + 0x8000)) & 0xFFFFu;
    sortingKey = static_cast<int32_t>((layer << 16) | order);
    // A renderer outside a sorting group is finished once its own key is set; one inside also has
    // its group data updated.
    if (GetSortingGroupID(0) == kNoSortingGroup)
        return;
    UpdateRendererSortingGroup(*this);
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    OnSortingChanged();
}

void Renderer::SetSortingLayerID(int32_t id)
{
    const TagManager* tags = FindTagManager();
    const uint32_t uniqueID = static_cast<uint32_t>(id);
    // Without a tag manager only id 0 is known. An unknown id is logged and leaves the sorting
    // state as it was.
    const bool known = tags != nullptr ? tags->IsValidSortingLayerID(uniqueID) : uniqueID == 0;
    if (!known)
    {
        ErrorStringObject(kInvalidSortingLayerIDMessage, GetInstanceID());
        return;
    }
    // The unique id is turned into the layer's value, and that value is what the sorting key is
    // built from.
    m_SortingLayer = static_cast<int16_t>(tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(uniqueID) : 0);
    OnSortingChanged();
}

int32_t Renderer::GetSortingLayerID() const
{
    const TagManager* tags = FindTagManager();
    // Derived from the layer value on each call, the reverse of the lookup in SetSortingLayerID.
    return tags != nullptr ? static_cast<int32_t>(tags->GetSortingLayerUniqueIDFromValue(m_SortingLayer)) : 0;
}

void Renderer::SetShadowCastingMode(uint32_t mode)
{
    // The mode lives in two bits of the flags word and is mirrored in the scene entry, so both are
    // written.
    SetFlagBits(kCastShadowsShift, 3, mode);
    WriteSceneEntryFlags();
}

void Renderer::ClearStaticBatchInfo()
{
    // With a zero count GetStaticBatchTransform goes back to the renderer's own transform,
    // whatever batch root is still stored.
    staticBatchFirstSubMesh = 0;
    staticBatchSubMeshCount = 0;
    if (IsInScene())
        if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
            manager->MarkRendererChanged(*this);
}

void Renderer::RefreshTransformInfo()
{
    // Brings transform data up to date on demand for readers that cannot wait for the manager's
    // own update. Without a manager the present values stay.
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->UpdateRendererIfTransformChanged(*this, GetRendererRegistryPtr());
}

const BaseRenderer& Renderer::GetTransformInfo()
{
    RefreshTransformInfo();
    // The reference is to this object's own base part, so it shows later updates and is valid as
    // long as the renderer is.
    return *this;
}

Transform* Renderer::GetStaticBatchTransform() const
{
    // An unbatched renderer uses its own transform and a batched one the batch root. A root id of
    // 0, or one that does not lead to a Transform, gives null, which the matrix getter turns into
    // identity.
    if (staticBatchSubMeshCount == 0)
        return TransformOf(*this);
    const int32_t root = m_StaticBatchRoot.GetInstanceID();
    return root != 0 ? dynamic_cast<Transform*>(InstanceIDToObjectMap::find(root)) : nullptr;
}

Matrix4x4f Renderer::GetStaticBatchTransformMatrix() const
{
    Transform* transform = GetStaticBatchTransform();
    return transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
}

void Renderer::GetWorldAABB(AABB& out)
{
    // Refreshing first matters: worldBounds read directly could date from before the last move.
    out = GetTransformInfo().worldBounds;
}

void Renderer::GetLocalAABB(AABB& out)
{
    out = GetTransformInfo().localBounds;
}

void Renderer::BoundsChanged()
{
    // Marks the renderer and computes nothing here. Outside the scene there is nothing to mark.
    if (IsInScene())
        if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
            manager->MarkRendererChanged(*this);
}

void Renderer::OnParentHierarchyChanged(const TransformAccess* accesses, uint32_t count)
{
    // Called by the hierarchy dispatch for transforms whose parent changed and whose interest bit
    // AddToScene set.
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = accesses[i].hierarchy->transforms[accesses[i].index];
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
            continue;
        // Walks the whole component list because an object may hold several renderers while the
        // interest is registered once per object. The type test is what allows the static_cast.
        for (size_t c = 0; c < gameObject->GetComponentCount(); ++c)
        {
            Vuruz::Component& component = gameObject->GetComponentAtIndex(c);
            if (component.GetType()->IsDerivedFrom(&TypeRecords::Renderer))
                ClearRendererSortingGroups(static_cast<Renderer&>(component));
        }
    }
}

uint64_t Renderer::GetSceneCullingMask() const
{
    const TransformHierarchyHooks& hooks = GetTransformHierarchyHooks();
    Transform* transform = TransformOf(*this);
    // Without a transform or an installed hook the base class decides; otherwise the mask comes
    // from the hook, given this object's transform.
    if (transform == nullptr || hooks.getRootSceneMask == nullptr)
        return BaseRenderer::GetSceneCullingMask();
    return hooks.getRootSceneMask(transform);
}

void Renderer::OnGameObjectSceneChanged(GameObject* gameObject)
{
    Transform* root = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (root == nullptr)
        return;
    // An explicit stack takes the place of recursion, so a deep hierarchy does not use up the call
    // stack. The walk is depth first: the children of a node are handled before its next sibling.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.push_back(root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        GameObject* owner = transform->GetGameObjectPtr();
        Renderer* renderer = owner != nullptr ? owner->QueryComponent<Renderer>() : nullptr;
        // The entry caches the culling mask, so it is recomputed after a move to another scene.
        // Renderers outside the scene have no entry and are skipped.
        if (renderer != nullptr)
            if (RendererEntry* entry = SceneEntryOf(*renderer))
                entry->sceneCullingMask = renderer->GetSceneCullingMask();
        // Children pushed last to first, so they are visited in order.
        for (size_t i = transform->GetChildrenCount(); i > 0; --i)
            pending.push_back(&transform->GetChild(i - 1));
    }
}

int32_t Renderer::AddBasicRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    // The slot must already exist: the request names the node to fill, and none is appended here.
    RenderNode& node = queue.GetNodes()[request.nodeIndex];
    FillRenderNodeBasicData(*this, node, request.lodFade);
    const int32_t materialCount = GetMaterialCount();
    bool anyPerMaterial = false;
    // One material with its own block is enough to need a sheet per material, so the scan stops at
    // the first.
    for (int32_t i = 0; i < materialCount && !anyPerMaterial; ++i)
        anyPerMaterial = GetPropertyBlockForMaterial(i) != nullptr;
    if (anyPerMaterial && request.pages != nullptr)
    {
        // Small lists stay on the stack; long ones come from the temporary allocator.
        constexpr int32_t kStackSheets = 249;
        const ShaderPropertySheet* stackSheets[kStackSheets];
        dynamic_array<const ShaderPropertySheet*> heapSheets(kMemTempAlloc);
        const ShaderPropertySheet** sheets = stackSheets;
        // 249 materials still fit the stack array; 250 switch to the heap list, which lives until
        // the end of this block and so outlasts the fill call.
        if (materialCount > kStackSheets)
        {
            heapSheets.resize_uninitialized(static_cast<size_t>(materialCount));
            sheets = heapSheets.data();
        }
        for (int32_t i = 0; i < materialCount; ++i)
        {
            const ShaderPropertySheet* sheet = GetPropertyBlockForMaterial(i);
            // A material without its own block takes the renderer-wide one, so sheets[i] belongs
            // to material i throughout.
            sheets[i] = sheet != nullptr ? sheet : GetRendererPropertyBlock();
        }
        FillRenderNodeCustomProperties(sheets, materialCount, *request.pages, node);
    }
    else if (request.pages != nullptr)
    {
        // With no per-material block a single sheet stands for the whole renderer, hence the count
        // of 1.
        const ShaderPropertySheet* shared = GetRendererPropertyBlock();
        FillRenderNodeCustomProperties(&shared, 1, *request.pages, node);
    }
    node.lodMask = 0;
    node.instanceID = GetInstanceID();
    // Each renderer fills only its own node, so its probe hint is written by one job at a time.
    const LightProbeProxyVolumeManager* volumes = GetLightProbeProxyVolumeManager();
    // -1 stands for no proxy volume manager.
    const int32_t volume = volumes != nullptr ? volumes->GetVolumeIndex(GetInstanceID()) : -1;
    FillRenderNodeLightingData(m_ProbeAnchor.GetInstanceID(), m_LightProbeHint, volume, request.lightProbeContext,
                               node);
    // Without pages the node gets neither custom properties nor materials, just basic, identity
    // and lighting data.
    if (request.pages != nullptr)
        FillRenderNodeMaterials(*this, *request.pages, node);
    return static_cast<int32_t>(request.nodeIndex);
}

int32_t Renderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    // The shared part is filled first; the fields below are then set outright, so the node does
    // not depend on what its slot held before.
    const int32_t index = AddBasicRenderNode(queue, request);
    RenderNode& node = queue.GetNodes()[index];
    // A plain renderer node is drawn by the render loop itself.
    node.customData = nullptr;
    node.drawNode = nullptr;
    node.drawNodeAlternative = nullptr;
    node.drawBatch = nullptr;
    node.cleanup = nullptr;
    node.typeFlags = 0;
    return index;
}

namespace
{
// Lets two separate renderer fields be stored as one nested record. The pointers lead to the
// renderer's own members, so a read writes straight into them.
struct StoredStaticBatchInfo
{
    uint16_t* first;
    uint16_t* count;
    static const char* GetTypeString() { return "StaticBatchInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*first, "firstSubMesh");
        transfer.Transfer(*count, "subMeshCount");
    }
};

constexpr TransferMetaFlags kHideInEditor = 0x1;
constexpr TransferMetaFlags kToggle = 0x100;
constexpr TransferMetaFlags kLightmapFlags = 0x800001;

// The renderer keeps its lightmap scale-offsets as float[4]s; they are stored as a Vector4f.
template <class TransferFunction>
void TransferLightmapScaleOffset(TransferFunction& transfer, float (&values)[4], const char* name)
{
    // The values go through a local vector and are copied back in both directions; on a write this
    // puts the same numbers back.
    Vector4f stored(values[0], values[1], values[2], values[3]);
    transfer.Transfer(stored, name, kLightmapFlags);
    values[0] = stored.x;
    values[1] = stored.y;
    values[2] = stored.z;
    values[3] = stored.w;
}
} // namespace

template <class TransferFunction> void Renderer::TransferFields(TransferFunction& transfer)
{
    constexpr bool kIsRead = IsReadingTransfer<TransferFunction>::value;
    Vuruz::Component::TransferFields(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kHideInEditor);
    // The byte-wide settings live in the flags word; a read stores only each field's own bits.
    struct FlagField
    {
        const char* name;
        uint32_t shift;
        uint32_t mask;
        TransferMetaFlags flags;
    };
    static const FlagField kFlagFields[] = {
        {"m_CastShadows", kCastShadowsShift, 3, 0},       {"m_ReceiveShadows", 8, 1, kToggle},
        {"m_DynamicOccludee", 18, 1, kToggle},            {"m_MotionVectors", kMotionVectorsShift, 3, 0},
        {"m_LightProbeUsage", kLightProbeShift, 7, 0},    {"m_ReflectionProbeUsage", kReflectionProbeShift, 3, 0},
    };
    for (const FlagField& field : kFlagFields)
    {
        // Each setting is unpacked to a byte for the transfer. For the occludee setting, shift 18
        // and mask 1 give 1 when bit 18 is set and 0 otherwise.
        uint8_t value = static_cast<uint8_t>((typeAndFlags >> field.shift) & field.mask);
        transfer.Transfer(value, field.name, field.flags);
        if constexpr (kIsRead)
            SetFlagBits(field.shift, field.mask, value);
    }
    // Pads after the run of byte-wide values before the wider fields begin.
    transfer.Align();
    transfer.Transfer(renderingLayerMask, "m_RenderingLayerMask");
    transfer.Transfer(rendererPriority, "m_RendererPriority");
    transfer.Transfer(lightmapIndex, "m_LightmapIndex", kLightmapFlags);
    transfer.Transfer(realtimeLightmapIndex, "m_LightmapIndexDynamic", kLightmapFlags);
    TransferLightmapScaleOffset(transfer, lightmapScaleOffset, "m_LightmapTilingOffset");
    TransferLightmapScaleOffset(transfer, realtimeLightmapScaleOffset, "m_LightmapTilingOffsetDynamic");
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Align();
    StoredStaticBatchInfo batch{&staticBatchFirstSubMesh, &staticBatchSubMeshCount};
    transfer.Transfer(batch, "m_StaticBatchInfo", kHideInEditor);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kHideInEditor);
    // Must come before the anchor is read. For a renderer in the scene this is the anchor it holds
    // a reference on, and AwakeFromLoad compares it with the loaded one to swap the reference.
    if constexpr (kIsRead)
        m_PreviousProbeAnchor = m_ProbeAnchor.GetInstanceID();
    transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
    transfer.Transfer(m_LightProbeVolumeOverride, "m_LightProbeVolumeOverride");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kLightmapFlags);
    transfer.Transfer(m_SortingLayer, "m_SortingLayer", kHideInEditor);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHideInEditor);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(Renderer)

void ForEachRendererOfRun(RenderNodeBuildContext& context, RendererRunVisitor visit)
{
    // The type of the entry at the current position defines the run, so callers enter with
    // position below end. For types 3, 3, 5 starting at 0, entries 0 and 1 are covered and
    // position is left at 2, ready for the next run.
    const uint32_t type = context.GetRendererType();
    while (context.position < context.end && context.GetRendererType() == type)
    {
        const RendererEntry& entry = context.GetEntry();
        // Entries with no renderer or waiting for removal are not visited, but they are still
        // stepped over, so the loop goes on.
        if (entry.renderer != nullptr && (entry.packed & RendererEntry::kRemovalPending) == 0)
            visit(*static_cast<Renderer*>(entry.renderer), context);
        // Advanced after the visit, so the visitor sees the context still standing on its own
        // entry.
        ++context.position;
    }
}
