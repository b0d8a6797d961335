#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SystemInfo: facts about the device and its graphics.
struct VuruzEngine_SystemInfo
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SystemInfo);

ScriptingString* SystemInfo_get_operatingSystem();
int32_t SystemInfo_get_operatingSystemFamily();
ScriptingString* SystemInfo_get_processorType();
int32_t SystemInfo_get_processorFrequency();
int32_t SystemInfo_get_processorCount();
int32_t SystemInfo_get_systemMemorySize();
// Null when the device has none.
ScriptingString* SystemInfo_get_deviceName();
ScriptingString* SystemInfo_get_deviceModel();
int32_t SystemInfo_get_graphicsMemorySize();
ScriptingString* SystemInfo_get_graphicsDeviceName();
int32_t SystemInfo_get_copyTextureSupport();
bool SystemInfo_IsFormatSupported(int32_t format, int32_t usage);
// A value that names no member of its enumeration throws ArgumentException before the engine is asked.
bool SystemInfo_SupportsTextureFormat(int32_t format);
bool SystemInfo_SupportsRenderTextureFormat(int32_t format);
