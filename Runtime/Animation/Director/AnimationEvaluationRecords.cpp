/*
 * Builds, copies and frees the records that an evaluation pass writes into and the masks that
 * steer it, all from the caller's allocator. The value arrays and masks are shaped by one value
 * array constant, so buffers made from the same constant can be copied entry for entry. A buffer
 * is created whole or not at all, while a mix workspace may come back with null parts that the
 * caller has to test for. The root helpers at the end apply the constant's three root indices to
 * masks and values.
 */
#include "Runtime/Animation/Director/AnimationEvaluationRecords.h"
#include "Runtime/Animation/animcore/AvatarEvalRecords.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

using namespace animcore;

EvaluationBuffer* CreateEvaluationBuffer(const ValueArrayConstant* constant, bool humanoid, bool noSecondPose,
                                         memory::RuntimeBaseAllocator& allocator)
{
    EvaluationBuffer* buffer = allocator.Construct<EvaluationBuffer>();
    if (buffer == nullptr)
        return nullptr;
    buffer->values = CreateValueArray(constant, allocator);
    buffer->valueMask = CreateValueArrayMask(constant, allocator);
    buffer->motionOutput = CreateMotionResult(allocator);
    bool complete = buffer->values != nullptr && buffer->valueMask != nullptr && buffer->motionOutput != nullptr;
    if (complete && humanoid)
    {
        buffer->humanPose = CreateHumanPose(allocator);
        complete = buffer->humanPose != nullptr;
        if (complete && !noSecondPose)
        {
            buffer->secondHumanPose = CreateHumanPose(allocator);
            complete = buffer->secondHumanPose != nullptr;
        }
    }
    if (!complete)
    {
        // Parts that were not reached are still null from the struct's defaults, so the ordinary
        // destroy also serves a half-built buffer.
        DestroyEvaluationBuffer(buffer, allocator);
        return nullptr;
    }
    // Has to wait until the buffer is known to be complete, since it dereferences motionOutput.
    ClipMotionOutputReset(*buffer->motionOutput);
    return buffer;
}

void DestroyEvaluationBuffer(EvaluationBuffer* buffer, memory::RuntimeBaseAllocator& allocator)
{
    if (buffer == nullptr)
        return;
    DestroyHumanPose(buffer->secondHumanPose, allocator);
    DestroyHumanPose(buffer->humanPose, allocator);
    DestroyMotionResult(buffer->motionOutput, allocator);
    DestroyValueArrayMask(buffer->valueMask, allocator);
    DestroyValueArray(buffer->values, allocator);
    allocator.Destroy(buffer);
}

MixWorkspace CreateMixWorkspace(const EvaluationConstant& constant, memory::RuntimeBaseAllocator& allocator)
{
    // Nothing is undone here when one part fails; the caller checks IsComplete and still hands the
    // workspace to DestroyMixWorkspace to release the rest.
    MixWorkspace workspace;
    workspace.weights = CreateValueArrayWeight(constant.valueArrayConstant, allocator);
    workspace.savedMask = CreateValueArrayMask(constant.valueArrayConstant, allocator);
    workspace.buffer = CreateEvaluationBuffer(constant.valueArrayConstant, constant.humanoid != 0,
                                              constant.noSecondPose != 0, allocator);
    return workspace;
}

void DestroyMixWorkspace(MixWorkspace& workspace, memory::RuntimeBaseAllocator& allocator)
{
    DestroyValueArrayWeight(workspace.weights, allocator);
    DestroyValueArrayMask(workspace.savedMask, allocator);
    DestroyEvaluationBuffer(workspace.buffer, allocator);
    // Clears the pointers so that a second destroy finds only nulls and IsComplete reports false.
    workspace = MixWorkspace();
}

void ResetEvaluationHumanPoses(EvaluationBuffer& buffer)
{
    if (buffer.humanPose != nullptr)
        HumanPoseReset(*buffer.humanPose);
    if (buffer.secondHumanPose != nullptr)
        HumanPoseReset(*buffer.secondHumanPose);
}

void CopyEvaluationBuffer(const EvaluationBuffer& from, EvaluationBuffer& to, bool humanoid, const HumanPoseMask& mask)
{
    ValueArrayCopy(*from.values, *to.values);
    ValueArrayMaskCopy(*from.valueMask, *to.valueMask);
    // Mind the argument order: the value array copies take the source first, the motion and human
    // pose copies take the destination first.
    ClipMotionOutputCopy(*to.motionOutput, *from.motionOutput, true, mask);
    to.rootMotionWritten = from.rootMotionWritten;
    if (!humanoid)
        return;
    if (from.humanPose != nullptr && to.humanPose != nullptr)
        HumanPoseCopyMasked(*to.humanPose, *from.humanPose, mask);
    if (from.secondHumanPose != nullptr && to.secondHumanPose != nullptr)
        HumanPoseCopyMasked(*to.secondHumanPose, *from.secondHumanPose, mask);
    to.humanPoseWritten = from.humanPoseWritten;
}

void CreateEvaluationInput(EvaluationInput& input, const EvaluationConstant& constant,
                           memory::RuntimeBaseAllocator& allocator)
{
    input.passMask = CreateValueArrayMask(constant.valueArrayConstant, allocator);
    // Replaces the full mask that the struct starts with by an empty one, so the caller must set
    // the body parts it wants. The other fields keep what they held.
    input.humanPoseMask = HumanPoseMask{0, 0, 0};
}

void DestroyEvaluationInput(EvaluationInput& input, memory::RuntimeBaseAllocator& allocator)
{
    DestroyValueArrayMask(input.passMask, allocator);
    input.passMask = nullptr;
    input.humanPoseMask = HumanPoseMask{0, 0, 0};
}

void MaskRootValues(const EvaluationConstant& constant, ValueArrayMask& mask, uint8_t value)
{
    ValueArrayMaskSetTransform(constant.rootPositionIndex, constant.rootRotationIndex, constant.rootScaleIndex, mask,
                               value);
}

void CopyRootMask(const EvaluationConstant& constant, const ValueArrayMask& from, ValueArrayMask& to)
{
    ValueArrayMaskCopyTransform(constant.rootPositionIndex, constant.rootRotationIndex, constant.rootScaleIndex, from,
                                to);
}

void CopyRootValues(const EvaluationConstant& constant, const ValueArray& from, ValueArray& to)
{
    ValueArrayCopyTransform(constant.rootPositionIndex, constant.rootRotationIndex, constant.rootScaleIndex, from, to);
}
