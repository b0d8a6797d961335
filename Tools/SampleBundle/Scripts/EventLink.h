#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PlayerSample.EventLink: the scene wiring a bundle cannot describe yet. At its start it makes the
// target's parameterless method (by name) a listener of the source's event field (by name); without
// a source it calls the method once, there and then.
struct PlayerSample_EventLink
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_MonoBehaviour* source;
    ScriptingString* eventField;
    VuruzEngine_MonoBehaviour* target;
    ScriptingString* method;
};
VO2ROD_DECLARE_CLASS(PlayerSample_EventLink);

void EventLink_Start(PlayerSample_EventLink* self);
