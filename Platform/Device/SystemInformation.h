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

namespace systeminfo
{
// "%s %s" of the system's name and version.
core::string GetOperatingSystem();
// The version alone ("13.0" on a device; the kernel release here).
core::string GetSystemVersion();
} // namespace systeminfo

// The architecture name, else "UNKNOWN".
core::string GetProcessorTypeString();
namespace systeminfo
{
// The device's memory as the system information reports it (pinnable here); the allocator's own
// GetPhysicalMemoryMB serves the memory manager.
int32_t GetPhysicalMemoryMB();
} // namespace systeminfo
// False when the device has none.
bool GetDeviceName(core::string& name);
bool ShellDeviceModel(core::string& model);
