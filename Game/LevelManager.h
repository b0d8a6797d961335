#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// LevelManager: one per level scene. Opens the clear screen, leads on to the next level or to the
// chapter menu, and takes the way back to the level selection. Missing animators are skipped: the
// flow goes on without its animation.
struct Game_LevelManager
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* clearAnimator;
    VuruzEngine_Animator* transitionAnimator;
    VuruzEngine_Component* clearLabel;
    ScriptingString* sceneName;
    ScriptingString* nextSceneName;
    int32_t levelId;
    int32_t returnIndex;
    bool leaving;
};
VO2ROD_DECLARE_CLASS(Game_LevelManager);
VO2ROD_MANAGED_TYPE(Game_LevelManager*, "LevelManager", Game_LevelManager);

// The open parameter of the clear screen's animator and the leave trigger.
extern const char* const kClearOpenParameter;
extern const char* const kLeaveTrigger;
extern const char* const kClearSound;
// Music that the next level does not share fades out over this long.
constexpr float kMusicFadeSeconds = 2.5f;
// The back step's wait before the level selection loads.
constexpr float kBackDelay = 1.0f;

// The scene's manager; none raises the null reference a call on it would.
Game_LevelManager* LevelManager_Find();
void LevelManager_Init(Game_LevelManager* self, int32_t levelId, ScriptingString* clearText);
void LevelManager_SetReturnIndex(Game_LevelManager* self, int32_t index);
void LevelManager_ShowClear(Game_LevelManager* self);
void LevelManager_PrepareNextLevel(Game_LevelManager* self);
void LevelManager_LoadNext(Game_LevelManager* self);
// Once per scene: a second call does nothing.
void LevelManager_Back(Game_LevelManager* self);
void LevelManager_PlayLeave(Game_LevelManager* self);
void LevelManager_LoadLevelSelection(Game_LevelManager* self);
