/*
 * Each time it is enabled, asks the main script for a new routine and runs it as a coroutine on
 * this component.
 */
#include "Game/MainRoutineStarter.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

// Looked up by name, so it must match an operation of the main script that returns an enumerator.
const char* const kMainRoutineOperation = "Mix";

// Each time the object is shown: the stirring object is shown once per mix.
void MainRoutineStarter_OnEnable(Game_MainRoutineStarter* self)
{
    MonoBehaviour_StartCoroutine(&self->base, LevelMainScript_Call(self->main, kMainRoutineOperation));
}

VO2ROD_CLASS_BEGIN(Game_MainRoutineStarter, VUZ_GAME_IMAGE, "", "MainRoutineStarter",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_METHOD("OnEnable", MainRoutineStarter_OnEnable, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
