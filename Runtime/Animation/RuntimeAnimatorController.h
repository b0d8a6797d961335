#pragma once
#include <cstdint>
#include "Runtime/Animation/ChangeListenerList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
struct ControllerConstant;
}
class AnimationClip;
struct AnimationSetBindings;
struct StateMachineBehaviourVector;
struct StateMachineBehaviourVectorDescription;

// The shared base of animator controllers and override controllers: the data the Animator plays,
// and the listeners (playables) that hear of edits and destruction.
class RuntimeAnimatorController : public NamedObject
{
public:
    RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    // Tells the dependents, drops the links, then the listeners hear reason 1 and are detached.
    void MainThreadCleanup() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    virtual animcore::ControllerConstant* GetControllerConstant(bool forEvaluation) = 0;
    virtual AnimationSetBindings* GetAnimationSetBindings() = 0;
    virtual const dynamic_array<AnimationClip*>& GetAnimationClips() = 0;
    virtual const char* GetNameForID(uint32_t id) const = 0;
    virtual StateMachineBehaviourVector* GetStateMachineBehaviours() = 0;
    virtual const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const = 0;
    virtual bool GetMultiThreadedStateMachine() const = 0;
    virtual const dynamic_array<RuntimeAnimatorController*>* GetDependencies() const { return nullptr; }

    ChangeListenerList& GetChangeListeners() { return m_ChangeListeners; }

private:
    ChangeListenerList m_ChangeListeners;
};
