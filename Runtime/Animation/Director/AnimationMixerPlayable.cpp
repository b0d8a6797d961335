/*
 * Blends a node's animation inputs into one output in two separate passes, root motion and pose,
 * which share one loop and differ in their begin, accumulate and end steps. Mix picks the inputs
 * that count and answers the cases of none, and of one at full weight, by itself. Otherwise
 * MixInto evaluates the inputs in turn into a single workspace buffer, adding each to the output
 * before the next one reuses that buffer. The workspace is the thread's shared one for generic
 * mixes whose inputs ignore old buffer contents, else m_Own, which AllocateMemory has to create
 * beforehand.
 */
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerScratch.h"
#include "Runtime/Animation/animcore/HumanPoseArithmetic.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/Mono/ScriptingManager.h"

using namespace animcore;

ScriptingClassPtr FindAnimationScriptingClass(const char* name)
{
    return FindEngineModuleScriptingClass(name, "Animation");
}

AnimationMixerPlayable::AnimationMixerPlayable() : m_ActiveWeights(kMemAnimation), m_ActiveInputs(kMemAnimation)
{
}

AnimationMixerPlayable::~AnimationMixerPlayable()
{
    // Inside a destructor the call resolves to this class's override, which gives the workspace
    // back; the base destructor frees no memory of its own.
    FreeMemory();
}

ScriptingClassPtr AnimationMixerPlayable::GetScriptingClass() const
{
    return FindAnimationScriptingClass("AnimationMixerPlayable");
}

bool AnimationMixerPlayable::IsOfType(ScriptingClassPtr klass) const
{
    // Without the null test, a lookup that finds no class would match a null klass.
    if (klass != nullptr && klass == FindAnimationScriptingClass("AnimationMixerPlayable"))
        return true;
    return AnimationPlayable::IsOfType(klass);
}

bool AnimationMixerPlayable::ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort)
{
    const bool connected = AnimationPlayable::ConnectInput(source, inputPort, sourceOutputPort);
    // Reserved here so that the passes, which run on job threads, never grow them.
    if (connected)
    {
        m_ActiveWeights.reserve(static_cast<size_t>(GetInputCount()));
        m_ActiveInputs.reserve(static_cast<size_t>(GetInputCount()));
    }
    return connected;
}

void AnimationMixerPlayable::AllocateMemory(const EvaluationConstant& constant)
{
    // This overwrites m_Own without destroying what it held, so FreeMemory has to run first, as
    // AllocateSubtree does.
    m_Own = CreateMixWorkspace(constant, GetAllocator());
    m_ActiveWeights.reserve(static_cast<size_t>(GetInputCount()));
    m_ActiveInputs.reserve(static_cast<size_t>(GetInputCount()));
    // Mix takes the shared workspace only for generic constants, so a humanoid graph has no use
    // for the thread's levels.
    if (constant.humanoid == 0)
        AnimationMixerScratch::Reserve(constant);
    // Set even if the workspace came out incomplete: Mix tests IsComplete before using it, and
    // AllocateSubtree does not try again until the memory is marked dirty or freed.
    SetMemoryAllocated(true);
    SetMemoryDirty(false);
}

void AnimationMixerPlayable::FreeMemory()
{
    // The workspace goes back to the allocator it was created from; the base call then clears the
    // allocated flag, so the next AllocateSubtree builds a new one.
    DestroyMixWorkspace(m_Own, GetAllocator());
    AnimationPlayable::FreeMemory();
}

void AnimationMixerPlayable::EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                                                EvaluationOutput& output)
{
    Mix(constant, input, output, false);
}

void AnimationMixerPlayable::EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                                          EvaluationOutput& output)
{
    Mix(constant, input, output, true);
}

// Filters the inputs into parallel lists of nodes and weights, then takes the cheapest route that
// gives the result: nothing active, one input passed through, the shared workspace, or the mixer's
// own. The lists are valid only up to activeCount; the rest of the stack arrays stays
// uninitialized.
void AnimationMixerPlayable::Mix(const EvaluationConstant& constant, const EvaluationInput& input,
                                 EvaluationOutput& output, bool pose)
{
    // A few inputs are listed on the stack: the lists then cost no cache lines of their own.
    constexpr int32_t kStackInputs = 16;
    AnimationPlayable* stackInputs[kStackInputs];
    float stackWeights[kStackInputs];
    const int32_t count = GetInputCount();
    AnimationPlayable** activeInputs = stackInputs;
    float* activeWeights = stackWeights;
    // The member lists are sized for all ports, not just active ones, so the loop below can write
    // without a bounds check. With 16 inputs the stack still serves; the 17th moves both lists to
    // the members.
    if (count > kStackInputs)
    {
        m_ActiveInputs.resize_uninitialized(static_cast<size_t>(count));
        m_ActiveWeights.resize_uninitialized(static_cast<size_t>(count));
        activeInputs = m_ActiveInputs.data();
        activeWeights = m_ActiveWeights.data();
    }
    // The inputs live apart from each other: asking for all of them first lets their cache
    // misses overlap.
    for (int32_t i = 0; i < count; ++i)
        __builtin_prefetch(GetInput(i).source);
    size_t activeCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const float weight = GetInput(i).weight;
        // Written as a negated comparison so that a NaN weight is dropped along with zero and
        // negative ones.
        if (!(weight > 0.0f))
            continue;
        AnimationPlayable* child = GetEffectiveInput(this, i);
        // An input still waiting out its delay is left out entirely, so its weight does not enter
        // the weight sum either.
        if (child == nullptr || child->GetDelay() > 0.0)
            continue;
        activeInputs[activeCount] = child;
        activeWeights[activeCount] = weight;
        ++activeCount;
    }

    if (activeCount == 0)
    {
        if (pose)
            PoseNone(output);
        else
            RootNone(constant, input, output);
        return;
    }
    // Only an exact 1 may skip the blend. A lone input at 0.5 has to go through MixInto, so that
    // the end step receives a weight sum of 0.5 and can account for the missing half.
    if (activeCount == 1 && activeWeights[0] == 1.0f)
    {
        if (pose)
            activeInputs[0]->EvaluatePose(constant, input, output);
        else
            activeInputs[0]->EvaluateRootMotion(constant, input, output);
        return;
    }
    // Memory is missing only when the allocator gave out; leave the output as it is.
    if (!IsComplete(m_Own))
        return;
    // A generic mix of inputs that leave only this frame's values reads nothing the buffers held
    // before: the thread's workspace serves it, and this mixer's own memory stays out of the cache.
    if (constant.humanoid == 0 && WritesFreshOutput())
    {
        // The object holds this thread's nesting level until the block ends, so it must outlive
        // MixInto: a mixer nested among the inputs then takes the next level instead of
        // overwriting this workspace.
        const AnimationMixerScratch scratch(constant, *output.buffer->values);
        // With no shared workspace to be had, control falls through to the mixer's own, which was
        // found complete above.
        if (const MixWorkspace* shared = scratch.Get())
        {
            MixInto(constant, input, output, pose, activeInputs, activeWeights, activeCount, *shared);
            return;
        }
    }
    MixInto(constant, input, output, pose, activeInputs, activeWeights, activeCount, m_Own);
}

// Runs begin, then evaluate and accumulate for each input, then end. The caller guarantees a
// complete workspace and lists of count entries without null nodes. All inputs write to the same
// workspace buffer, so each must be accumulated before the next is evaluated.
void AnimationMixerPlayable::MixInto(const EvaluationConstant& constant, const EvaluationInput& input,
                                     EvaluationOutput& output, bool pose, AnimationPlayable* const* inputs,
                                     const float* weights, size_t count, const MixWorkspace& workspace)
{
    EvaluationBuffer* buffer = workspace.buffer;
    if (pose)
        PoseBegin(constant, input, output, *workspace.savedMask);
    else
        RootBegin(constant, input, output);
    // The sums and the mask are cleared once per mix, before any input adds to them. A root pass
    // that blends no values skips this work.
    if (pose || RootPassBlendsValues(constant, input, *buffer->values))
    {
        ValueArrayWeightFill(*workspace.weights, 0.0f);
        ValueArrayMaskClear(*buffer->valueMask);
    }
    float weightSum = 0.0f;
    for (size_t j = 0; j < count; ++j)
    {
        // Made anew for each input, so that IK flags set by one child are not seen again with the
        // next.
        EvaluationOutput local;
        local.buffer = buffer;
        // Reset per input because the buffer is reused: a flag left by an earlier child would
        // otherwise count for one that wrote nothing.
        buffer->rootMotionWritten = 0;
        buffer->humanPoseWritten = 0;
        if (pose)
        {
            inputs[j]->EvaluatePose(constant, input, local);
            PoseAccumulate(constant, output, local, weights[j], *workspace.weights);
        }
        else
        {
            inputs[j]->EvaluateRootMotion(constant, input, local);
            RootAccumulate(constant, input, output, local, weights[j], *workspace.weights);
        }
        // Two inputs at 0.25 and 0.5 give 0.75, which the end step uses for motion and human
        // poses; the workspace's weights track the sums of the values instead.
        weightSum += weights[j];
    }
    if (pose)
        PoseEnd(constant, input, output, weightSum, *workspace.weights, *workspace.savedMask);
    else
        RootEnd(constant, input, output, weightSum, *workspace.weights);
}

bool AnimationMixerPlayable::WritesFreshOutput() const
{
    // Every input counts, weighted or not: the answer then follows from the connections alone and
    // holds while their generation stays the same.
    const uint64_t generation = GetTopologyGeneration();
    const uint64_t known = m_FreshGeneration.load(std::memory_order_relaxed);
    // The stored word is the generation plus one, shifted, with the answer in the lowest bit. At
    // generation 4 a true answer is stored as 11; 11 >> 1 is 5, which matches 4 + 1, and the low
    // bit gives true. The initial 0 would need a generation of -1 to match.
    if (known >> 1 == generation + 1)
        return (known & 1) != 0;
    bool fresh = true;
    const int32_t count = GetInputCount();
    // Stops at the first input that is not fresh. Ports without an animation playable are passed
    // over, so a mixer with no inputs counts as fresh.
    for (int32_t i = 0; fresh && i < count; ++i)
        if (const AnimationPlayable* child = GetEffectiveInput(this, i))
            fresh = child->WritesFreshOutput();
    // Relaxed order is enough because generation and answer travel in one word; two workers racing
    // here can at worst both compute it.
    m_FreshGeneration.store(((generation + 1) << 1) | (fresh ? 1 : 0), std::memory_order_relaxed);
    return fresh;
}

// Used when no input is active: the masks are cleared for the root transform and floats, and the
// motion output is reset rather than zeroed as the start of a sum.
void AnimationMixerPlayable::RootNone(const EvaluationConstant& constant, const EvaluationInput& input,
                                      EvaluationOutput& output)
{
    EvaluationBuffer& buffer = *output.buffer;
    if (constant.hasRootMotion != 0)
        MaskRootValues(constant, *buffer.valueMask, 0);
    if (input.generic != 0)
        ValueArrayMaskFloatClear(*buffer.valueMask);
    ClipMotionOutputReset(*buffer.motionOutput);
}

void AnimationMixerPlayable::RootBegin(const EvaluationConstant& constant, const EvaluationInput& input,
                                       EvaluationOutput& output)
{
    EvaluationBuffer& buffer = *output.buffer;
    // The motion output is a running sum from here on, so it has to start at zero before the first
    // RootAccumulate.
    if (input.rootMotion != 0)
        ClipMotionOutputZero(*buffer.motionOutput, constant.humanoid != 0);
    if (constant.hasRootMotion != 0)
        MaskRootValues(constant, *buffer.valueMask, 0);
    if (input.generic != 0)
        ValueArrayMaskFloatClear(*buffer.valueMask);
}

void AnimationMixerPlayable::RootAccumulate(const EvaluationConstant& constant, const EvaluationInput& input,
                                            EvaluationOutput& output, const EvaluationOutput& child, float weight,
                                            ValueArrayWeight& sums)
{
    EvaluationBuffer& buffer = *output.buffer;
    const EvaluationBuffer& from = *child.buffer;
    // Combined with or: the output counts as written as soon as one input wrote root motion.
    buffer.rootMotionWritten |= from.rootMotionWritten;
    if (input.rootMotion != 0)
        ClipMotionOutputAdd(*buffer.motionOutput, *from.motionOutput, true, input.humanPoseMask, weight);
    if (constant.hasRootMotion != 0)
        ValueArrayTransformWeightedAdd(constant.rootPositionIndex, constant.rootRotationIndex,
                                       constant.rootScaleIndex, *from.values, *from.valueMask, *buffer.values,
                                       *buffer.valueMask, sums, weight);
    if (input.generic != 0)
        ValueArrayFloatWeightedAdd(*from.values, *from.valueMask, *buffer.values, *buffer.valueMask, sums, weight);
}

namespace
{
// Picks the values the end steps complete with. An additive mix gets null, so no default pose is
// offered to it; otherwise the evaluation's override wins over the constant's defaults.
const ValueArray* MixDefaults(const EvaluationConstant& constant, const EvaluationInput& input)
{
    if (input.additive != 0)
        return nullptr;
    return input.defaultsOverride != nullptr ? input.defaultsOverride : constant.defaultValues;
}
} // namespace

// Finishes the pass once all inputs are in. Values are completed from their own sums, because an
// input may leave some of them unmasked, while the motion output is normalized by the total weight
// of the mix.
void AnimationMixerPlayable::RootEnd(const EvaluationConstant& constant, const EvaluationInput& input,
                                     EvaluationOutput& output, float weightSum, ValueArrayWeight& sums)
{
    EvaluationBuffer& buffer = *output.buffer;
    const ValueArray* defaults = MixDefaults(constant, input);
    if (constant.hasRootMotion != 0)
        ValueArrayTransformCompleteWeight(constant.rootPositionIndex, constant.rootRotationIndex,
                                          constant.rootScaleIndex, defaults, *buffer.valueMask, sums,
                                          *buffer.values);
    if (input.generic != 0)
        ValueArrayFloatCompleteWeight(defaults, *buffer.valueMask, sums, *buffer.values);
    if (input.rootMotion != 0)
        ClipMotionOutputNormalize(*buffer.motionOutput, true, input.humanPoseMask, weightSum);
}

void AnimationMixerPlayable::PoseNone(EvaluationOutput& output)
{
    // Only the mask is cleared; the values themselves stay in the buffer, no longer marked as
    // written.
    ValueArrayMaskClear(*output.buffer->valueMask);
    ResetEvaluationHumanPoses(*output.buffer);
}

void AnimationMixerPlayable::PoseBegin(const EvaluationConstant& constant, const EvaluationInput& input,
                                       EvaluationOutput& output, ValueArrayMask& savedMask)
{
    EvaluationBuffer& buffer = *output.buffer;
    // Saved before the full clear below, which would lose the marks of floats already in the
    // output; PoseEnd merges them back.
    if (input.generic != 0)
        ValueArrayMaskFloatCopy(*buffer.valueMask, savedMask);
    ValueArrayMaskClear(*buffer.valueMask);
    if (constant.humanoid != 0)
    {
        // Either pose may be absent, as the second one is when the constant asks for none, so each
        // is tested separately.
        if (buffer.humanPose != nullptr)
            HumanPoseZero(*buffer.humanPose);
        if (buffer.secondHumanPose != nullptr)
            HumanPoseZero(*buffer.secondHumanPose);
    }
}

void AnimationMixerPlayable::PoseAccumulate(const EvaluationConstant& constant, EvaluationOutput& output,
                                            const EvaluationOutput& child, float weight, ValueArrayWeight& sums)
{
    EvaluationBuffer& buffer = *output.buffer;
    const EvaluationBuffer& from = *child.buffer;
    // The child's mask is passed along with its values, and the weight is summed per value, since
    // inputs may animate different sets of them.
    ValueArrayWeightedAdd(*from.values, *from.valueMask, *buffer.values, *buffer.valueMask, sums, weight);
    if (constant.humanoid == 0)
        return;
    // One input asking for foot IK or an IK pass is enough for the whole mix, whatever its weight.
    output.footIK |= child.footIK;
    output.ikPass |= child.ikPass;
    buffer.humanPoseWritten |= from.humanPoseWritten;
    if (buffer.humanPose != nullptr && from.humanPose != nullptr)
        HumanPoseAccumulate(*buffer.humanPose, *from.humanPose, weight);
    if (buffer.secondHumanPose != nullptr && from.secondHumanPose != nullptr)
        HumanPoseAccumulate(*buffer.secondHumanPose, *from.secondHumanPose, weight);
}

void AnimationMixerPlayable::PoseEnd(const EvaluationConstant& constant, const EvaluationInput& input,
                                     EvaluationOutput& output, float weightSum, ValueArrayWeight& sums,
                                     const ValueArrayMask& savedMask)
{
    EvaluationBuffer& buffer = *output.buffer;
    // Completion has to come before the saved float marks return, so that it works on the mask
    // this pass built.
    ValueArrayCompleteWeight(MixDefaults(constant, input), *buffer.valueMask, sums, *buffer.values);
    if (input.generic != 0)
        ValueArrayMaskFloatOr(savedMask, *buffer.valueMask);
    if (constant.humanoid == 0)
        return;
    // The accumulated poses receive the total weight here, so a mix whose weights sum to 0.75 can
    // have the remaining share filled with identity.
    if (buffer.humanPose != nullptr)
        HumanPoseFillIdentity(*buffer.humanPose, &weightSum);
    if (buffer.secondHumanPose != nullptr)
        HumanPoseFillIdentity(*buffer.secondHumanPose, &weightSum);
}
