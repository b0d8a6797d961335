/*
 * Runs scene changes as coroutines on one MonoBehaviour that Awake publishes in a static. The load
 * operations all go through Restart, which stops what is running before it starts the new routine,
 * so at most one load is pending. Start subscribes OnSceneLoaded to the engine's event, and that
 * handler passes the news on to the subscribers of sceneLoaded. The return flag and index are
 * plain state that other scripts set and read through the loader. SetTransitionTrigger needs no
 * loader; callers use it to play the fade-out during the delay.
 */
#include "Game/SceneLoader.h"
#include "Game/GameImage.h"
#include "Game/SceneIndexLoadRoutine.h"
#include "Game/SceneLoadRoutine.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/SceneManager.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

const char* const kChapterMenuScene = "ChapterMenu";
const char* const kLevelSelectionScene = "LevelSelect";
const char* const kLevelCardScene = "LevelCard";
const char* const kTransitionTrigger = "FadeOut";

namespace
{
const char* const kTransitionObject = "Transition";

// Stopping has to come first, or it would end the routine just started. It stops every coroutine
// on this component, so any other coroutine started on the loader would be lost with the next
// request.
void Restart(Game_SceneLoader* self, ScriptingObject* routine)
{
    MonoBehaviour_StopAllCoroutines(&self->base);
    MonoBehaviour_StartCoroutine(&self->base, routine);
}

bool get_ReturnPending(Game_SceneLoader* self)
{
    return self->returnPending;
}

void set_ReturnPending(Game_SceneLoader* self, bool value)
{
    self->returnPending = value;
}

int32_t get_ReturnIndex(Game_SceneLoader* self)
{
    return self->returnIndex;
}

void set_ReturnIndex(Game_SceneLoader* self, int32_t value)
{
    self->returnIndex = value;
}
} // namespace

Game_SceneLoader* SceneLoader_get_Instance()
{
    return VO2ROD_STATICS(Game_SceneLoader)->s_Instance;
}

Game_SceneLoader* SceneLoader_Require()
{
    Game_SceneLoader* loader = SceneLoader_get_Instance();
    if (loader == nullptr)
        vo2rod_collections::RaiseNullReference();
    return loader;
}

// The last loader to wake takes the static; an earlier one is neither destroyed nor told.
void SceneLoader_Awake(Game_SceneLoader* self)
{
    VO2ROD_STATICS(Game_SceneLoader)->s_Instance = self;
}

void SceneLoader_Start(Game_SceneLoader* self)
{
    // The lookup goes by name and parameter count, so the name and the 2 have to agree with the
    // OnSceneLoaded entry in the class description below.
    ScriptingMethodPtr handler =
        scripting_class_get_method_from_name(VO2ROD_CLASS(Game_SceneLoader), "OnSceneLoaded", 2);
    SceneManager_add_sceneLoaded(reinterpret_cast<SceneLoadedCallback*>(
        ManagedDelegate::Create(SceneLoadedCallbackRecords::Class(), &self->base.base.base.base.header, handler)));
}

void SceneLoader_LoadSceneDelayed(Game_SceneLoader* self, ScriptingString* sceneName)
{
    SceneLoader_LoadSceneAfter(self, sceneName, kSceneLoadDelay);
}

// A request for one scene at 0 s with a delay of 0.5 s, followed by another at 0.3 s with the same
// delay, drops the first and loads the second at about 0.8 s.
void SceneLoader_LoadSceneAfter(Game_SceneLoader* self, ScriptingString* sceneName, float delay)
{
    Restart(self, &SceneLoadRoutine_New(sceneName, delay)->base.header);
}

void SceneLoader_LoadSceneIndexDelayed(Game_SceneLoader* self, int32_t buildIndex)
{
    Restart(self, &SceneIndexLoadRoutine_New(buildIndex, kSceneLoadDelay)->base.header);
}

ScriptingString* SceneLoader_ActiveSceneName()
{
    VuruzEngine_SceneManagement_Scene scene = SceneManager_GetActiveScene();
    return Scene_get_name(&scene);
}

// Only notes the request and loads nothing. The loader does not clear returnPending itself, so
// whoever acts on it has to reset it through set_ReturnPending.
void SceneLoader_RequestReturnToPage(Game_SceneLoader* self, int32_t index)
{
    self->returnPending = true;
    self->returnIndex = index;
}

void SceneLoader_OnSceneLoaded(Game_SceneLoader* self, VuruzEngine_SceneManagement_Scene, int32_t)
{
    InvokeSubscribersOrRaise(self->sceneLoaded, nullptr);
}

bool SetTransitionTrigger()
{
    auto* transition =
        reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(kTransitionObject)));
    if (transition == nullptr)
        return false;
    auto* animator = reinterpret_cast<VuruzEngine_Animator*>(
        GameObject_GetComponent(transition, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Animator))));
    // A transition object without an animator still gives true: the result says that the object
    // was found, not that a trigger was set.
    if (animator != nullptr)
        Animator_SetTrigger(animator, scripting_string_new(kTransitionTrigger));
    return true;
}

VO2ROD_CLASS_BEGIN(Game_SceneLoader, VUZ_GAME_IMAGE, "", "SceneLoader", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(sceneLoaded, "System.Action", kFieldAttrPublic);
    VO2ROD_FIELD(returnPending, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(returnIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(Game_SceneLoader_StaticFields, s_Instance, "SceneLoader", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t api = kMethodAttrPublic;
    const uint32_t accessor = api | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_Instance", SceneLoader_get_Instance, "SceneLoader", "", accessor | kMethodAttrStatic);
    VO2ROD_METHOD("Awake", SceneLoader_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Start", SceneLoader_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("LoadSceneDelayed", SceneLoader_LoadSceneDelayed, "System.Void", "System.String", api);
    VO2ROD_METHOD("LoadSceneAfter", SceneLoader_LoadSceneAfter, "System.Void", "System.String,System.Single", api);
    VO2ROD_METHOD("LoadSceneIndexDelayed", SceneLoader_LoadSceneIndexDelayed, "System.Void", "System.Int32", api);
    // The managed side sees this as a static property getter, hence a name that differs from the
    // function's.
    VO2ROD_METHOD("get_ActiveSceneName", SceneLoader_ActiveSceneName, "System.String", "",
                  accessor | kMethodAttrStatic);
    VO2ROD_METHOD("RequestReturnToPage", SceneLoader_RequestReturnToPage, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("get_ReturnPending", get_ReturnPending, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_ReturnPending", set_ReturnPending, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_ReturnIndex", get_ReturnIndex, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_ReturnIndex", set_ReturnIndex, "System.Void", "System.Int32", accessor);
    VO2ROD_METHOD("OnSceneLoaded", SceneLoader_OnSceneLoaded, "System.Void",
                  "VuruzEngine.SceneManagement.Scene,VuruzEngine.SceneManagement.LoadSceneMode", kMethodAttrPrivate);
VO2ROD_CLASS_END()
