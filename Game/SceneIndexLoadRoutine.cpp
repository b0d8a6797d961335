/*
 * Carries a build index through the timed wait of GameRoutine and then has SceneManager load that
 * scene.
 */
#include "Game/SceneIndexLoadRoutine.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/SceneManager.h"

Game_SceneIndexLoadRoutine* SceneIndexLoadRoutine_New(int32_t buildIndex, float delay)
{
    auto* routine =
        reinterpret_cast<Game_SceneIndexLoadRoutine*>(GameRoutine_New(VO2ROD_CLASS(Game_SceneIndexLoadRoutine), delay));
    routine->buildIndex = buildIndex;
    return routine;
}

// GameRoutine_Next decides when the delay is over. The step that yields kGameRoutineAct issues the
// load and already returns false, so the coroutine ends with it and the load is not asked for
// again.
bool SceneIndexLoadRoutine_MoveNext(Game_SceneIndexLoadRoutine* self)
{
    const GameRoutineStep step = GameRoutine_Next(&self->base);
    if (step == kGameRoutineAct)
        SceneManager_LoadSceneByIndex(self->buildIndex);
    return step == kGameRoutineWait;
}

VO2ROD_CLASS_BEGIN(Game_SceneIndexLoadRoutine, VUZ_GAME_IMAGE, "", "SceneIndexLoadRoutine", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(buildIndex, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", SceneIndexLoadRoutine_MoveNext, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
