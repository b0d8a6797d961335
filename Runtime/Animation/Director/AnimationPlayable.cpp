/*
 * Supplies the default behaviour of animation nodes: evaluation, collection and capture calls are
 * handed down to the inputs, with GetEffectiveInput skipping pass-through nodes on the way. It
 * also keeps two kinds of change state. Topology changes set a flag and bump a generation, which
 * lets cached answers about the graph be reused until the next change; memory changes set dirty
 * flags that AllocateSubtree later clears while rebuilding. Nodes must therefore be allocated
 * through AllocateSubtree after InvalidateMemory, before the next evaluation relies on the new
 * layout.
 */
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include <cstddef>
#include <typeinfo>

namespace
{
// One hook for all nodes; while it is null, name references are simply dropped.
AnimationPlayableNameRelease s_NameRelease = nullptr;

// The answer of the cast depends on the dynamic type only: it is kept per type, per thread, for
// the few node classes a graph is made of.
struct CastEntry
{
    const std::type_info* type = nullptr;
    // Distance in bytes from the Playable to its AnimationPlayable part, the same for every object
    // of one dynamic type, which is why it can be cached.
    std::ptrdiff_t offset = 0;
    bool animation = false;
};
constexpr uint32_t kCastEntries = 8;
// Kept per thread so that lookups and replacements need no lock.
thread_local CastEntry t_CastEntries[kCastEntries];
thread_local uint32_t t_NextCastEntry = 0;
} // namespace

AnimationPlayable* AnimationPlayable::Cast(Playable* node)
{
    if (node == nullptr)
        return nullptr;
    // Dereferencing gives the type of the actual object, not of the pointer, so the node must be
    // fully alive here.
    const std::type_info* type = &typeid(*node);
    for (const CastEntry& entry : t_CastEntries)
        if (entry.type == type)
            return entry.animation ? reinterpret_cast<AnimationPlayable*>(reinterpret_cast<char*>(node) + entry.offset)
                                   : nullptr;
    AnimationPlayable* result = dynamic_cast<AnimationPlayable*>(node);
    // Entries are replaced in turn: the ninth distinct type overwrites the first slot. Failed
    // casts are stored too, so foreign nodes are also answered without a dynamic_cast.
    CastEntry& entry = t_CastEntries[t_NextCastEntry++ % kCastEntries];
    entry.type = type;
    entry.animation = result != nullptr;
    entry.offset = result != nullptr ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(node) : 0;
    return result;
}

void SetAnimationPlayableNameRelease(AnimationPlayableNameRelease release)
{
    s_NameRelease = release;
}

AnimationPlayable::AnimationPlayable(int32_t kind) : Playable(kind), m_Allocator(*this, kMemAnimation)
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
    // Called while the object is whole, so the most derived FreeMemory runs, and before the base
    // class takes the node down.
    FreeMemory();
    Playable::Destroy();
}

bool AnimationPlayable::ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort)
{
    const bool connected = Playable::ConnectInput(source, inputPort, sourceOutputPort);
    // Raised even if the connection failed, which costs no more than another check of the graph.
    SetTopologyChanged(true);
    return connected;
}

void AnimationPlayable::SetTopologyChanged(bool on)
{
    // Only raising the flag bumps the generation. Clearing it leaves cached answers valid, since
    // no connection has changed.
    if (on)
        BumpTopologyGeneration();
    m_TopologyChanged = on ? 1 : 0;
}

void AnimationPlayable::Allocate(const EvaluationConstant& constant)
{
    AllocateMemory(constant);
}

// The inputs run in port order and share the caller's output, with no weights applied; blending is
// left to derived classes.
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
    // Capturing takes note of the current connections, so the flag is dropped here and in the
    // whole subtree below.
    m_TopologyChanged = 0;
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            child->CaptureOutput(constant, previous);
}

void AnimationPlayable::CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight)
{
    const int32_t count = GetInputCount();
    // Weights multiply down the graph: a node reached with 0.5 passes 0.2 to an input whose port
    // weight is 0.4. Inputs of zero weight are visited too.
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

// Tells whether this node or one below it has a raised topology flag. Only a negative answer is
// remembered, because flags can be cleared without a new generation, while raising one always
// brings a new generation.
bool AnimationPlayable::HasConnectionChanges()
{
    const uint64_t generation = GetTopologyGeneration();
    if (m_QuietGeneration.load(std::memory_order_relaxed) == generation)
        return false;
    bool changed = m_TopologyChanged != 0;
    const int32_t count = GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(this, i))
            changed = child->HasConnectionChanges() || changed;
    if (!changed)
        m_QuietGeneration.store(generation, std::memory_order_relaxed);
    return changed;
}

void AnimationPlayable::SetLastWeight(float)
{
}

bool AnimationPlayable::WritesFreshOutput() const
{
    return false;
}

// Finds the node that really feeds a port, or null for a bad port, an empty connection or a node
// of another kind.
AnimationPlayable* AnimationPlayable::GetEffectiveInput(const Playable* playable, int32_t port)
{
    if (playable == nullptr || port < 0 || port >= playable->GetInputCount())
        return nullptr;
    const PlayableInputPort* connection = &playable->GetInput(port);
    Playable* current = connection->source;
    while (current != nullptr && current->IsPassThrough())
    {
        // A pass-through node forwards input n to output n. If the port is connected to its output
        // 2, the search goes on at its input 2.
        const int32_t through = connection->sourceOutputPort;
        if (through < 0 || through >= current->GetInputCount())
            return nullptr;
        connection = &current->GetInput(through);
        current = connection->source;
    }
    // Only animation playables are mixed; any other node is not an animation input.
    return Cast(current);
}

// Climbs from a node through single outputs to the highest one before the mode changes, 1 standing
// for pass-through nodes and 0 for the others. A node with several outputs has no single root, so
// the result is null.
Playable* AnimationPlayable::FindMixRoot(Playable* playable, int32_t traversalMode)
{
    const auto modeOf = [](const Playable* node) { return node->IsPassThrough() ? 1 : 0; };
    Playable* current = playable;
    while (current != nullptr)
    {
        if (current->GetOutputCount() > 1)
            return nullptr;
        Playable* parent = current->GetOutputCount() == 1 ? current->GetOutput(0) : nullptr;
        // The mode of the starting node is checked only when it has no parent; otherwise the
        // parent's mode decides.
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
    // Nothing is freed here; the old memory stays until AllocateSubtree reaches the node.
    playable->m_MemoryDirty = 1;
    Playable* root = FindMixRoot(playable, 0);
    // The root is told separately, so that a look at it alone shows that something below needs
    // allocating.
    if (root != nullptr && root != playable)
        if (AnimationPlayable* animationRoot = dynamic_cast<AnimationPlayable*>(root))
            animationRoot->m_SubtreeDirty = 1;
}

bool AnimationPlayable::ConnectQuietly(Playable* source, Playable* destination, int32_t sourcePort,
                                       int32_t destinationPort)
{
    const bool connected = Playable::Connect(source, sourcePort, destination, destinationPort);
    // Cleared after connecting, so that a flag raised by the connection itself does not remain on
    // either end.
    if (AnimationPlayable* animationSource = dynamic_cast<AnimationPlayable*>(source))
        animationSource->m_TopologyChanged = 0;
    if (AnimationPlayable* animationDestination = dynamic_cast<AnimationPlayable*>(destination))
        animationDestination->m_TopologyChanged = 0;
    return connected;
}

// Rebuilds memory only where it is dirty or absent, then goes down through all effective inputs,
// even below a node that needed nothing.
void AnimationPlayable::AllocateSubtree(AnimationPlayable& root, const EvaluationConstant& constant)
{
    if (root.m_MemoryDirty != 0 || root.m_MemoryAllocated == 0)
    {
        // Freed first because allocating overwrites the old pointers without releasing them.
        root.FreeMemory();
        root.Allocate(constant);
    }
    const int32_t count = root.GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = GetEffectiveInput(&root, i))
            AllocateSubtree(*child, constant);
    // Cleared last, once everything below has been visited.
    root.m_SubtreeDirty = 0;
}
