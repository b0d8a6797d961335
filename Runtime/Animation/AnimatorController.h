#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Utilities/CoreString.h"

class AnimationClip;

// The asset an animator plays: the controller's constant block and the memory it lives in, the
// names behind the hashes the constant uses, the clips its blend-tree leaves index, and the
// state-machine behaviours of its states. Read-only for animators once awake.
class AnimatorController : public RuntimeAnimatorController
{
public:
    AnimatorController(MemLabelId label, ObjectCreationMode mode);
    ~AnimatorController() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    // Builds the animation-set bindings once, when there is a constant.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Back to the state after construction; the object can be read again.
    void MainThreadCleanup() override;

    // Null when the controller has no constant, or the one read did not hold together.
    animcore::ControllerConstant* GetControllerConstant(bool forEvaluation) override;
    AnimationSetBindings* GetAnimationSetBindings() override { return m_AnimationSetBindings; }
    // The clip references resolved now (null for references that do not resolve).
    const dynamic_array<AnimationClip*>& GetAnimationClips() override;
    // The stored name of a hash, or "".
    const char* GetNameForID(uint32_t id) const override;
    StateMachineBehaviourVector* GetStateMachineBehaviours() override { return &m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const override
    {
        return &m_StateMachineBehaviourVectorDescription;
    }
    bool GetMultiThreadedStateMachine() const override { return m_MultiThreadedStateMachine; }
    dynamic_array<PPtr<Motion>> GetClipReferences() override;

    uint32_t GetControllerSize() const { return m_ControllerSize; }
    const dynamic_array<PPtr<AnimationClip>>& GetClipList() const { return m_AnimationClips; }
    const std::map<uint32_t, core::string>& GetNameTable() const { return m_TOS; }
    animcore::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }

    // For tools that build a controller in memory: the constant must live in GetAllocator().
    void SetControllerConstant(animcore::ControllerConstant* constant, uint32_t size);
    void SetClipList(const dynamic_array<PPtr<AnimationClip>>& clips);
    void SetNameTable(const std::map<uint32_t, core::string>& names) { m_TOS = names; }
    void SetMultiThreadedStateMachine(bool value) { m_MultiThreadedStateMachine = value; }

    // Registers the motion messages' handlers: a modified or deleted clip modifies the controller.
    static void InitializeClass();

private:
    template <class TransferFunction> void TransferController(TransferFunction& transfer);
    template <class TransferFunction> void TransferNameTable(TransferFunction& transfer);
    // A constant whose indices leave their counts is not kept.
    void DropInvalidController();

    dynamic_array<PPtr<AnimationClip>> m_AnimationClips;
    animcore::memory::ChainedAllocator m_Allocator;
    animcore::ControllerConstant* m_Controller;
    uint32_t m_ControllerSize;
    AnimationSetBindings* m_AnimationSetBindings;
    std::map<uint32_t, core::string> m_TOS;
    bool m_MultiThreadedStateMachine;
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    StateMachineBehaviourVector m_StateMachineBehaviours;
    dynamic_array<AnimationClip*> m_ResolvedClips;
};
