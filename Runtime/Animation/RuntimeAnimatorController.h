#pragma once
#include <cstdint>
#include "Runtime/Animation/ChangeListenerList.h"
#include "Runtime/Animation/UserList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
struct ControllerConstant;
}
class AnimationClip;
class EngineMessage;
class Motion;
struct AnimationSetBindings;
struct StateMachineBehaviourVector;
struct StateMachineBehaviourVectorDescription;

// The shared base of animator controllers and override controllers: the data the Animator plays,
// the links to the objects using it (animators, override controllers) and to the clips it uses,
// and the listeners (playables) that hear of edits and destruction.
class RuntimeAnimatorController : public NamedObject
{
public:
    RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    // Tells the dependents ("OnDidModifyAnimatorController"), drops the clip links and the
    // dependents, then the listeners hear reason 1 and are detached.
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
    // Links this controller with every clip it refers to (and only those), so that the clips' edits
    // reach it; references that no longer resolve are skipped.
    virtual void RebuildClipLinks();
    // A new array (label Animation) of the controller's clip references.
    virtual dynamic_array<PPtr<Motion>> GetClipReferences() = 0;

    ChangeListenerList& GetChangeListeners() { return m_ChangeListeners; }
    UserList& GetDependents() { return m_Dependents; }
    UserList& GetClipLinks() { return m_ClipLinks; }

private:
    UserList m_Dependents;
    UserList m_ClipLinks;
    ChangeListenerList m_ChangeListeners;
};

// Sends the message to every object using the controller, the most recently linked first.
void NotifyControllerDependents(RuntimeAnimatorController& controller, const EngineMessage& message);
