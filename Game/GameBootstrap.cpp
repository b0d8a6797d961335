/*
 * Starts the game's shared services and holds the progress state that outlives single scenes.
 * Awake publishes the instance, marks the listed objects as persistent and then sets up the
 * picture data, translations, progress store and analytics in that order. Afterwards other code
 * reaches the object through get_Instance or Require, reads and writes the current chapter, level
 * and pending menu flags, and uses it to run delayed actions.
 */
#include "Game/GameBootstrap.h"
#include "Game/AllPictureData.h"
#include "Game/DelayedActionRoutine.h"
#include "Game/GameAnalytics.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// Chapters count from 1, so a new object starts in the first one; the level number keeps its zero
// default until something sets it.
void GameBootstrap_ctor(Game_GameBootstrap* self)
{
    self->currentChapter = 1;
}

// The accessors in this unnamed namespace have internal linkage, so other C++ files cannot call
// them directly; they are reachable through the names registered at the end.
bool get_MenuIntroPlayed(Game_GameBootstrap* self)
{
    return self->menuIntroPlayed;
}

void set_MenuIntroPlayed(Game_GameBootstrap* self, bool value)
{
    self->menuIntroPlayed = value;
}

bool get_MenuHighlightPending(Game_GameBootstrap* self)
{
    return self->menuHighlightPending;
}

void set_MenuHighlightPending(Game_GameBootstrap* self, bool value)
{
    self->menuHighlightPending = value;
}

bool get_EndingPending(Game_GameBootstrap* self)
{
    return self->endingPending;
}

void set_EndingPending(Game_GameBootstrap* self, bool value)
{
    self->endingPending = value;
}

int32_t get_CurrentChapter(Game_GameBootstrap* self)
{
    return self->currentChapter;
}

void set_CurrentChapter(Game_GameBootstrap* self, int32_t value)
{
    self->currentChapter = value;
}

int32_t get_CurrentLevel(Game_GameBootstrap* self)
{
    return self->currentLevel;
}

void set_CurrentLevel(Game_GameBootstrap* self, int32_t value)
{
    self->currentLevel = value;
}

ScriptingString* get_CurrentLevelScene(Game_GameBootstrap* self)
{
    return self->currentLevelScene;
}

void set_CurrentLevelScene(Game_GameBootstrap* self, ScriptingString* value)
{
    self->currentLevelScene = value;
}
} // namespace

// Null until Awake has run, so callers that may come earlier have to test the result or use
// Require.
Game_GameBootstrap* GameBootstrap_get_Instance()
{
    return VO2ROD_STATICS(Game_GameBootstrap)->s_Instance;
}

// For callers that cannot go on without the bootstrap: a missing instance raises a null reference
// exception here, at the cause, instead of returning null.
Game_GameBootstrap* GameBootstrap_Require()
{
    Game_GameBootstrap* bootstrap = GameBootstrap_get_Instance();
    if (bootstrap == nullptr)
        vo2rod_collections::RaiseNullReference();
    return bootstrap;
}

void GameBootstrap_Awake(Game_GameBootstrap* self)
{
    // Published first, so that code reached from the steps below can already find the instance. A
    // second bootstrap that wakes later would replace the first one here.
    VO2ROD_STATICS(Game_GameBootstrap)->s_Instance = self;
    Application_set_targetFrameRate(kGameFrameRate);
    // The list is optional: null skips the loop, and an empty array runs it zero times. The
    // elements are object references, so each address is read as a pointer to a pointer.
    if (self->keepAlive != nullptr)
        for (int64_t i = 0; i < scripting_array_length(self->keepAlive); ++i)
            EngineObject_DontDestroyOnLoad(*static_cast<VuruzEngine_Object**>(scripting_array_element_address(
                self->keepAlive, sizeof(VuruzEngine_Object*), static_cast<uintptr_t>(i))));
    AllPictureData_LogReady(AllPictureData_get_Instance());
    TranslationTable* translations = TranslationTable_get_Instance();
    // The table is initialized before the start-up event is sent and before the unlock flag is
    // overwritten below.
    TranslationTable_Initialize(translations);
    ProgressStore_LogReady(ProgressStore_get_Instance());
    GameAnalytics_SendStartupEvent();
    // Only now: the language choice above must see the flag the previous run stored.
    GameFlags_SetUnlockAllChapters(self->unlockAllSetting);
}

// The coroutine is started on this component rather than on the caller, so the wait belongs to the
// bootstrap and not to the object that asked for it.
void GameBootstrap_StartDelayedAction(Game_GameBootstrap* self, Game_DelayedAction* action, float delay)
{
    MonoBehaviour_StartCoroutine(&self->base, &DelayedActionRoutine_New(action, delay)->base.header);
}

// Moves the chapter only: from chapter 2, level 5 it goes to chapter 3 with level 5 still set.
// There is no upper limit here, so the caller must know that a next chapter exists.
void GameBootstrap_AdvanceChapter(Game_GameBootstrap* self)
{
    ++self->currentChapter;
}

// Sets both numbers as given, without a range check. The current level scene is separate and keeps
// its old value, so a caller that changes level has to set it too.
void GameBootstrap_SetCurrent(Game_GameBootstrap* self, int32_t chapter, int32_t level)
{
    self->currentChapter = chapter;
    self->currentLevel = level;
}

// Binds the C++ fields and functions to the names that managed lookups use. A renamed field or a
// changed signature has to be changed here as well, since the strings are not checked against the
// C++ types by the compiler.
VO2ROD_CLASS_BEGIN(Game_GameBootstrap, VUZ_GAME_IMAGE, "", "GameBootstrap", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(unlockAllSetting, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(menuIntroPlayed, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(menuHighlightPending, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(endingPending, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(keepAlive, "VuruzEngine.Object[]", kFieldAttrPublic);
    VO2ROD_FIELD(currentChapter, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(currentLevel, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(currentLevelScene, "System.String", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(Game_GameBootstrap_StaticFields, s_Instance, "GameBootstrap",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t api = kMethodAttrPublic;
    // Constructor and property accessors carry the special-name flag, which marks them in the
    // metadata as more than ordinary methods.
    const uint32_t accessor = api | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", GameBootstrap_ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("get_Instance", GameBootstrap_get_Instance, "GameBootstrap", "", accessor | kMethodAttrStatic);
    VO2ROD_METHOD("Awake", GameBootstrap_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("StartDelayedAction", GameBootstrap_StartDelayedAction, "System.Void", "DelayedAction,System.Single",
                  api);
    VO2ROD_METHOD("AdvanceChapter", GameBootstrap_AdvanceChapter, "System.Void", "", api);
    VO2ROD_METHOD("SetCurrent", GameBootstrap_SetCurrent, "System.Void", "System.Int32,System.Int32", api);
    VO2ROD_METHOD("get_MenuIntroPlayed", get_MenuIntroPlayed, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_MenuIntroPlayed", set_MenuIntroPlayed, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_MenuHighlightPending", get_MenuHighlightPending, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_MenuHighlightPending", set_MenuHighlightPending, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_EndingPending", get_EndingPending, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_EndingPending", set_EndingPending, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_CurrentChapter", get_CurrentChapter, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_CurrentChapter", set_CurrentChapter, "System.Void", "System.Int32", accessor);
    VO2ROD_METHOD("get_CurrentLevel", get_CurrentLevel, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_CurrentLevel", set_CurrentLevel, "System.Void", "System.Int32", accessor);
    VO2ROD_METHOD("get_CurrentLevelScene", get_CurrentLevelScene, "System.String", "", accessor);
    VO2ROD_METHOD("set_CurrentLevelScene", set_CurrentLevelScene, "System.Void", "System.String", accessor);
VO2ROD_CLASS_END()
