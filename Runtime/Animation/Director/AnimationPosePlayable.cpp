/*
 * Stores one evaluation result in a buffer of its own and plays it back in later evaluations. A
 * capture is first requested by flag and carried out by a later CaptureOutput call, which copies
 * the previous buffer. The root motion pass then replays motion and root values, and the pose pass
 * replays the rest. Both passes write nothing while the buffer is not allocated.
 */
#include "Runtime/Animation/Director/AnimationPosePlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

using namespace animcore;

AnimationPosePlayable::AnimationPosePlayable() = default;

AnimationPosePlayable::~AnimationPosePlayable()
{
    // Has to happen here: the buffer comes from the base's allocator, which is still alive at this
    // point, and the base destructor can no longer reach this override.
    FreeMemory();
}

ScriptingClassPtr AnimationPosePlayable::GetScriptingClass() const
{
    return FindAnimationScriptingClass("AnimationPosePlayable");
}

bool AnimationPosePlayable::IsOfType(ScriptingClassPtr klass) const
{
    if (klass != nullptr && klass == FindAnimationScriptingClass("AnimationPosePlayable"))
        return true;
    return AnimationPlayable::IsOfType(klass);
}

void AnimationPosePlayable::AllocateMemory(const EvaluationConstant& constant)
{
    m_OwnBuffer = CreateEvaluationBuffer(constant.valueArrayConstant, constant.humanoid != 0,
                                         constant.noSecondPose != 0, GetAllocator());
    // Until a capture fills the buffer, the cleared mask keeps the pose pass from copying values.
    if (m_OwnBuffer != nullptr)
        ValueArrayMaskClear(*m_OwnBuffer->valueMask);
    AnimationPlayable::AllocateMemory(constant);
}

void AnimationPosePlayable::FreeMemory()
{
    DestroyEvaluationBuffer(m_OwnBuffer, GetAllocator());
    m_OwnBuffer = nullptr;
    AnimationPlayable::FreeMemory();
}

void AnimationPosePlayable::CaptureOutput(const EvaluationConstant& constant, const EvaluationBuffer* previous)
{
    // The request stays pending until both buffers exist, so one made before allocation is not
    // lost. Clearing it after the copy keeps the pose frozen in later frames.
    if (m_CaptureRequested != 0 && previous != nullptr && m_OwnBuffer != nullptr)
    {
        CopyEvaluationBuffer(*previous, *m_OwnBuffer, constant.humanoid != 0, HumanPoseMaskFull());
        // Marks the root values as present whatever the captured mask said, so that the root
        // motion pass hands them on as written.
        if (constant.hasRootMotion != 0)
            MaskRootValues(constant, *m_OwnBuffer->valueMask, 1);
        m_CaptureRequested = 0;
    }
    AnimationPlayable::CaptureOutput(constant, previous);
}

void AnimationPosePlayable::EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                                               EvaluationOutput& output)
{
    if (m_OwnBuffer == nullptr)
        return;
    EvaluationBuffer& buffer = *output.buffer;
    // Defaults replace only the values; the mask and the motion output still come from the
    // capture. Without default values the captured ones are used.
    const ValueArray& source = m_UseDefaults != 0 && constant.defaultValues != nullptr ? *constant.defaultValues
                                                                                         : *m_OwnBuffer->values;
    if (input.rootMotion != 0)
        ClipMotionOutputCopy(*buffer.motionOutput, *m_OwnBuffer->motionOutput, true, HumanPoseMaskFull());
    if (constant.hasRootMotion != 0)
    {
        CopyRootMask(constant, *m_OwnBuffer->valueMask, *buffer.valueMask);
        CopyRootValues(constant, source, *buffer.values);
    }
    if (input.generic != 0)
    {
        // Or, not copy, so that mask bits already set in the output survive.
        ValueArrayMaskFloatOr(*m_OwnBuffer->valueMask, *buffer.valueMask);
        ValueArrayFloatCopyMasked(source, *buffer.values, *m_OwnBuffer->valueMask);
    }
    buffer.rootMotionWritten = input.rootMotion;
}

void AnimationPosePlayable::EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                                         EvaluationOutput& output)
{
    if (m_OwnBuffer == nullptr)
        return;
    EvaluationBuffer& buffer = *output.buffer;
    ValueArrayMaskCopy(*m_OwnBuffer->valueMask, *buffer.valueMask);
    // Must come before the masked copy below, which would otherwise write the root values again
    // after the root motion pass has dealt with them.
    MaskRootValues(constant, *buffer.valueMask, 0);
    const ValueArray& source = m_UseDefaults != 0 && constant.defaultValues != nullptr ? *constant.defaultValues
                                                                                         : *m_OwnBuffer->values;
    ValueArrayCopyMasked(source, *buffer.values, *buffer.valueMask);
    if (constant.humanoid != 0)
    {
        // Each human pose is copied only if both buffers have one, since a buffer can be created
        // without the second pose.
        if (buffer.humanPose != nullptr && m_OwnBuffer->humanPose != nullptr)
            HumanPoseCopyMasked(*buffer.humanPose, *m_OwnBuffer->humanPose, input.humanPoseMask);
        if (buffer.secondHumanPose != nullptr && m_OwnBuffer->secondHumanPose != nullptr)
            HumanPoseCopyMasked(*buffer.secondHumanPose, *m_OwnBuffer->secondHumanPose, input.humanPoseMask);
        buffer.humanPoseWritten = 1;
        output.footIK = m_FootIK;
    }
}
