#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.AssetBundle: a loaded bundle; loading and its contents are the engine's.
struct VuruzEngine_AssetBundle
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AssetBundle);

// The bundle in the bytes, or null; no checksum is asked for.
VuruzEngine_AssetBundle* AssetBundle_LoadFromMemory(ScriptingArray* binary);
