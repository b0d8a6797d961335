/*
 * Puts meshes into the render queue and keeps each renderer's bounds and world matrix current.
 * RefreshMeshes resolves the mesh ids into cached pointers and joins the meshes' user lists,
 * through which mesh messages come back to update the bounds or drop the pointers. Transform
 * changes go through a job that handles most renderers in place and leaves some to the main
 * thread. Node building likewise runs on jobs and defers a renderer whose mesh still needs an
 * upload. InitializeClass registers these callbacks and CleanupClass takes them back.
 */
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include <algorithm>
#include <atomic>
#include <new>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/PlainMeshShadowCaster.h"
#include "Runtime/Camera/RenderLoops/RenderNodeReferences.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Counts the renderers between AddToProbeAnchorManager and RemoveFromProbeAnchorManager; the
// bounds job sizes its deferred list by it. Relaxed order is enough because no other data is
// published through the counter.
std::atomic<int32_t> s_RegisteredCount{0};

constexpr uint32_t kNodeFlagsMesh = 1;
constexpr uint32_t kNodeFlagsNotStaticBatched = 2;
// Either bit means that the device buffers lag behind the mesh, so a job may not build a node from
// it.
constexpr uint8_t kPendingMeshChanges = Mesh::kVertexDataDirty | Mesh::kIndexDataDirty;

MeshRenderer& AsMeshRenderer(Vuruz::Component* receiver)
{
    return *static_cast<MeshRenderer*>(receiver);
}

void OnMeshModified(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    AsMeshRenderer(receiver).UpdateLocalBounds();
}

void OnMeshDelete(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    AsMeshRenderer(receiver).OnMeshDeleted();
}

bool GetRendererMesh(GameObject& gameObject, int32_t& meshID)
{
    // The lookup goes through the game object, as the mesh filter knows no renderer type. Without
    // a mesh renderer the result is false and meshID keeps its old value.
    MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
    if (renderer == nullptr)
        return false;
    meshID = renderer->GetMeshID();
    return true;
}

void SetRendererMesh(GameObject& gameObject, int32_t meshID)
{
    if (MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>())
        renderer->SetMeshID(meshID);
}

void MeshNodeRelease(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    MeshNodeCleanup(queue.GetNodes(), nodeIndex);
}

Mesh* ResolveMesh(int32_t id)
{
    // Id 0 stands for no mesh and is not looked up.
    return id != 0 ? PPtrResolveTyped<Mesh>(id, false) : nullptr;
}

// Relinks the user node when the resolved mesh differs; true when it did.
bool ReplaceCachedMesh(Mesh*& cached, ListNode<Object>& user, Mesh* resolved)
{
    if (resolved == cached)
        return false;
    cached = resolved;
    // The node can be in one list at a time, so it leaves the old mesh's list before it joins the
    // new one. With no new mesh it stays unlinked and gets no more messages.
    user.RemoveFromList();
    if (resolved != nullptr)
        resolved->AddObjectUser(user);
    return true;
}

// Works on corners, then goes back to center and half size. On one axis, center 0 with extent 1
// and center 3 with extent 1 span -1 to 4, which gives center 1.5 and extent 2.5.
AABB Enclose(const AABB& a, const AABB& b)
{
    const Vector3f lo(std::min(a.center.x - a.extent.x, b.center.x - b.extent.x),
                      std::min(a.center.y - a.extent.y, b.center.y - b.extent.y),
                      std::min(a.center.z - a.extent.z, b.center.z - b.extent.z));
    const Vector3f hi(std::max(a.center.x + a.extent.x, b.center.x + b.extent.x),
                      std::max(a.center.y + a.extent.y, b.center.y + b.extent.y),
                      std::max(a.center.z + a.extent.z, b.center.z + b.extent.z));
    return AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

// The hooks are set as a side effect of initializing this constant, before any object is made
// through the factory.
const bool s_MeshRendererHooksSet = SetNativeClassHooks(
    TypeRecords::MeshRenderer,
    NativeClassHooks{&NativeObjectFactory<MeshRenderer>, static_cast<int32_t>(sizeof(MeshRenderer)),
                     &MeshRenderer::InitializeClass, nullptr, &MeshRenderer::CleanupClass});
} // namespace

namespace
{
// The mesh renderers' bounds job: the common head, then the renderers whose static-batch root lies in
// another hierarchy, done on the main thread once the jobs are through.
struct MeshRendererUpdateJobData
{
    // Must stay the first member: the update manager passes around a pointer to the head, and the
    // callbacks cast it back to the whole record.
    RendererUpdateJobData head;
    std::atomic<uint32_t> deferredCount;
    uint32_t capacity;
    MeshRenderer** deferred;
};

RendererUpdateJobData* PrepareMeshRendererJob(RendererRegistry* scene, uint32_t capacity)
{
    // The record and its list of deferred renderers share one allocation, with the list directly
    // behind the record, so a single free releases both.
    const size_t size = sizeof(MeshRendererUpdateJobData) + sizeof(MeshRenderer*) * capacity;
    void* memory = VZ_MALLOC_ALIGNED(kMemTempAlloc, size, alignof(MeshRendererUpdateJobData));
    MeshRendererUpdateJobData* record = new (memory) MeshRendererUpdateJobData();
    RendererUpdateManager::InitJobData(record->head, scene);
    record->deferredCount.store(0, std::memory_order_relaxed);
    record->capacity = capacity;
    record->deferred = reinterpret_cast<MeshRenderer**>(record + 1);
    return &record->head;
}

RendererUpdateJobData* PrepareAllMeshRenderersJob(RendererRegistry* scene)
{
    // Each registered renderer can be deferred at most once per update, so the registered count is
    // enough room. The lower limit of 0 keeps a negative count from becoming a huge unsigned size.
    return PrepareMeshRendererJob(scene, static_cast<uint32_t>(std::max(MeshRenderer::GetRegisteredCount(), 0)));
}

RendererUpdateJobData* PrepareOneMeshRendererJob(RendererRegistry* scene, Renderer&)
{
    return PrepareMeshRendererJob(scene, 1);
}

// From the batch root on the main thread; the hidden identity root when there is none.
void UpdateFromStaticBatchRoot(MeshRenderer& renderer, const RendererUpdateJobData& job)
{
    Transform* root = renderer.GetStaticBatchTransform();
    if (root == nullptr)
    {
        UpdateRendererWorldMatrix(renderer, Matrix4x4f::identity, 0, job);
        return;
    }
    const TransformAccess access = root->GetTransformAccess();
    UpdateRendererWorldMatrix(renderer, CalculateHierarchyNodeMatrix(*access.hierarchy, static_cast<int32_t>(access.index)),
                              access.hierarchy->transformType[access.index], job);
}

void FinishMeshRendererJob(RendererUpdateJobData* job)
{
    MeshRendererUpdateJobData* record = reinterpret_cast<MeshRendererUpdateJobData*>(job);
    // The counter also rises for renderers that found no slot, so it can exceed the list. With a
    // capacity of 4 and a count of 6, only the 4 stored entries are read.
    const uint32_t count = std::min(record->deferredCount.load(std::memory_order_acquire), record->capacity);
    for (uint32_t i = 0; i < count; ++i)
        UpdateFromStaticBatchRoot(*record->deferred[i], record->head);
    // The record was built by placement new in raw memory, so it is destroyed by hand before the
    // memory is freed.
    record->~MeshRendererUpdateJobData();
    VZ_FREE(kMemTempAlloc, record);
}
} // namespace

void MeshRendererNodeDraw(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    const MeshRenderingData* data = static_cast<const MeshRenderingData*>(node.customData);
    if (data == nullptr || data->sharedData == nullptr)
        return;
    // The optional argument points to a channel mask. No argument, or a negative mask, selects
    // every channel that the shared vertex data has.
    int32_t mask = argument != nullptr ? *static_cast<const int32_t*>(argument) : -1;
    if (mask < 0)
        mask = static_cast<int32_t>(data->sharedData->vertexData.GetChannelMask());
    // A statically batched node draws its own range of the combined mesh.
    MeshNodeDraw(queue.GetNodes(), nodeIndex, static_cast<uint32_t>(mask),
                 subsetIndex + static_cast<int32_t>(node.staticBatchFirstSubMesh));
}

MeshRenderer::MeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_CachedMesh(nullptr), m_CachedAdditionalMesh(nullptr), m_MeshUser(this),
      m_AdditionalMeshUser(this), m_MeshID(0)
{
    (void)s_MeshRendererHooksSet;
    // No mesh is cached yet, so this sets an empty box at the origin.
    UpdateLocalBounds();
}

MeshRenderer::~MeshRenderer() {}

const Vuruz::Type* MeshRenderer::GetStaticType()
{
    return &TypeRecords::MeshRenderer;
}

const Vuruz::Type* MeshRenderer::GetType() const
{
    return &TypeRecords::MeshRenderer;
}

void MeshRenderer::InitializeClass()
{
    MessageHandler& messages = GetMessageHandler();
    // Changed bounds and changed geometry share one handler, since both can only alter the local
    // box here.
    messages.RegisterMessageCallback(&TypeRecords::MeshRenderer, EngineMessages::OnDidModifyMeshBounds, &OnMeshModified,
                                     nullptr);
    messages.RegisterMessageCallback(&TypeRecords::MeshRenderer, EngineMessages::OnDidModifyMesh, &OnMeshModified,
                                     nullptr);
    messages.RegisterMessageCallback(&TypeRecords::MeshRenderer, EngineMessages::OnDidModifyMeshDelete, &OnMeshDelete,
                                     &TypeRecords::Mesh);
    RegisterRendererNodeCallbacks(kRendererMesh, &MeshRenderer::AddRenderNodesMainThread,
                                  &MeshRenderer::AddRenderNodesJob, nullptr, nullptr);
    GetRendererUpdateManager().RegisterRendererType(kRendererMesh, 0, &MeshRenderer::UpdateTransform,
                                                    &PrepareAllMeshRenderersJob, &PrepareOneMeshRendererJob,
                                                    &FinishMeshRendererJob);
    SetMeshFilterRendererLink(MeshFilterRendererLink{&GetRendererMesh, &SetRendererMesh});
    // The hooks are read, changed in one field and written back, so callbacks that others have set
    // in the structure survive.
    ShadowCasterHooks shadows = GetShadowCasterHooks();
    shadows.standardMeshRendererDrawCallback = &MeshRendererNodeDraw;
    SetShadowCasterHooks(shadows);
}

void MeshRenderer::CleanupClass()
{
    // The manager may already have been destroyed at shutdown, hence the pointer form of the
    // getter.
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->UnregisterRendererType(kRendererMesh);
    RegisterRendererNodeCallbacks(kRendererMesh, nullptr, nullptr, nullptr, nullptr);
    SetMeshFilterRendererLink(MeshFilterRendererLink{});
    ShadowCasterHooks shadows = GetShadowCasterHooks();
    shadows.standardMeshRendererDrawCallback = nullptr;
    SetShadowCasterHooks(shadows);
}

void MeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    RefreshMeshes();
}

void MeshRenderer::PrepareForDestroy()
{
    // Both nodes leave the meshes' user lists before the base class tears down, so that no mesh
    // message reaches a renderer that is going away.
    m_MeshUser.RemoveFromList();
    m_AdditionalMeshUser.RemoveFromList();
    Renderer::PrepareForDestroy();
}

void MeshRenderer::AddToProbeAnchorManager()
{
    Renderer::AddToProbeAnchorManager();
    s_RegisteredCount.fetch_add(1, std::memory_order_relaxed);
}

void MeshRenderer::RemoveFromProbeAnchorManager()
{
    s_RegisteredCount.fetch_sub(1, std::memory_order_relaxed);
    Renderer::RemoveFromProbeAnchorManager();
}

int32_t MeshRenderer::GetRegisteredCount()
{
    return s_RegisteredCount.load(std::memory_order_relaxed);
}

int32_t MeshRenderer::GetStaticBatchMeshID() const
{
    // Outside static batching the result is 0, the same value that stands for no mesh.
    return m_CachedMesh != nullptr && IsStaticallyBatched() ? m_CachedMesh->GetInstanceID() : 0;
}

void MeshRenderer::SetMeshID(int32_t id)
{
    m_MeshID = id;
    RefreshMeshes();
}

void MeshRenderer::SetAdditionalVertexStreams(int32_t id)
{
    m_AdditionalVertexStreams = PPtr<Mesh>(id);
    RefreshMeshes();
}

void MeshRenderer::RefreshMeshes()
{
    Mesh* mesh = ResolveMesh(m_MeshID);
    // Noted before the replacement. The first mesh a renderer gets, for example after loading,
    // must not clear the batch range that was loaded with it; only a change from one mesh to
    // another does.
    const bool hadMesh = m_CachedMesh != nullptr;
    // A new mesh ends static batching: the range named the old combined mesh.
    if (ReplaceCachedMesh(m_CachedMesh, m_MeshUser, mesh) && hadMesh)
        ClearStaticBatchInfo();
    ReplaceCachedMesh(m_CachedAdditionalMesh, m_AdditionalMeshUser,
                      ResolveMesh(m_AdditionalVertexStreams.GetInstanceID()));
    // Runs even when no pointer changed, because the callers may have altered other state that the
    // box depends on.
    UpdateLocalBounds();
}

void MeshRenderer::OnMeshDeleted()
{
    // The ids are kept, so a later RefreshMeshes can resolve them again.
    m_CachedMesh = nullptr;
    m_CachedAdditionalMesh = nullptr;
    UpdateLocalBounds();
}

AABB MeshRenderer::CalculateLocalBounds() const
{
    // Needs a cached mesh; UpdateLocalBounds checks for it before calling.
    const Mesh& mesh = *m_CachedMesh;
    const uint32_t first = staticBatchFirstSubMesh;
    const uint32_t count = staticBatchSubMeshCount;
    // Without a batch range, or with one that starts past the last submesh, the box of the whole
    // mesh is used.
    if (count == 0 || first >= mesh.GetSubMeshCount())
        return mesh.GetLocalAABB();
    // The range is cut to the mesh: first 2 and count 3 on a mesh of four submeshes give last 4,
    // so submeshes 2 and 3 are enclosed.
    const uint32_t last = std::min(first + count, mesh.GetSubMeshCount());
    AABB bounds = mesh.GetSubMesh(first).localAABB;
    for (uint32_t i = first + 1; i < last; ++i)
        bounds = Enclose(bounds, mesh.GetSubMesh(i).localAABB);
    return bounds;
}

void MeshRenderer::UpdateLocalBounds()
{
    localBounds = m_CachedMesh != nullptr ? CalculateLocalBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The world box derives from the local one, so the base class has to be told after each
    // change.
    BoundsChanged();
}

void MeshRenderer::UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t*,
                                   uint32_t count)
{
    MeshRendererUpdateJobData& record = *reinterpret_cast<MeshRendererUpdateJobData*>(job);
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformHierarchy& hierarchy = *entries[i].hierarchy;
        const int32_t node = static_cast<int32_t>(entries[i].index);
        // Entries name transforms, not renderers, so the renderer is looked up through the game
        // object, and entries without one are skipped.
        Transform* transform = hierarchy.transforms[node];
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        MeshRenderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<MeshRenderer>() : nullptr;
        if (renderer == nullptr)
            continue;
        // An ordinary renderer follows its own transform, while a batched one follows the batch
        // root, because its vertices were combined in the root's space.
        if (!renderer->IsStaticallyBatched())
        {
            UpdateRendererWorldMatrix(*renderer, CalculateHierarchyNodeMatrix(hierarchy, node),
                                      hierarchy.transformType[node], *job);
            continue;
        }
        // The batch root is read here only when it sits in the hierarchy this job owns.
        Transform* root = renderer->GetStaticBatchTransform();
        const TransformAccess rootAccess = root != nullptr ? root->GetTransformAccessNoSync() : TransformAccess{};
        if (root == nullptr)
            UpdateRendererWorldMatrix(*renderer, Matrix4x4f::identity, 0, *job);
        else if (rootAccess.hierarchy == &hierarchy)
            UpdateRendererWorldMatrix(*renderer,
                                      CalculateHierarchyNodeMatrix(hierarchy, static_cast<int32_t>(rootAccess.index)),
                                      hierarchy.transformType[rootAccess.index], *job);
        else
        {
            // Several jobs may defer at the same time; the atomic increment gives each its own
            // slot. FinishMeshRendererJob handles these renderers later.
            const uint32_t slot = record.deferredCount.fetch_add(1, std::memory_order_acq_rel);
            if (slot < record.capacity)
                record.deferred[slot] = renderer;
        }
    }
}

void MeshRenderer::BuildNode(RenderNodeBuildContext& context, bool onJob)
{
    // The memory is taken before the node is added, so a failed allocation leaves the queue and
    // the write index as they were.
    void* memory = context.pages.Allocate(sizeof(MeshRenderingData));
    if (memory == nullptr)
        return;
    const RendererEntry& entry = context.GetEntry();
    const RenderNodeAddRequest request = {0.0f, context.writeIndex, &context.pages,
                                          context.header->lightProbeContext};
    // The node goes to the current write index, which moves on only at the end, when the node is
    // complete.
    const int32_t index = AddBasicRenderNode(*context.header->queue, request);
    RenderNode& node = context.header->queue->GetNodes()[index];
    node.lodMask = entry.lodMask;
    (void)onJob;
    node.batchKey = m_CachedMesh->GetMeshId();
    // A statically batched renderer draws its range of the combined mesh alone.
    Mesh* additional = IsStaticallyBatched() ? nullptr : m_CachedAdditionalMesh;
    // Built in page memory, so it is not deleted; the node's cleanup callback releases it instead.
    MeshRenderingData* data = new (memory) MeshRenderingData();
    data->Init(*m_CachedMesh, additional, nullptr, nullptr);
    node.customData = data;
    node.drawNode = &MeshRendererNodeDraw;
    node.drawNodeAlternative = nullptr;
    node.drawBatch = nullptr;
    node.cleanup = &MeshNodeRelease;
    node.typeFlags = kNodeFlagsMesh | (IsStaticallyBatched() ? 0u : kNodeFlagsNotStaticBatched);
    ++context.writeIndex;
}

void MeshRenderer::AddRenderNodesMainThread(RenderNodeBuildContext& context)
{
    const auto build = [](Renderer& entry, RenderNodeBuildContext& run)
    {
        MeshRenderer& renderer = static_cast<MeshRenderer&>(entry);
        if (renderer.m_CachedMesh == nullptr)
            return;
        // Must come before BuildNode, which takes over the buffers that the mesh has at that
        // moment.
        renderer.m_CachedMesh->UploadIfStale();
        if (renderer.m_CachedAdditionalMesh != nullptr)
            renderer.m_CachedAdditionalMesh->UploadIfStale();
        renderer.BuildNode(run, false);
    };
    ForEachRendererOfRun(context, build);
}

void MeshRenderer::AddRenderNodesJob(RenderNodeBuildContext& context)
{
    const auto build = [](Renderer& entry, RenderNodeBuildContext& run)
    {
        MeshRenderer& renderer = static_cast<MeshRenderer&>(entry);
        if (renderer.m_CachedMesh == nullptr)
            return;
        // Uploads belong to the main thread.
        const bool pending =
            (renderer.m_CachedMesh->GetDirtyFlags() & kPendingMeshChanges) != 0 ||
            (renderer.m_CachedAdditionalMesh != nullptr &&
             (renderer.m_CachedAdditionalMesh->GetDirtyFlags() & kPendingMeshChanges) != 0);
        // A deferred renderer gets no node here; AddRenderNodesMainThread handles it later and may
        // upload its meshes.
        if (pending || !AreRendererMaterialsReady(renderer))
            run.DeferToMainThread();
        else
            renderer.BuildNode(run, true);
    };
    ForEachRendererOfRun(context, build);
}

int32_t MeshRenderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    // Without a mesh or page memory no node can be built, and -1 tells the caller that the queue
    // is unchanged.
    if (m_CachedMesh == nullptr || request.pages == nullptr)
        return -1;
    void* memory = request.pages->Allocate(sizeof(MeshRenderingData));
    if (memory == nullptr)
        return -1;
    m_CachedMesh->UploadIfStale();
    // The base class fills the common part of the node, and the mesh fields are set afterwards so
    // that they replace its defaults.
    const int32_t index = Renderer::AddAsRenderNode(queue, request);
    RenderNode& node = queue.GetNodes()[index];
    node.batchKey = m_CachedMesh->GetMeshId();
    MeshRenderingData* data = new (memory) MeshRenderingData();
    data->Init(*m_CachedMesh, m_CachedAdditionalMesh, nullptr, nullptr);
    node.customData = data;
    node.drawNode = &MeshRendererNodeDraw;
    node.cleanup = &MeshNodeRelease;
    return index;
}

template <class TransferFunction> void MeshRenderer::TransferFields(TransferFunction& transfer)
{
    Renderer::TransferFields(transfer);
    // The mesh id is not transferred here; it is set through SetMeshID, which the mesh filter
    // reaches by its link.
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", 0x1);
}

IMPLEMENT_OBJECT_TRANSFER(MeshRenderer)
