/*
 * Connects an animation set's transform bindings to the transforms under a root by path hash, and
 * writes evaluated values back through those connections. BindTransforms flattens the hierarchy,
 * matches each binding, may trim constant ones at the end, and registers a destroy callback on
 * each matched transform. The write functions find a value by counting bindings of its kind, so
 * binding order is a contract shared by the set, the bound array and the value arrays. The
 * transforms' event lists hold the address of the bindings block, so it must be released through
 * DestroyTransformBindings.
 */
#include "Runtime/Animation/AnimatorTransformBindings.h"
#include <cmath>
#include <cstring>
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/EulerAngles.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformType.h"
#include "Runtime/Utilities/CRC32.h"

namespace animcore
{
namespace
{
// The result is an index, into the skeleton's nodes or into the auxiliary ID array depending on
// the flag, so the two kinds must not be mixed. A missing avatar, table or hash gives -1.
int32_t FindNode(const AvatarConstant* avatar, uint32_t hash, bool useSkeletonIds)
{
    if (avatar == nullptr)
        return -1;
    if (useSkeletonIds)
    {
        const Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
        return skeleton != nullptr ? SkeletonFindNode(*skeleton, hash) : -1;
    }
    const uint32_t* ids = avatar->m_AuxiliaryArray.Get();
    for (uint32_t i = 0; ids != nullptr && i < avatar->m_AuxiliaryCount; ++i)
        if (ids[i] == hash)
            return static_cast<int32_t>(i);
    return -1;
}

void Collect(Transform& transform, uint32_t crc, bool isRoot, bool parentIsRoot,
             dynamic_array<TransformHierarchyEntry>& entries, const AvatarConstant* avatar, bool useSkeletonIds)
{
    // Holds the unfinished CRC of the path. Crc32End produces this entry's hash, while the
    // children continue from the unfinished state, so no path is hashed again from its start.
    uint32_t state = crc;
    if (!isRoot)
    {
        // Direct children of the root get no separator: child "a" hashes as "a", and its child "b"
        // adds "/b" to make "a/b".
        if (!parentIsRoot)
            Crc32Update(state, "/", "/" + 1);
        const char* name = transform.GetName();
        Crc32Update(state, name, name + std::strlen(name));
    }
    const uint32_t hash = isRoot ? 0u : Crc32End(state);
    // The entry is added before the children, so the starting transform is the first one appended.
    // BindTransforms relies on this when it treats index 0 as the root.
    entries.push_back(TransformHierarchyEntry{hash, &transform, FindNode(avatar, hash, useSkeletonIds)});
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        Collect(transform.GetChild(i), state, false, isRoot, entries, avatar, useSkeletonIds);
}

// Floats taken by one binding in the packed constant table: four for a quaternion, three for
// position, scale and Euler angles.
uint32_t ValueWidth(uint32_t kind) { return kind == kBindTransformRotation ? 4u : 3u; }

// The target's current value in the constant table's form.
void CurrentValue(Transform& transform, uint32_t kind, float out[4])
{
    // Reads the local values straight from the hierarchy's storage, the same fields that
    // WriteValue changes.
    const TransformAccess access = transform.GetTransformAccess();
    const TransformTRS& trs = access.hierarchy->localTransforms[access.index];
    switch (kind)
    {
    case kBindTransformPosition:
        std::memcpy(out, trs.translation, 3 * sizeof(float));
        break;
    case kBindTransformRotation:
        std::memcpy(out, trs.rotation, 4 * sizeof(float));
        break;
    case kBindTransformScale:
        std::memcpy(out, trs.scale, 3 * sizeof(float));
        break;
    default:
    {
        // Constants of this kind are compared in degrees, so radians are scaled by 180/pi: about
        // 1.5708 becomes 90.
        const Vector3f euler = QuaternionToEuler(trs.GetRotation(), kDefaultRotationOrder);
        out[0] = euler.x * 57.295776f;
        out[1] = euler.y * 57.295776f;
        out[2] = euler.z * 57.295776f;
        break;
    }
    }
}

void OnBoundTransformEvent(void* userData, Object* sender, int32_t eventCode)
{
    if (eventCode != kObjectWillBeDestroyedEvent)
        return;
    AnimatorTransformBindings& bindings = *static_cast<AnimatorTransformBindings*>(userData);
    // Does not stop at the first hit, because one transform can be bound several times, for
    // instance for position and rotation. The entry stays as null, since removing it would shift
    // the value slots of the bindings after it.
    for (uint32_t i = 0; i < bindings.count; ++i)
        if (static_cast<Object*>(bindings.bound[i].transform) == sender)
            bindings.bound[i].transform = nullptr;
}

void Unregister(AnimatorTransformBindings& bindings)
{
    // Destroyed transforms are already null and are skipped. Remove is repeated until it finds
    // nothing; for a transform bound more than once, the later entries have nothing left to
    // remove.
    for (uint32_t i = 0; i < bindings.count; ++i)
        if (Transform* transform = bindings.bound[i].transform)
            while (transform->GetEventList().Remove(&OnBoundTransformEvent, &bindings))
            {
            }
}

bool Store3(float* stored, const float3& v)
{
    // The comparison is exact, so even a tiny difference counts as a change, and a NaN counts as
    // one on each write.
    const bool changed = stored[0] != v.x || stored[1] != v.y || stored[2] != v.z;
    stored[0] = v.x;
    stored[1] = v.y;
    stored[2] = v.z;
    return changed;
}

// Writes one value and marks the transform and its descendants when it changed.
bool WriteValue(Transform& transform, int32_t kind, const ValueArray& values, uint32_t slot, uint64_t extra)
{
    const TransformAccess access = transform.GetTransformAccess();
    TransformHierarchy& h = *access.hierarchy;
    TransformTRS& trs = h.localTransforms[access.index];
    // nodeBits go to the transform itself and belowBits to its descendants. Only the node gets the
    // local-system bits, because the descendants' local values stay as they are.
    uint64_t nodeBits = h.selfLocalSystems | extra;
    uint64_t belowBits = extra;
    bool changed;
    if (kind == kBindTransformPosition)
    {
        changed = Store3(trs.translation, values.m_PositionValues[slot]);
        // Moving a node shifts the global positions below it but leaves rotations and scales there
        // alone.
        nodeBits |= h.globalTSystems;
        belowBits |= h.globalTSystems;
    }
    else if (kind == kBindTransformScale)
    {
        changed = Store3(trs.scale, values.m_ScaleValues[slot]);
        // Needed only for scale writes that changed something, and placed after the store so the
        // hierarchy already holds the new scale.
        if (changed)
            UpdateTransformType(h, access.index);
        nodeBits |= h.globalSSystems;
        // A parent's scale also displaces its descendants and can affect their global rotation, so
        // all three groups are marked below, but only global scale on the node.
        belowBits |= h.globalTSystems | h.globalRSystems | h.globalSSystems;
    }
    else
    {
        // Handles rotation and Euler bindings alike, as both take their value from the quaternion
        // array.
        float4 q = values.m_QuaternionValues[slot];
        const float d = Dot4(q, q);
        // Normalises before comparing, so a mere difference in length is no change: (0, 0, 0, 2)
        // has d = 4, is scaled by 0.5 and becomes the identity. A near-zero or NaN length fails
        // the test and also gives the identity, avoiding a division by zero.
        q = d > 1e-30f ? q * (1.0f / std::sqrt(d)) : float4(0.0f, 0.0f, 0.0f, 1.0f);
        changed = trs.rotation[0] != q.x || trs.rotation[1] != q.y || trs.rotation[2] != q.z || trs.rotation[3] != q.w;
        trs.rotation[0] = q.x;
        trs.rotation[1] = q.y;
        trs.rotation[2] = q.z;
        trs.rotation[3] = q.w;
        nodeBits |= h.globalRSystems;
        belowBits |= h.globalTSystems | h.globalRSystems;
    }
    if (changed)
        MarkNodeAndDescendantsChanged(h, access.index, nodeBits, belowBits);
    return changed;
}

uint32_t& Counter(uint32_t counters[3], int32_t kind)
{
    // Euler falls into the rotation counter, matching the array its value is read from. A separate
    // counter would give both kinds wrong slots.
    return counters[kind == kBindTransformPosition ? 0 : (kind == kBindTransformScale ? 2 : 1)];
}

bool SlotInRange(const ValueArray& values, int32_t kind, uint32_t slot)
{
    if (kind == kBindTransformPosition)
        return slot < values.m_PositionCount;
    if (kind == kBindTransformScale)
        return slot < values.m_ScaleCount;
    return slot < values.m_QuaternionCount;
}
} // namespace

void CollectTransformHierarchy(Transform& root, uint32_t runningHash, dynamic_array<TransformHierarchyEntry>& entries,
                               const AvatarConstant* avatar, bool useSkeletonIds)
{
    Collect(root, runningHash, true, false, entries, avatar, useSkeletonIds);
}

int32_t FindConstantBindingLimit(const AnimationSetBindings& set, const dynamic_array<int32_t>& matches,
                                 const dynamic_array<TransformHierarchyEntry>& entries)
{
    // The set lists varying bindings first and constant ones after them, so the search starts at
    // the first constant and the result is never below this count.
    const int32_t always = set.varyingTransformCount;
    int32_t limit = always;
    uint32_t offset = 0;
    for (uint32_t i = static_cast<uint32_t>(always); i < set.transformBindingCount; ++i)
    {
        const uint32_t kind = set.transformBindings[i].attribute;
        const uint32_t width = ValueWidth(kind);
        // The value table ends before this binding's data, so the scan stops and the limit found
        // so far stands.
        if (offset + width > set.constantTransformValueCount)
            break;
        if (matches[i] >= 0)
        {
            float current[4] = {0, 0, 0, 0};
            CurrentValue(*entries[matches[i]].transform, kind, current);
            // Any differing component keeps this binding and all before it. With 4 varying
            // bindings out of 8, a difference at index 5 gives a limit of 6: index 4 stays even if
            // equal, while 6 and 7 can go.
            for (uint32_t k = 0; k < width; ++k)
                if (std::fabs(current[k] - set.constantTransformValues[offset + k]) > 1e-5f)
                    limit = static_cast<int32_t>(i) + 1;
        }
        // Advances for unmatched bindings too, because their values still occupy the table. After
        // a position and a rotation the next value starts at 3 + 4 = 7.
        offset += width;
    }
    return limit;
}

AnimatorTransformBindings* BindTransforms(const AnimationSetBindings& set, Transform& root,
                                          const AvatarConstant* avatar, bool trimConstants,
                                          memory::RuntimeBaseAllocator& allocator)
{
    dynamic_array<TransformHierarchyEntry> entries(kMemTempAlloc);
    CollectTransformHierarchy(root, Crc32Begin(), entries, avatar, true);
    const bool human = avatar != nullptr && AvatarHasHuman(*avatar);
    const int32_t* avatarToHuman = avatar != nullptr ? avatar->m_AvatarNodeToHumanNode.Get() : nullptr;
    const uint32_t avatarToHumanCount = avatar != nullptr ? avatar->m_AvatarNodeToHumanNodeCount : 0;

    dynamic_array<int32_t> matches(kMemTempAlloc);
    matches.resize_uninitialized(set.transformBindingCount);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        int32_t match = -1;
        // The first entry in depth-first order wins, so among siblings of the same name only the
        // first is bound.
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e].pathHash == set.transformBindings[i].pathHash)
            {
                match = static_cast<int32_t>(e);
                break;
            }
        // Bones of a humanoid are driven by the human pose, not by generic bindings.
        if (match > 0 && human && avatarToHuman != nullptr)
        {
            // The root, entry 0, never gets here and stays bound on a humanoid. A node outside the
            // map, or mapped to -1, is not a human bone and keeps its match.
            const int32_t node = entries[match].node;
            if (node >= 0 && static_cast<uint32_t>(node) < avatarToHumanCount && avatarToHuman[node] != -1)
                match = -1;
        }
        matches[i] = match;
    }

    const int32_t kept = trimConstants ? FindConstantBindingLimit(set, matches, entries)
                                       : static_cast<int32_t>(set.transformBindingCount);
    // Header and array share one block, with the array right behind the header, so a single
    // Deallocate frees both.
    void* memory = allocator.Allocate(sizeof(AnimatorTransformBindings) + sizeof(BoundTransform) * kept, 16);
    // No callback has been registered yet, so a failed allocation leaves nothing to undo.
    if (memory == nullptr)
        return nullptr;
    AnimatorTransformBindings* bindings = static_cast<AnimatorTransformBindings*>(memory);
    bindings->count = static_cast<uint32_t>(kept);
    bindings->bound = reinterpret_cast<BoundTransform*>(bindings + 1);
    // True only when trimming was requested and no constant binding had to stay, which includes a
    // set that has none.
    bindings->trimmed = trimConstants && kept == set.varyingTransformCount;
    bindings->rootPositionIndex = bindings->rootRotationIndex = bindings->rootScaleIndex = -1;
    uint32_t counters[3] = {0, 0, 0};
    for (int32_t i = 0; i < kept; ++i)
    {
        const int32_t kind = static_cast<int32_t>(set.transformBindings[i].attribute);
        Transform* target = matches[i] >= 0 ? entries[matches[i]].transform : nullptr;
        // Unmatched bindings are stored with a null target, not dropped, so that the counters in
        // the write functions stay in step with the value arrays.
        bindings->bound[i] = BoundTransform{kind, target};
        uint32_t& counter = Counter(counters, kind);
        if (target == &root)
        {
            int32_t& rootIndex = kind == kBindTransformPosition ? bindings->rootPositionIndex
                                 : kind == kBindTransformScale  ? bindings->rootScaleIndex
                                                                : bindings->rootRotationIndex;
            // Stores the slot within the kind, not the binding index. For child position, child
            // rotation, root position, rootPositionIndex becomes 1. If the root is bound twice for
            // one kind, the later slot is kept.
            rootIndex = static_cast<int32_t>(counter);
        }
        ++counter;
        // One registration per transform is enough, since the callback clears each entry that
        // points to it.
        if (target != nullptr && !target->GetEventList().Has(&OnBoundTransformEvent, bindings))
            target->GetEventList().Add(&OnBoundTransformEvent, bindings);
    }
    return bindings;
}

void DestroyTransformBindings(AnimatorTransformBindings* bindings, memory::RuntimeBaseAllocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Must precede the deallocation, or a transform destroyed later would call back into freed
    // memory.
    Unregister(*bindings);
    allocator.Deallocate(bindings);
}

void WriteBoundTransforms(const AnimatorTransformBindings& bindings, const ValueArray& values,
                          const Transform* excluded, uint64_t extraChangeBits)
{
    uint32_t counters[3] = {0, 0, 0};
    for (uint32_t i = 0; i < bindings.count; ++i)
    {
        const BoundTransform& bound = bindings.bound[i];
        // The counter advances before the skip test, so a null, excluded or out-of-range binding
        // still uses up its slot and the following ones read the right values.
        const uint32_t slot = Counter(counters, bound.kind)++;
        if (bound.transform == nullptr || bound.transform == excluded || !SlotInRange(values, bound.kind, slot))
            continue;
        WriteValue(*bound.transform, bound.kind, values, slot, extraChangeBits);
    }
}

bool WriteRootTransform(const AnimatorTransformBindings& bindings, const ValueArray& values, Transform& root,
                        bool skipPositionAndRotation, uint64_t extraChangeBits)
{
    bool changed = false;
    // WriteValue stands to the left of the || so that an earlier change cannot short-circuit the
    // write away. A slot of -1 means the root has no such binding.
    const auto write = [&](int32_t kind, int32_t slot) {
        if (slot >= 0 && SlotInRange(values, kind, static_cast<uint32_t>(slot)))
            changed = WriteValue(root, kind, values, static_cast<uint32_t>(slot), extraChangeBits) || changed;
    };
    if (!skipPositionAndRotation)
    {
        write(kBindTransformPosition, bindings.rootPositionIndex);
        // Also covers an Euler binding on the root, which shares rootRotationIndex and the
        // quaternion array.
        write(kBindTransformRotation, bindings.rootRotationIndex);
    }
    // Scale is written even when position and rotation are skipped.
    write(kBindTransformScale, bindings.rootScaleIndex);
    return changed;
}
} // namespace animcore
