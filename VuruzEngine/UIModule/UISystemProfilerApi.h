#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.UISystemProfilerApi: samples and markers of the UI's frame work, handed to the engine.
struct VuruzEngine_UISystemProfilerApi
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UISystemProfilerApi);

// UISystemProfilerApi/SampleType, passed unchanged.
enum : int32_t
{
    kUISampleTypeLayout = 0,
    kUISampleTypeRender = 1,
};

void UISystemProfilerApi_BeginSample(int32_t type);
void UISystemProfilerApi_EndSample(int32_t type);
void UISystemProfilerApi_AddMarker(ScriptingString* name, VuruzEngine_Object* obj);
