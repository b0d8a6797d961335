#pragma once
#include "Game/DragToTarget.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// The start wiring of level piece scripts: run-time listeners by method name on the scene's events,
// and the checks that make a missing serialized reference raise the managed null reference (the
// message dispatch logs it and the frame goes on) instead of reaching native code.

[[noreturn]] void RaiseNeededReference();
// The reference itself; null raises NullReferenceException.
template <typename T>
T* Need(T* reference)
{
    if (reference == nullptr)
        RaiseNeededReference();
    return reference;
}

// Adds the target's parameterless method to the event (a null event raises the null reference).
// Listeners on the scene's own objects die with the scene and are never removed.
void ListenTo(VuruzEngine_Events_VuruzEvent* event, ScriptingObject* target, const char* method);
// The same for a drop event; the method takes the Transform dropped on.
void ListenToDrop(Game_DragToTarget_DroppedEvent* event, ScriptingObject* target, const char* method);
// The target's parameterless method as a System.Action.
System_Action* ActionOf(ScriptingObject* target, const char* method);

// Kept objects (the bootstrap, the scene loader) outlive the scene: a script that listens to one of
// their events adds at start and removes when destroyed, or the next scene would call a dead script.
void ListenToSceneLoaded(ScriptingObject* target, const char* method);
void StopListeningToSceneLoaded(ScriptingObject* target, const char* method);
