/*
 * Builds and steps a coroutine that sets an object's active state once after a delay. The shared
 * GameRoutine part does the timing and tells MoveNext which step has come, and the class adds just
 * the target and the state.
 */
#include "Game/ObjectActivationRoutine.h"
#include "Game/GameImage.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

Game_ObjectActivationRoutine* ObjectActivationRoutine_New(VuruzEngine_GameObject* target, bool active, float delay)
{
    auto* routine = reinterpret_cast<Game_ObjectActivationRoutine*>(
        GameRoutine_New(VO2ROD_CLASS(Game_ObjectActivationRoutine), delay));
    routine->target = target;
    routine->active = active;
    return routine;
}

bool ObjectActivationRoutine_MoveNext(Game_ObjectActivationRoutine* self)
{
    const GameRoutineStep step = GameRoutine_Next(&self->base);
    if (step == kGameRoutineAct)
        SetActive(self->target, self->active);
    // Only a wait asks to be resumed, so the call that sets the state also ends the routine.
    return step == kGameRoutineWait;
}

VO2ROD_CLASS_BEGIN(Game_ObjectActivationRoutine, VUZ_GAME_IMAGE, "", "ObjectActivationRoutine", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(target, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(active, "System.Boolean", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", ObjectActivationRoutine_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
