#pragma once
#include <cstdint>
#include <vector>
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// The device facts last compared with a fresh "deviceInfo": kept by the core for its life, so the
// first check of a process always goes to the stored fingerprint.
struct DeviceInfoCache
{
    core::string osVersion;
    core::string appVersion;
    core::string engineVersion;
    bool debugBuild = false;
};

// "deviceInfo": the full form with the device, build and graphics facts, or, once the advertising
// identifier is known, only that identifier and the tracking flag.
class DeviceInfoEvent : public BaseAnalyticsEvent
{
public:
    // The fingerprint's facts and the XR device; the rest waits for CollectDeviceInfo.
    DeviceInfoEvent();
    DeviceInfoEvent(const core::string& advertisingId, bool trackingEnabled);
    ~DeviceInfoEvent() override;

    void CollectDeviceInfo();
    void WriteFields(JSONWrite& writer) override;

    // xxHash32 (seed 0x8f37154b) of os, app and engine versions, the debug flag as a digit and the
    // XR device name and model, joined without separators.
    static uint32_t ComputeHash(const core::string& osVersion, const core::string& appVersion,
                                const core::string& engineVersion, bool debugBuild, const core::string& xrName,
                                const core::string& xrModel);

private:
    struct Empty
    {
    };
    explicit DeviceInfoEvent(Empty);

public:

    core::string m_OSVersion;
    core::string m_AppVersion;
    core::string m_EngineVersion;
    bool m_DebugBuild;
    uint32_t m_DeviceInfoHash;
    core::string m_XRDeviceName;
    core::string m_XRDeviceModel;
    std::vector<core::string> m_XRDevices;
    std::vector<core::string> m_BuildTags;
    core::string m_Model;
    core::string m_DeviceName;
    core::string m_Cpu;
    uint32_t m_CpuCount;
    uint32_t m_CpuFrequency;
    uint32_t m_Ram;
    uint32_t m_Vram;
    core::string m_Screen;
    core::string m_AppResolution;
    uint32_t m_Dpi;
    core::string m_Language;
    uint32_t m_Sensors;
    uint32_t m_AppFlags;
    core::string m_AppName;
    core::string m_InstallMode;
    core::string m_InstallStore;
    core::string m_AppBuildVersion;
    bool m_ARPluginLoaded;
    float m_UIScale;
    bool m_WindowsUIScaling;
    int32_t m_GfxDeviceId;
    int32_t m_GfxVendorId;
    core::string m_GfxName;
    core::string m_GfxVendor;
    core::string m_GfxVersion;
    core::string m_GfxDriver;
    uint32_t m_GfxShader;
    uint32_t m_GfxApi;
    uint32_t m_GfxTextureCaps;
    uint32_t m_GfxRenderTargetCaps;
    uint32_t m_GfxFlags;
    int32_t m_MaxTextureSize;
    uint32_t m_CopyTextureSupport;
    int32_t m_MaxCubemapSize;
    int32_t m_RenderTargetCount;
    core::string m_AdvertisingId;
    bool m_AdsTracking;
};

// The change check: updates the cache from the event and returns the fingerprint to keep. Only a
// changed fact with a fingerprint unlike the stored one collects the details, so an unchanged device
// costs no device queries. compareAppVersion false keeps a new app version alone from counting.
uint32_t UpdateDeviceInfoHash(DeviceInfoCache& cache, DeviceInfoEvent& event, uint32_t storedHash,
                              bool compareAppVersion);
} // namespace Analytics
} // namespace VuruzEngine
