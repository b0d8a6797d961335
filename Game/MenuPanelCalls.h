#pragma once
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The menu's delayed steps and handlers: an operation of the behaviour itself, named as a delayed
// action or an event handler names it.

// Runs a parameterless operation on target after the delay, as one of the behaviour's coroutines.
void MenuPanel_RunAfter(VuruzEngine_MonoBehaviour* host, ScriptingObject* target, const char* operation, float delay);
