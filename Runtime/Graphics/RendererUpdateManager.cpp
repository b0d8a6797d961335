/*
 * Keeps renderers' world matrices and bounds in step with their transforms. A renderer type
 * registers a slot holding its callbacks and a system in the transform-change dispatch; renderers
 * then set that system's interest bit on their transform node, and changes show up as bits in the
 * hierarchy. Those bits are consumed either in a sweep over changed nodes or for a single renderer
 * on demand. Both paths prepare a job record, stamp it with the frame and system bit, run the
 * type's update function and then its finish function. The standard update resolves nodes to
 * renderers in batches and ends in UpdateRendererWorldMatrix.
 */
#include "Runtime/Graphics/RendererUpdateManager.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace
{
RendererUpdateManager* s_Manager = nullptr;

// Slot labels name the systems only; the slot index is the renderer type.
const char* const kSlotLabels[kRendererTypeCount] = {
    "Unknown",        "MeshRenderer", "SkinnedMeshRenderer",    "SpriteRenderer",   "TilemapRenderer",
    "TrailRenderer",  "LineRenderer", "ParticleSystemRenderer", "BillboardRenderer", "VFXRenderer",
    "SpriteMask",     "SpriteShapeRenderer", "IntermediateRenderer", "QuadTreeBatchedNodeRenderer"};

// Each registered type listens for the same kinds. The refresh kind is also the one m_SharedMask
// is built from, which is what lets MarkRendererChanged reach these systems.
constexpr uint32_t kAllTransformKinds = kTransformChangeWorldT | kTransformChangeWorldR | kTransformChangeWorldS |
                                        kTransformChangeRefresh;

// Bundles the update function with its job, since the dispatch callback has room for a single user
// pointer.
struct CollectContext
{
    RendererUpdateFunction update;
    RendererUpdateJobData* job;
};

// Unpacks the context and forwards the block. The context lives on Collect's stack, so it is valid
// only while Collect is still running.
void CollectBlock(void* userData, int32_t, const TransformAccess* accesses, const uint64_t* masks, uint32_t count)
{
    const CollectContext& context = *static_cast<const CollectContext*>(userData);
    context.update(context.job, accesses, masks, count);
}

// Fails when the renderer has no game object, no transform, or a transform outside any hierarchy.
// Callers dereference access.hierarchy without a check, so they must test the result first.
bool GetTransformAccess(Renderer& renderer, TransformAccess& access)
{
    GameObject* gameObject = renderer.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return false;
    access = transform->GetTransformAccess();
    return access.hierarchy != nullptr;
}

Matrix4x4f NodeMatrix(const TransformTRS& trs)
{
    Matrix4x4f m;
    m.SetTRS(trs.GetTranslation(), trs.GetRotation(), trs.GetScale());
    return m;
}

// Sizes the stack arrays of the resolve step, so a batch passed to ResolveRenderers must not hold
// more entries than this.
constexpr uint32_t kResolveBatch = 32;

void Prefetch(const void* address)
{
    __builtin_prefetch(address);
}

// The second argument announces a coming write. Like a read prefetch, it is a hint and does not
// fault on a bad address.
void PrefetchForWrite(const void* address)
{
    __builtin_prefetch(address, 1);
}

// Fills renderers[i] for each entry, with null when the node has no transform, no game object or
// no component of the class. A gap stays in place, so the indices keep matching the batch.
void ResolveRenderers(const TransformAccess* batch, uint32_t count, const Vuruz::Type* rendererClass,
                      Renderer** renderers)
{
    Transform* transforms[kResolveBatch];
    GameObject* gameObjects[kResolveBatch];
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformHierarchy& hierarchy = *batch[i].hierarchy;
        Transform* transform = hierarchy.transforms[batch[i].index];
        transforms[i] = transform;
        // The game object link follows the object header.
        if (transform != nullptr)
            Prefetch(reinterpret_cast<const char*>(transform) + sizeof(EditorExtension));
        // Not needed for resolving: CalculateHierarchyNodeMatrix reads this local transform later.
        Prefetch(&hierarchy.localTransforms[batch[i].index]);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        GameObject* gameObject = transforms[i] != nullptr ? transforms[i]->GetGameObjectPtr() : nullptr;
        gameObjects[i] = gameObject;
        if (gameObject != nullptr)
            Prefetch(&gameObject->GetComponentContainer());
    }
    // The count test is needed because taking element 0 of an empty component list would be out of
    // range.
    for (uint32_t i = 0; i < count; ++i)
        if (gameObjects[i] != nullptr && gameObjects[i]->GetComponentCount() != 0)
            Prefetch(&gameObjects[i]->GetComponentContainer()[0]);
    for (uint32_t i = 0; i < count; ++i)
    {
        Renderer* renderer = gameObjects[i] != nullptr
                                 ? static_cast<Renderer*>(gameObjects[i]->QueryComponentByType(rendererClass))
                                 : nullptr;
        renderers[i] = renderer;
        if (renderer != nullptr)
        {
            // UpdateRendererWorldMatrix writes these fields soon after, hence the write form.
            PrefetchForWrite(&renderer->worldMatrix);
            PrefetchForWrite(&renderer->worldBounds);
            PrefetchForWrite(&renderer->transformType);
            // The scene handle follows the priority.
            Prefetch(&renderer->rendererPriority);
        }
    }
}

void UpdateRendererTransform(Renderer& renderer, const TransformHierarchy& hierarchy, int32_t node,
                             const RendererUpdateJobData& job, uint32_t transformTypeMask,
                             RendererBoundsFunction bounds = nullptr, uint64_t changeMask = 0)
{
    const Matrix4x4f world = CalculateHierarchyNodeMatrix(hierarchy, node);
    const uint32_t transformType = hierarchy.transformType[node] & transformTypeMask;
    if (bounds == nullptr)
    {
        UpdateRendererWorldMatrix(renderer, world, transformType, job);
        return;
    }
    // A type's own bounds step still sees the matrix and frame of the last update.
    const AABB worldBounds = bounds(renderer, world, changeMask, job);
    UpdateRendererWorldMatrix(renderer, world, transformType, job, &worldBounds);
}
} // namespace

// Starts from the node's own matrix and multiplies each ancestor on the left until a negative
// parent index marks the root. With no rotation or scale, a node at x = 1 under a parent at x = 10
// ends at x = 11. The cost grows with the node's depth.
Matrix4x4f CalculateHierarchyNodeMatrix(const TransformHierarchy& hierarchy, int32_t node)
{
    Matrix4x4f world = NodeMatrix(hierarchy.localTransforms[node]);
    for (int32_t parent = hierarchy.parentIndices[node]; parent >= 0; parent = hierarchy.parentIndices[parent])
    {
        // The product needs its own storage because world is still an input of the multiplication.
        Matrix4x4f product;
        MultiplyMatrices3x4(NodeMatrix(hierarchy.localTransforms[parent]), world, product);
        world = product;
    }
    return world;
}

void UpdateRendererWorldMatrix(Renderer& renderer, const Matrix4x4f& world, uint32_t transformType,
                               const RendererUpdateJobData& job, const AABB* worldBounds)
{
    renderer.transformType = transformType;
    // Taken on the first update of a frame only, so repeated updates keep the previous frame's
    // matrix. If the matrix was A and this frame sets B and then C, secondMatrix stays A while
    // worldMatrix ends as C.
    if (renderer.GetLastUpdateFrame() != job.frame)
    {
        // Must run before worldMatrix is overwritten below. A last frame of -1 means no update has
        // happened yet, so the new matrix doubles as the previous one and no movement appears from
        // an unset matrix.
        renderer.secondMatrix = renderer.GetLastUpdateFrame() == -1 ? world : renderer.worldMatrix;
        renderer.transformFrame = static_cast<uint32_t>(job.frame);
        renderer.SetLastUpdateFrame(job.frame);
    }
    renderer.worldMatrix = world;
    renderer.worldBounds =
        worldBounds != nullptr ? *worldBounds : TransformRendererBounds(renderer.localBounds, world.GetPtr());
    // A negative handle means there is no scene entry to write, and it must not be used as an
    // index.
    const int32_t handle = renderer.GetSceneHandle();
    if (job.sceneBounds != nullptr && handle >= 0)
        job.sceneBounds[handle] = renderer.worldBounds;
}

RendererUpdateManager::RendererUpdateManager() : m_Slots(), m_SharedMask(0), m_FrameCounter(0)
{
    // The slots start zeroed, but 0 is a valid system index, so -1 has to mark a slot without a
    // system; SetTransformInterest relies on it.
    for (Slot& slot : m_Slots)
        slot.systemIndex = -1;
}

RendererUpdateManager::~RendererUpdateManager()
{
    for (uint32_t type = 0; type < kRendererTypeCount; ++type)
        UnregisterRendererType(type);
}

void RendererUpdateManager::RegisterRendererType(uint32_t type, uint64_t extraMask, RendererUpdateFunction update,
                                                 RendererPrepareAllFunction prepareAll,
                                                 RendererPrepareOneFunction prepareOne, RendererFinishFunction finish)
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    // An out-of-range type, a missing dispatch or a second registration is ignored, so the first
    // registration's callbacks stay in force until the type is unregistered.
    if (type >= kRendererTypeCount || dispatch == nullptr || m_Slots[type].registered != 0)
        return;
    Slot& slot = m_Slots[type];
    slot.update = update;
    slot.prepareAll = prepareAll;
    slot.prepareOne = prepareOne;
    slot.finish = finish;
    slot.systemIndex = dispatch->RegisterSystem(kSlotLabels[type], kAllTransformKinds);
    if (slot.systemIndex < 0)
        return;
    // The type reacts to its own system's bit plus the extra ones. With system index 5 and
    // extraMask 0x3 the mask is 0x23.
    slot.interestMask = extraMask | (uint64_t(1) << slot.systemIndex);
    slot.registered = 1;
    // Read again after each registration or removal, because the set of systems listening for
    // refreshes has just changed.
    m_SharedMask = dispatch->GetSystemsOfKinds(kTransformChangeRefresh);
}

void RendererUpdateManager::UnregisterRendererType(uint32_t type)
{
    if (type >= kRendererTypeCount || m_Slots[type].registered == 0)
        return;
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        dispatch->UnregisterSystem(m_Slots[type].systemIndex);
        m_SharedMask = dispatch->GetSystemsOfKinds(kTransformChangeRefresh);
    }
    // The slot is cleared even without a dispatch, so the type can be registered again later.
    m_Slots[type] = Slot();
    m_Slots[type].systemIndex = -1;
}

bool RendererUpdateManager::SetTransformInterest(Renderer& renderer, bool interested)
{
    const uint32_t type = renderer.GetRendererType();
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    TransformAccess access;
    if (type >= kRendererTypeCount || m_Slots[type].systemIndex < 0 || dispatch == nullptr ||
        !GetTransformAccess(renderer, access))
        return false;
    dispatch->SetSystemInterested(*access.hierarchy, access.index, m_Slots[type].systemIndex, interested);
    return true;
}

void RendererUpdateManager::AddRenderer(Renderer& renderer)
{
    // Interest has to come first: MarkRendererChanged keeps only bits the node is interested in,
    // so in the other order the initial refresh could be lost.
    if (SetTransformInterest(renderer, true))
        MarkRendererChanged(renderer);
}

// The node is found through the game object's transform, so this must run while that link still
// exists; otherwise nothing is withdrawn.
void RendererUpdateManager::RemoveRenderer(Renderer& renderer)
{
    SetTransformInterest(renderer, false);
}

void RendererUpdateManager::MarkRendererChanged(Renderer& renderer)
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    TransformAccess access;
    if (dispatch == nullptr || !GetTransformAccess(renderer, access))
        return;
    TransformHierarchy& hierarchy = *access.hierarchy;
    // Marks each refresh system interested in this node, not just this renderer's own. A shared
    // mask of 1100 and interest of 0110 in binary give 0100.
    const uint64_t bits = m_SharedMask & hierarchy.systemInterested[access.index];
    hierarchy.systemChanged[access.index] |= bits;
    ++hierarchy.changeEpoch;
    // The hierarchy-wide mask has to include the node's new bits as well, and the hierarchy is
    // then queued with the dispatch.
    hierarchy.combinedSystemChanged |= bits;
    dispatch->QueueChangedHierarchy(hierarchy);
}

bool RendererUpdateManager::IsRendererUpToDate(Renderer& renderer) const
{
    const uint32_t type = renderer.GetRendererType();
    if (!IsRegistered(type))
        return false;
    TransformAccess access;
    if (!GetTransformAccess(renderer, access))
        return false;
    const Slot& slot = m_Slots[type];
    const TransformHierarchy& hierarchy = *access.hierarchy;
    // Without interest no changes are recorded for this type, so a clear change bit would prove
    // nothing and the renderer counts as stale.
    if ((hierarchy.systemInterested[access.index] & (uint64_t(1) << slot.systemIndex)) == 0)
        return false;
    return (hierarchy.systemChanged[access.index] & slot.interestMask) == 0;
}

// Must follow the prepare call, since InitJobData leaves the frame at -1 and the bit at 0.
void RendererUpdateManager::Stamp(RendererUpdateJobData* job, const Slot& slot) const
{
    job->frame = m_FrameCounter;
    job->systemBit = uint64_t(1) << slot.systemIndex;
}

void RendererUpdateManager::UpdateRendererIfTransformChanged(Renderer& renderer, RendererRegistry* scene)
{
    if (IsRendererUpToDate(renderer))
        return;
    const uint32_t type = renderer.GetRendererType();
    // The check above also answers false for an unknown type, so the index still has to be tested
    // before it reaches m_Slots.
    if (type >= kRendererTypeCount)
        return;
    const Slot& slot = m_Slots[type];
    TransformAccess access;
    if (slot.prepareOne == nullptr || slot.update == nullptr || !GetTransformAccess(renderer, access))
        return;
    RendererUpdateJobData* job = slot.prepareOne(scene, renderer);
    Stamp(job, slot);
    if (renderer.GetSceneHandle() < 0)
        job->sceneBounds = nullptr;
    // Held by reference so that clearing the bits below changes the hierarchy itself.
    uint64_t& changed = access.hierarchy->systemChanged[access.index];
    // Captured before the bits are cleared. The type's own bit is added even if it was not
    // pending. With a system bit of 0x20, interest 0x23 and changed 0x41, the mask is 0x21 and
    // 0x40 stays pending.
    const uint64_t mask = job->systemBit | (slot.interestMask & changed);
    changed &= ~slot.interestMask;
    slot.update(job, &access, &mask, 1);
    if (slot.finish != nullptr)
        slot.finish(job);
}

// Returning early leaves the job alone; the callers still run finish, so the record is released
// even when nothing was updated.
void RendererUpdateManager::Collect(Slot& slot, RendererUpdateJobData* job)
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (dispatch == nullptr || slot.update == nullptr)
        return;
    CollectContext context{slot.update, job};
    dispatch->GetChangedTransforms(slot.interestMask, &CollectBlock, &context, nullptr);
}

void RendererUpdateManager::ProcessAllTransformChanges(RendererRegistry* scene)
{
    // A null entry marks a type that was skipped, and the two later passes test for it.
    RendererUpdateJobData* jobs[kRendererTypeCount] = {};
    for (uint32_t type = 0; type < kRendererTypeCount; ++type)
        if (m_Slots[type].registered != 0 && m_Slots[type].prepareAll != nullptr)
        {
            // prepareAll must return a record, because Stamp writes to it at once.
            jobs[type] = m_Slots[type].prepareAll(scene);
            Stamp(jobs[type], m_Slots[type]);
        }
    // Runs once all jobs are prepared, and finish waits for the last collection, so no job is
    // released while another type is still collecting.
    for (uint32_t type = 0; type < kRendererTypeCount; ++type)
        if (jobs[type] != nullptr)
            Collect(m_Slots[type], jobs[type]);
    for (uint32_t type = 0; type < kRendererTypeCount; ++type)
        if (jobs[type] != nullptr && m_Slots[type].finish != nullptr)
            m_Slots[type].finish(jobs[type]);
}

void RendererUpdateManager::ProcessTransformChangesOfType(RendererRegistry* scene, uint32_t type)
{
    if (!IsRegistered(type) || m_Slots[type].prepareAll == nullptr)
        return;
    Slot& slot = m_Slots[type];
    RendererUpdateJobData* job = slot.prepareAll(scene);
    Stamp(job, slot);
    Collect(slot, job);
    if (slot.finish != nullptr)
        slot.finish(job);
}

void RendererUpdateManager::InitJobData(RendererUpdateJobData& record, RendererRegistry* scene)
{
    // A null scene gives null bounds, which makes UpdateRendererWorldMatrix skip the scene write
    // and update just the renderer.
    record.sceneBounds = scene != nullptr ? scene->GetBounds() : nullptr;
    record.frame = -1;
    record.systemBit = 0;
}

// The record is allocated under the temporary label and has to be freed under the same one, which
// FinishJob does.
RendererUpdateJobData* RendererUpdateManager::PrepareAllJob(RendererRegistry* scene)
{
    RendererUpdateJobData* record = static_cast<RendererUpdateJobData*>(
        VZ_MALLOC_ALIGNED(kMemTempAlloc, sizeof(RendererUpdateJobData), alignof(RendererUpdateJobData)));
    InitJobData(*record, scene);
    return record;
}

// The renderer is not needed here: UpdateRendererIfTransformChanged itself drops the scene bounds
// for one without a scene handle.
RendererUpdateJobData* RendererUpdateManager::PrepareOneJob(RendererRegistry* scene, Renderer&)
{
    return PrepareAllJob(scene);
}

void RendererUpdateManager::FinishJob(RendererUpdateJobData* job)
{
    VZ_FREE(kMemTempAlloc, job);
}

RendererUpdateManager* GetRendererUpdateManagerPtr()
{
    return s_Manager;
}

// Creates the manager on demand, so it does not return null as GetRendererUpdateManagerPtr can; a
// call after destruction builds a new one.
RendererUpdateManager& GetRendererUpdateManager()
{
    if (s_Manager == nullptr)
        CreateRendererUpdateManager();
    return *s_Manager;
}

void CreateRendererUpdateManager()
{
    if (s_Manager == nullptr)
        s_Manager = VZ_NEW(RendererUpdateManager, kMemRenderer)();
}

void DestroyRendererUpdateManager()
{
    // The destructor unregisters the remaining types, which reaches the dispatch only if that
    // still exists.
    VZ_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}

// Moves the centre as a point and sums the extents through the absolute values of the matrix's
// upper 3x3 part, stored by columns. A quarter turn about z takes extent (1, 2, 3) to (2, 1, 3);
// without the absolute values x would come out as -2. The result encloses the turned box but may
// be larger than the tightest fit.
AABB TransformRendererBounds(const AABB& local, const float* m)
{
    const Vector3f& c = local.center;
    const Vector3f& e = local.extent;
    AABB world;
    world.center = Vector3f(m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                            m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14]);
    world.extent = Vector3f(std::fabs(m[0]) * e.x + std::fabs(m[4]) * e.y + std::fabs(m[8]) * e.z,
                            std::fabs(m[1]) * e.x + std::fabs(m[5]) * e.y + std::fabs(m[9]) * e.z,
                            std::fabs(m[2]) * e.x + std::fabs(m[6]) * e.y + std::fabs(m[10]) * e.z);
    return world;
}

void UpdateRendererTransformsOfType(RendererUpdateJobData* job, const TransformAccess* entries, uint32_t count,
                                    const Vuruz::Type* rendererClass, uint32_t transformTypeMask)
{
    // No masks are needed here, because without a bounds function the change bits are not read.
    UpdateRendererTransformsOfType(job, entries, nullptr, count, rendererClass, transformTypeMask, nullptr);
}

void UpdateRendererTransformsOfType(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                    uint32_t count, const Vuruz::Type* rendererClass, uint32_t transformTypeMask,
                                    RendererBoundsFunction bounds)
{
    // The renderer of a node is several dependent loads away (transform, game object, component list,
    // renderer), each a likely miss in a large scene: a batch takes one step at a time for all of its
    // entries, prefetching the next step's data, so the misses of a step overlap.
    Renderer* renderers[kResolveBatch];
    // A count of 70 is handled as batches of 32, 32 and 6.
    for (uint32_t start = 0; start < count; start += kResolveBatch)
    {
        const TransformAccess* batch = entries + start;
        const uint32_t n = std::min(count - start, kResolveBatch);
        ResolveRenderers(batch, n, rendererClass, renderers);
        // Entries without a matching renderer are skipped. The masks pointer is not advanced with
        // the batch, hence start + i; when there are no masks, a bounds function sees every bit
        // set, as if everything had changed.
        for (uint32_t i = 0; i < n; ++i)
            if (renderers[i] != nullptr)
                UpdateRendererTransform(*renderers[i], *batch[i].hierarchy, static_cast<int32_t>(batch[i].index),
                                        *job, transformTypeMask, bounds, masks != nullptr ? masks[start + i] : ~0ull);
    }
}
