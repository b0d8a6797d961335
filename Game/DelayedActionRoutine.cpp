/*
 * Pairs a wait with an action: the shared routine base counts the delay, and this code decides
 * what happens at its end.
 */
#include "Game/DelayedActionRoutine.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

Game_DelayedActionRoutine* DelayedActionRoutine_New(Game_DelayedAction* action, float delay)
{
    auto* routine =
        reinterpret_cast<Game_DelayedActionRoutine*>(GameRoutine_New(VO2ROD_CLASS(Game_DelayedActionRoutine), delay));
    routine->action = action;
    return routine;
}

// Returns true only while the wait goes on. The step that acts runs the action and returns false
// at once, so the runner stops and the action runs a single time. A null action still waits out
// the delay, then ends without a call.
bool DelayedActionRoutine_MoveNext(Game_DelayedActionRoutine* self)
{
    const GameRoutineStep step = GameRoutine_Next(&self->base);
    if (step == kGameRoutineAct && self->action != nullptr)
        DelayedAction_Invoke(self->action);
    return step == kGameRoutineWait;
}

VO2ROD_CLASS_BEGIN(Game_DelayedActionRoutine, VUZ_GAME_IMAGE, "", "DelayedActionRoutine", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(action, "DelayedAction", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", DelayedActionRoutine_MoveNext, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
