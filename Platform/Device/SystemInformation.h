#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// Facts about the device as the shell reports them. On Linux they come from uname and sysconf;
// tests may pin any of them to stand in for another device.
struct SystemInformationOverrides
{
    // Empty texts and values below 0 keep the system's answer.
    core::string systemName;
    core::string systemVersion;
    core::string processorType;
    core::string deviceName;
    core::string deviceModel;
    int32_t physicalMemoryMB = -1;
    // A device without a name or model answers null to scripts.
    bool noDeviceName = false;
    bool noDeviceModel = false;
};

// Replaces the pinned answers; a default-constructed set returns to the system's.
void SetSystemInformationOverrides(const SystemInformationOverrides& overrides);

// The system's name and version ("iOS" and "13.0" on a device; the kernel's here). False when the
// system gives none.
bool ShellSystemName(core::string& name);
bool ShellSystemVersion(core::string& version);
// "%s %s" of the system's name and version.
core::string GetOperatingSystemString();

// The architecture name, else "UNKNOWN".
core::string GetProcessorTypeString();
namespace systeminfo
{
// The device's memory as the system information reports it (pinnable here); the allocator's own
// GetPhysicalMemoryMB serves the memory manager.
int32_t GetPhysicalMemoryMB();
} // namespace systeminfo
// The device's user-visible name; false when the device has none.
bool ShellDeviceName(core::string& name);
// The engine's question, answered by the shell's name.
bool GetDeviceName(core::string& name);
bool ShellDeviceModel(core::string& model);
