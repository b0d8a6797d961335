/*
 * Carries a scene name through the timed wait of GameRoutine and then has SceneManager load the
 * scene of that name.
 */
#include "Game/SceneLoadRoutine.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/SceneManager.h"

Game_SceneLoadRoutine* SceneLoadRoutine_New(ScriptingString* sceneName, float delay)
{
    auto* routine =
        reinterpret_cast<Game_SceneLoadRoutine*>(GameRoutine_New(VO2ROD_CLASS(Game_SceneLoadRoutine), delay));
    routine->sceneName = sceneName;
    return routine;
}

// True asks the coroutine scheduler for another step, and only kGameRoutineWait gives it. The act
// step loads the scene and returns false, which finishes the routine.
bool SceneLoadRoutine_MoveNext(Game_SceneLoadRoutine* self)
{
    const GameRoutineStep step = GameRoutine_Next(&self->base);
    if (step == kGameRoutineAct)
        SceneManager_LoadSceneByName(self->sceneName);
    return step == kGameRoutineWait;
}

VO2ROD_CLASS_BEGIN(Game_SceneLoadRoutine, VUZ_GAME_IMAGE, "", "SceneLoadRoutine", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(sceneName, "System.String", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", SceneLoadRoutine_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
