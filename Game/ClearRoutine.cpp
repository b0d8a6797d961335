/*
 * Builds and steps a routine that clears a level after a delay, leaving the timing to
 * GameRoutine_Next.
 */
#include "Game/ClearRoutine.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

Game_ClearRoutine* ClearRoutine_New(Game_LevelSceneController* owner, float delay)
{
    // The cast relies on GameRoutine being the first member.
    auto* routine = reinterpret_cast<Game_ClearRoutine*>(GameRoutine_New(VO2ROD_CLASS(Game_ClearRoutine), delay));
    routine->owner = owner;
    return routine;
}

bool ClearRoutine_MoveNext(Game_ClearRoutine* self)
{
    const GameRoutineStep step = GameRoutine_Next(&self->base);
    if (step == kGameRoutineAct)
        LevelSceneController_OnLevelCleared(self->owner);
    // True asks for another step. The acting step clears the level and returns false, which ends
    // the routine.
    return step == kGameRoutineWait;
}

VO2ROD_CLASS_BEGIN(Game_ClearRoutine, VUZ_GAME_IMAGE, "", "ClearRoutine", VO2ROD_DEF(System_Object), kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(owner, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", ClearRoutine_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
