#pragma once
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The menu's road to panels it only knows by their operations (the settings, language and developer
// panels): calls by name, as scene events make them. A missing panel is a closed one and a missing
// operation does nothing; what the operation raises goes on to the caller.

// "get_IsOpen" when the class has it, else its "isOpen" field; false without either.
bool MenuPanel_IsOpen(VuruzEngine_MonoBehaviour* panel);
// A parameterless operation; the name is a constant of the caller.
void MenuPanel_Call(ScriptingObject* panel, const char* operation);
// The static "get_Instance" of a class of the game's image; null without class or instance.
ScriptingObject* MenuPanel_StaticInstance(const char* className);
// A System.Action over a parameterless operation of target.
System_Action* MenuPanel_Action(ScriptingObject* target, const char* operation);
// Runs a parameterless operation on target after the delay, as one of the behaviour's coroutines.
void MenuPanel_RunAfter(VuruzEngine_MonoBehaviour* host, ScriptingObject* target, const char* operation, float delay);
