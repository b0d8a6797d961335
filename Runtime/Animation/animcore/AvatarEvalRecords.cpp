/*
 * Creates, resets, copies and frees the records an animator needs around its constant. Every
 * record starts from NewZeroed, after which its creator sets the fields that must not start at
 * zero and allocates the parts it owns. A creator that cannot get all its parts hands the
 * half-built record to the matching destroy function and returns null, which works because parts
 * not yet made are still null pointers. The value arrays and motion of an evaluation output have a
 * shorter life of their own: they are added by InitAvatarEvalOutputValues and can be released
 * without destroying the output.
 */
#include "Runtime/Animation/animcore/AvatarEvalRecords.h"
#include <cstring>
#include <new>
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

namespace animcore
{
namespace
{
// Gives storage aligned to at least 16 bytes, also for types that ask for less, and null when
// there is no memory. Creators depend on the zeroing: they write only the fields that start with
// another value.
template <class T> T* NewZeroed(memory::RuntimeBaseAllocator& allocator)
{
    void* storage = allocator.Allocate(sizeof(T), alignof(T) < 16 ? 16 : alignof(T));
    if (storage == nullptr)
        return nullptr;
    std::memset(storage, 0, sizeof(T));
    return new (storage) T();
}

const Skeleton* AvatarSkeleton(const AvatarConstant& constant)
{
    return constant.m_AvatarSkeleton.Get();
}
} // namespace

AvatarEvalInput* CreateAvatarEvalInput(memory::RuntimeBaseAllocator& allocator)
{
    AvatarEvalInput* input = NewZeroed<AvatarEvalInput>(allocator);
    if (input == nullptr)
        return nullptr;
    // All other inputs start at 0, so a new input has no elapsed time and every option off.
    input->reservedIndex = -1;
    input->reservedScale = 1.0f;
    input->feetPivotWeight = 1.0f;
    return input;
}

void DestroyAvatarEvalInput(AvatarEvalInput* input, memory::RuntimeBaseAllocator& allocator)
{
    allocator.DeallocateIfNotNull(input);
}

AvatarState* CreateAvatarState(memory::RuntimeBaseAllocator& allocator)
{
    AvatarState* state = NewZeroed<AvatarState>(allocator);
    if (state == nullptr)
        return nullptr;
    // Zeroed transforms would not do as a start: their scale and quaternion are all zero, and
    // composing with such a transform collapses the child's scale and rotation to zero. The
    // identity leaves it unchanged.
    state->m_AvatarX = XformIdentity();
    state->m_LeftFootX = XformIdentity();
    state->m_RightFootX = XformIdentity();
    state->m_PivotWeight = 0.5f;
    // Stays raised until ClearFirstEvaluation sees a time step other than 0.
    state->firstEvaluation = 1;
    return state;
}

void DestroyAvatarState(AvatarState* state, memory::RuntimeBaseAllocator& allocator)
{
    allocator.DeallocateIfNotNull(state);
}

AvatarScratch* CreateAvatarScratch(const AvatarConstant& constant, memory::RuntimeBaseAllocator& allocator)
{
    AvatarScratch* scratch = NewZeroed<AvatarScratch>(allocator);
    if (scratch == nullptr)
        return nullptr;
    scratch->predictedX = XformIdentity();
    // AvatarHasHuman has already established that the human constant and its skeleton are not
    // null, so both can be dereferenced below.
    if (AvatarHasHuman(constant) && AvatarSkeleton(constant) != nullptr)
    {
        const Skeleton& human = *constant.m_HumanConstant->m_Skeleton;
        // All three poses are sized by the human skeleton, not by the avatar's, whose node count
        // may differ.
        scratch->humanLocalPose = CreateSkeletonPose(human, allocator);
        scratch->humanGlobalPose = CreateSkeletonPose(human, allocator);
        scratch->humanWorkPose = CreateSkeletonPose(human, allocator);
        if (scratch->humanLocalPose == nullptr || scratch->humanGlobalPose == nullptr ||
            scratch->humanWorkPose == nullptr)
        {
            // Whichever of the three poses were made are reachable through the scratch record, so
            // this one call releases them all.
            DestroyAvatarScratch(scratch, allocator);
            return nullptr;
        }
    }
    return scratch;
}

void DestroyAvatarScratch(AvatarScratch* scratch, memory::RuntimeBaseAllocator& allocator)
{
    if (scratch == nullptr)
        return;
    // For a character without a humanoid these three pointers are still null from creation.
    DestroySkeletonPose(scratch->humanLocalPose, allocator);
    DestroySkeletonPose(scratch->humanGlobalPose, allocator);
    DestroySkeletonPose(scratch->humanWorkPose, allocator);
    allocator.Deallocate(scratch);
}

ClipMotionOutput* CreateMotionResult(memory::RuntimeBaseAllocator& allocator)
{
    ClipMotionOutput* motion = NewZeroed<ClipMotionOutput>(allocator);
    // The reset on top of the zeroing gives a new record the same starting state that
    // ResetClipEvalResult later restores.
    if (motion != nullptr)
        ClipMotionOutputReset(*motion);
    return motion;
}

void DestroyMotionResult(ClipMotionOutput* motion, memory::RuntimeBaseAllocator& allocator)
{
    allocator.DeallocateIfNotNull(motion);
}

HumanPose* CreateHumanPose(memory::RuntimeBaseAllocator& allocator)
{
    HumanPose* pose = NewZeroed<HumanPose>(allocator);
    // As with the motion record, a new pose starts in the state ResetClipEvalHumanPoses returns it
    // to.
    if (pose != nullptr)
        HumanPoseReset(*pose);
    return pose;
}

void DestroyHumanPose(HumanPose* pose, memory::RuntimeBaseAllocator& allocator)
{
    allocator.DeallocateIfNotNull(pose);
}

// Values, mask and motion stay null here; InitAvatarEvalOutputValues adds them once the value
// array constant is known.
AvatarEvalOutput* CreateAvatarEvalOutput(const AvatarConstant& constant, bool suppressAvatarPoses,
                                         memory::RuntimeBaseAllocator& allocator)
{
    AvatarEvalOutput* output = NewZeroed<AvatarEvalOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    const Skeleton* skeleton = AvatarSkeleton(constant);
    const bool hasNodes = skeleton != nullptr && skeleton->m_Count > 0;
    // The human constant alone is enough here, whereas AvatarHasHuman also asks for a skeleton
    // with nodes.
    const bool hasHuman = !constant.m_HumanConstant.IsNull();
    // Failure is tracked apart from the pointers because a null pose can also mean that it was not
    // asked for. A suppressed output without a humanoid has no poses at all and still counts as
    // complete.
    bool complete = true;
    // The local avatar pose is kept for a humanoid even when suppressed; the affine pose below is
    // dropped in that case.
    if (hasNodes && (!suppressAvatarPoses || hasHuman))
    {
        output->avatarPose = CreateSkeletonPose(*skeleton, allocator);
        complete = output->avatarPose != nullptr;
    }
    if (hasNodes && !suppressAvatarPoses)
    {
        output->avatarAffinePose = CreateAffinePose(*skeleton, allocator);
        complete = complete && output->avatarAffinePose != nullptr;
    }
    if (hasHuman)
    {
        output->evaluatedPose = CreateHumanPose(allocator);
        output->sourcePose = CreateHumanPose(allocator);
        output->goalPose = CreateHumanPose(allocator);
        complete = complete && output->evaluatedPose != nullptr && output->sourcePose != nullptr &&
                   output->goalPose != nullptr;
    }
    if (!complete)
    {
        DestroyAvatarEvalOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarEvalOutput(AvatarEvalOutput* output, memory::RuntimeBaseAllocator& allocator)
{
    if (output == nullptr)
        return;
    // Values, mask and motion are released here too, so an output can be destroyed without calling
    // ReleaseAvatarEvalOutputValues first.
    DestroyValueArray(output->values, allocator);
    DestroyValueArrayMask(output->valuesMask, allocator);
    DestroySkeletonPose(output->avatarPose, allocator);
    DestroyAffinePose(output->avatarAffinePose, allocator);
    DestroyMotionResult(output->motion, allocator);
    DestroyHumanPose(output->sourcePose, allocator);
    DestroyHumanPose(output->evaluatedPose, allocator);
    DestroyHumanPose(output->goalPose, allocator);
    allocator.Deallocate(output);
}

bool InitAvatarEvalOutputValues(AvatarEvalOutput& output, const ValueArrayConstant* constant,
                                memory::RuntimeBaseAllocator& allocator)
{
    // The three pointers are overwritten without freeing what they held, so an output that already
    // has values must go through ReleaseAvatarEvalOutputValues before it is initialised again.
    output.values = CreateValueArray(constant, allocator);
    output.valuesMask = CreateValueArrayMask(constant, allocator);
    output.motion = CreateMotionResult(allocator);
    if (output.values != nullptr && output.valuesMask != nullptr && output.motion != nullptr)
        return true;
    // A partial result is taken back completely: the output ends with all three pointers null and
    // can still be destroyed or initialised again.
    ReleaseAvatarEvalOutputValues(output, allocator);
    return false;
}

void ReleaseAvatarEvalOutputValues(AvatarEvalOutput& output, memory::RuntimeBaseAllocator& allocator)
{
    DestroyValueArray(output.values, allocator);
    DestroyValueArrayMask(output.valuesMask, allocator);
    DestroyMotionResult(output.motion, allocator);
    // The output lives on after this call, so the pointers must be cleared; otherwise
    // DestroyAvatarEvalOutput would free the same records a second time.
    output.values = nullptr;
    output.valuesMask = nullptr;
    output.motion = nullptr;
}

ClipEvalResult* CreateClipEvalResult(const ValueArrayConstant* constant, bool withHumanPose, uint32_t flags,
                                     memory::RuntimeBaseAllocator& allocator)
{
    ClipEvalResult* result = NewZeroed<ClipEvalResult>(allocator);
    if (result == nullptr)
        return nullptr;
    result->values = CreateValueArray(constant, allocator);
    result->valuesMask = CreateValueArrayMask(constant, allocator);
    result->motion = CreateMotionResult(allocator);
    bool complete = result->values != nullptr && result->valuesMask != nullptr && result->motion != nullptr;
    if (withHumanPose)
    {
        result->humanPose = CreateHumanPose(allocator);
        complete = complete && result->humanPose != nullptr;
        // Only bit 0 counts, and only with a human pose: flags 0 or 2 give both poses, flags 1 or
        // 3 leave the base pose null.
        if ((flags & 1u) == 0)
        {
            result->baseHumanPose = CreateHumanPose(allocator);
            complete = complete && result->baseHumanPose != nullptr;
        }
    }
    if (!complete)
    {
        DestroyClipEvalResult(result, allocator);
        return nullptr;
    }
    return result;
}

void DestroyClipEvalResult(ClipEvalResult* result, memory::RuntimeBaseAllocator& allocator)
{
    if (result == nullptr)
        return;
    DestroyValueArray(result->values, allocator);
    DestroyValueArrayMask(result->valuesMask, allocator);
    DestroyMotionResult(result->motion, allocator);
    DestroyHumanPose(result->humanPose, allocator);
    DestroyHumanPose(result->baseHumanPose, allocator);
    allocator.Deallocate(result);
}

// Values and mask keep their contents, and the human poses have a reset of their own, so a caller
// that needs everything fresh has to deal with those separately.
void ResetClipEvalResult(ClipEvalResult& result)
{
    if (result.motion != nullptr)
        ClipMotionOutputReset(*result.motion);
    result.flag = 0;
}

void ResetClipEvalHumanPoses(ClipEvalResult& result)
{
    // Either pose may be missing: both without a humanoid, the base pose alone when bit 0 was set
    // at creation.
    if (result.humanPose != nullptr)
        HumanPoseReset(*result.humanPose);
    if (result.baseHumanPose != nullptr)
        HumanPoseReset(*result.baseHumanPose);
    result.reserved = 0;
}

// Both results must have a motion record, since neither pointer is tested here.
void CopyClipEvalMotion(const ClipEvalResult& from, ClipEvalResult& to, bool masked, const HumanPoseMask& mask)
{
    ClipMotionOutputCopy(*to.motion, *from.motion, masked, mask);
}

void CopyClipEvalHumanPoses(const ClipEvalResult& from, ClipEvalResult& to, const HumanPoseMask& mask)
{
    HumanPoseCopyMasked(*to.humanPose, *from.humanPose, mask);
    // The main pose is required on both sides, but the base pose is optional and is copied only
    // when both have one. A target whose source lacks it keeps its earlier base pose.
    if (to.baseHumanPose != nullptr && from.baseHumanPose != nullptr)
        HumanPoseCopyMasked(*to.baseHumanPose, *from.baseHumanPose, mask);
}

void CopyClipEvalResult(const ClipEvalResult& from, ClipEvalResult& to, bool humanoid, const HumanPoseMask& mask)
{
    // Mind the argument order: the value and mask copies take the source first, the motion and
    // human pose copies the destination first. The flag and reserved fields are not carried over.
    ValueArrayCopy(*from.values, *to.values);
    ValueArrayMaskCopy(*from.valuesMask, *to.valuesMask);
    // The mask is applied to the motion only for a humanoid, so the humanoid argument doubles as
    // the masked switch.
    CopyClipEvalMotion(from, to, humanoid, mask);
    if (humanoid)
        CopyClipEvalHumanPoses(from, to, mask);
}

void ClearFirstEvaluation(AvatarState& state, float deltaTime)
{
    // With the flag set, a step of 0 keeps it at 1 and a step of 0.02 clears it. Once cleared it
    // stays 0 whatever the step, because a zero flag fails the first test.
    state.firstEvaluation = state.firstEvaluation != 0 && deltaTime == 0.0f ? 1 : 0;
}
} // namespace animcore
