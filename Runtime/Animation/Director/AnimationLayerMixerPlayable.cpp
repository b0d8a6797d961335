/*
 * Blends the inputs of a playable as layers, from input 0 upwards, each over the result of those
 * below it. AllocateMemory turns the layer settings into per-layer buffers, value masks and root
 * flags; Walk then serves both the root motion and the pose pass from them, evaluating each active
 * child into its own buffer and merging that through BlendLayer. A single non-additive layer skips
 * the blend: its child writes straight to the output and SaveSingleLayer keeps a copy. Layer infos
 * must match the input count, so the setters resize them first, and changes that affect the
 * allocated data invalidate it.
 */
#include "Runtime/Animation/Director/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/animcore/HumanPoseArithmetic.h"
#include "Runtime/Animation/animcore/Skeleton.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

using namespace animcore;

namespace
{
// A new layer has weight 0, overrides instead of adding, and is limited by neither a body mask nor
// a transform mask.
AnimationLayerMixerPlayable::LayerInfo NewLayerInfo()
{
    return AnimationLayerMixerPlayable::LayerInfo{nullptr, HumanPoseMaskFull(), 0.0f, 0};
}

// A missing or empty mask selects everything, and so does path hash 0, the Animator itself.
// Otherwise the path must be listed with a positive weight: unlisted paths and those listed at 0
// are out. The search goes on past an entry of weight 0, so a later duplicate with a positive
// weight still selects the path.
bool MaskSelects(const SkeletonMask* mask, uint32_t pathHash)
{
    if (mask == nullptr || mask->m_Count == 0 || pathHash == 0)
        return true;
    for (uint32_t i = 0; i < mask->m_Count; ++i)
        if (mask->m_Data[i].m_PathHash == pathHash && mask->m_Data[i].m_Weight > 0.0f)
            return true;
    return false;
}

// Finds the flag of one binding in the array for its value type. An unknown kind or an index
// beyond the array gives null, which the caller takes as nothing to set.
uint8_t* MaskEntry(ValueArrayMask& mask, uint32_t kind, uint32_t index)
{
    switch (kind)
    {
    case kFloatType: return index < mask.m_FloatCount ? &mask.m_FloatValues[index] : nullptr;
    case kIntType: return index < mask.m_IntCount ? &mask.m_IntValues[index] : nullptr;
    case kPositionType: return index < mask.m_PositionCount ? &mask.m_PositionValues[index] : nullptr;
    case kQuaternionType: return index < mask.m_QuaternionCount ? &mask.m_QuaternionValues[index] : nullptr;
    case kScaleType: return index < mask.m_ScaleCount ? &mask.m_ScaleValues[index] : nullptr;
    default: return nullptr;
    }
}

// A mask that selects every entry of a buffer's mask leaves what it is and-ed into as it was
// (the flags are read as zero or not): such a layer needs no mask.
bool SelectsAll(const ValueArrayMask& mask, const ValueArrayMask& buffer)
{
    // Masks of different shape can't be compared entry by entry, so the layer's mask is then kept.
    if (mask.m_PositionCount != buffer.m_PositionCount || mask.m_QuaternionCount != buffer.m_QuaternionCount ||
        mask.m_ScaleCount != buffer.m_ScaleCount || mask.m_FloatCount != buffer.m_FloatCount ||
        mask.m_IntCount != buffer.m_IntCount)
        return false;
    // An array without entries counts as fully selected.
    const auto all = [](uint32_t count, const OffsetPtr<uint8_t>& flags) {
        for (uint32_t i = 0; i < count; ++i)
            if (flags[i] == 0)
                return false;
        return true;
    };
    return all(mask.m_PositionCount, mask.m_PositionValues) && all(mask.m_QuaternionCount, mask.m_QuaternionValues) &&
           all(mask.m_ScaleCount, mask.m_ScaleValues) && all(mask.m_FloatCount, mask.m_FloatValues) &&
           all(mask.m_IntCount, mask.m_IntValues);
}
} // namespace

AnimationLayerMixerPlayable::AnimationLayerMixerPlayable()
    : m_LayerBuffers(kMemDynamicArray), m_LayerInfos(kMemDynamicArray)
{
}

AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable()
{
    // Both calls leave null pointers and a zero count behind, so running them here after Destroy
    // has already done so frees nothing twice.
    FreeTransformMasks();
    FreeMemory();
}

ScriptingClassPtr AnimationLayerMixerPlayable::GetScriptingClass() const
{
    return FindAnimationScriptingClass("AnimationLayerMixerPlayable");
}

bool AnimationLayerMixerPlayable::IsOfType(ScriptingClassPtr klass) const
{
    // The null test keeps a null klass from matching if the lookup itself yields null.
    if (klass != nullptr && klass == FindAnimationScriptingClass("AnimationLayerMixerPlayable"))
        return true;
    return AnimationPlayable::IsOfType(klass);
}

void AnimationLayerMixerPlayable::SetInputCount(int32_t count, ScriptingExceptionPtr* exception)
{
    AnimationPlayable::SetInputCount(count, exception);
    // Runs after the base call because it reads the input count that call sets; if the count
    // stayed the same it returns at once.
    SyncLayerInfos();
}

void AnimationLayerMixerPlayable::SetInputWeight(int32_t port, float weight)
{
    SyncLayerInfos();
    AnimationPlayable::SetInputWeight(port, weight);
    // Synced again so that the port is checked against the layer count as it stands after the base
    // call. The weight is then kept in the layer info as well as in the input.
    SyncLayerInfos();
    if (port >= 0 && port < GetLayerCount())
        m_LayerInfos[static_cast<size_t>(port)].weight = weight;
}

void AnimationLayerMixerPlayable::Destroy()
{
    FreeTransformMasks();
    FreeMemory();
    Playable::Destroy();
}

bool AnimationLayerMixerPlayable::ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort)
{
    const bool connected = AnimationPlayable::ConnectInput(source, inputPort, sourceOutputPort);
    if (connected)
        SyncLayerInfos();
    return connected;
}

// Gives every input one layer info. Going from 3 inputs to 1 frees the transform masks of layers 1
// and 2 and leaves layer 0 as set; going from 1 to 3 appends two default layers. Allocated memory
// is sized by the count, so a change invalidates it.
void AnimationLayerMixerPlayable::SyncLayerInfos()
{
    const size_t count = static_cast<size_t>(GetInputCount());
    if (m_LayerInfos.size() == count)
        return;
    // The infos hold raw mask pointers, so the masks of dropped layers must be freed before the
    // resize discards the pointers.
    for (size_t i = count; i < m_LayerInfos.size(); ++i)
        DestroySkeletonMask(m_LayerInfos[i].transformMask, GetAllocator());
    m_LayerInfos.resize(count, NewLayerInfo());
    InvalidateMemory(this);
}

AnimationLayerMixerPlayable::LayerInfo* AnimationLayerMixerPlayable::GetLayerInfo(int32_t index)
{
    return index >= 0 && index < GetLayerCount() ? &m_LayerInfos[static_cast<size_t>(index)] : nullptr;
}

const AnimationLayerMixerPlayable::LayerInfo* AnimationLayerMixerPlayable::GetLayerInfo(int32_t index) const
{
    return index >= 0 && index < GetLayerCount() ? &m_LayerInfos[static_cast<size_t>(index)] : nullptr;
}

void AnimationLayerMixerPlayable::SetLayerWeight(int32_t index, float weight)
{
    SyncLayerInfos();
    if (LayerInfo* info = GetLayerInfo(index))
        info->weight = weight;
}

void AnimationLayerMixerPlayable::SetLayerAdditive(int32_t index, bool additive)
{
    SyncLayerInfos();
    // Needs no invalidation: the flag is read from the layer info on each walk and nothing
    // allocated depends on it.
    if (LayerInfo* info = GetLayerInfo(index))
        info->additive = additive ? 1 : 0;
}

void AnimationLayerMixerPlayable::SetLayerMask(int32_t index, const HumanPoseMask& bodyMask,
                                               const SkeletonMask* transformMask)
{
    SyncLayerInfos();
    if (LayerInfo* info = GetLayerInfo(index))
    {
        info->bodyMask = bodyMask;
        DestroySkeletonMask(info->transformMask, GetAllocator());
        // The layer owns a copy, so the caller keeps its own mask. Passing null removes the
        // restriction.
        info->transformMask = transformMask != nullptr
                                  ? CreateSkeletonMaskCopy(transformMask->m_Count, transformMask->m_Data.Get(),
                                                           GetAllocator())
                                  : nullptr;
    }
    // AllocateMemory bakes the transform mask into the value masks and root flags, so those have
    // to be built again. The body mask alone would not need it, as it is read on each walk.
    InvalidateMemory(this);
}

void AnimationLayerMixerPlayable::FreeTransformMasks()
{
    for (LayerInfo& info : m_LayerInfos)
    {
        DestroySkeletonMask(info.transformMask, GetAllocator());
        info.transformMask = nullptr;
    }
}

// Null for an index out of range, while no memory is allocated, and for a layer whose buffer could
// not be created.
const EvaluationBuffer* AnimationLayerMixerPlayable::GetLayerBuffer(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_LayerBuffers.size() ? m_LayerBuffers[static_cast<size_t>(index)]
                                                                              : nullptr;
}

// Tests against the count at allocation time, which is the length of the flag array. Without the
// array the answer is false.
bool AnimationLayerMixerPlayable::IsRootEnabled(int32_t index) const
{
    return m_RootEnabled != nullptr && index >= 0 && index < m_Count && m_RootEnabled[index] != 0;
}

void AnimationLayerMixerPlayable::DestroyLayerBuffers()
{
    for (EvaluationBuffer* buffer : m_LayerBuffers)
        DestroyEvaluationBuffer(buffer, GetAllocator());
    m_LayerBuffers.clear();
}

void AnimationLayerMixerPlayable::AllocateMemory(const EvaluationConstant& constant)
{
    if (IsMemoryAllocated())
        return;
    // The loop below indexes the layer infos by input, so their number must match before anything
    // is built.
    SyncLayerInfos();
    memory::RuntimeBaseAllocator& allocator = GetAllocator();
    const int32_t count = GetInputCount();
    if (static_cast<int32_t>(m_LayerBuffers.size()) != count)
    {
        DestroyLayerBuffers();
        for (int32_t i = 0; i < count; ++i)
            m_LayerBuffers.push_back(CreateEvaluationBuffer(constant.valueArrayConstant, constant.humanoid != 0,
                                                            constant.noSecondPose != 0, allocator));
    }
    m_LowerLayerValues = CreateValueArray(constant.valueArrayConstant, allocator);
    m_Count = count;
    // If this allocation fails the layers simply run without value masks; BlendLayer checks for
    // that.
    m_LayerValueMasks = count > 0 ? static_cast<ValueArrayMask**>(
                                        allocator.Allocate(sizeof(ValueArrayMask*) * static_cast<size_t>(count),
                                                           alignof(ValueArrayMask*)))
                                  : nullptr;
    m_RootEnabled = count > 0 ? static_cast<uint8_t*>(allocator.Allocate(static_cast<size_t>(count), 1)) : nullptr;
    const AnimatorGenericBindings* set = constant.bindingSet;
    // The mask entries are addressed by the indices in the binding set, so the set's own value
    // layout is preferred over the constant's.
    const ValueArrayConstant* maskConstant =
        set != nullptr && set->valueArrayConstant != nullptr ? set->valueArrayConstant : constant.valueArrayConstant;
    const AvatarConstant* avatar = constant.avatarConstant;
    for (int32_t i = 0; i < count; ++i)
    {
        const LayerInfo& info = m_LayerInfos[static_cast<size_t>(i)];
        EvaluationBuffer* buffer = m_LayerBuffers[static_cast<size_t>(i)];
        // Seeds the layer with the default values, so entries that no clip writes hold something
        // defined.
        if (buffer != nullptr && constant.defaultValues != nullptr)
            ValueArrayCopy(*constant.defaultValues, *buffer->values);
        ValueArrayMask* mask = m_LayerValueMasks != nullptr ? CreateValueArrayMask(maskConstant, allocator) : nullptr;
        // Stored even when null: the array comes uninitialised from the allocator, and FreeMemory
        // goes through every slot.
        if (m_LayerValueMasks != nullptr)
            m_LayerValueMasks[i] = mask;
        if (mask != nullptr)
        {
            // Starts with everything selected, so an entry without a binding stays enabled and
            // only the bindings below can turn one off.
            ValueArrayMaskFill(*mask, 1);
            if (set != nullptr)
                for (uint32_t b = 0; b < set->bindingCount; ++b)
                {
                    const AnimatorBindingEntry& entry = set->bindings[b];
                    // Float values ignore the transform mask. With a mask that lists only path A
                    // at weight 1, the position entry of A gets 1, that of path B gets 0, and the
                    // floats of both get 1.
                    const bool enabled = entry.kind == kFloatType || MaskSelects(info.transformMask, entry.pathHash);
                    if (uint8_t* flag = MaskEntry(*mask, entry.kind, entry.index))
                        *flag = enabled ? 1 : 0;
                }
            // A null slot stands for a mask that selects everything, which spares the
            // and-operation on each pass.
            if (buffer != nullptr && SelectsAll(*mask, *buffer->valueMask))
            {
                DestroyValueArrayMask(mask, allocator);
                m_LayerValueMasks[i] = nullptr;
            }
        }
        if (m_RootEnabled == nullptr)
            continue;
        // Layer 0 and layers without a transform mask keep their root. For the others it is off
        // unless the avatar is generic and its root motion node is listed in the mask with a
        // positive weight; a humanoid layer 1 with a non-empty transform mask therefore ends with
        // 0.
        uint8_t rootEnabled = 1;
        if (i > 0 && info.transformMask != nullptr && info.transformMask->m_Count != 0)
        {
            rootEnabled = 0;
            const Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
            // The node index is checked against -1 and the skeleton size before it is used to read
            // the node's id.
            if (constant.humanoid == 0 && avatar != nullptr && avatar->m_RootMotionNodeIndex != -1 &&
                skeleton != nullptr && static_cast<uint32_t>(avatar->m_RootMotionNodeIndex) < skeleton->m_Count)
            {
                const uint32_t rootId = skeleton->m_ID[avatar->m_RootMotionNodeIndex];
                for (uint32_t e = 0; e < info.transformMask->m_Count; ++e)
                    if (info.transformMask->m_Data[e].m_PathHash == rootId)
                    {
                        rootEnabled = info.transformMask->m_Data[e].m_Weight > 0.0f ? 1 : 0;
                        // The first entry for the root node decides, unlike in MaskSelects, where
                        // a later duplicate can still select.
                        break;
                    }
            }
        }
        m_RootEnabled[i] = rootEnabled;
    }
    // Shortcuts into the arrays above for the single-layer path. They own nothing, and FreeMemory
    // only clears them.
    m_FirstLayerBuffer = count > 0 ? m_LayerBuffers[0] : nullptr;
    m_FirstLayerMask = count > 0 && m_LayerValueMasks != nullptr ? m_LayerValueMasks[0] : nullptr;
    // Set even if some allocations failed, so users of this memory must test each pointer, not
    // just this flag.
    SetMemoryAllocated(true);
    SetMemoryDirty(false);
}

void AnimationLayerMixerPlayable::FreeMemory()
{
    m_FirstLayerBuffer = nullptr;
    m_FirstLayerMask = nullptr;
    memory::RuntimeBaseAllocator& allocator = GetAllocator();
    DestroyLayerBuffers();
    if (m_LayerValueMasks != nullptr)
    {
        // Uses the count from allocation time, since the number of inputs may have changed since
        // then. For the same reason m_Count is reset only after this loop.
        for (int32_t i = 0; i < m_Count; ++i)
            DestroyValueArrayMask(m_LayerValueMasks[i], allocator);
        allocator.Deallocate(m_LayerValueMasks);
        m_LayerValueMasks = nullptr;
    }
    allocator.DeallocateIfNotNull(m_RootEnabled);
    m_RootEnabled = nullptr;
    DestroyValueArray(m_LowerLayerValues, allocator);
    m_LowerLayerValues = nullptr;
    m_Count = 0;
    AnimationPlayable::FreeMemory();
}

void AnimationLayerMixerPlayable::CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight)
{
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
    {
        // A layer with no source or without a positive weight adds no clips.
        const LayerInfo* info = GetLayerInfo(i);
        if (GetInput(i).source == nullptr || info == nullptr || !(info->weight > 0.0f))
            continue;
        // Weights are multiplied down the graph but not shared out between layers: called with
        // 0.5, an input of weight 0.4 passes 0.2 to its child, whatever the layers above it weigh.
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->CollectWeightedClips(spans, weight * GetInput(i).weight);
    }
}

void AnimationLayerMixerPlayable::EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                                                     EvaluationOutput& output)
{
    Walk(constant, input, output, false);
}

void AnimationLayerMixerPlayable::EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                                               EvaluationOutput& output)
{
    Walk(constant, input, output, true);
}

// One pass over the layers: with pose false it gathers root motion and the values that go with it,
// with pose true the full values and human poses. If the memory doesn't fit the current inputs,
// the output is left untouched.
void AnimationLayerMixerPlayable::Walk(const EvaluationConstant& constant, const EvaluationInput& input,
                                       EvaluationOutput& output, bool pose)
{
    const int32_t count = GetInputCount();
    // Memory is missing only when the allocator gave out or the inputs changed since allocation.
    if (!IsMemoryAllocated() || m_Count != count || static_cast<int32_t>(m_LayerBuffers.size()) != count)
        return;
    EvaluationBuffer& out = *output.buffer;
    // With one overriding layer there is nothing to blend with, so the child evaluates directly
    // into the caller's output and the input weight is not applied. A single additive layer still
    // takes the general path, because its values have to be added to what the output holds.
    if (count == 1 && m_LayerInfos[0].additive == 0)
    {
        AnimationPlayable* child = GetEffectiveInput(this, 0);
        if (child == nullptr)
            return;
        EvaluationInput layerInput = input;
        layerInput.additive = 0;
        layerInput.humanPoseMask = m_LayerInfos[0].bodyMask;
        // The child sees as lower values what SaveSingleLayer last stored, or the defaults if
        // nothing has been stored yet.
        layerInput.lowerLayerValues = m_FirstLayerBuffer != nullptr ? m_FirstLayerBuffer->values : nullptr;
        if (pose)
            child->EvaluatePose(constant, layerInput, output);
        else
            child->EvaluateRootMotion(constant, layerInput, output);
        SaveSingleLayer(constant, input, output, pose);
        return;
    }

    // Both passes clear the value mask, since it records what the layers of this pass have
    // written. Beyond that each resets only its own result: the root pass the motion, the pose
    // pass the human poses.
    if (pose)
        ValueArrayMaskClear(*out.valueMask);
    else
        ClipMotionOutputReset(*out.motionOutput);
    if (pose)
        ResetEvaluationHumanPoses(out);
    else
        ValueArrayMaskClear(*out.valueMask);
    // Takes a full copy once; inside the loop only the entries that layers have written since need
    // refreshing.
    if (count > 0 && m_LowerLayerValues != nullptr)
        ValueArrayCopy(*out.values, *m_LowerLayerValues);
    for (int32_t i = 0; i < count; ++i)
    {
        const float weight = GetInput(i).weight;
        AnimationPlayable* child = GetEffectiveInput(this, i);
        EvaluationBuffer* layerBuffer = m_LayerBuffers[static_cast<size_t>(i)];
        // Written as a negated comparison so that a NaN weight is skipped too. Inputs that are
        // still delayed are left out as well.
        if (!(weight > 0.0f) || child == nullptr || child->GetDelay() > 0.0 || layerBuffer == nullptr)
            continue;
        // Must come before the child is evaluated: layer 2 has to see the blend of layers 0 and 1
        // as its lower values. For the first active layer the mask is still clear and nothing is
        // copied.
        if (m_LowerLayerValues != nullptr)
            ValueArrayCopyMasked(*out.values, *m_LowerLayerValues, *out.valueMask);
        EvaluationInput layerInput = input;
        layerInput.additive = m_LayerInfos[static_cast<size_t>(i)].additive;
        layerInput.humanPoseMask = m_LayerInfos[static_cast<size_t>(i)].bodyMask;
        layerInput.lowerLayerValues = m_LowerLayerValues;
        EvaluationOutput layerOutput;
        layerOutput.buffer = layerBuffer;
        // Each layer starts from a clean record, as the Animator's own buffer does.
        ValueArrayMaskClear(*layerBuffer->valueMask);
        // BlendLayer trusts these flags, so one left from an earlier frame would blend an outdated
        // pose or motion.
        layerBuffer->rootMotionWritten = 0;
        layerBuffer->humanPoseWritten = 0;
        if (pose)
            child->EvaluatePose(constant, layerInput, layerOutput);
        else
        {
            ClipMotionOutputReset(*layerBuffer->motionOutput);
            child->EvaluateRootMotion(constant, layerInput, layerOutput);
        }
        BlendLayer(constant, input, output, layerOutput, i, weight, pose);
    }
}

// Applies the value mask of the only layer to the output itself, then stores the result in that
// layer's buffer, where GetLayerBuffer and the next walk's lower values find it.
void AnimationLayerMixerPlayable::SaveSingleLayer(const EvaluationConstant& constant, const EvaluationInput& input,
                                                  EvaluationOutput& output, bool pose)
{
    EvaluationBuffer& out = *output.buffer;
    EvaluationBuffer* saved = m_FirstLayerBuffer;
    ValueArrayMask* layerMask = m_FirstLayerMask;
    if (saved == nullptr)
        return;
    const HumanPoseMask& body = m_LayerInfos[0].bodyMask;
    // The root pass skips the mask when it has no values to blend, as the value mask isn't read
    // then.
    if (layerMask != nullptr && (pose || RootPassBlendsValues(constant, input, *out.values)))
        ValueArrayMaskAnd(*layerMask, *out.valueMask);
    if (!pose)
    {
        if (input.rootMotion != 0)
            ClipMotionOutputCopy(*saved->motionOutput, *out.motionOutput, true, body);
        // The root pass stores just the root entries and, for generic input, the floats. The
        // remaining values are left to the pose pass.
        CopyRootValues(constant, *out.values, *saved->values);
        CopyRootMask(constant, *out.valueMask, *saved->valueMask);
        if (input.generic != 0)
        {
            ValueArrayFloatCopy(*out.values, *saved->values);
            ValueArrayMaskFloatCopy(*out.valueMask, *saved->valueMask);
        }
        saved->rootMotionWritten = out.rootMotionWritten;
        return;
    }
    // Entries outside the mask keep the value stored earlier, while the mask itself is replaced as
    // a whole.
    ValueArrayCopyMasked(*out.values, *saved->values, *out.valueMask);
    ValueArrayMaskCopy(*out.valueMask, *saved->valueMask);
    if (constant.humanoid != 0)
    {
        if (out.humanPose != nullptr)
        {
            // Masks the output pose in place first, so the caller's result is limited to the
            // layer's body parts just like the stored copy.
            HumanPoseApplyMask(*out.humanPose, body);
            if (saved->humanPose != nullptr)
                HumanPoseCopyMasked(*saved->humanPose, *out.humanPose, body);
        }
        if (out.secondHumanPose != nullptr && saved->secondHumanPose != nullptr)
            HumanPoseCopyMasked(*saved->secondHumanPose, *out.secondHumanPose, body);
        saved->humanPoseWritten = out.humanPoseWritten;
    }
}

// Merges one evaluated layer into the output. The layer's value mask is narrowed in place, which
// is fine because Walk clears it before the next evaluation.
void AnimationLayerMixerPlayable::BlendLayer(const EvaluationConstant& constant, const EvaluationInput& input,
                                             EvaluationOutput& output, const EvaluationOutput& layer, int32_t index,
                                             float weight, bool pose)
{
    EvaluationBuffer& out = *output.buffer;
    EvaluationBuffer& from = *layer.buffer;
    const LayerInfo& info = m_LayerInfos[static_cast<size_t>(index)];
    const bool additive = info.additive != 0;
    ValueArrayMask* layerMask = m_LayerValueMasks != nullptr ? m_LayerValueMasks[index] : nullptr;
    // An override from the pass input wins over the constant's defaults. If both are null, no
    // values are blended, though motion and human poses still can be.
    const ValueArray* defaults = input.defaultsOverride != nullptr ? input.defaultsOverride : constant.defaultValues;
    const bool rootEnabled = IsRootEnabled(index);
    if (!pose)
    {
        if (constant.hasRootMotion != 0 || input.generic != 0)
        {
            if (layerMask != nullptr)
                ValueArrayMaskAnd(*layerMask, *from.valueMask);
            // Only a baked root can be skipped here: the layer must then have its root enabled
            // and, on a humanoid, the root in its body mask. With bakeRoot 0 the root values are
            // blended even if rootEnabled is false.
            const bool skipRoot = input.bakeRoot != 0 && ((constant.humanoid != 0 && !info.bodyMask.Test(kMaskRootIndex)) ||
                                                          !rootEnabled);
            if (constant.hasRootMotion != 0 && !skipRoot && defaults != nullptr)
                ValueArrayTransformLayerBlend(constant.rootPositionIndex, constant.rootRotationIndex,
                                              constant.rootScaleIndex, *defaults, *from.values, *from.valueMask,
                                              additive, *out.values, *out.valueMask, weight);
            if (input.generic != 0 && defaults != nullptr)
                ValueArrayFloatLayerBlend(*defaults, *from.values, *from.valueMask, additive, *out.values,
                                          *out.valueMask, weight);
        }
        // Additive layers contribute no root motion; the others do only if they wrote some, keep
        // their root and the pass asks for it.
        if (from.rootMotionWritten != 0 && !additive && rootEnabled && input.rootMotion != 0)
            ClipMotionOutputBlend(*out.motionOutput, *from.motionOutput, true, info.bodyMask, weight);
        // Gathered with or, so a later layer without motion can't clear what a lower one reported.
        out.rootMotionWritten |= from.rootMotionWritten;
        return;
    }
    // Has to precede the blend, which reads the layer's mask to decide which entries take part.
    if (layerMask != nullptr)
        ValueArrayMaskAnd(*layerMask, *from.valueMask);
    if (defaults != nullptr)
        ValueArrayLayerBlend(*defaults, *from.values, *from.valueMask, additive, *out.values, *out.valueMask, weight);
    if (constant.humanoid == 0)
        return;
    // One layer that asks for foot IK or an IK pass is enough to request it for the whole output.
    output.footIK |= layer.footIK;
    output.ikPass |= layer.ikPass;
    if (from.humanPoseWritten != 0)
    {
        // Works on a copy, because the hand bits are cleared below according to the avatar and the
        // layer's own setting must survive. Without human data both hands are left out.
        HumanPoseMask body = info.bodyMask;
        const HumanConstant* human = constant.avatarConstant != nullptr && constant.avatarConstant->m_HumanConstant.Get()
                                         ? constant.avatarConstant->m_HumanConstant.Get()
                                         : nullptr;
        if (human == nullptr || !human->m_HasLeftHand)
            body.Set(kMaskLeftHand, false);
        if (human == nullptr || !human->m_HasRightHand)
            body.Set(kMaskRightHand, false);
        if (out.humanPose != nullptr && from.humanPose != nullptr)
        {
            if (additive)
                HumanPoseAddMasked(*out.humanPose, *from.humanPose, body, weight);
            else
                HumanPoseBlendMasked(*out.humanPose, *from.humanPose, body, weight);
        }
        // The second pose is blended only by layers whose body mask includes the root; the first
        // pose has no such condition.
        if (out.secondHumanPose != nullptr && from.secondHumanPose != nullptr && body.Test(kMaskRootIndex))
        {
            if (additive)
                HumanPoseAddMasked(*out.secondHumanPose, *from.secondHumanPose, body, weight);
            else
                HumanPoseBlendMasked(*out.secondHumanPose, *from.secondHumanPose, body, weight);
        }
    }
    out.humanPoseWritten |= from.humanPoseWritten;
}
