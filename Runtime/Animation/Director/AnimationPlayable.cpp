#include "Runtime/Animation/Director/AnimationPlayable.h"

namespace
{
AnimationPlayableNameRelease s_NameRelease = nullptr;
}

void SetAnimationPlayableNameRelease(AnimationPlayableNameRelease release)
{
    s_NameRelease = release;
}

AnimationPlayable::AnimationPlayable(int32_t kind) : Playable(kind), m_Allocator(kMemAnimation)
{
}

AnimationPlayable::~AnimationPlayable()
{
    if (m_NameReference != 0 && s_NameRelease != nullptr)
        s_NameRelease(m_NameReference);
    m_NameReference = 0;
}

void AnimationPlayable::PrepareFrame(const PlayableFrameContext&)
{
}

void AnimationPlayable::Destroy()
{
    FreeMemory();
    Playable::Destroy();
}

bool AnimationPlayable::ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort)
{
    const bool connected = Playable::ConnectInput(source, inputPort, sourceOutputPort);
    m_TopologyChanged = 1;
    return connected;
}

void AnimationPlayable::Allocate(const EvaluationConstant& constant)
{
    AllocateMemory(constant);
}

void AnimationPlayable::EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                                           EvaluationOutput& output)
{
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->EvaluateRootMotion(constant, input, output);
}

void AnimationPlayable::EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                                     EvaluationOutput& output)
{
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->EvaluatePose(constant, input, output);
}

void AnimationPlayable::CollectAnimationClips(std::vector<AnimationClip*>& clips)
{
    // Re-read each step: collecting may rebuild a controller's sub-graph.
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->CollectAnimationClips(clips);
}

void AnimationPlayable::CaptureOutput(const EvaluationConstant& constant, const EvaluationBuffer* previous)
{
    m_TopologyChanged = 0;
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->CaptureOutput(constant, previous);
}

void AnimationPlayable::CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight)
{
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->CollectWeightedClips(spans, weight * GetInput(i).weight);
}

void AnimationPlayable::CollectControllerPlayables(std::vector<AnimatorControllerPlayable*>& controllers)
{
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->CollectControllerPlayables(controllers);
}

void AnimationPlayable::CollectClipPlayables(std::vector<AnimationClipPlayable*>& clips)
{
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->CollectClipPlayables(clips);
}

void AnimationPlayable::AddControllerListener(ChangeListener* listener)
{
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->AddControllerListener(listener);
}

void AnimationPlayable::AllocateMemory(const EvaluationConstant&)
{
    m_MemoryAllocated = 1;
    m_MemoryDirty = 0;
}

void AnimationPlayable::FreeMemory()
{
    m_MemoryAllocated = 0;
}

bool AnimationPlayable::HasConnectionChanges()
{
    bool changed = m_TopologyChanged != 0;
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            changed = child->HasConnectionChanges() || changed;
    return changed;
}

void AnimationPlayable::SetLastWeight(float)
{
}

AnimationPlayable* AnimationPlayable::GetEffectiveInput(const Playable* playable, int32_t port)
{
    if (playable == nullptr || port < 0 || port >= playable->GetInputCount())
        return nullptr;
    const PlayableInputPort* connection = &playable->GetInput(port);
    Playable* current = connection->source;
    while (current != nullptr && current->IsPassThrough())
    {
        const int32_t through = connection->sourceOutputPort;
        if (through < 0 || through >= current->GetInputCount())
            return nullptr;
        connection = &current->GetInput(through);
        current = connection->source;
    }
    // Only animation playables are mixed; any other node is not an animation input.
    return dynamic_cast<AnimationPlayable*>(current);
}

Playable* AnimationPlayable::FindMixRoot(Playable* playable, int32_t traversalMode)
{
    const auto modeOf = [](const Playable* node) { return node->IsPassThrough() ? 1 : 0; };
    Playable* current = playable;
    while (current != nullptr)
    {
        if (current->GetOutputCount() > 1)
            return nullptr;
        Playable* parent = current->GetOutputCount() == 1 ? current->GetOutput(0) : nullptr;
        if (parent == nullptr)
            return modeOf(current) == traversalMode ? current : nullptr;
        if (modeOf(parent) != traversalMode)
            return current;
        current = parent;
    }
    return nullptr;
}

void AnimationPlayable::InvalidateMemory(AnimationPlayable* playable)
{
    if (playable == nullptr)
        return;
    playable->m_MemoryDirty = 1;
    Playable* root = FindMixRoot(playable, 0);
    if (root != nullptr && root != playable)
        if (AnimationPlayable* animationRoot = dynamic_cast<AnimationPlayable*>(root))
            animationRoot->m_SubtreeDirty = 1;
}

bool AnimationPlayable::ConnectQuietly(Playable* source, Playable* destination, int32_t sourcePort,
                                       int32_t destinationPort)
{
    const bool connected = Playable::Connect(source, sourcePort, destination, destinationPort);
    if (AnimationPlayable* animationSource = dynamic_cast<AnimationPlayable*>(source))
        animationSource->m_TopologyChanged = 0;
    if (AnimationPlayable* animationDestination = dynamic_cast<AnimationPlayable*>(destination))
        animationDestination->m_TopologyChanged = 0;
    return connected;
}

void AnimationPlayable::AllocateSubtree(AnimationPlayable& root, const EvaluationConstant& constant)
{
    if (root.m_MemoryDirty != 0 || root.m_MemoryAllocated == 0)
    {
        root.FreeMemory();
        root.Allocate(constant);
    }
    const int32_t count = root.GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(&root, i))
            AllocateSubtree(*child, constant);
    root.m_SubtreeDirty = 0;
}
