/*
 * Describes the device and system to managed code, wrapping native text as managed strings and
 * passing numbers through. The two lookups that can fail, device name and model, return null then.
 */
#include "Platform/Device/SystemInformation.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Jobs/ProcessorCount.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

ScriptingStringPtr InternalCalls::SystemInfo_GetOperatingSystem()
{
    return CreateScriptingString(GetOperatingSystemString());
}

int32_t InternalCalls::SystemInfo_GetOperatingSystemFamily()
{
    // A fixed answer: no lookup is made.
    return 0;
}

ScriptingStringPtr InternalCalls::SystemInfo_GetProcessorType()
{
    return CreateScriptingString(GetProcessorTypeString());
}

int32_t InternalCalls::SystemInfo_GetProcessorFrequencyMHz()
{
    // Also fixed, so callers cannot use it to compare processors.
    return 0;
}

int32_t InternalCalls::SystemInfo_GetProcessorCount()
{
    return GetProcessorCount();
}

int32_t InternalCalls::SystemInfo_GetPhysicalMemoryMB()
{
    return systeminfo::GetPhysicalMemoryMB();
}

ScriptingStringPtr InternalCalls::SystemInfo_GetDeviceName()
{
    core::string name;
    // Null, not an empty string, marks a failed lookup, so managed callers can tell the two apart.
    return GetDeviceName(name) ? CreateScriptingString(name) : nullptr;
}

ScriptingStringPtr InternalCalls::SystemInfo_GetDeviceModel()
{
    core::string model;
    return ShellDeviceModel(model) ? CreateScriptingString(model) : nullptr;
}
