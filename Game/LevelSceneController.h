#pragma once
#include <cstdint>
#include "Game/DelayedAction.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// LevelSceneController: the base of every level's puzzle script. At its start it finds its level
// from the active scene's name; its clear records the progress, opens the next chapter at a
// chapter's end and shows the clear screen. Derived scripts put their fields after these.
struct Game_LevelSceneController
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* sceneName;
    int32_t levelId;
    int32_t chapter;
    int32_t indexInChapter;
    ScriptingString* title;
    ScriptingString* clearText;
    Game_DelayedAction* onStarted; // may be null
    bool clearRequested;
};
VO2ROD_DECLARE_CLASS(Game_LevelSceneController);
VO2ROD_MANAGED_TYPE(Game_LevelSceneController*, "LevelSceneController", Game_LevelSceneController);

void LevelSceneController_Start(Game_LevelSceneController* self);
// The clear runs as a coroutine of the script, after the delay. A scene clears its level once: a
// later request (a solved check that repeats) does nothing, so no second result event or chapter step.
void LevelSceneController_ClearLevelAfter(Game_LevelSceneController* self, float delay);
// Still one wait later, never inside the caller.
void LevelSceneController_ClearLevelNow(Game_LevelSceneController* self);
void LevelSceneController_OnLevelCleared(Game_LevelSceneController* self);
