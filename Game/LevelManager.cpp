/*
 * Carries a level from its clear screen to the next scene, or back to the level selection. Init
 * and SetReturnIndex come first; ShowClear then works out the next scene, PrepareNextLevel writes
 * it to the bootstrap, and LoadNext reads the bootstrap to choose what to load. Back is the other
 * way out and loads the level selection after a delay. The bootstrap carries the choice between
 * scenes, so the order of these calls matters.
 */
#include "Game/LevelManager.h"
#include "Game/AllPictureData.h"
#include "Game/DelayedAction.h"
#include "Game/GameAnalytics.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LevelFlowServices.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"

const char* const kClearOpenParameter = "Open";
const char* const kLeaveTrigger = "Leave";
const char* const kClearSound = "level_clear";

namespace
{
// Clearing this level leads to the chapter menu even if the picture table names a scene for the
// level after it.
const int32_t kLastLevel = 53;

ScriptingString* Text(const char* text)
{
    return scripting_string_new(text);
}

void SetTrigger(VuruzEngine_Animator* animator, const char* trigger)
{
    if (animator != nullptr)
        Animator_SetTrigger(animator, Text(trigger));
}

void LoadScene(const char* sceneName)
{
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), Text(sceneName));
}
} // namespace

Game_LevelManager* LevelManager_Find()
{
    Game_LevelManager* manager = EngineObject_FindObjectOfType<Game_LevelManager>();
    // Callers get a valid manager or an exception, never null.
    if (manager == nullptr)
        vo2rod_collections::RaiseNullReference();
    return manager;
}

void LevelManager_Init(Game_LevelManager* self, int32_t levelId, ScriptingString* clearText)
{
    // The later steps derive scenes, music and the next level number from this, so Init must come
    // before them.
    self->levelId = levelId;
    LevelFlowServices& services = GetLevelFlowServices();
    if (services.setLabelText != nullptr && self->clearLabel != nullptr)
        services.setLabelText(self->clearLabel, clearText);
}

void LevelManager_SetReturnIndex(Game_LevelManager* self, int32_t index)
{
    self->returnIndex = index;
}

void LevelManager_ShowClear(Game_LevelManager* self)
{
    if (self->clearAnimator != nullptr)
        Animator_SetBool(self->clearAnimator, Text(kClearOpenParameter), true);
    AllPictureData* table = AllPictureData_get_Instance();
    self->sceneName = AllPictureData_SceneNameOf(table, self->levelId);
    // After level 12 this asks for the scene of level 13; a null or empty name means there is no
    // next level.
    self->nextSceneName = AllPictureData_SceneNameOf(table, self->levelId + 1);
    if (GetLevelFlowServices().playSound != nullptr)
        GetLevelFlowServices().playSound(Text(kClearSound));
    if (String_IsNullOrEmpty(self->nextSceneName) || self->levelId == kLastLevel)
    {
        // The page comes from returnIndex, so SetReturnIndex must have run before this point.
        SceneLoader_RequestReturnToPage(SceneLoader_Require(), self->returnIndex);
        self->nextSceneName = Text(kChapterMenuScene);
    }
}

void LevelManager_PrepareNextLevel(Game_LevelManager* self)
{
    LevelFlowServices& services = GetLevelFlowServices();
    if (services.playingMusic != nullptr && services.stopMusic != nullptr)
    {
        ScriptingString* playing = services.playingMusic();
        ScriptingString* next = AllPictureData_MusicOf(AllPictureData_get_Instance(), self->levelId + 1);
        // Music that the next level shares plays on without a break; only a different track is
        // faded out. With nothing playing there is nothing to stop.
        if (playing != nullptr && String_CompareOrdinal(playing, next) != 0)
            services.stopMusic(kMusicFadeSeconds);
    }
    SetTrigger(self->transitionAnimator, kLeaveTrigger);
    Game_GameBootstrap* bootstrap = GameBootstrap_Require();
    // Needs the name ShowClear stored; after the last level that is the chapter menu's scene.
    bootstrap->currentLevelScene = self->nextSceneName;
    bootstrap->currentLevel = self->levelId + 1;
}

void LevelManager_LoadNext(Game_LevelManager*)
{
    // A pending chapter unlock goes first: it leads to the menu even when a next level exists.
    if (GameFlags_get_ChapterUnlockPending())
        return LoadScene(kChapterMenuScene);
    const int32_t rows = AllPictureData_get_Count(AllPictureData_get_Instance());
    // Relies on PrepareNextLevel having already moved currentLevel on. With 53 rows, a current
    // level of 54 goes to the chapter menu, while 53 still gets its level card.
    LoadScene(rows < GameBootstrap_Require()->currentLevel ? kChapterMenuScene : kLevelCardScene);
}

void LevelManager_Back(Game_LevelManager* self)
{
    // Repeated back presses would send the event and schedule the load again; the flag lets only
    // the first through, and nothing here clears it.
    if (self->leaving)
        return;
    self->leaving = true;
    self->sceneName = AllPictureData_SceneNameOf(AllPictureData_get_Instance(), self->levelId);
    GameAnalytics_SendBackKeyEvent(self->sceneName);
    SceneLoader_RequestReturnToPage(SceneLoader_Require(), self->returnIndex);
    SetTrigger(self->transitionAnimator, kLeaveTrigger);
    // On the bootstrap, which outlives this scene's teardown.
    Game_DelayedAction* load = DelayedAction_New(&self->base.base.base.base.header, "LoadLevelSelection");
    // The delay leaves time for the leave transition to play before the scene changes.
    GameBootstrap_StartDelayedAction(GameBootstrap_Require(), load, kBackDelay);
}

void LevelManager_PlayLeave(Game_LevelManager* self)
{
    // Plays the transition only: it loads nothing and does not set leaving, so Back still works
    // afterwards.
    SetTrigger(self->transitionAnimator, kLeaveTrigger);
}

void LevelManager_LoadLevelSelection(Game_LevelManager*)
{
    LoadScene(kLevelSelectionScene);
}

VO2ROD_CLASS_BEGIN(Game_LevelManager, VUZ_GAME_IMAGE, "", "LevelManager", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(clearAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(transitionAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(clearLabel, "VuruzEngine.Component", kFieldAttrPublic);
    VO2ROD_FIELD(sceneName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(nextSceneName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(returnIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(leaving, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Init", LevelManager_Init, "System.Void", "System.Int32,System.String", api);
    VO2ROD_METHOD("SetReturnIndex", LevelManager_SetReturnIndex, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("ShowClear", LevelManager_ShowClear, "System.Void", "", api);
    VO2ROD_METHOD("PrepareNextLevel", LevelManager_PrepareNextLevel, "System.Void", "", api);
    VO2ROD_METHOD("LoadNext", LevelManager_LoadNext, "System.Void", "", api);
    VO2ROD_METHOD("Back", LevelManager_Back, "System.Void", "", api);
    VO2ROD_METHOD("PlayLeave", LevelManager_PlayLeave, "System.Void", "", api);
    // Back schedules this method by its registered name, so the two strings must be changed
    // together.
    VO2ROD_METHOD("LoadLevelSelection", LevelManager_LoadLevelSelection, "System.Void", "", api);
VO2ROD_CLASS_END()
