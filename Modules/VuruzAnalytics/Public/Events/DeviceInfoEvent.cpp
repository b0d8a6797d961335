/*
 * Builds the event that reports either the device or its advertising id. The default constructor
 * reads just the facts that make up the fingerprint. UpdateDeviceInfoHash compares most of them
 * with a cache, then the fingerprint with the stored one, and has CollectDeviceInfo gather the
 * remaining facts only if both differ. WriteFields chooses the form by whether an advertising id
 * is set, so a device event written without that collection carries zeros and empty texts for the
 * facts not gathered.
 */
#include "Modules/VuruzAnalytics/Public/Events/DeviceInfoEvent.h"
#include <xxhash.h>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsDeviceInfo.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
const uint32_t kDeviceInfoFlags = 2;
// Enters every fingerprint: with another seed, hashes stored earlier would no longer match those
// computed now.
const uint32_t kFingerprintSeed = 0x8f37154b;
} // namespace

// The other two constructors delegate here, so numbers and flags start at zero or false in both
// forms of the event. A new plain member needs its initial value in this list.
DeviceInfoEvent::DeviceInfoEvent(Empty)
    : BaseAnalyticsEvent("deviceInfo", kDeviceInfoFlags), m_DebugBuild(false), m_DeviceInfoHash(0), m_CpuCount(0),
      m_CpuFrequency(0), m_Ram(0), m_Vram(0), m_Dpi(0), m_Sensors(0), m_AppFlags(0), m_ARPluginLoaded(false),
      m_UIScale(0.0f), m_WindowsUIScaling(false), m_GfxDeviceId(0), m_GfxVendorId(0), m_GfxShader(0), m_GfxApi(0),
      m_GfxTextureCaps(0), m_GfxRenderTargetCaps(0), m_GfxFlags(0), m_MaxTextureSize(0), m_CopyTextureSupport(0),
      m_MaxCubemapSize(0), m_RenderTargetCount(0), m_AdsTracking(false)
{
}

DeviceInfoEvent::DeviceInfoEvent() : DeviceInfoEvent(Empty())
{
    m_OSVersion = AnalyticsDeviceInfo::GetOSVersion();
    m_AppVersion = AnalyticsDeviceInfo::GetAppVersion();
    m_EngineVersion = AnalyticsDeviceInfo::GetEngineVersion();
    m_DebugBuild = AnalyticsDeviceInfo::IsDebugBuild();
    m_XRDeviceName = AnalyticsDeviceInfo::GetXRDeviceName();
    m_XRDeviceModel = AnalyticsDeviceInfo::GetXRDeviceModel();
    m_ARPluginLoaded = AnalyticsDeviceInfo::IsARPluginLoaded();
    // Must follow the assignments above, since it hashes the values they have just stored.
    m_DeviceInfoHash =
        ComputeHash(m_OSVersion, m_AppVersion, m_EngineVersion, m_DebugBuild, m_XRDeviceName, m_XRDeviceModel);
}

// Leaves the device facts and the fingerprint at their initial values, because WriteFields does
// not reach them when the id is non-empty. With an empty id the event would be written in the
// device form.
DeviceInfoEvent::DeviceInfoEvent(const core::string& advertisingId, bool trackingEnabled)
    : DeviceInfoEvent(Empty())
{
    m_AdvertisingId = advertisingId;
    m_AdsTracking = trackingEnabled;
}

DeviceInfoEvent::~DeviceInfoEvent() = default;

// Joins the six facts in a fixed order and hashes the bytes, so the order and the "1" or "0" for
// the build kind are part of the fingerprint. For example "14", "1.0", "2.5", a non-debug build
// and no XR texts give "141.02.50". Changing any of this gives other hashes than those already
// stored.
uint32_t DeviceInfoEvent::ComputeHash(const core::string& osVersion, const core::string& appVersion,
                                      const core::string& engineVersion, bool debugBuild, const core::string& xrName,
                                      const core::string& xrModel)
{
    core::string text;
    // The lone 1 is the room for the build digit; with it the sum is the exact final length, so
    // the appends need not grow the text.
    text.reserve(osVersion.size() + appVersion.size() + engineVersion.size() + 1 + xrName.size() + xrModel.size());
    text += osVersion;
    text += appVersion;
    text += engineVersion;
    text += debugBuild ? "1" : "0";
    text += xrName;
    text += xrModel;
    return XXH32(text.data(), text.size(), kFingerprintSeed);
}

// Fills in facts the constructor leaves at their initial values. It does not touch the fingerprint
// or its six inputs, so the hash stays the same before and after the call.
void DeviceInfoEvent::CollectDeviceInfo()
{
    m_XRDevices = AnalyticsDeviceInfo::GetVRDevices();
    AnalyticsDeviceInfo::GetBuildTags(m_BuildTags);
    m_Model = AnalyticsDeviceInfo::GetDeviceModel();
    m_DeviceName = AnalyticsDeviceInfo::GetDeviceName();
    m_Cpu = AnalyticsDeviceInfo::GetProcessorType();
    m_CpuCount = AnalyticsDeviceInfo::GetProcessorCount();
    m_CpuFrequency = AnalyticsDeviceInfo::GetProcessorFrequency();
    m_Ram = AnalyticsDeviceInfo::GetPhysicalMemoryMB();
    m_Vram = AnalyticsDeviceInfo::GetGraphicsMemoryMB();
    m_Screen = AnalyticsDeviceInfo::GetScreenSize();
    // Copies the size read on the line before, so that line has to come first; both members then
    // report the same value.
    m_AppResolution = m_Screen;
    m_Dpi = AnalyticsDeviceInfo::GetScreenDPI();
    m_Language = AnalyticsDeviceInfo::GetSystemLanguage();
    m_Sensors = AnalyticsDeviceInfo::GetSensorFlags();
    m_AppFlags = AnalyticsDeviceInfo::GetApplicationFlags();
    m_AppName = AnalyticsDeviceInfo::GetAppName();
    m_InstallMode = AnalyticsDeviceInfo::GetInstallMode();
    m_InstallStore = AnalyticsDeviceInfo::GetInstallStore();
    m_AppBuildVersion = AnalyticsDeviceInfo::GetAppBuildVersion();
    m_GfxDeviceId = AnalyticsDeviceInfo::GetGraphicsDeviceId();
    m_GfxVendorId = AnalyticsDeviceInfo::GetGraphicsVendorId();
    m_GfxName = AnalyticsDeviceInfo::GetGraphicsName();
    m_GfxVendor = AnalyticsDeviceInfo::GetGraphicsVendor();
    m_GfxVersion = AnalyticsDeviceInfo::GetGraphicsVersion();
    m_GfxDriver = AnalyticsDeviceInfo::GetGraphicsDriver();
    m_GfxShader = AnalyticsDeviceInfo::GetShaderLevel();
    m_GfxApi = AnalyticsDeviceInfo::GetGraphicsApi();
    m_GfxTextureCaps = AnalyticsDeviceInfo::GetTextureFormatSupport();
    m_GfxRenderTargetCaps = AnalyticsDeviceInfo::GetRenderTargetSupport();
    m_GfxFlags = AnalyticsDeviceInfo::GetGraphicsFlags();
    m_MaxTextureSize = AnalyticsDeviceInfo::GetMaxTextureSize();
    m_CopyTextureSupport = AnalyticsDeviceInfo::GetCopyTextureSupport();
    m_MaxCubemapSize = AnalyticsDeviceInfo::GetMaxCubemapSize();
    m_RenderTargetCount = AnalyticsDeviceInfo::GetRenderTargetCount();
}

void DeviceInfoEvent::WriteFields(JSONWrite& writer)
{
    BaseAnalyticsEvent::WriteFields(writer);
    // A non-empty id makes this an advertising record: the stamps, the id and the tracking flag,
    // and none of the device members.
    if (!m_AdvertisingId.empty())
    {
        writer.Transfer(m_AdvertisingId, "adsid");
        writer.Transfer(m_AdsTracking, "ads_tracking");
        return;
    }
    writer.Transfer(m_OSVersion, "os_ver");
    writer.Transfer(m_AppVersion, "app_ver");
    writer.Transfer(m_DebugBuild, "debug_build");
    // Optional facts are left out when empty, so a reader sees a missing member and not a blank
    // text. The required ones around them are written even when empty or zero.
    if (!m_XRDeviceName.empty())
        writer.Transfer(m_XRDeviceName, "vr_device_name");
    if (!m_XRDeviceModel.empty())
        writer.Transfer(m_XRDeviceModel, "vr_device_model");
    if (!m_XRDevices.empty())
        writer.Transfer(m_XRDevices, "vr_devices");
    if (!m_BuildTags.empty())
        writer.Transfer(m_BuildTags, "build_tags");
    // Written only when true, so this member does not appear as false, unlike "debug_build" above.
    if (m_ARPluginLoaded)
        writer.Transfer(m_ARPluginLoaded, "ar_plugin_loaded");
    writer.Transfer(m_DeviceInfoHash, "device_info_hash");
    writer.Transfer(m_Model, "model");
    writer.Transfer(m_DeviceName, "device_name");
    writer.Transfer(m_Cpu, "cpu");
    writer.Transfer(m_CpuCount, "cpu_count");
    writer.Transfer(m_CpuFrequency, "cpu_freq");
    writer.Transfer(m_Ram, "ram");
    writer.Transfer(m_Vram, "vram");
    writer.Transfer(m_Screen, "screen");
    writer.Transfer(m_AppResolution, "app_resolution");
    writer.Transfer(m_Dpi, "dpi");
    writer.Transfer(m_Language, "lang");
    writer.Transfer(m_Sensors, "sensors");
    writer.Transfer(m_AppFlags, "flags");
    writer.Transfer(m_AppName, "app_name");
    writer.Transfer(m_InstallMode, "app_install_mode");
    writer.Transfer(m_InstallStore, "app_install_store");
    writer.Transfer(m_AppBuildVersion, "app_build_ver");
    // Zero is the initial value and means no scale was set; CollectDeviceInfo does not fill this
    // one or the flag below.
    if (m_UIScale != 0.0f)
        writer.Transfer(m_UIScale, "ui_scale");
    if (m_WindowsUIScaling)
        writer.Transfer(m_WindowsUIScaling, "win8_ui_scaling");
    writer.Transfer(m_GfxDeviceId, "gfx_device_id");
    writer.Transfer(m_GfxVendorId, "gfx_device_vendor_id");
    writer.Transfer(m_GfxName, "gfx_name");
    writer.Transfer(m_GfxVendor, "gfx_vendor");
    writer.Transfer(m_GfxVersion, "gfx_ver");
    writer.Transfer(m_GfxDriver, "gfx_driver");
    writer.Transfer(m_GfxShader, "gfx_shader");
    writer.Transfer(m_GfxApi, "gfx_api");
    writer.Transfer(m_GfxTextureCaps, "gfx_tex");
    writer.Transfer(m_GfxRenderTargetCaps, "gfx_rt");
    writer.Transfer(m_GfxFlags, "gfx_flags");
    writer.Transfer(m_MaxTextureSize, "max_texture_size");
    writer.Transfer(m_CopyTextureSupport, "copy_texture_support");
    writer.Transfer(m_MaxCubemapSize, "max_cubemap_size");
    writer.Transfer(m_RenderTargetCount, "render_target_count");
}

// Returns the hash the caller should hold from now on: storedHash when there is nothing new to
// report, otherwise the event's own. Since collection happens only when the two differ, a result
// unlike storedHash also tells that the event now has its full device facts. The cache takes over
// the event's values on every call, whatever the outcome.
uint32_t UpdateDeviceInfoHash(DeviceInfoCache& cache, DeviceInfoEvent& event, uint32_t storedHash,
                              bool compareAppVersion)
{
    // Each fact is compared before its cache entry is overwritten; the other way round no
    // difference would ever show.
    bool changed = cache.osVersion != event.m_OSVersion;
    cache.osVersion = event.m_OSVersion;
    // With compareAppVersion false a new app version does not count as a change by itself, yet the
    // cache still takes it on the next line. A later call with true then compares against that
    // newer version. The trailing "|| changed" keeps a difference found earlier.
    changed = (compareAppVersion && cache.appVersion != event.m_AppVersion) || changed;
    cache.appVersion = event.m_AppVersion;
    changed = cache.engineVersion != event.m_EngineVersion || changed;
    cache.engineVersion = event.m_EngineVersion;
    changed = cache.debugBuild != event.m_DebugBuild || changed;
    cache.debugBuild = event.m_DebugBuild;
    // Both tests must pass before anything is collected. With an empty cache and a non-empty OS
    // version, changed is true; if the stored and the new hash are both 7, the result is 7 and
    // nothing is gathered. If the new hash is 9, the facts are collected and 9 is returned.
    if (!changed || event.m_DeviceInfoHash == storedHash)
        return storedHash;
    event.CollectDeviceInfo();
    return event.m_DeviceInfoHash;
}
} // namespace Analytics
} // namespace VuruzEngine
