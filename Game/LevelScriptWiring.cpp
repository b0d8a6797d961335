/*
 * Wires script methods, given by name, to events and to the scene loader's loaded delegate.
 * MethodOf finds the method on the target's class, and the helper wraps it in a delegate of the
 * type the receiver expects. A wrong name thus raises while wiring, not later when the event
 * fires.
 */
#include "Game/LevelScriptWiring.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
const ScriptingMethod* MethodOf(ScriptingObject* target, const char* method, int count)
{
    // The parameter count is part of the search: 0 for plain events and actions, 1 for drops. A
    // method with the right name and another count is reported as missing.
    const ScriptingMethod* found = scripting_class_get_method_from_name(scripting_object_get_class(Need(target)), method, count);
    if (found == nullptr)
        RaiseCorlibException("System", "MissingMethodException", method);
    return found;
}

System_MulticastDelegate* SceneLoadedHandler(ScriptingObject* target, const char* method)
{
    return ManagedDelegate::Create(VO2ROD_CLASS(System_Action), Need(target), MethodOf(target, method, 0));
}
} // namespace

void RaiseNeededReference()
{
    vo2rod_collections::RaiseNullReference();
}

void ListenTo(VuruzEngine_Events_VuruzEvent* event, ScriptingObject* target, const char* method)
{
    VuruzEvent_AddListener(Need(event), reinterpret_cast<VuruzEngine_Events_EventCallback*>(ManagedDelegate::Create(
                                            VO2ROD_CLASS(VuruzEngine_Events_EventCallback), target,
                                            MethodOf(target, method, 0))));
}

void ListenToDrop(Game_DragToTarget_DroppedEvent* event, ScriptingObject* target, const char* method)
{
    // The callback type is the one for object references, which also carries the Transform that a
    // drop passes.
    auto* call = reinterpret_cast<VuruzEngine_Events_EventCallback_1<ScriptingObject*>*>(ManagedDelegate::Create(
        EventCallbackRecords<ScriptingObject*>::Class(), target, MethodOf(target, method, 1)));
    VuruzEvent1_AddListener(&Need(event)->base, call);
}

System_Action* ActionOf(ScriptingObject* target, const char* method)
{
    return reinterpret_cast<System_Action*>(
        ManagedDelegate::Create(VO2ROD_CLASS(System_Action), Need(target), MethodOf(target, method, 0)));
}

void ListenToSceneLoaded(ScriptingObject* target, const char* method)
{
    Game_SceneLoader* loader = SceneLoader_Require();
    // Delegates are immutable: Combine returns a new one holding the old handlers and this one, so
    // the result has to be stored back.
    loader->sceneLoaded = ManagedDelegate::Combine(loader->sceneLoaded, SceneLoadedHandler(target, method));
}

// Removal matches by target and method, so a fresh handler takes out the one added at start. A
// loader already gone (the process is ending) has nothing left to call.
void StopListeningToSceneLoaded(ScriptingObject* target, const char* method)
{
    Game_SceneLoader* loader = SceneLoader_get_Instance();
    if (loader == nullptr)
        return;
    // Takes out one matching handler, so a method added twice needs two removals. The result is
    // null once the last handler is gone.
    loader->sceneLoaded = ManagedDelegate::Remove(loader->sceneLoaded, SceneLoadedHandler(target, method));
}
