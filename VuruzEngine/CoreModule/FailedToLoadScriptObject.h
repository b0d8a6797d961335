#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.FailedToLoadScriptObject: the managed face of a script component whose class could not
// be loaded; it keeps the native object reachable so that its data survives.
struct VuruzEngine_FailedToLoadScriptObject
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_FailedToLoadScriptObject);
