#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// Facts about the application, build, device, screen and graphics device for the device events,
// the common header and crash reports. Each asks one engine or platform service; none keeps state.
namespace AnalyticsDeviceInfo
{
const char* GetEngineVersion();
core::string GetPlatformName();
uint32_t GetPlatformId();
core::string GetCloudProjectId();
// The settings' GUIDs as 32 hex digits, each word most significant digit first.
core::string GetLocalProjectId();
core::string GetBuildGuid();
bool IsDebugBuild();
core::string GetCloudUserId();
uint64_t GetCurrentSessionId();
uint64_t NewSessionId();
core::string GetAppVersion();
core::string GetBundleVersion();
core::string GetAppName();
// "store", "dev_release", "adhoc", "enterprise", "editor" for modes 1 to 5, else empty.
const char* GetInstallModeText(int32_t mode);
const char* GetInstallMode();
core::string GetInstallStore();
core::string GetAppBuildVersion();
std::vector<core::string> GetVRDevices();
// Left as it is without build settings.
void GetBuildTags(std::vector<core::string>& tags);

core::string GetOSVersion();
core::string GetDeviceModel();
core::string GetDeviceName();
core::string GetProcessorType();
uint32_t GetProcessorCount();
uint32_t GetProcessorFrequency();
uint32_t GetPhysicalMemoryMB();
uint32_t GetGraphicsMemoryMB();
// "%u x %u" of the screen manager's size.
core::string GetScreenSize();
uint32_t GetScreenDPI();
int32_t GetScreenRefreshRate();
int32_t GetScreenOrientation();
bool IsFullscreen();
// The first two letters of the system language's code.
core::string GetSystemLanguage();
bool IsARPluginLoaded();
uint32_t GetSensorFlags();
uint32_t GetApplicationFlags();

core::string GetGraphicsName();
core::string GetGraphicsVendor();
// The version text with the driver text and the separator before it taken out.
core::string GetGraphicsVersion();
core::string StripDriverFromVersion(const core::string& version, const core::string& driver);
core::string GetGraphicsDriver();
int32_t GetGraphicsDeviceId();
int32_t GetGraphicsVendorId();
uint32_t GetShaderLevel();
uint32_t GetGraphicsApi();
uint32_t GetTextureFormatSupport();
uint32_t GetRenderTargetSupport();
uint32_t GetGraphicsFlags();
int32_t GetMaxTextureSize();
int32_t GetMaxCubemapSize();
int32_t GetRenderTargetCount();
uint32_t GetCopyTextureSupport();

// Empty without an XR device.
core::string GetXRDeviceName();
core::string GetXRDeviceModel();
} // namespace AnalyticsDeviceInfo
