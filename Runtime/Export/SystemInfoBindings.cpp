/*
 * Answers the managed system-information queries, turning native text into new managed strings and
 * returning null where the device lookup reports failure.
 */
#include "Platform/Device/SystemInformation.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCallDeclarations.h"
#include "Runtime/Jobs/ProcessorCount.h"

namespace
{
ScriptingStringPtr NewString(const core::string& text)
{
    // The length is passed along, so the text is not measured again and a zero byte inside it does
    // not cut it short.
    return scripting_string_new_len(text.c_str(), text.size());
}
} // namespace

ScriptingStringPtr InternalCalls::SystemInfo_GetOperatingSystem()
{
    return NewString(systeminfo::GetOperatingSystem());
}

int32_t InternalCalls::SystemInfo_GetOperatingSystemFamily()
{
    return 0;
}

ScriptingStringPtr InternalCalls::SystemInfo_GetProcessorType()
{
    return NewString(GetProcessorTypeString());
}

int32_t InternalCalls::SystemInfo_GetProcessorFrequencyMHz()
{
    // A constant: no clock speed is queried.
    return 0;
}

int32_t InternalCalls::SystemInfo_GetProcessorCount()
{
    return GetProcessorCount();
}

int32_t InternalCalls::SystemInfo_GetPhysicalMemoryMB()
{
    return GetPhysicalMemoryMB();
}

ScriptingStringPtr InternalCalls::SystemInfo_GetDeviceName()
{
    core::string name;
    // The buffer is used only when the lookup succeeds, so failure gives null and not an empty
    // string.
    return GetDeviceName(name) ? NewString(name) : nullptr;
}

ScriptingStringPtr InternalCalls::SystemInfo_GetDeviceModel()
{
    core::string model;
    return ShellDeviceModel(model) ? NewString(model) : nullptr;
}
