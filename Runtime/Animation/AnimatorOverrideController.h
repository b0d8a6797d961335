#pragma once
#include <cstdint>
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

class AnimationClip;

// One replaced clip of the base controller.
struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
    // The override when it resolves, else the original.
    AnimationClip* GetEffectiveClip() const;
};

// A controller that plays its base controller's state machines with some clips replaced. Everything
// structural comes from the base; the clip list and the set bindings are its own.
class AnimatorOverrideController : public RuntimeAnimatorController
{
public:
    AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;

    animcore::ControllerConstant* GetControllerConstant(bool forEvaluation) override;
    AnimationSetBindings* GetAnimationSetBindings() override;
    const dynamic_array<AnimationClip*>& GetAnimationClips() override;
    const char* GetNameForID(uint32_t id) const override;
    StateMachineBehaviourVector* GetStateMachineBehaviours() override;
    const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const override;
    bool GetMultiThreadedStateMachine() const override;
    dynamic_array<PPtr<Motion>> GetClipReferences() override;

    virtual void Rebuild();
    virtual void ClearCaches();

    RuntimeAnimatorController* GetBaseController() const;
    void SetBaseController(RuntimeAnimatorController* controller);
    // For writers: a reference by instance ID that need not resolve.
    void SetBasePlaceholder(int32_t instanceID) { m_Controller = PPtr<RuntimeAnimatorController>(instanceID); }
    const dynamic_array<AnimationClipOverride>& GetClips() const { return m_Clips; }
    void SetClips(const dynamic_array<AnimationClipOverride>& clips);

    // Registers the handlers of the base's and the clips' change messages.
    static void InitializeClass();

private:
    template <class TransferFunction> void TransferClips(TransferFunction& transfer);
    const dynamic_array<int32_t>& GetOriginalClips();

    PPtr<RuntimeAnimatorController> m_Controller;
    dynamic_array<AnimationClipOverride> m_Clips;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    animcore::memory::HeapAllocator m_Allocator;
    UserList m_BaseLink;
    dynamic_array<int32_t> m_OriginalClips;
    dynamic_array<AnimationClip*> m_EffectiveClips;
};
