/*
 * Carries one level scene from its start to its clear. Start resolves the active scene's name to
 * level, chapter and texts, stores them in the script, passes them to the bootstrap and the level
 * manager, and only then tells the start listener and analytics. A solved puzzle requests the
 * clear, a flag lets one request through, and OnLevelCleared records the progress before it opens
 * the clear screen or, after the last level, the chapter menu. The clear relies on the level id
 * and scene name that Start stored.
 */
#include "Game/LevelSceneController.h"
#include <string>
#include "Game/AllPictureData.h"
#include "Game/ClearRoutine.h"
#include "Game/Log.h"
#include "Game/GameAnalytics.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LevelManager.h"
#include "Game/ProgressStore.h"
#include "Game/SceneLoader.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
const int32_t kSolidColorClear = 2;
const int32_t kLastLevel = 53;

// The last level, 53, is not listed: it takes its own way out in OnLevelCleared, and neither the
// chapter count nor the current chapter moves for it.
bool EndsChapter(int32_t levelId)
{
    return levelId == 15 || levelId == 32 || levelId == 43;
}

void PrepareCamera()
{
    // A level scene is drawn over black; a scene without a main camera has nothing to prepare.
    VuruzEngine_Camera* camera = Camera_get_main();
    if (camera == nullptr)
        return;
    Camera_set_clearFlags(camera, kSolidColorClear);
    Camera_set_backgroundColor(camera, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 1.0f});
}

// The scene's level manager; a scene built without one still starts its level, with the null
// reference logged once instead of the rest of the start cut off.
Game_LevelManager* SceneLevelManager()
{
    // The result may be null, so FindRow and Start each test it before they use it.
    Game_LevelManager* manager = EngineObject_FindObjectOfType<Game_LevelManager>();
    if (manager == nullptr)
        LogNullReference();
    return manager;
}

void FindRow(Game_LevelSceneController* self, Game_LevelManager* manager)
{
    self->sceneName = SceneLoader_ActiveSceneName();
    // An empty name is logged and the look-up still runs with it.
    if (String_IsNullOrEmpty(self->sceneName))
        LogErrorLine("LevelSceneController: the active scene has no name");
    // Fills level id, chapter and index through the pointers. It has to come before the text
    // look-up, whose key is the level id.
    AllPictureData_FindByScene(AllPictureData_get_Instance(), self->sceneName, &self->levelId, &self->chapter,
                               &self->indexInChapter);
    // The translation key is the plain decimal id: level 15 looks up "15" and gets the title and
    // the clear text together.
    const std::string number = std::to_string(self->levelId);
    TranslationTable_GetTextPair(TranslationTable_get_Instance(), scripting_string_new(number.c_str()), &self->title,
                             &self->clearText);
    if (manager != nullptr)
        LevelManager_SetReturnIndex(manager, self->indexInChapter);
}
} // namespace

void LevelSceneController_Start(Game_LevelSceneController* self)
{
    PrepareCamera();
    Game_LevelManager* manager = SceneLevelManager();
    FindRow(self, manager);
    // Needs the chapter and level that FindRow has just stored.
    GameBootstrap_SetCurrent(GameBootstrap_Require(), self->chapter, self->levelId);
    if (manager != nullptr)
        LevelManager_Init(manager, self->levelId, self->clearText);
    // Runs after the manager's set-up, so a listener finds the level fields filled and the
    // manager, if there is one, initialised.
    if (self->onStarted != nullptr)
        DelayedAction_Invoke(self->onStarted);
    GameAnalytics_SendSceneEvent(self->sceneName);
}

void LevelSceneController_ClearLevelAfter(Game_LevelSceneController* self, float delay)
{
    if (self->clearRequested)
        return;
    // Set before the coroutine starts, so a second solved check during the delay is already turned
    // away. Nothing in this code sets it back.
    self->clearRequested = true;
    MonoBehaviour_StartCoroutine(&self->base, &ClearRoutine_New(self, delay)->base.header);
}

void LevelSceneController_ClearLevelNow(Game_LevelSceneController* self)
{
    LevelSceneController_ClearLevelAfter(self, 0.0f);
}

void LevelSceneController_OnLevelCleared(Game_LevelSceneController* self)
{
    ProgressStore* progress = ProgressStore_get_Instance();
    Game_GameBootstrap* bootstrap = GameBootstrap_Require();
    // Has to be read before SetLevelState marks the level further down; after that every clear
    // would look like a replay and the chapter count would never rise.
    const bool clearedBefore = ProgressStore_IsLevelCleared(progress, self->levelId);
    if (EndsChapter(self->levelId))
    {
        // Clearing level 15 for the first time raises the chapter count and marks an unlock as
        // pending; clearing it again skips both and only advances the bootstrap's chapter.
        if (!clearedBefore)
        {
            ProgressStore_IncrementChapterCount(progress);
            GameFlags_SetChapterUnlockPending(true);
        }
        // Even on a replay: the menu shows the chapter after the one just finished.
        GameBootstrap_AdvanceChapter(bootstrap);
    }
    // Either flag alone is enough to hold the result back. The event carries clearedBefore, which
    // tells a first clear from a replay.
    if (!GameFlags_get_UnlockAllChapters() && !GameFlags_get_NoAnalyticsNoLocks())
        GameAnalytics_SendLevelResult(self->sceneName, clearedBefore, Time_get_timeSinceLevelLoad());
    ProgressStore_SetLevelState(progress, self->levelId, true, kLevelFieldCleared);
    // One line per clear, replays too: a replay of the shipped solutions reads its clears from it.
    LogInfoLine("LevelSceneController: level " + std::to_string(self->levelId) + " cleared at frame " +
                std::to_string(Time_get_frameCount()));
    if (self->levelId == kLastLevel)
    {
        // Both flags are set before the load is requested, so they are in place when the menu
        // scene comes up. The return skips the clear screen.
        bootstrap->endingPending = true;
        bootstrap->menuHighlightPending = true;
        SceneLoader_LoadSceneDelayed(SceneLoader_Require(), scripting_string_new(kChapterMenuScene));
        return;
    }
    // Unlike the start, this raises when the scene has no manager; the progress has been stored by
    // then.
    LevelManager_ShowClear(LevelManager_Find());
}

VO2ROD_CLASS_BEGIN(Game_LevelSceneController, VUZ_GAME_IMAGE, "", "LevelSceneController",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(sceneName, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(chapter, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(indexInChapter, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(title, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(clearText, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(onStarted, "DelayedAction", kFieldAttrPublic);
    VO2ROD_FIELD(clearRequested, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    // Family access lets a derived level script call this start from its own.
    VO2ROD_METHOD("Start", LevelSceneController_Start, "System.Void", "", kMethodAttrFamily);
    // LevelScript_Call can reach these by name and parameter count on a derived script too,
    // because its look-up climbs to the parent classes.
    VO2ROD_METHOD("ClearLevelAfter", LevelSceneController_ClearLevelAfter, "System.Void", "System.Single", api);
    VO2ROD_METHOD("ClearLevelNow", LevelSceneController_ClearLevelNow, "System.Void", "", api);
    VO2ROD_METHOD("OnLevelCleared", LevelSceneController_OnLevelCleared, "System.Void", "", api);
VO2ROD_CLASS_END()
