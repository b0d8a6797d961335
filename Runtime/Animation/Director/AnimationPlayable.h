#pragma once
// The base of every playable that produces animation: two evaluation passes (root motion, then
// pose) over the effective inputs, the collect walks, and evaluation memory that is taken only when
// bindings or connections change, so that the passes themselves never allocate.
#include <atomic>
#include <cstdint>
#include <typeinfo>
#include <vector>
#include "Runtime/Animation/Director/AnimationEvaluationRecords.h"
#include "Runtime/Animation/Director/PlayableMemoryAllocator.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Director/Core/Playable.h"

class AnimationClip;
class AnimationClipPlayable;
class AnimatorControllerPlayable;
class ChangeListener;

// Animation playables are of node kind 0, the kind the animation output accepts.
const int32_t kAnimationPlayableKind = 0;

class AnimationPlayable : public Playable
{
public:
    explicit AnimationPlayable(int32_t kind = kAnimationPlayableKind);
    ~AnimationPlayable() override;

    void PrepareFrame(const PlayableFrameContext& context) override;
    void Destroy() override;
    bool ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort) override;

    virtual void Allocate(const EvaluationConstant& constant);
    virtual void EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                                    EvaluationOutput& output);
    virtual void EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                              EvaluationOutput& output);
    virtual void CollectAnimationClips(std::vector<AnimationClip*>& clips);
    virtual void CaptureOutput(const EvaluationConstant& constant, const EvaluationBuffer* previous);
    virtual void CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight);
    virtual void CollectControllerPlayables(std::vector<AnimatorControllerPlayable*>& controllers);
    virtual void CollectClipPlayables(std::vector<AnimationClipPlayable*>& clips);
    virtual void AddControllerListener(ChangeListener* listener);
    virtual void AllocateMemory(const EvaluationConstant& constant);
    virtual void FreeMemory();
    virtual bool HasConnectionChanges();
    virtual void SetLastWeight(float weight);
    // Whether a pass of a generic (not humanoid) evaluation leaves, under the output buffer's mask,
    // only what this frame wrote there (this node, or the inputs evaluated into the buffer before
    // it), given a mask the frame cleared or wrote. Other nodes may read what the buffer held from
    // before: a layer mixer takes all of it as its lower layers.
    virtual bool WritesFreshOutput() const;

    // dynamic_cast<AnimationPlayable*>, without walking the class tree on every call.
    static AnimationPlayable* Cast(Playable* node);
    // The mix playable reached through port i, passing through passthrough playables by port.
    static AnimationPlayable* GetEffectiveInput(const Playable* playable, int32_t port);
    static Playable* FindMixRoot(Playable* playable, int32_t traversalMode);
    static void InvalidateMemory(AnimationPlayable* playable);
    // A connection of the playable's own making that does not count as a user change.
    static bool ConnectQuietly(Playable* source, Playable* destination, int32_t sourcePort, int32_t destinationPort);
    // Step 1 of an evaluation: re-allocates what changed below and including root.
    static void AllocateSubtree(AnimationPlayable& root, const EvaluationConstant& constant);

    animcore::memory::RuntimeBaseAllocator& GetAllocator() { return m_Allocator; }
    bool GetTopologyChanged() const { return m_TopologyChanged != 0; }
    void SetTopologyChanged(bool on);
    bool GetCapturePending() const { return m_CapturePending != 0; }
    void SetCapturePending(bool on) { m_CapturePending = on ? 1 : 0; }
    bool IsMemoryDirty() const { return m_MemoryDirty != 0; }
    bool IsSubtreeDirty() const { return m_SubtreeDirty != 0; }
    void SetSubtreeDirty(bool on) { m_SubtreeDirty = on ? 1 : 0; }
    bool IsMemoryAllocated() const { return m_MemoryAllocated != 0; }
    uint32_t GetNameReference() const { return m_NameReference; }
    void SetNameReference(uint32_t reference) { m_NameReference = reference; }

protected:
    void SetMemoryDirty(bool on) { m_MemoryDirty = on ? 1 : 0; }
    void SetMemoryAllocated(bool on) { m_MemoryAllocated = on ? 1 : 0; }

private:
    PlayableMemoryAllocator m_Allocator;
    uint8_t m_TopologyChanged = 0;
    // The topology generation at which no flag was set below this node; flags are only ever set
    // together with a new generation, so the walk is skipped while it is current.
    // Atomic since a node feeding two animators is walked from two workers.
    std::atomic<uint64_t> m_QuietGeneration{~static_cast<uint64_t>(0)};
    uint8_t m_CapturePending = 0;
    uint8_t m_MemoryDirty = 0;
    uint8_t m_SubtreeDirty = 0;
    uint8_t m_MemoryAllocated = 0;
    uint32_t m_NameReference = 0;
};

// dynamic_cast<T*> for a port that nearly always holds exactly a T: the type compare settles it
// without walking the class tree.
template <class T> T* CastExactFirst(Playable* node)
{
    if (node != nullptr && typeid(*node) == typeid(T))
        return static_cast<T*>(node);
    return dynamic_cast<T*>(node);
}

// The name table the playables' name references point into; set by whoever registers names.
using AnimationPlayableNameRelease = void (*)(uint32_t reference);
void SetAnimationPlayableNameRelease(AnimationPlayableNameRelease release);
