#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Scene.h"

// SceneLoader: every scene change of the game, after a short delay in which a newer request replaces
// the pending one. It also remembers which level the next level selection page should open on.
// Lives on a kept object, so its pending load survives nothing but a newer request.
struct Game_SceneLoader
{
    VuruzEngine_MonoBehaviour base;
    System_MulticastDelegate* sceneLoaded; // System.Action, raised after every scene load
    bool returnPending;
    int32_t returnIndex; // from 0, in the level's chapter
};
struct Game_SceneLoader_StaticFields
{
    Game_SceneLoader* s_Instance;
};
VO2ROD_DECLARE_CLASS(Game_SceneLoader);
VO2ROD_MANAGED_TYPE(Game_SceneLoader*, "SceneLoader", Game_SceneLoader);

// The scenes the flow goes to by role.
extern const char* const kChapterMenuScene;
extern const char* const kLevelSelectionScene;
extern const char* const kLevelCardScene;
// The transition animator's trigger; panels that play their own fade-out use it too.
extern const char* const kTransitionTrigger;
// The delay of every scene change.
constexpr float kSceneLoadDelay = 0.5f;

Game_SceneLoader* SceneLoader_get_Instance();
// The instance for a call on it: none raises the null reference a call on it would.
Game_SceneLoader* SceneLoader_Require();
void SceneLoader_Awake(Game_SceneLoader* self);
void SceneLoader_Start(Game_SceneLoader* self);
void SceneLoader_LoadSceneDelayed(Game_SceneLoader* self, ScriptingString* sceneName);
void SceneLoader_LoadSceneAfter(Game_SceneLoader* self, ScriptingString* sceneName, float delay);
void SceneLoader_LoadSceneIndexDelayed(Game_SceneLoader* self, int32_t buildIndex);
ScriptingString* SceneLoader_ActiveSceneName();
void SceneLoader_RequestReturnToPage(Game_SceneLoader* self, int32_t index);
void SceneLoader_OnSceneLoaded(Game_SceneLoader* self, VuruzEngine_SceneManagement_Scene scene, int32_t mode);
// Sets the scene's transition trigger, which plays its fade-out; nothing when the scene has no
// transition object, and then false.
bool SetTransitionTrigger();
