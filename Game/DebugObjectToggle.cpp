/*
 * Shows or hides a debug object, found by name, in answer to the scene loader's event. Start finds
 * the object and subscribes a delegate to sceneLoaded; OnDestroy takes the same delegate off
 * again. When called, the listener checks a game flag and the current touches before it flips the
 * object. The delegate is kept in a field because the removal needs it.
 */
#include "Game/DebugObjectToggle.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

const char* const kDebugObjectName = "DebugPanel";

namespace
{
const int32_t kTouchBegan = 0;
} // namespace

void DebugObjectToggle_Start(Game_DebugObjectToggle* self)
{
    self->target = reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(kDebugObjectName)));
    // Found by name and with no parameters, so the text has to match the method's registration at
    // the end of the file.
    const ScriptingMethod* heard =
        scripting_class_get_method_from_name(VO2ROD_CLASS(Game_DebugObjectToggle), "OnListenerEvent", 0);
    self->listener = ManagedDelegate::Create(VO2ROD_CLASS(System_Action), reinterpret_cast<ScriptingObject*>(self), heard);
    // The flag true adds the listener; OnDestroy passes false to remove it.
    UpdateSubscriberField(&SceneLoader_Require()->sceneLoaded, self->listener, true, VO2ROD_CLASS(System_Action));
}

void DebugObjectToggle_OnDestroy(Game_DebugObjectToggle* self)
{
    // The listener outlives scenes; a toggle left on it would be called after its scene is gone.
    Game_SceneLoader* loader = SceneLoader_get_Instance();
    // The listener is null if Start never ran, and the loader may itself be gone already; in both
    // cases there is nothing to unsubscribe.
    if (self->listener != nullptr && EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(loader)))
        UpdateSubscriberField(&loader->sceneLoaded, self->listener, false, VO2ROD_CLASS(System_Action));
    self->listener = nullptr;
}

void DebugObjectToggle_OnListenerEvent(Game_DebugObjectToggle* self)
{
    if (!GameFlags_get_DebugToggleEnabled())
        return;
    // Needs exactly two touches, the second of them (index 1) just begun. Two fingers that are
    // merely held down, or a third one, do nothing.
    if (Input_get_touchCount() != 2 || Input_GetTouch(1).m_Phase != kTouchBegan)
        return;
    GameObject_SetActive(self->target, !GameObject_get_activeInHierarchy(self->target));
}

VO2ROD_CLASS_BEGIN(Game_DebugObjectToggle, VUZ_GAME_IMAGE, "", "DebugObjectToggle",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(target, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(listener, "System.Action", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", DebugObjectToggle_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", DebugObjectToggle_OnDestroy, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnListenerEvent", DebugObjectToggle_OnListenerEvent, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
