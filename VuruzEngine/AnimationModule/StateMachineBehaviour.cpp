/*
 * Builds the managed class that scripts on animator states derive from: a constructor that chains
 * to ScriptableObject and a table of virtual messages with empty bodies. Messages with the same
 * parameter list share one native stub, and the registration loops give each name two overloads,
 * with and without a trailing playable.
 */
#include "VuruzEngine/AnimationModule/StateMachineBehaviour.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"
#include "VuruzEngine/AnimationModule/AnimationPlayables.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

namespace
{
void OnState(VuruzEngine_StateMachineBehaviour*, ScriptingObject*, VuruzEngine_AnimatorStateInfo, int32_t)
{
}

void OnStateWithPlayable(VuruzEngine_StateMachineBehaviour*, ScriptingObject*, VuruzEngine_AnimatorStateInfo, int32_t,
                         VuruzEngine_Animations_AnimatorControllerPlayable)
{
}

void OnStateMachine(VuruzEngine_StateMachineBehaviour*, ScriptingObject*, int32_t)
{
}

void OnStateMachineWithPlayable(VuruzEngine_StateMachineBehaviour*, ScriptingObject*, int32_t,
                                VuruzEngine_Animations_AnimatorControllerPlayable)
{
}
} // namespace

void StateMachineBehaviour_ctor(VuruzEngine_StateMachineBehaviour* self)
{
    ScriptableObject_ctor(&self->base);
}

#define STATE_PARAMETERS "VuruzEngine.Animator,VuruzEngine.AnimatorStateInfo,System.Int32"
#define MACHINE_PARAMETERS "VuruzEngine.Animator,System.Int32"
// The leading comma lets this literal be pasted straight after either list above, giving one
// longer signature that must match the parameters of the playable stubs in order.
#define WITH_PLAYABLE ",VuruzEngine.Animations.AnimatorControllerPlayable"

VO2ROD_CLASS_BEGIN(VuruzEngine_StateMachineBehaviour, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine",
                   "StateMachineBehaviour", VO2ROD_DEF(VuruzEngine_ScriptableObject),
                   kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_METHOD(".ctor", StateMachineBehaviour_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    // NewSlot gives a message its own virtual slot instead of overriding a base method of the same
    // name.
    const uint32_t message = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrNewSlot | kMethodAttrHideBySig;
    // Five names with two overloads make ten methods, and the two machine names below add four
    // more.
    for (const char* name : {"OnStateEnter", "OnStateUpdate", "OnStateExit", "OnStateMove", "OnStateIK"})
    {
        VO2ROD_METHOD(name, OnState, "System.Void", STATE_PARAMETERS, message);
        VO2ROD_METHOD(name, OnStateWithPlayable, "System.Void", STATE_PARAMETERS WITH_PLAYABLE, message);
    }
    for (const char* name : {"OnStateMachineEnter", "OnStateMachineExit"})
    {
        VO2ROD_METHOD(name, OnStateMachine, "System.Void", MACHINE_PARAMETERS, message);
        VO2ROD_METHOD(name, OnStateMachineWithPlayable, "System.Void", MACHINE_PARAMETERS WITH_PLAYABLE, message);
    }
VO2ROD_CLASS_END()
