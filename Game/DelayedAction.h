#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// delegate void DelayedAction(): every delayed step of the menus and the level flow.
struct Game_DelayedAction
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(Game_DelayedAction);
VO2ROD_MANAGED_TYPE(Game_DelayedAction*, "DelayedAction", Game_DelayedAction);

// An action that calls the method (by name, no parameters) on the target.
Game_DelayedAction* DelayedAction_New(ScriptingObject* target, const char* method);
// Every target of a combined action, in order; the first exception stops the rest and goes on to
// the caller.
void DelayedAction_Invoke(Game_DelayedAction* self);
