/*
 * Links avatar skeleton nodes to scene transforms and copies local poses between the two. Both
 * bind functions collect the hierarchy through CreateRecord, fill one record from the given
 * allocator and register OnBoundTransformEvent on each transform they keep. That callback holds
 * the record's address and nulls the slots of a dying transform, so readers must test slots for
 * null. A record has to be released with DestroyAvatarSkeletonBinding and the allocator that made
 * it, which takes the callbacks off before the memory goes.
 */
#include "Runtime/Animation/AvatarSkeletonBinding.h"
#include <cstring>
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"

namespace animcore
{
namespace
{
void OnBoundTransformEvent(void* userData, Object* sender, int32_t eventCode)
{
    if (eventCode != kObjectWillBeDestroyedEvent)
        return;
    AvatarSkeletonBinding& binding = *static_cast<AvatarSkeletonBinding*>(userData);
    // The scan does not stop at the first match, so a transform held in several slots is cleared
    // from all of them. Slots are only nulled and never removed, which keeps node indices and
    // counts stable.
    for (uint32_t i = 0; i < binding.nodeCount; ++i)
        if (static_cast<Object*>(binding.transforms[i]) == sender)
            binding.transforms[i] = nullptr;
    for (uint32_t i = 0; i < binding.exposedCount; ++i)
        if (static_cast<Object*>(binding.exposed[i].transform) == sender)
            binding.exposed[i].transform = nullptr;
}

void Register(Transform* transform, AvatarSkeletonBinding& binding)
{
    // The Has test keeps one registration per transform and record, even if the transform is bound
    // to more than one slot.
    if (transform != nullptr && !transform->GetEventList().Has(&OnBoundTransformEvent, &binding))
        transform->GetEventList().Add(&OnBoundTransformEvent, &binding);
}

void Unregister(Transform* transform, AvatarSkeletonBinding& binding)
{
    // Remove is repeated until it finds nothing, so no registration with this record's address can
    // outlive the record.
    if (transform != nullptr)
        while (transform->GetEventList().Remove(&OnBoundTransformEvent, &binding))
        {
        }
}

// The hierarchy below root with its avatar nodes, and an empty record for it.
AvatarSkeletonBinding* CreateRecord(Transform& root, const AvatarConstant* avatar, bool useSkeletonIds,
                                    dynamic_array<TransformHierarchyEntry>& entries,
                                    memory::RuntimeBaseAllocator& allocator)
{
    CollectTransformHierarchy(root, Crc32Begin(), entries, avatar, useSkeletonIds);
    AvatarSkeletonBinding* binding = allocator.Construct<AvatarSkeletonBinding>();
    // Counts and pointers start at zero, so the record can be destroyed at any later point of a
    // bind that fails halfway.
    if (binding == nullptr)
        return nullptr;
    *binding = AvatarSkeletonBinding{0, nullptr, 0, 0, nullptr, nullptr};
    GameObject* gameObject = root.GetGameObjectPtr();
    binding->rootGameObjectID = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    return binding;
}
} // namespace

AvatarSkeletonBinding* BindAvatarSkeleton(Transform& root, const AvatarConstant* avatar,
                                          memory::RuntimeBaseAllocator& allocator)
{
    dynamic_array<TransformHierarchyEntry> entries(kMemTempAlloc);
    AvatarSkeletonBinding* binding = CreateRecord(root, avatar, true, entries, allocator);
    if (binding == nullptr)
        return nullptr;
    const Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const uint32_t count = skeleton != nullptr ? skeleton->m_Count : 0;
    // An avatar without skeleton nodes is no failure: the caller gets a valid record with no
    // transforms and a null pose.
    if (count == 0)
        return binding;
    binding->transforms = static_cast<Transform**>(allocator.Allocate(sizeof(Transform*) * count, alignof(Transform*)));
    binding->pose = CreateSkeletonPose(*skeleton, allocator);
    // nodeCount is still 0 here, so the destroy call does not walk the transform array, whose
    // contents are not set yet.
    if (binding->transforms == nullptr || binding->pose == nullptr)
    {
        DestroyAvatarSkeletonBinding(binding, allocator);
        return nullptr;
    }
    binding->nodeCount = count;
    std::memset(binding->transforms, 0, sizeof(Transform*) * count);

    // The nodes a humanoid needs: the chain down to the human root and every human bone.
    dynamic_array<uint8_t> required(kMemTempAlloc);
    required.resize_initialized(count, 0);
    const int32_t* humanToAvatar = avatar->m_HumanNodeToAvatarNode.Get();
    const uint32_t humanCount = humanToAvatar != nullptr ? avatar->m_HumanNodeToAvatarNodeCount : 0;
    // Climbs from the avatar node of the first human node to the top of the skeleton. If that node
    // is 2 and the parents are -1, 0, 1, nodes 2, 1 and 0 are marked. A negative parent ends the
    // climb.
    if (humanCount != 0)
        for (int32_t node = humanToAvatar[0]; node >= 0 && static_cast<uint32_t>(node) < count;
             node = skeleton->m_Node[node].m_ParentId)
            required[node] = 1;
    // Human bones the avatar does not map carry a negative node and are skipped.
    for (uint32_t h = 0; h < humanCount; ++h)
        if (humanToAvatar[h] >= 0 && static_cast<uint32_t>(humanToAvatar[h]) < count)
            required[humanToAvatar[h]] = 1;

    // Several transforms may resolve to the same node; the null test lets the first one in
    // collection order win.
    for (const TransformHierarchyEntry& entry : entries)
        if (entry.node >= 0 && required[entry.node] != 0 && binding->transforms[entry.node] == nullptr)
            binding->transforms[entry.node] = entry.transform;
    xform* pose = binding->pose->m_X.Get();
    // Only position and rotation are taken. Nodes without a transform, and every scale, keep what
    // CreateSkeletonPose put there.
    for (uint32_t n = 0; n < count; ++n)
        if (Transform* transform = binding->transforms[n])
        {
            const Vector3f t = transform->GetLocalPosition();
            const Quaternionf q = transform->GetLocalRotation();
            pose[n].t = float3(t.x, t.y, t.z);
            pose[n].q = float4(q.x, q.y, q.z, q.w);
            Register(transform, *binding);
        }
    return binding;
}

AvatarSkeletonBinding* BindExposedTransforms(Transform& root, const AvatarConstant* avatar,
                                             memory::RuntimeBaseAllocator& allocator)
{
    dynamic_array<TransformHierarchyEntry> entries(kMemTempAlloc);
    AvatarSkeletonBinding* binding = CreateRecord(root, avatar, false, entries, allocator);
    if (binding == nullptr)
        return nullptr;
    // The first pass only counts, so the array can be allocated at its exact size. The second pass
    // must use the same condition, or exposedCount would run past the allocation.
    uint32_t kept = 0;
    for (const TransformHierarchyEntry& entry : entries)
        if (entry.node != -1 && entry.transform->GetParent() == &root)
            ++kept;
    if (kept == 0)
        return binding;
    binding->exposed =
        static_cast<ExposedTransform*>(allocator.Allocate(sizeof(ExposedTransform) * kept, alignof(ExposedTransform)));
    if (binding->exposed == nullptr)
    {
        DestroyAvatarSkeletonBinding(binding, allocator);
        return nullptr;
    }
    for (const TransformHierarchyEntry& entry : entries)
        if (entry.node != -1 && entry.transform->GetParent() == &root)
        {
            // exposedCount grows as entries are written, so it covers initialised entries only.
            binding->exposed[binding->exposedCount++] = ExposedTransform{entry.transform, entry.node, entry.node};
            Register(entry.transform, *binding);
        }
    return binding;
}

void DestroyAvatarSkeletonBinding(AvatarSkeletonBinding* binding, memory::RuntimeBaseAllocator& allocator)
{
    if (binding == nullptr)
        return;
    // Callbacks come off first, while the arrays naming the transforms still exist. Slots already
    // nulled by the destroy event are passed over in Unregister.
    for (uint32_t i = 0; i < binding->nodeCount; ++i)
        Unregister(binding->transforms[i], *binding);
    for (uint32_t i = 0; i < binding->exposedCount; ++i)
        Unregister(binding->exposed[i].transform, *binding);
    allocator.DeallocateIfNotNull(binding->transforms);
    allocator.DeallocateIfNotNull(binding->exposed);
    if (binding->pose != nullptr)
        DestroySkeletonPose(binding->pose, allocator);
    allocator.Destroy(binding);
}

void WriteSkeletonPoseToTransforms(const AvatarSkeletonBinding& binding, const SkeletonPose& pose,
                                   uint32_t firstNode, uint64_t extraChangeBits)
{
    // The pose may have another node count than the binding; with 50 bound nodes and a pose of 40,
    // writing stops at node 40. A firstNode at or past that end writes nothing.
    const uint32_t count = binding.nodeCount < pose.m_Count ? binding.nodeCount : pose.m_Count;
    for (uint32_t n = firstNode; n < count; ++n)
        if (Transform* transform = binding.transforms[n])
        {
            const xform& x = pose.m_X[n];
            WriteLocalPosition(*transform, x.t, extraChangeBits);
            WriteLocalRotation(*transform, x.q, extraChangeBits);
        }
}
} // namespace animcore
