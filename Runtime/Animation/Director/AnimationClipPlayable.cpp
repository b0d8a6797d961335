/*
 * Plays one animation clip as a node of a playable graph: it samples the clip at the playable's
 * time and turns the sample into root motion, masked value arrays and, for a humanoid avatar, a
 * human pose. AllocateMemory looks the clip up in the clip table and sets up two sample buffers,
 * one for the current time and one for the time at the start of the frame. The root-motion pass
 * samples and leaves its values behind for the pose pass; a pose pass that finds no such sample
 * runs the root step itself. Both passes fall back to default values when no clip data was bound.
 * CollectWeightedClips separately reports the stretch of clip time covered this frame, from which
 * clip events are fired.
 */
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include <cmath>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/ClipSampleSharing.h"
#include "Runtime/Animation/animcore/ClipHumanPose.h"
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include "Runtime/Animation/animcore/HumanPoseArithmetic.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/Animation/animcore/ValuesFromClip.h"

using namespace animcore;

namespace
{
// Object-reference curves index instance ids stored one per 32-bit word.
const int32_t kObjectTableStride = 4;

// Picks the values that stand in for what the clip doesn't animate in the root pass. Lower layer
// values win over the override, and the override over the constant's defaults, but the lower layer
// counts only for a non-additive evaluation that writes defaults. The result can be null, so
// callers have to check it.
const ValueArray* ClipDefaults(const EvaluationConstant& constant, const EvaluationInput& input, bool noDefaults)
{
    const ValueArray* defaults = input.defaultsOverride != nullptr ? input.defaultsOverride : constant.defaultValues;
    if (input.additive == 0 && !noDefaults && input.lowerLayerValues != nullptr)
        defaults = input.lowerLayerValues;
    return defaults;
}
} // namespace

AnimationClipPlayable::AnimationClipPlayable()
{
    SetDerivedFlags(3);
}

AnimationClipPlayable::~AnimationClipPlayable()
{
    // A virtual call in a destructor resolves to this class's own version, which releases the
    // buffers and then calls the base version.
    FreeMemory();
}

void AnimationClipPlayable::SetTime(double seconds)
{
    // Read before the base call replaces the time, so the frame spans from the old time to the one
    // set here.
    m_FrameStartTime = GetTime();
    AnimationPlayable::SetTime(seconds);
}

Object* AnimationClipPlayable::GetAssetObject() const
{
    return m_Clip;
}

ScriptingClassPtr AnimationClipPlayable::GetScriptingClass() const
{
    return FindAnimationScriptingClass("AnimationClipPlayable");
}

bool AnimationClipPlayable::IsOfType(ScriptingClassPtr klass) const
{
    // The null test matters when the lookup itself gives null: without it, a null class would
    // compare equal and match.
    if (klass != nullptr && klass == FindAnimationScriptingClass("AnimationClipPlayable"))
        return true;
    return AnimationPlayable::IsOfType(klass);
}

// The frame start has to be taken before the base call, which may move the time; taken afterwards,
// start and end would coincide and the frame would show no motion.
void AnimationClipPlayable::UpdateTime(double delta)
{
    // A time set by hand this frame already moved the frame start.
    if (!HasFlag(kPlayableTimeSet))
        m_FrameStartTime = GetTime();
    AnimationPlayable::UpdateTime(delta);
}

void AnimationClipPlayable::SetClip(AnimationClip* clip)
{
    // Setting the same clip again, as may happen every frame, keeps the sample buffers. Only a
    // real change invalidates them, since their size and bindings belong to the old clip.
    if (clip == m_Clip)
        return;
    m_Clip = clip;
    InvalidateMemory(this);
}

float AnimationClipPlayable::GetClipLength() const
{
    return m_Clip != nullptr ? m_Clip->GetLength() : 0.0f;
}

// Converts the playable's seconds into clip-relative time: with a 2 second clip, a time of 3 and a
// frame start of 2.5 become 1.5 and 1.25. Values above 1 are kept here, as looping is worked out
// later. With no clip or a zero length both times stay 0, which avoids the division.
ClipMotionInput AnimationClipPlayable::BuildMotionInput(const EvaluationInput& input) const
{
    ClipMotionInput motion{};
    const float length = GetClipLength();
    if (length != 0.0f)
    {
        motion.time = static_cast<float>(GetTime() / length);
        motion.previousTime = static_cast<float>(m_FrameStartTime / length);
    }
    motion.speed = speed;
    motion.mirror = mirror;
    motion.cycleOffset = cycleOffset;
    motion.advanceCycles = input.bakeRoot;
    motion.startRelative = removeStartOffset;
    return motion;
}

void AnimationClipPlayable::AllocateMemory(const EvaluationConstant& constant)
{
    // Cleared even when the memory already exists, so that a pose pass can't take a sample left
    // from an earlier evaluation for a current one.
    m_RootPassDone = 0;
    if (IsMemoryAllocated())
        return;
    const AnimationSetClip* entry = nullptr;
    if (m_Clip != nullptr && constant.clipTable != nullptr)
        for (uint32_t i = 0; i < constant.clipTable->clipCount; ++i)
        {
            const AnimationSetClip& candidate = constant.clipTable->clips[i];
            // An entry counts only if it has both its muscle clip and its bindings; the first such
            // entry for this clip is used.
            if (candidate.clip == m_Clip && candidate.muscleClip != nullptr && candidate.bindings != nullptr)
            {
                entry = &candidate;
                break;
            }
        }
    // Without a usable entry nothing is bound, m_MuscleConstant stays null and the passes write
    // defaults instead.
    if (entry != nullptr && entry->muscleClip->m_Clip.Get() != nullptr)
    {
        const ClipMuscleConstant& muscle = *entry->muscleClip;
        const Clip& clip = *muscle.m_Clip.Get();
        // Starting from 0 makes the next positive weight count as a fade-in when events are
        // collected.
        m_LastWeight = 0.0f;
        m_HasRootCurves |= (animcore::HasMotionCurves(muscle) || animcore::HasRootCurves(muscle)) ? 1 : 0;
        const ClipBindings& bindings = *entry->bindings;
        // Two lookups are needed: the constant says which value is the root position, or -1 for
        // none, and the bindings say which clip curve drives that value, again with -1 for none.
        const bool position = constant.rootPositionIndex != -1 && bindings.m_PositionIndex[constant.rootPositionIndex] != -1;
        const bool rotation =
            constant.rootRotationIndex != -1 && bindings.m_QuaternionIndex[constant.rootRotationIndex] != -1;
        m_AnimatesRootValues |= (position || rotation) ? 1 : 0;
        m_HasHumanCurves |= animcore::HasHumanCurves(muscle) ? 1 : 0;

        // One count sizes both inputs and both outputs, and is used again when the previous output
        // is cleared, so it must stay unchanged while the buffers live.
        m_CurveCount = constant.clipEntriesCarryCounts != 0 ? entry->totalUsedValueCount : ClipCurveCount(clip);
        memory::RuntimeBaseAllocator& allocator = GetAllocator();
        m_ClipInputA = CreateClipMemoryForCurveCount(clip, static_cast<int32_t>(m_CurveCount), allocator);
        m_ClipValuesA = CreateClipOutputForCurveCount(m_CurveCount, allocator);
        m_ClipInputB = CreateClipMemoryForCurveCount(clip, static_cast<int32_t>(m_CurveCount), allocator);
        m_ClipValuesB = CreateClipOutputForCurveCount(m_CurveCount, allocator);
        m_ClipMemory = allocator.Construct<ClipMotionState>();
        // The constants are stored only once all five allocations have succeeded. The passes test
        // just m_MuscleConstant, so a non-null value there has to mean that every buffer exists.
        if (m_ClipInputA != nullptr && m_ClipValuesA != nullptr && m_ClipInputB != nullptr &&
            m_ClipValuesB != nullptr && m_ClipMemory != nullptr)
        {
            ClipMotionStateReset(*m_ClipMemory);
            m_MuscleConstant = entry->muscleClip;
            m_ClipBindings = entry->bindings;
        }
        else
        {
            // Without its memory the playable evaluates as one without a clip.
            FreeMemory();
        }
    }
    // Set for a missing clip or a failed allocation too, so later calls return early rather than
    // repeat the search until the flag is cleared.
    SetMemoryAllocated(true);
    SetMemoryDirty(false);
}

void AnimationClipPlayable::FreeMemory()
{
    memory::RuntimeBaseAllocator& allocator = GetAllocator();
    DestroyClipMemory(m_ClipInputA, allocator);
    DestroyClipOutput(m_ClipValuesA, allocator);
    DestroyClipMemory(m_ClipInputB, allocator);
    DestroyClipOutput(m_ClipValuesB, allocator);
    allocator.Destroy(m_ClipMemory);
    // The pointers are nulled because this can run more than once, for example after a failed
    // allocation and again from the destructor.
    m_ClipInputA = m_ClipInputB = nullptr;
    m_ClipValuesA = m_ClipValuesB = nullptr;
    m_ClipMemory = nullptr;
    m_MuscleConstant = nullptr;
    m_ClipBindings = nullptr;
    m_CurveCount = 0;
    AnimationPlayable::FreeMemory();
}

// Maps a normalised time to a time within the clip, then samples there. The clip's own cycle
// offset and the playable's are added together. A null cycleTime means the caller has no use for
// the cycle position, as with the previous sample.
const float* AnimationClipPlayable::SampleAt(float normalizedTime, ClipMemory& memory, ClipOutput& output,
                                             float* cycleTime, bool keep) const
{
    const ClipMuscleConstant& muscle = *m_MuscleConstant;
    float cycle = 0.0f;
    int32_t loops = 0;
    const ClipTime time = ComputeClipTime(muscle.m_LoopTime, cycle, loops, normalizedTime < 0.0f, normalizedTime,
                                          muscle.m_StartTime, muscle.m_StopTime, muscle.m_CycleOffset + cycleOffset,
                                          speed);
    // A shared sample is read where it lies: the output, a line of its own, is then left alone.
    const float* values = nullptr;
    // With keep the values are written into the given output, so they outlast later samples.
    // Without it the returned pointer must be used before the thread samples again.
    if (keep)
    {
        ClipSampleSharing::Evaluate(*muscle.m_Clip.Get(), time.time, memory, output);
        values = output.m_Values;
    }
    else
        values = ClipSampleSharing::SampleValues(*muscle.m_Clip.Get(), time.time, memory, output);
    if (cycleTime != nullptr)
        *cycleTime = cycle;
    return values;
}

// Stands in for the clip in both passes. The pose pass writes everything but the root values, and
// the root pass writes just those, plus the floats in the pass mask for a generic evaluation.
void AnimationClipPlayable::WriteDefaultsWithoutClip(const EvaluationConstant& constant, const EvaluationInput& input,
                                                     EvaluationBuffer& buffer, bool pose) const
{
    const ValueArray* defaults = constant.defaultValues;
    if (pose)
    {
        if (noDefaults != 0 || defaults == nullptr)
        {
            // With nothing to write, the mask must still be cleared, or values left in the buffer
            // from before would pass as written.
            ValueArrayMaskClear(*buffer.valueMask);
            return;
        }
        // Order matters: mark everything, take the root values out again, then copy by that mask.
        // Root values thereby stay as the root pass left them.
        ValueArrayMaskFill(*buffer.valueMask, 1);
        MaskRootValues(constant, *buffer.valueMask, 0);
        ValueArrayCopyMasked(*defaults, *buffer.values, *buffer.valueMask);
        return;
    }
    ClipMotionOutputReset(*buffer.motionOutput);
    // With neither root motion nor a generic evaluation, this pass leaves the values and their
    // mask untouched.
    if (constant.hasRootMotion == 0 && input.generic == 0)
        return;
    ValueArrayMaskClear(*buffer.valueMask);
    if (noDefaults != 0 || defaults == nullptr)
        return;
    MaskRootValues(constant, *buffer.valueMask, 1);
    CopyRootValues(constant, *defaults, *buffer.values);
    if (input.generic != 0 && input.passMask != nullptr)
    {
        // Added to the root marks rather than replacing them, and the copy takes the same floats,
        // so mask and values agree.
        ValueArrayMaskFloatOr(*input.passMask, *buffer.valueMask);
        ValueArrayFloatCopyMasked(*defaults, *buffer.values, *input.passMask);
    }
}

void AnimationClipPlayable::EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                                               EvaluationOutput& output)
{
    // Keeps the sample in the clip's own output because EvaluatePose reads it there later, after
    // other playables may have sampled.
    RootMotion(constant, input, output, true);
}

// Does the root step for both passes: sample, write root values, work out the motion, then bake
// the root transform if asked. It returns the current sample, or null without a clip.
const float* AnimationClipPlayable::RootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                                               EvaluationOutput& output, bool keep)
{
    EvaluationBuffer& buffer = *output.buffer;
    buffer.rootMotionWritten |= m_HasRootCurves != 0 ? 1 : (input.rootMotion & m_AnimatesRootValues);
    if (m_MuscleConstant == nullptr)
    {
        WriteDefaultsWithoutClip(constant, input, buffer, false);
        // Marked as done here too, so the pose pass doesn't write the root defaults a second time.
        m_RootPassDone = 1;
        return nullptr;
    }
    // The sample reads and marks the clip memory, a line of its own: asked for before the times.
    __builtin_prefetch(m_ClipInputA);
    const ClipMuscleConstant& muscle = *m_MuscleConstant;
    const ClipMotionInput motion = BuildMotionInput(input);
    // The previous sample is copied into its output: the current one, sampled next, may reuse
    // where a kept copy lies.
    if (input.rootMotion != 0)
    {
        // The previous sample is needed only for a difference between two times, so it is skipped
        // when no root motion is wanted, and m_ClipValuesB is then out of date.
        ClearClipOutput(*m_ClipValuesB, m_CurveCount);
        SampleAt(motion.previousTime, *m_ClipInputB, *m_ClipValuesB, nullptr, true);
    }
    const float* current = SampleAt(motion.time, *m_ClipInputA, *m_ClipValuesA, &m_CycleTime, keep);

    // Generic values without floats have nothing for this pass.
    if (constant.hasRootMotion != 0 || (input.generic != 0 && buffer.values->m_FloatCount != 0))
    {
        const ValueArray* defaults = ClipDefaults(constant, input, noDefaults != 0);
        // Cleared even if there are no defaults; in that case no root value is marked as written.
        ValueArrayMaskClear(*buffer.valueMask);
        if (defaults != nullptr)
        {
            const uint8_t defaultMark = noDefaults != 0 ? 0 : 1;
            RootValuesFromClip(constant.rootPositionIndex, constant.rootRotationIndex, constant.rootScaleIndex,
                               *defaults, current, *m_ClipBindings, *buffer.values,
                               *buffer.valueMask, defaultMark);
            if (input.generic != 0 && input.passMask != nullptr)
                FloatValuesFromClip(*defaults, current, *m_ClipBindings, kObjectTableStride,
                                    *buffer.values, *buffer.valueMask, defaultMark, input.passMask);
        }
    }

    const bool humanoidAvatar = constant.humanoid != 0;
    ClipMotionSource source;
    ClipMotionSourceReset(source);
    const ClipMotionSource* sourcePointer = nullptr;
    if (!humanoidAvatar && (constant.rootPositionIndex != -1 || constant.rootRotationIndex != -1))
    {
        // Without root motion the previous buffer wasn't sampled this frame, so the current sample
        // serves as both ends and gives no movement.
        const float* previous = input.rootMotion != 0 ? m_ClipValuesB->m_Values : current;
        RootTransformsFromClip(constant.rootPositionIndex, constant.rootRotationIndex, muscle, previous,
                               current, *m_ClipBindings, source);
        // Stays null for a humanoid avatar, or when there is neither a root position nor a root
        // rotation to read.
        sourcePointer = &source;
    }
    if (input.rootMotion != 0)
    {
        EvaluateClipRootMotion(muscle, motion, m_ClipValuesB->m_Values, current, sourcePointer,
                               *buffer.motionOutput, *m_ClipMemory, humanoidAvatar, false);
        ClipMotionOutput& result = *buffer.motionOutput;
        // The gravity float is read back from the buffer, so this must come after the float values
        // were written, and it holds only if the pass mask included that float.
        const bool passGravity = constant.gravityWeightIndex != -1 && input.generic != 0 && input.passMask != nullptr &&
                                 input.passMask->m_FloatValues[constant.gravityWeightIndex] != 0;
        if (passGravity)
            result.gravityWeight = buffer.values->m_FloatValues[constant.gravityWeightIndex];
        else if (!humanoidAvatar && (constant.avatarConstant == nullptr ||
                                     AvatarHasHuman(*constant.avatarConstant) ||
                                     constant.avatarConstant->m_RootMotionNodeIndex == -1))
            result.gravityWeight = 1.0f;
        // Otherwise the clip's own gravity weight, as the root-motion evaluation left it.
        if (input.additive != 0)
            ClipMotionOutputResetFeet(result);
    }
    else if (humanoidAvatar || input.bakeRoot != 0)
    {
        // Still moves the clip memory on, which the bake and the human pose read.
        ClipMotionOutput scratch;
        EvaluateClipRootMotion(muscle, motion, current, current, sourcePointer,
                               scratch, *m_ClipMemory, humanoidAvatar, false);
    }

    if (input.bakeRoot != 0)
    {
        // The two flags guard position and rotation separately, so a clip that supplies only one
        // of them leaves the other value and its mask alone.
        if (m_ClipMemory->flags[0] != 0 && constant.rootPositionIndex != -1)
        {
            float3 position = m_ClipMemory->x[0].t;
            // Scaling applies only together with root motion. For example, x = 2 with an animator
            // scale of 1.5 and a human scale of 0.9 gives 2.7; the human scale stays 1 for a
            // humanoid avatar or one without a human.
            if (input.rootMotion != 0)
            {
                float scale = 1.0f;
                if (!humanoidAvatar && constant.avatarConstant != nullptr && AvatarHasHuman(*constant.avatarConstant))
                    scale = constant.avatarConstant->m_HumanConstant->m_Scale;
                position = float3(position.x * input.animatorScale[0] * scale,
                                  position.y * input.animatorScale[1] * scale,
                                  position.z * input.animatorScale[2] * scale);
            }
            buffer.values->m_PositionValues[constant.rootPositionIndex] = position;
            buffer.valueMask->m_PositionValues[constant.rootPositionIndex] = 1;
        }
        if (m_ClipMemory->flags[1] != 0 && constant.rootRotationIndex != -1)
        {
            buffer.values->m_QuaternionValues[constant.rootRotationIndex] = m_ClipMemory->x[0].q;
            buffer.valueMask->m_QuaternionValues[constant.rootRotationIndex] = 1;
        }
    }
    m_RootPassDone = 1;
    return current;
}

// Writes the values first, then the human pose for a humanoid avatar. The human pose reads the
// motion state that the root step has moved on, so that step must have run, either earlier or from
// here.
void AnimationClipPlayable::EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                                         EvaluationOutput& output)
{
    // A clip the root-motion pass left unsampled samples here, and reads the sample where it lies;
    // its output is only read when the root-motion pass kept the sample there.
    const float* values = nullptr;
    if (m_RootPassDone == 0)
        values = RootMotion(constant, input, output, false);
    else if (m_ClipValuesA != nullptr)
        values = m_ClipValuesA->m_Values;
    EvaluationBuffer& buffer = *output.buffer;
    if (m_MuscleConstant == nullptr)
        WriteDefaultsWithoutClip(constant, input, buffer, true);
    else
    {
        // Unlike the root pass, this choice doesn't consult defaultsOverride.
        const ValueArray* defaults = input.additive == 0 && noDefaults == 0 && input.lowerLayerValues != nullptr
                                         ? input.lowerLayerValues
                                         : constant.defaultValues;
        if (defaults != nullptr)
            ValuesFromClip(*defaults, values, *m_ClipBindings, kObjectTableStride, *buffer.values,
                           *buffer.valueMask, noDefaults != 0 ? 0 : 1, input.passMask);
    }

    if (constant.humanoid != 0)
    {
        // These are combined with OR because several clips may write to one output: a single clip
        // that asks for foot IK or the IK pass is enough.
        output.footIK |= footIK;
        output.ikPass |= ikPass;
        buffer.humanPoseWritten |= m_HasHumanCurves;
        if (m_MuscleConstant == nullptr)
        {
            ClipMotionOutputReset(*buffer.motionOutput);
            // Reset so that poses from an earlier evaluation don't remain in the buffer as if this
            // playable had produced them.
            ResetEvaluationHumanPoses(buffer);
        }
        else if (buffer.humanPose != nullptr)
        {
            const ClipMotionInput motion = BuildMotionInput(input);
            EvaluateClipHumanPose(*m_MuscleConstant, motion, values, *m_ClipMemory,
                                  *buffer.humanPose);
            if (input.additive != 0)
            {
                // An additive pose is the difference from a reference built from the clip's start
                // values. The goals are then set to identity, so they add no offset of their own.
                HumanPose reference;
                HumanPoseReset(reference);
                HumanPoseFromStartValues(*m_MuscleConstant, m_MuscleConstant->m_ValueArrayDelta.Get(), reference);
                HumanPoseDifference(*buffer.humanPose, *buffer.humanPose, reference);
                for (HumanGoal& goal : buffer.humanPose->m_GoalArray)
                    goal.m_X = XformIdentity();
            }
            // Copied last, so the second pose also holds the additive difference.
            if (buffer.secondHumanPose != nullptr)
                HumanPoseCopy(*buffer.secondHumanPose, *buffer.humanPose, false);
        }
    }
    // The sample is used up. The next pose pass samples afresh unless a root-motion pass comes
    // before it.
    m_RootPassDone = 0;
}

void AnimationClipPlayable::CollectAnimationClips(std::vector<AnimationClip*>& clips)
{
    if (m_Clip != nullptr)
        clips.push_back(m_Clip);
    AnimationPlayable::CollectAnimationClips(clips);
}

void AnimationClipPlayable::CollectClipPlayables(std::vector<AnimationClipPlayable*>& clips)
{
    // Adds itself even without a clip, whereas CollectAnimationClips skips a null one.
    clips.push_back(this);
    AnimationPlayable::CollectClipPlayables(clips);
}

// Builds the span of clip time passed this frame. It runs in four steps: choose the two times, map
// them into the clip, undo loop wrapping, then cut the span at the end of a fading state.
void AnimationClipPlayable::CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight)
{
    if (m_Clip != nullptr && m_MuscleConstant != nullptr && !m_Clip->GetEvents().empty())
    {
        // A weight going from 0 to 0.4 is a fade-in, and from 0.4 to 0 a fade-out. The fade-out
        // yields one last span of weight 0; after that, m_LastWeight is 0 too and nothing more is
        // reported.
        const bool fadeIn = weight > 0.0f && m_LastWeight == 0.0f;
        const bool fadeOut = weight == 0.0f && m_LastWeight > 0.0f;
        m_LastWeight = weight;
        if (weight > 0.0f || fadeIn || fadeOut)
        {
            const ClipMuscleConstant& muscle = *m_MuscleConstant;
            float length = GetClipLength();
            // Avoids a division by zero; the playable's seconds are then used unchanged as
            // normalised time.
            if (length == 0.0f)
                length = 1.0f;
            ClipEventSpan span;
            span.clip = m_Clip;
            span.stateInfo = stateInfo;
            span.clipInstanceID = m_Clip->GetInstanceID();
            span.weight = weight;
            float current, previous;
            // A negative previous parameter time, such as the default of -1, means none was
            // supplied, and the playable's own clock is used.
            if (!(previousParameterTime < 0.0f))
            {
                current = parameterTime;
                previous = previousParameterTime;
            }
            else
            {
                current = static_cast<float>(GetTime() / length);
                previous = static_cast<float>(m_FrameStartTime / length);
            }
            // The state's multiplier counts only when a state drives this playable, which a
            // non-null stateTiming shows.
            span.speed = (stateTiming != nullptr ? stateInfo.speedMultiplier : 1.0f) * speed;

            const float offset = muscle.m_CycleOffset + cycleOffset;
            float normalized = 0.0f;
            int32_t currentLoops = 0, previousLoops = 0;
            const ClipTime currentTime = ComputeClipTime(muscle.m_LoopTime, normalized, currentLoops, current < 0.0f,
                                                         current, muscle.m_StartTime, muscle.m_StopTime, offset,
                                                         span.speed);
            const ClipTime previousTime = ComputeClipTime(muscle.m_LoopTime, normalized, previousLoops,
                                                          previous < 0.0f, previous, muscle.m_StartTime,
                                                          muscle.m_StopTime, offset, span.speed);
            span.time = currentTime.time;
            span.previousTime = previousTime.time;
            const float clipLength = currentTime.length;
            // Undoes the wrap so the span runs on in the direction of play. If a 2 second clip
            // goes from 1.8 in loop 0 to 0.2 in loop 1, the current time becomes 2.2, and the span
            // from 1.8 to 2.2 covers both sides of the seam. Backward play subtracts in the same
            // way.
            if (currentLoops > previousLoops && span.speed > 0.0f)
                span.time += clipLength * static_cast<float>(currentLoops - previousLoops);
            else if (currentLoops < previousLoops && span.speed < 0.0f)
                span.time -= clipLength * static_cast<float>(previousLoops - currentLoops);
            // An event exactly at the start of a fade-in still fires.
            if (fadeIn)
                span.previousTime += span.speed < 0.0f ? 1e-6f : -1e-6f;

            // A looping clip could run past the point where its state had finished blending out,
            // so the span is cut there and later events aren't reported.
            if (fadeOut && muscle.m_LoopTime && stateTiming != nullptr)
            {
                int32_t endLoops = 0;
                const ClipTime endClip = ComputeClipTime(true, normalized, endLoops, false,
                                                         stateTiming[kStateTimingEnd], muscle.m_StartTime,
                                                         muscle.m_StopTime, offset, span.speed);
                float end = endClip.time;
                // A time of 0 after at least one loop is the end of the previous cycle, not the
                // start of the clip, so one clip length is added.
                if (end == 0.0f && endLoops != 0)
                    end += clipLength;
                const float blend = stateTiming[kStateTimingBlendDuration];
                // The blend is either seconds or a share of the clip. With a 2 second clip, an end
                // of 1.5 and a blend of 0.25, the cut lies at 1.75 for seconds and at 2.0 for a
                // share.
                end += stateTiming[kStateTimingInSeconds] != 0.0f ? blend : blend * clipLength;
                // Snaps away rounding error, as the fmod test below needs an exact multiple of the
                // clip length.
                if (std::fabs(end - muscle.m_StopTime) < 1e-6f)
                    end = muscle.m_StopTime;
                if (span.time >= end)
                {
                    span.time = end;
                    // A cut exactly on the loop seam, such as 2.0 in a 2 second clip, turns off
                    // the span's fire field; the span itself is still added.
                    if (clipLength > 0.0f && std::fmod(end, clipLength) == 0.0f)
                        span.fire = 0;
                    // Keeps the start from lying beyond the cut, which would turn the span
                    // backwards.
                    if (span.previousTime > end)
                        span.previousTime = end;
                }
            }
            spans.push_back(span);
        }
    }
    AnimationPlayable::CollectWeightedClips(spans, weight);
}
