/*
 * Drives the tween manager from a component's LateUpdate. Several runners may exist, but only the
 * one whose instance ID is in s_RunnerID ticks, so time is not applied twice in a frame. Awake
 * claims that ID, OnDestroy gives it up, and TweenRunner_Ensure creates a runner when none is
 * alive.
 */
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweensImage.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
// By instance ID: the runner's object may be destroyed under a scene change we do not hear of.
int32_t s_RunnerID = 0;

int32_t IdOf(Tweens_TweenRunner* self)
{
    return EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(self));
}

// An ID may outlast its object, so a stored ID is not enough: the object must be found and its
// native side must still be alive.
bool RunnerAlive()
{
    if (s_RunnerID == 0)
        return false;
    VuruzEngine_Object* runner = EngineObject_FindObjectFromInstanceID(s_RunnerID);
    return runner != nullptr && EngineObject_IsNativeObjectAlive(runner);
}
} // namespace

// A runner that wakes while another is alive stays idle, as its ID is not recorded.
void TweenRunner_Awake(Tweens_TweenRunner* self)
{
    if (!RunnerAlive())
        s_RunnerID = IdOf(self);
}

void TweenRunner_LateUpdate(Tweens_TweenRunner* self)
{
    if (IdOf(self) == s_RunnerID)
        TweenManager::Get().Update(Time_get_deltaTime());
}

// The check keeps an idle runner's destruction from stopping the active one.
void TweenRunner_OnDestroy(Tweens_TweenRunner* self)
{
    if (IdOf(self) == s_RunnerID)
        s_RunnerID = 0;
}

// Cheap to call before every new tween. It does not record the runner itself; that is left to the
// component's Awake.
void TweenRunner_Ensure()
{
    if (RunnerAlive())
        return;
    auto* holder = reinterpret_cast<VuruzEngine_GameObject*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject)));
    GameObject_ctor(holder, scripting_string_new("[Tweens]"));
    // Keeps the holder through scene loads, and the running tweens ticking with it.
    EngineObject_DontDestroyOnLoad(reinterpret_cast<VuruzEngine_Object*>(holder));
    GameObject_AddComponent<Tweens_TweenRunner>(holder);
}

VO2ROD_CLASS_BEGIN(Tweens_TweenRunner, VUZ_TWEENS_IMAGE, "Tweens", "TweenRunner", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("Awake", TweenRunner_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("LateUpdate", TweenRunner_LateUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", TweenRunner_OnDestroy, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
