/*
 * Connects the curves of an animation set to the objects of a transform hierarchy and then moves
 * values between the two. Binding hashes the transforms' paths, matches them with the set's path
 * hashes and builds a record of targets together with a value array; defaults are read into that
 * array, and the write functions send animated values out. A transform binding does not store its
 * value slot: reading and writing both recount it per kind in binding order, so that order must
 * stay the same everywhere. Bound objects hold an event handler pointing at the record, so a
 * record has to be freed through DestroyAnimatorGenericBindings.
 */
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include "Runtime/Animation/AvatarSkeletonBinding.h"
#include "Runtime/Animation/animcore/InPlaceAllocator.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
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
// Gives the avatar node of a path hash, or -1. With skeleton IDs the skeleton is searched;
// otherwise the position of the first equal hash in the auxiliary array is the node.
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

// Walks depth first and carries the unfinished CRC down, so each path extends its parent's hash
// instead of starting again. The root stands for the empty path with hash 0, and its direct
// children get no leading separator: below the root, Hips and its child Spine hash as "Hips" and
// "Hips/Spine".
void Collect(Transform& transform, uint32_t crc, bool isRoot, bool parentIsRoot,
             dynamic_array<TransformHierarchyEntry>& entries, const AvatarConstant* avatar, bool useSkeletonIds)
{
    uint32_t state = crc;
    if (!isRoot)
    {
        static const char kSeparator[] = "/";
        if (!parentIsRoot)
            Crc32Update(state, kSeparator, kSeparator + 1);
        const char* name = transform.GetName();
        Crc32Update(state, name, name + std::strlen(name));
    }
    const uint32_t hash = isRoot ? 0u : Crc32End(state);
    // The root is pushed before its descendants and so becomes entry 0 of an empty list, which
    // MatchTransformBindings and FindRootIndices rely on. The children continue from state, not
    // from the finished hash.
    entries.push_back(TransformHierarchyEntry{hash, &transform, FindNode(avatar, hash, useSkeletonIds)});
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        Collect(transform.GetChild(i), state, false, isRoot, entries, avatar, useSkeletonIds);
}

// The number of floats a binding takes in the constant table: 4 for a quaternion, 3 for the other
// kinds, Euler angles included.
uint32_t ValueWidth(uint32_t kind) { return kind == kBindTransformRotation ? 4u : 3u; }

// The factor is 180 / pi, so 1.5707963 becomes about 90. out[3] is not written, which agrees with
// the width of 3 that ValueWidth gives.
void ToEulerDegrees(const Quaternionf& q, float out[4])
{
    const Vector3f euler = QuaternionToEuler(q, kDefaultRotationOrder);
    out[0] = euler.x * 57.295776f;
    out[1] = euler.y * 57.295776f;
    out[2] = euler.z * 57.295776f;
}

// The target's current value in the constant table's form.
void CurrentValue(Transform& transform, uint32_t kind, float out[4])
{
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
    // Kinds other than the three above are compared as Euler degrees, although the transform
    // stores a quaternion.
    default:
        ToEulerDegrees(trs.GetRotation(), out);
        break;
    }
}

// Yields the same forms as CurrentValue, but from a skeleton pose, so that
// FindConstantBindingLimit can hold either source against one table.
void PoseValue(const xform& x, uint32_t kind, float out[4])
{
    switch (kind)
    {
    case kBindTransformPosition:
        out[0] = x.t.x, out[1] = x.t.y, out[2] = x.t.z;
        break;
    case kBindTransformRotation:
        out[0] = x.q.x, out[1] = x.q.y, out[2] = x.q.z, out[3] = x.q.w;
        break;
    case kBindTransformScale:
        out[0] = x.s.x, out[1] = x.s.y, out[2] = x.s.z;
        break;
    default:
        ToEulerDegrees(Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), out);
        break;
    }
}

// Resets the whole curve and not just its target, which returns it to the state it had before
// BindProperties.
void ForgetCurve(BoundCurve* curves, uint32_t count, const Object* sender)
{
    for (uint32_t i = 0; i < count; ++i)
        if (curves[i].targetObject == sender)
            curves[i] = BoundCurve();
}

void OnBoundObjectEvent(void* userData, Object* sender, int32_t eventCode)
{
    if (eventCode != kObjectWillBeDestroyedEvent)
        return;
    AnimatorGenericBindings& bindings = *static_cast<AnimatorGenericBindings*>(userData);
    // One object can be the target of several bindings, so the search does not stop at the first
    // hit. The entry stays in the array with a null transform, because removing it would shift the
    // slots counted for the entries behind it.
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
        if (static_cast<Object*>(bindings.transforms[i].transform) == sender)
            bindings.transforms[i].transform = nullptr;
    ForgetCurve(bindings.floats, bindings.floatCount, sender);
    ForgetCurve(bindings.discretes, bindings.discreteCount, sender);
    ForgetCurve(bindings.integers, bindings.integerCount, sender);
}

void Register(Object* object, AnimatorGenericBindings& bindings)
{
    // An object with three animated properties is visited three times by ForEachBoundObject but
    // gets one handler per record.
    if (object != nullptr && !object->GetEventList().Has(&OnBoundObjectEvent, &bindings))
        object->GetEventList().Add(&OnBoundObjectEvent, &bindings);
}

void Unregister(Object* object, AnimatorGenericBindings& bindings)
{
    if (object != nullptr)
        while (object->GetEventList().Remove(&OnBoundObjectEvent, &bindings))
        {
        }
}

// Passes null pointers and repeated targets on as they come, so the visitor has to cope with both.
template <class Visit> void ForEachBoundObject(AnimatorGenericBindings& bindings, Visit visit)
{
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
        visit(static_cast<Object*>(bindings.transforms[i].transform));
    for (uint32_t i = 0; i < bindings.floatCount; ++i)
        visit(bindings.floats[i].targetObject);
    for (uint32_t i = 0; i < bindings.discreteCount; ++i)
        visit(bindings.discretes[i].targetObject);
    for (uint32_t i = 0; i < bindings.integerCount; ++i)
        visit(bindings.integers[i].targetObject);
}

// Reports whether the stored value differed, and callers mark changes by that answer. The
// comparison is exact, without a tolerance; a NaN is unequal to itself and therefore counts as a
// change each time.
bool Store3(float* stored, const float3& v)
{
    const bool changed = stored[0] != v.x || stored[1] != v.y || stored[2] != v.z;
    stored[0] = v.x;
    stored[1] = v.y;
    stored[2] = v.z;
    return changed;
}

// Picks the running count of a kind: 0 for positions, 2 for scales and 1 for the rest, since
// rotations given as Euler angles occupy quaternion slots too. Bindings in the order position,
// rotation, position, scale get slots 0, 0, 1 and 0.
uint32_t& Counter(uint32_t counters[3], int32_t kind)
{
    return counters[kind == kBindTransformPosition ? 0 : (kind == kBindTransformScale ? 2 : 1)];
}

// CreateBoundValues limits the value array to the size of the clip table, so there can be fewer
// values than bindings and a counted slot needs this check before use.
bool SlotInRange(const ValueArray& values, int32_t kind, uint32_t slot)
{
    if (kind == kBindTransformPosition)
        return slot < values.m_PositionCount;
    if (kind == kBindTransformScale)
        return slot < values.m_ScaleCount;
    return slot < values.m_QuaternionCount;
}

bool WriteValue(Transform& transform, int32_t kind, const ValueArray& values, uint32_t slot, uint64_t extra)
{
    if (kind == kBindTransformPosition)
        return WriteLocalPosition(transform, values.m_PositionValues[slot], extra);
    if (kind == kBindTransformScale)
        return WriteLocalScale(transform, values.m_ScaleValues[slot], extra);
    return WriteLocalRotation(transform, values.m_QuaternionValues[slot], extra);
}

// Each binding's first hierarchy entry of its path (-1 = none); the bones a humanoid drives
// through its human pose are left to it.
void MatchTransformBindings(const AnimationSetBindings& set, const dynamic_array<TransformHierarchyEntry>& entries,
                            const AvatarConstant* avatar, dynamic_array<int32_t>& matches)
{
    const bool human = avatar != nullptr && AvatarHasHuman(*avatar);
    const int32_t* avatarToHuman = avatar != nullptr ? avatar->m_AvatarNodeToHumanNode.Get() : nullptr;
    const uint32_t avatarToHumanCount = avatar != nullptr ? avatar->m_AvatarNodeToHumanNodeCount : 0;
    matches.resize_uninitialized(set.transformBindingCount);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        int32_t match = -1;
        // The first equal hash wins. Of two siblings with the same name, the one that comes
        // earlier in depth-first order is bound and the other is never reached.
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e].pathHash == set.transformBindings[i].pathHash)
            {
                match = static_cast<int32_t>(e);
                break;
            }
        // The root, entry 0, stays matched even if its node maps to a human node. For the other
        // entries a mapping different from -1 means that the human pose drives the bone, so the
        // binding is given up.
        if (match > 0 && human && avatarToHuman != nullptr)
        {
            const int32_t node = entries[match].node;
            if (node >= 0 && static_cast<uint32_t>(node) < avatarToHumanCount && avatarToHuman[node] != -1)
                match = -1;
        }
        matches[i] = match;
    }
}

// Counts slots per kind just as the writers do and notes the slot of a binding matched to entry 0.
// For position on the root, rotation on a child and rotation on the root, rootPositionIndex
// becomes 0 and rootRotationIndex 1. A kind without a root binding keeps the -1 set by
// AllocateBindings.
void FindRootIndices(const AnimationSetBindings& set, int32_t kept, const dynamic_array<int32_t>& matches,
                     AnimatorGenericBindings& bindings)
{
    uint32_t counters[3] = {0, 0, 0};
    for (int32_t i = 0; i < kept; ++i)
    {
        const int32_t kind = static_cast<int32_t>(set.transformBindings[i].attribute);
        uint32_t& counter = Counter(counters, kind);
        if (matches[i] == 0)
        {
            int32_t& rootIndex = kind == kBindTransformPosition ? bindings.rootPositionIndex
                                 : kind == kBindTransformScale  ? bindings.rootScaleIndex
                                                                : bindings.rootRotationIndex;
            rootIndex = static_cast<int32_t>(counter);
        }
        ++counter;
    }
}

// The record and its arrays in one allocation.
AnimatorGenericBindings* AllocateBindings(uint32_t transforms, uint32_t floats, uint32_t discretes,
                                          uint32_t integers, uint32_t exposed,
                                          memory::RuntimeBaseAllocator& allocator)
{
    // The added 64, 16 and 3 * 16 bytes are room for alignment: the record, the transforms and the
    // three curve arrays. The exposed bytes need none. Another array in the block needs both its
    // size and its padding added here.
    const size_t size = sizeof(AnimatorGenericBindings) + 64 + sizeof(BoundTransform) * transforms + 16 +
                        sizeof(BoundCurve) * (static_cast<size_t>(floats) + discretes + integers) + 3 * 16 + exposed;
    void* memory = allocator.Allocate(size, 64);
    if (memory == nullptr)
        return nullptr;
    memory::InPlaceAllocator block(memory, size);
    AnimatorGenericBindings* b = new (block.Allocate(sizeof(AnimatorGenericBindings), 64)) AnimatorGenericBindings();
    b->transformCount = transforms;
    // Unlike the curves, these entries are not initialised; the caller has to fill them before
    // anything walks over the record.
    b->transforms = static_cast<BoundTransform*>(block.Allocate(sizeof(BoundTransform) * transforms, 16));
    const auto curves = [&block](uint32_t count) {
        BoundCurve* array = static_cast<BoundCurve*>(block.Allocate(sizeof(BoundCurve) * count, 16));
        for (uint32_t i = 0; i < count; ++i)
            new (array + i) BoundCurve();
        return array;
    };
    b->floatCount = floats;
    b->floats = curves(floats);
    b->discreteCount = discretes;
    b->discretes = curves(discretes);
    b->integerCount = integers;
    b->integers = curves(integers);
    b->exposedCount = exposed;
    b->exposedScaled = static_cast<uint8_t*>(block.Allocate(exposed, 1));
    if (exposed != 0)
        std::memset(b->exposedScaled, 0, exposed);
    b->trimmed = false;
    b->rootPositionIndex = b->rootRotationIndex = b->rootScaleIndex = -1;
    // Null members let DestroyBoundValues work on a record whose CreateBoundValues stopped half
    // way.
    b->boundValues = AnimatorBoundValues{nullptr, nullptr, 0, nullptr};
    return b;
}

// Property bindings of each family, each on the transform its path names (target of -1 = none).
template <class FindTarget>
void BindProperties(const AnimationSetBindings& set, AnimatorGenericBindings& b, FindTarget findTarget)
{
    // Without a cache the curves simply stay unbound and the record is still usable. The same
    // holds for a single curve whose path finds no transform: it keeps its index, because value i
    // belongs to curve i.
    GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    if (cache == nullptr)
        return;
    for (uint32_t i = 0; i < b.floatCount; ++i)
        if (Transform* target = findTarget(set.genericBindings[i].path))
            cache->BindGeneric(set.genericBindings[i], *target, b.floats[i]);
    for (uint32_t i = 0; i < b.discreteCount; ++i)
        if (Transform* target = findTarget(set.enumBindings[i].path))
            cache->BindGeneric(set.enumBindings[i], *target, b.discretes[i]);
    for (uint32_t i = 0; i < b.integerCount; ++i)
        if (Transform* target = findTarget(set.pptrBindings[i].path))
            cache->BindScriptOrCustom(set.pptrBindings[i], *target, b.integers[i]);
}

// The constant of the kept values, its value array and the node slots. nodeOf gives a transform
// binding's avatar node (-1 = none).
template <class NodeOf>
bool CreateBoundValues(const AnimationSetBindings& set, int32_t kept, const AvatarConstant* avatar,
                       AnimatorGenericBindings& b, NodeOf nodeOf, memory::RuntimeBaseAllocator& allocator)
{
    const ValueArrayConstant* full = set.clipTable != nullptr ? set.clipTable->valueArrayConstant : nullptr;
    const uint32_t generic = set.genericBindingCount + set.enumBindingCount + set.pptrBindingCount;
    // Trimming takes transform bindings off the end, so a smaller count is enough to leave them
    // out. With 5 property bindings and 8 transform bindings kept out of 20, a clone of 13 values
    // is requested, or fewer if the table is smaller.
    uint32_t count = generic + static_cast<uint32_t>(kept);
    if (full != nullptr && count > full->m_Count)
        count = full->m_Count;
    AnimatorBoundValues& bound = b.boundValues;
    // Without a clip table an empty constant takes its place, so the steps below work on zero
    // values instead of a null pointer.
    bound.constant = full != nullptr ? CloneValueArrayConstant(full, count, allocator)
                                     : CreateValueArrayConstantOfType(kFloatType, 0, allocator);
    if (bound.constant == nullptr)
        return false;
    bound.values = CreateValueArray(bound.constant, allocator);
    const Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    bound.nodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    if (bound.nodeCount != 0)
    {
        bound.nodeBindings = static_cast<AvatarNodeBinding*>(
            allocator.Allocate(sizeof(AvatarNodeBinding) * bound.nodeCount, alignof(AvatarNodeBinding)));
        // What exists by now stays in bound; both callers answer a false result with
        // DestroyAnimatorGenericBindings, which frees it.
        if (bound.nodeBindings == nullptr)
            return false;
        for (uint32_t n = 0; n < bound.nodeCount; ++n)
            bound.nodeBindings[n] = AvatarNodeBinding{-1, -1, -1};
        uint32_t counters[3] = {0, 0, 0};
        for (int32_t i = 0; i < kept; ++i)
        {
            const int32_t kind = static_cast<int32_t>(set.transformBindings[i].attribute);
            // The slot is taken before the node is tested. A binding without a node still uses up
            // its slot, and counting it later would shift the bindings behind it.
            const int32_t slot = static_cast<int32_t>(Counter(counters, kind)++);
            const int32_t node = nodeOf(i);
            if (node < 0 || static_cast<uint32_t>(node) >= bound.nodeCount)
                continue;
            AvatarNodeBinding& triple = bound.nodeBindings[node];
            (kind == kBindTransformPosition ? triple.positionIndex
             : kind == kBindTransformScale  ? triple.scaleIndex
                                            : triple.rotationIndex) = slot;
        }
    }
    return bound.values != nullptr;
}

void DestroyBoundValues(AnimatorBoundValues& bound, memory::RuntimeBaseAllocator& allocator)
{
    // The values go before the constant they were created from. The reset at the end leaves
    // nothing for a second call to free.
    if (bound.values != nullptr)
        DestroyValueArray(bound.values, allocator);
    if (bound.constant != nullptr)
        DestroyValueArrayConstant(bound.constant, allocator);
    allocator.DeallocateIfNotNull(bound.nodeBindings);
    bound = AnimatorBoundValues{nullptr, nullptr, 0, nullptr};
}

bool IsBound(const BoundCurve& curve)
{
    return curve.bindType != kUnbound;
}

// Writes one family of properties, telling each changed target once per run.
template <class Set> void WriteRuns(const BoundCurve* curves, uint32_t count, Set set)
{
    // Only neighbouring curves with the same target share a notification: changed curves on A, A,
    // B, A notify A, B and A again.
    Object* runTarget = nullptr;
    bool runChanged = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const BoundCurve& curve = curves[i];
        // An unbound curve is skipped before the targets are compared, so it does not split a run.
        if (!IsBound(curve))
            continue;
        if (curve.targetObject != runTarget)
        {
            if (runChanged && runTarget != nullptr)
                GenericAnimationBindingCache::NotifyBoundObjectAnimated(*runTarget);
            runTarget = curve.targetObject;
            runChanged = false;
        }
        // The call to set stands first on purpose of evaluation order: with runChanged on the
        // left, the || would skip the write once a value in the run had changed.
        runChanged = set(curve, i) || runChanged;
    }
    // The last run has no following target to close it, so it is reported here.
    if (runChanged && runTarget != nullptr)
        GenericAnimationBindingCache::NotifyBoundObjectAnimated(*runTarget);
}

} // namespace

// Appends to entries without clearing it. The root's own name is not hashed; runningHash is what
// its children's paths extend, so Crc32Begin() gives paths relative to the root.
void CollectTransformHierarchy(Transform& root, uint32_t runningHash, dynamic_array<TransformHierarchyEntry>& entries,
                               const AvatarConstant* avatar, bool useSkeletonIds)
{
    Collect(root, runningHash, true, false, entries, avatar, useSkeletonIds);
}

// Returns how many leading transform bindings must be kept. The varying ones come first and are
// kept in full; of the constant ones, everything up to the last whose table value differs from the
// target's present value by more than 1e-5 stays. With 4 varying and 3 constant bindings of which
// only the second constant one differs, the result is 6: the equal one before it stays too,
// because only a tail can be cut.
int32_t FindConstantBindingLimit(const AnimationSetBindings& set, Transform* const* targets, const int32_t* nodes,
                                 const SkeletonPose* avatarPose)
{
    const int32_t always = set.varyingTransformCount;
    int32_t limit = always;
    uint32_t offset = 0;
    for (uint32_t i = static_cast<uint32_t>(always); i < set.transformBindingCount; ++i)
    {
        const uint32_t kind = set.transformBindings[i].attribute;
        const uint32_t width = ValueWidth(kind);
        if (offset + width > set.constantTransformValueCount)
            break;
        float current[4] = {0, 0, 0, 0};
        bool hasTarget = false;
        // One source is used per call: the scene's transforms when avatarPose is null, otherwise
        // the pose. The array of the other source is not read and may be null. A binding without a
        // target cannot raise the limit.
        if (avatarPose == nullptr && targets[i] != nullptr)
        {
            CurrentValue(*targets[i], kind, current);
            hasTarget = true;
        }
        else if (avatarPose != nullptr && nodes[i] >= 0 && static_cast<uint32_t>(nodes[i]) < avatarPose->m_Count)
        {
            PoseValue(avatarPose->m_X[nodes[i]], kind, current);
            hasTarget = true;
        }
        if (hasTarget)
            for (uint32_t k = 0; k < width; ++k)
                if (std::fabs(current[k] - set.constantTransformValues[offset + k]) > 1e-5f)
                    limit = static_cast<int32_t>(i) + 1;
        // Advances past bindings without a target as well, since the table has room for them too.
        // Constant position, rotation and scale bindings in this order start at floats 0, 3 and 7.
        offset += width;
    }
    return limit;
}

// Binds a hierarchy whose bones exist as transforms. Matching comes before allocation because
// trimming needs the targets and decides the size of the record. Defaults are read last, as they
// need both the bound targets and the value array. When memory runs out, what was built is freed
// and null is returned.
AnimatorGenericBindings* BindGenericAnimation(const AnimationSetBindings& set, Transform& root,
                                              const AvatarConstant* avatar, bool trimConstants,
                                              memory::RuntimeBaseAllocator& allocator)
{
    dynamic_array<TransformHierarchyEntry> entries(kMemTempAlloc);
    CollectTransformHierarchy(root, Crc32Begin(), entries, avatar, true);
    dynamic_array<int32_t> matches(kMemTempAlloc);
    MatchTransformBindings(set, entries, avatar, matches);
    dynamic_array<Transform*> targets(kMemTempAlloc);
    targets.resize_uninitialized(set.transformBindingCount);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
        targets[i] = matches[i] >= 0 ? entries[matches[i]].transform : nullptr;
    const int32_t kept = trimConstants ? FindConstantBindingLimit(set, targets.data(), nullptr, nullptr)
                                       : static_cast<int32_t>(set.transformBindingCount);

    AnimatorGenericBindings* b = AllocateBindings(static_cast<uint32_t>(kept), set.genericBindingCount,
                                                  set.enumBindingCount, set.pptrBindingCount, 0, allocator);
    if (b == nullptr)
        return nullptr;
    // True when trimming was requested and no constant binding had to stay, which includes a set
    // that has none. If even one is kept, the record does not count as trimmed.
    b->trimmed = trimConstants && kept == set.varyingTransformCount;
    for (int32_t i = 0; i < kept; ++i)
        b->transforms[i] = BoundTransform{static_cast<int32_t>(set.transformBindings[i].attribute), targets[i]};
    FindRootIndices(set, kept, matches, *b);
    // Path hash 0 needs no special case here, because the root's entry carries that hash and comes
    // first.
    BindProperties(set, *b, [&entries](uint32_t path) -> Transform* {
        for (const TransformHierarchyEntry& entry : entries)
            if (entry.pathHash == path)
                return entry.transform;
        return nullptr;
    });
    const auto nodeOf = [&](int32_t i) { return matches[i] >= 0 ? entries[matches[i]].node : -1; };
    if (!CreateBoundValues(set, kept, avatar, *b, nodeOf, allocator))
    {
        // No handlers have been added yet at this point, so the unregistering inside finds nothing
        // to remove.
        DestroyAnimatorGenericBindings(b, allocator);
        return nullptr;
    }
    ForEachBoundObject(*b, [b](Object* object) { Register(object, *b); });
    ReadBoundDefaultValues(*b, avatar, true);
    return b;
}

// Binds a hierarchy whose bones are driven as skeleton nodes instead of transforms. The record
// therefore holds no BoundTransform; the node bindings of the value array say where a node's
// values lie. Scene objects are still needed for the properties, and the root keeps its own slot
// indices.
AnimatorGenericBindings* BindGenericAnimationOptimized(const AnimationSetBindings& set, Transform& root,
                                                       const AvatarConstant& avatar,
                                                       const AvatarSkeletonBinding& exposed, bool trimConstants,
                                                       memory::RuntimeBaseAllocator& allocator)
{
    dynamic_array<TransformHierarchyEntry> entries(kMemTempAlloc);
    CollectTransformHierarchy(root, Crc32Begin(), entries, &avatar, false);
    dynamic_array<int32_t> matches(kMemTempAlloc);
    // These matches serve only FindRootIndices. The targets of the transform bindings are looked
    // up in the skeleton below.
    MatchTransformBindings(set, entries, &avatar, matches);
    const SkeletonPose* avatarPose = avatar.m_AvatarSkeletonPose.Get();
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const bool human = AvatarHasHuman(avatar);
    const int32_t* avatarToHuman = avatar.m_AvatarNodeToHumanNode.Get();
    // Applies the rule of MatchTransformBindings to a skeleton node. Nodes beyond the end of the
    // map count as not driven by the human pose.
    const auto drivenByHuman = [&](int32_t node) {
        return human && avatarToHuman != nullptr && node >= 0 &&
               static_cast<uint32_t>(node) < avatar.m_AvatarNodeToHumanNodeCount && avatarToHuman[node] != -1;
    };
    // Transforms are driven through the skeleton: each binding's target is its node, bones of the
    // human pose excepted.
    dynamic_array<int32_t> nodes(kMemTempAlloc);
    nodes.resize_uninitialized(set.transformBindingCount);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        const int32_t node = skeleton != nullptr ? SkeletonFindNode(*skeleton, set.transformBindings[i].pathHash) : -1;
        nodes[i] = drivenByHuman(node) ? -1 : node;
    }
    // Without an avatar pose there is nothing to compare the constant values with, so trimming is
    // given up and all bindings are kept.
    const int32_t kept = trimConstants && avatarPose != nullptr
                             ? FindConstantBindingLimit(set, nullptr, nodes.data(), avatarPose)
                             : static_cast<int32_t>(set.transformBindingCount);

    AnimatorGenericBindings* b = AllocateBindings(0, set.genericBindingCount, set.enumBindingCount,
                                                  set.pptrBindingCount, exposed.exposedCount, allocator);
    if (b == nullptr)
        return nullptr;
    b->trimmed = trimConstants && kept == set.varyingTransformCount;
    FindRootIndices(set, kept, matches, *b);

    // Scale reaches a node's children: mark the scaled nodes, then pass the mark down the skeleton,
    // except into the bones the human pose drives.
    const uint32_t nodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    if (nodeCount != 0 && b->exposedCount != 0)
    {
        dynamic_array<uint8_t> scaled(kMemTempAlloc);
        scaled.resize_initialized(nodeCount, 0);
        for (int32_t i = 0; i < kept; ++i)
            if (set.transformBindings[i].attribute == kBindTransformScale && nodes[i] >= 0)
                scaled[nodes[i]] = 1;
        // One upward pass is enough as long as a parent has a lower index than its children. In a
        // chain 0-1-2-3 with a scale on node 1, nodes 1, 2 and 3 end up marked; if the human pose
        // drives node 2, its mark is cleared and node 3 inherits nothing from it.
        for (uint32_t n = 1; n < nodeCount; ++n)
        {
            const int32_t parent = skeleton->m_Node[n].m_ParentId;
            if (drivenByHuman(static_cast<int32_t>(n)))
                scaled[n] = 0;
            else if (parent >= 0 && scaled[parent] != 0)
                scaled[n] = 1;
        }
        for (uint32_t e = 0; e < b->exposedCount; ++e)
        {
            // An exposed entry without a node in the skeleton counts as unscaled.
            const int32_t node = exposed.exposed[e].node;
            b->exposedScaled[e] = node >= 0 && static_cast<uint32_t>(node) < nodeCount ? scaled[node] : 0;
        }
    }

    // Properties find their target through the skeleton: the binding's node, then the first
    // exposed entry of that node.
    BindProperties(set, *b, [&](uint32_t path) -> Transform* {
        // The root is answered directly, so its properties can be bound even when there is no
        // skeleton.
        if (path == 0)
            return &root;
        const int32_t node = skeleton != nullptr ? SkeletonFindNode(*skeleton, path) : -1;
        if (node < 0)
            return nullptr;
        for (const TransformHierarchyEntry& entry : entries)
            if (entry.node == node)
                return entry.transform;
        return nullptr;
    });
    const auto nodeOf = [&nodes](int32_t i) { return nodes[i]; };
    if (!CreateBoundValues(set, kept, &avatar, *b, nodeOf, allocator))
    {
        DestroyAnimatorGenericBindings(b, allocator);
        return nullptr;
    }
    ForEachBoundObject(*b, [b](Object* object) { Register(object, *b); });
    ReadBoundDefaultValues(*b, &avatar, false);
    return b;
}

// Handlers are removed first, while the record's pointers can still be read. The transform, curve
// and exposed arrays share the record's allocation and go with the final Deallocate; the value
// array, its constant and the node bindings were allocated separately and are freed before it.
// Null is accepted.
void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, memory::RuntimeBaseAllocator& allocator)
{
    if (bindings == nullptr)
        return;
    ForEachBoundObject(*bindings, [bindings](Object* object) { Unregister(object, *bindings); });
    DestroyBoundValues(bindings->boundValues, allocator);
    allocator.Deallocate(bindings);
}

// Fills the value array with what the targets hold now, leaving the slots of missing or unbound
// targets as they are. With fromScene false the avatar's rest pose supplies the transform values,
// and for a record from BindGenericAnimationOptimized the transform loop has nothing to do.
void ReadBoundDefaultValues(AnimatorGenericBindings& bindings, const AvatarConstant* avatar, bool fromScene)
{
    ValueArray* values = bindings.boundValues.values;
    if (values == nullptr)
        return;
    if (!fromScene)
    {
        // The transforms of the flattened bones do not exist; the properties still live in the scene.
        const Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
        const SkeletonPose* pose = avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
        // Node bindings are indexed by skeleton node, so they are used only if they were made for
        // a skeleton of this size and the pose covers all of its nodes.
        if (skeleton != nullptr && pose != nullptr && bindings.boundValues.nodeBindings != nullptr &&
            pose->m_Count >= skeleton->m_Count && bindings.boundValues.nodeCount == skeleton->m_Count)
            SkeletonPoseToValues(*skeleton, *pose, bindings.boundValues.nodeBindings, *values);
    }
    uint32_t counters[3] = {0, 0, 0};
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
    {
        const BoundTransform& bound = bindings.transforms[i];
        // Counted even when the transform is gone: if the first of two position targets was
        // destroyed, the second still reads into slot 1.
        const uint32_t slot = Counter(counters, bound.kind)++;
        if (bound.transform == nullptr || !SlotInRange(*values, bound.kind, slot))
            continue;
        const TransformAccess access = bound.transform->GetTransformAccess();
        const TransformTRS& trs = access.hierarchy->localTransforms[access.index];
        if (bound.kind == kBindTransformPosition)
            values->m_PositionValues[slot] = float3(trs.translation[0], trs.translation[1], trs.translation[2]);
        else if (bound.kind == kBindTransformScale)
            values->m_ScaleValues[slot] = float3(trs.scale[0], trs.scale[1], trs.scale[2]);
        else
            values->m_QuaternionValues[slot] = float4(trs.rotation[0], trs.rotation[1], trs.rotation[2], trs.rotation[3]);
    }
    for (uint32_t i = 0; i < bindings.floatCount && i < values->m_FloatCount; ++i)
        if (IsBound(bindings.floats[i]))
            values->m_FloatValues[i] = GenericAnimationBindingCache::GetFloatValue(bindings.floats[i]);
    // Discrete values pass through the binding cache as floats, and the cast drops any fraction,
    // so 2.7 is stored as 2.
    for (uint32_t i = 0; i < bindings.discreteCount && i < values->m_IntCount; ++i)
        if (IsBound(bindings.discretes[i]))
            values->m_IntValues[i] =
                static_cast<int32_t>(GenericAnimationBindingCache::GetFloatValue(bindings.discretes[i]));
    // Discretes and integers share the int array, with the integers directly behind. After 3
    // discretes, integer curve 0 uses m_IntValues[3].
    for (uint32_t i = 0; i < bindings.integerCount && bindings.discreteCount + i < values->m_IntCount; ++i)
        if (IsBound(bindings.integers[i]))
            values->m_IntValues[bindings.discreteCount + i] =
                GenericAnimationBindingCache::GetPPtrValue(bindings.integers[i]);
}

namespace
{
// The change marks of one hierarchy's writes. Marked one by one, each write of a bone walks all
// of its descendants again: a chain of bones written top down walks its lower bones once per bone
// above them. A small hierarchy's marks are gathered per node instead and laid down in one walk
// along its depth-first chain. Marks only OR bits in, so the bits, the combined bits and the change
// count end as the one-by-one marking leaves them.
class ChangeMarks
{
public:
    // Marks go straight into hierarchies too large for the per-node records.
    void Begin(TransformHierarchy* hierarchy)
    {
        // Gathered marks belong to m_Hierarchy, so they must be laid down before it is replaced.
        Flush();
        m_Hierarchy = hierarchy;
        m_Gathered = hierarchy != nullptr && hierarchy->capacity <= kNodes;
    }

    void Add(TransformHierarchy& h, uint32_t node, uint64_t nodeMask, uint64_t descendantMask)
    {
        // The per-node records describe one hierarchy at a time; a write into any other one is
        // marked at once.
        if (&h != m_Hierarchy || !m_Gathered)
        {
            MarkNodeAndDescendantsChanged(h, node, nodeMask, descendantMask);
            return;
        }
        // Only the hierarchy's nodes are read back.
        if (m_Count == 0)
            for (uint32_t i = 0; i < h.capacity; ++i)
                m_NodeBits[i] = m_DescendantBits[i] = 0;
        // Several writes to one node merge into one record, yet each is counted. Position,
        // rotation and scale of a bone make one pair of masks and raise m_Count by 3, which Flush
        // adds to changeEpoch.
        m_NodeBits[node] |= nodeMask;
        m_DescendantBits[node] |= descendantMask;
        ++m_Count;
    }

    // There is no destructor that does this, so gathered marks are lost unless a Flush or another
    // Begin follows the last Add.
    void Flush()
    {
        if (m_Count == 0)
            return;
        TransformHierarchy& h = *m_Hierarchy;
        // Open subtrees: where each ends along the chain and the bits its nodes take.
        uint32_t ends[kNodes];
        uint64_t inherited[kNodes];
        uint32_t depth = 0;
        uint64_t combined = 0;
        // The count includes the node itself, so the root's value is the length of the whole
        // depth-first chain.
        const uint32_t used = h.deepChildCount[0];
        int32_t node = 0;
        for (uint32_t place = 0; place < used && node >= 0; ++place)
        {
            // A subtree that starts at place 2 with a count of 3 covers places 2 to 4, has end 5
            // and is closed on reaching place 5. Nested subtrees can end at the same place, hence
            // the loop.
            while (depth > 0 && ends[depth - 1] <= place)
                --depth;
            // The innermost open subtree is enough, since its bits already include those of the
            // subtrees around it. A node takes these and its own marks, limited to the systems
            // interested in it.
            const uint64_t from = depth > 0 ? inherited[depth - 1] : 0;
            const uint64_t bits = h.systemInterested[node] & (from | m_NodeBits[node]);
            h.systemChanged[node] |= bits;
            combined |= bits;
            // A subtree is opened only if it brings bits that its nodes do not already inherit.
            // This comes after the node's own bits were computed, so the descendant mask does not
            // reach the node that carries it.
            if ((m_DescendantBits[node] & ~from) != 0 && depth < kNodes)
            {
                ends[depth] = place + h.deepChildCount[node];
                inherited[depth] = from | m_DescendantBits[node];
                ++depth;
            }
            node = h.nextIndices[node];
        }
        h.combinedSystemChanged |= combined;
        h.changeEpoch += m_Count;
        m_Count = 0;
    }

private:
    // This also sizes the stacks in Flush. Hierarchies with more nodes are not gathered, so the
    // depth cannot exceed it.
    static constexpr uint32_t kNodes = 64;
    TransformHierarchy* m_Hierarchy = nullptr;
    bool m_Gathered = false;
    uint32_t m_Count = 0;
    // Not initialised here: the first Add after a Flush clears both arrays up to the hierarchy's
    // capacity.
    uint64_t m_NodeBits[kNodes];
    uint64_t m_DescendantBits[kNodes];
};

void MarkNow(TransformHierarchy& h, uint32_t node, uint64_t nodeMask, uint64_t descendantMask, ChangeMarks* marks)
{
    if (marks != nullptr)
        marks->Add(h, node, nodeMask, descendantMask);
    else
        MarkNodeAndDescendantsChanged(h, node, nodeMask, descendantMask);
}

bool WriteLocalPositionAt(const TransformAccess& access, const float3& position, uint64_t extra,
                          ChangeMarks* marks = nullptr)
{
    TransformHierarchy& h = *access.hierarchy;
    if (!Store3(h.localTransforms[access.index].translation, position))
        return false;
    // Systems watching local values hear of the node itself. Below it the local values stay the
    // same and only global positions move, so the descendants get the smaller mask.
    MarkNow(h, access.index, h.selfLocalSystems | extra | h.globalTSystems, extra | h.globalTSystems, marks);
    return true;
}

bool WriteLocalRotationAt(const TransformAccess& access, const float4& rotation, uint64_t extra,
                          ChangeMarks* marks = nullptr)
{
    TransformHierarchy& h = *access.hierarchy;
    TransformTRS& trs = h.localTransforms[access.index];
    const float d = Dot4(rotation, rotation);
    // Normalising before the comparison means that (0, 0, 0, 2) is stored as (0, 0, 0, 1) and is
    // no change if that was there already. A squared length of 1e-30 or less, or a NaN, fails the
    // test and gives the identity instead of a division by almost zero.
    const float4 q = d > 1e-30f ? rotation * (1.0f / std::sqrt(d)) : float4(0.0f, 0.0f, 0.0f, 1.0f);
    const bool changed =
        trs.rotation[0] != q.x || trs.rotation[1] != q.y || trs.rotation[2] != q.z || trs.rotation[3] != q.w;
    trs.rotation[0] = q.x;
    trs.rotation[1] = q.y;
    trs.rotation[2] = q.z;
    trs.rotation[3] = q.w;
    // Turning a node swings its descendants around it, so their global positions are marked along
    // with their rotations. The node's own position does not move.
    if (changed)
        MarkNow(h, access.index, h.selfLocalSystems | extra | h.globalRSystems,
                extra | h.globalTSystems | h.globalRSystems, marks);
    return changed;
}

bool WriteLocalScaleAt(const TransformAccess& access, const float3& scale, uint64_t extra,
                       ChangeMarks* marks = nullptr)
{
    TransformHierarchy& h = *access.hierarchy;
    if (!Store3(h.localTransforms[access.index].scale, scale))
        return false;
    // Of the three writes this is the one that also updates the transform type, after the new
    // scale is stored. Descendants are then marked for position, rotation and scale, as a parent's
    // scale can affect all three.
    UpdateTransformType(h, access.index);
    MarkNow(h, access.index, h.selfLocalSystems | extra | h.globalSSystems,
            extra | h.globalTSystems | h.globalRSystems | h.globalSSystems, marks);
    return true;
}
} // namespace

// The single writes go through GetTransformAccess and lay their marks down at once.
// WriteBoundTransforms instead takes unsynchronised access, waits on the fence itself and gathers
// the marks.
bool WriteLocalPosition(Transform& transform, const float3& position, uint64_t extra)
{
    return WriteLocalPositionAt(transform.GetTransformAccess(), position, extra);
}

bool WriteLocalRotation(Transform& transform, const float4& rotation, uint64_t extra)
{
    return WriteLocalRotationAt(transform.GetTransformAccess(), rotation, extra);
}

bool WriteLocalScale(Transform& transform, const float3& scale, uint64_t extra)
{
    return WriteLocalScaleAt(transform.GetTransformAccess(), scale, extra);
}

namespace
{
void PrefetchLines(const void* begin, size_t bytes)
{
    const char* p = static_cast<const char*>(begin);
    if (p == nullptr || bytes == 0)
        return;
    for (size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(p + offset);
    // The start may lie in the middle of a line, and steps of 64 can then miss the last one. For
    // 100 bytes starting at byte 60 of a line, the loop touches bytes 60 and 124, while byte 159
    // lies in a third line.
    __builtin_prefetch(p + bytes - 1);
}
} // namespace

void PrefetchTransformRecord(const Transform* transform)
{
    // Its hierarchy and index lie in the line holding byte 64.
    __builtin_prefetch(reinterpret_cast<const char*>(transform) + 64);
}

// The work is split because the second stage reads the transform pointers out of the array that
// stage 0 fetches. Doing both in one call would wait for that array.
void PrefetchBoundTransforms(const AnimatorGenericBindings& bindings, int32_t stage)
{
    if (stage == 0)
    {
        PrefetchLines(bindings.transforms, bindings.transformCount * sizeof(BoundTransform));
        return;
    }
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
        if (const Transform* transform = bindings.transforms[i].transform)
            PrefetchTransformRecord(transform);
}

void PrefetchHierarchyNodes(const TransformHierarchy& hierarchy, uint32_t nodes, int32_t stage)
{
    // The array pointers used by the later stage are members of the hierarchy, so the record
    // itself has to be fetched in an earlier call.
    if (stage == 0)
    {
        PrefetchLines(&hierarchy, sizeof(TransformHierarchy));
        return;
    }
    // What writing a pose into the first nodes reads: the local values and the change bits.
    const size_t n = std::min(nodes, hierarchy.capacity);
    PrefetchLines(hierarchy.localTransforms, n * sizeof(TransformTRS));
    PrefetchLines(hierarchy.systemChanged, n * sizeof(uint64_t));
    PrefetchLines(hierarchy.systemInterested, n * sizeof(uint64_t));
    PrefetchLines(hierarchy.nextIndices, n * sizeof(int32_t));
    PrefetchLines(hierarchy.deepChildCount, n * sizeof(uint32_t));
    PrefetchLines(hierarchy.parentIndices, n * sizeof(int32_t));
}

void WriteBoundTransforms(const AnimatorGenericBindings& bindings, const ValueArray& values,
                          const Transform* excluded, uint64_t extraChangeBits)
{
    // The transforms lie apart in memory: their places are read for a run of them first, so that
    // the loads overlap instead of each write waiting for its own.
    constexpr uint32_t kRun = 16;
    TransformAccess accesses[kRun];
    uint32_t counters[3] = {0, 0, 0};
    // The bound transforms nearly all share one hierarchy: its jobs are waited for once.
    const TransformHierarchy* synced = nullptr;
    ChangeMarks marks;
    for (uint32_t first = 0; first < bindings.transformCount; first += kRun)
    {
        const uint32_t end = std::min(bindings.transformCount, first + kRun);
        for (uint32_t i = first; i < end; ++i)
        {
            const Transform* transform = bindings.transforms[i].transform;
            // Access is taken without waiting for the hierarchy's jobs. This pass uses it only to
            // compute an address to prefetch; the values are touched after the fence in the second
            // pass.
            accesses[i - first] = transform != nullptr ? transform->GetTransformAccessNoSync() : TransformAccess{};
            if (accesses[i - first].hierarchy != nullptr)
                __builtin_prefetch(&accesses[i - first].hierarchy->localTransforms[accesses[i - first].index], 1);
        }
        for (uint32_t i = first; i < end; ++i)
        {
            const BoundTransform& bound = bindings.transforms[i];
            // The counters live outside the runs, so entry 16 goes on where entry 15 stopped. They
            // advance before the test below, because excluded and destroyed transforms keep their
            // slots.
            const uint32_t slot = Counter(counters, bound.kind)++;
            if (bound.transform == nullptr || bound.transform == excluded || !SlotInRange(values, bound.kind, slot))
                continue;
            const TransformAccess& access = accesses[i - first];
            // The fence comes before the first write into a hierarchy, so that no job still works
            // on the values. Begin then lays down the marks of the hierarchy being left. Bindings
            // that alternate between two hierarchies repeat both steps at each switch.
            if (access.hierarchy != synced)
            {
                ::SyncFence(access.hierarchy->fence);
                synced = access.hierarchy;
                marks.Begin(access.hierarchy);
            }
            if (bound.kind == kBindTransformPosition)
                WriteLocalPositionAt(access, values.m_PositionValues[slot], extraChangeBits, &marks);
            else if (bound.kind == kBindTransformScale)
                WriteLocalScaleAt(access, values.m_ScaleValues[slot], extraChangeBits, &marks);
            else
                WriteLocalRotationAt(access, values.m_QuaternionValues[slot], extraChangeBits, &marks);
        }
    }
    // No further Begin follows, so the marks of the last hierarchy are laid down here.
    marks.Flush();
}

// Writes the root through the slots that FindRootIndices stored, which also works for a record
// without bound transforms. Scale is written even when position and rotation are skipped. The
// result tells whether any stored value differed.
bool WriteRootTransform(const AnimatorGenericBindings& bindings, const ValueArray& values, Transform& root,
                        bool skipPositionAndRotation, uint64_t extraChangeBits)
{
    bool changed = false;
    const auto write = [&](int32_t kind, int32_t slot) {
        // A slot of -1 means that no kept binding of this kind targets the root. The write stands
        // left of the || so that it is carried out even after an earlier change.
        if (slot >= 0 && SlotInRange(values, kind, static_cast<uint32_t>(slot)))
            changed = WriteValue(root, kind, values, static_cast<uint32_t>(slot), extraChangeBits) || changed;
    };
    if (!skipPositionAndRotation)
    {
        write(kBindTransformPosition, bindings.rootPositionIndex);
        write(kBindTransformRotation, bindings.rootRotationIndex);
    }
    write(kBindTransformScale, bindings.rootScaleIndex);
    return changed;
}

void WriteBoundFloats(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    // The value array can be shorter than the list of curves, so the smaller count is the limit.
    const uint32_t count = bindings.floatCount < values.m_FloatCount ? bindings.floatCount : values.m_FloatCount;
    WriteRuns(bindings.floats, count, [&values](const BoundCurve& curve, uint32_t i) {
        return GenericAnimationBindingCache::SetFloatValue(curve, values.m_FloatValues[i]);
    });
}

void WriteBoundDiscreteValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    const uint32_t count = bindings.discreteCount < values.m_IntCount ? bindings.discreteCount : values.m_IntCount;
    WriteRuns(bindings.discretes, count, [&values](const BoundCurve& curve, uint32_t i) {
        // The int goes back out as a float, mirroring the way ReadBoundDefaultValues fetched it.
        return GenericAnimationBindingCache::SetFloatValue(curve, static_cast<float>(values.m_IntValues[i]));
    });
}

void WriteBoundIntegers(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    const uint32_t first = bindings.discreteCount;
    // Compared before subtracting, because the counts are unsigned: 2 int values behind 3
    // discretes would wrap to a huge number, whereas here the room is 0 and nothing is written.
    const uint32_t room = values.m_IntCount > first ? values.m_IntCount - first : 0;
    const uint32_t count = bindings.integerCount < room ? bindings.integerCount : room;
    WriteRuns(bindings.integers, count, [&values, first](const BoundCurve& curve, uint32_t i) {
        return GenericAnimationBindingCache::SetPPtrValue(curve, values.m_IntValues[first + i]);
    });
}
} // namespace animcore
