/*
 * Answers questions about the device and build by asking the engine at the moment of the call, so
 * a value can differ between two calls. Build, player, screen and session lookups go through
 * pointers that may be null, and then yield an empty text, zero or false. The graphics part reads
 * GetGraphicsCaps and packs several answers into bit masks, where the position of an entry in a
 * table decides its bit. Those positions are part of the reported data and must stay put.
 */
#include "Modules/VuruzAnalytics/Public/AnalyticsDeviceInfo.h"
#include <cstdio>
#include <unistd.h>
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Platform/Device/SystemInformation.h"
#include "Runtime/BaseClasses/ApplicationInfoCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerPlatformQueries.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerShellServices.h"
#include "Runtime/Math/GUIDGenerator.h"
#include "Runtime/Utilities/CityHash.h"
#include "Runtime/Utilities/GUIDString.h"
#include "Runtime/Utilities/Version.h"

namespace AnalyticsDeviceInfo
{
namespace
{
bool CanSample(uint32_t format)
{
    return GetGraphicsCaps().IsFormatSupported(static_cast<GraphicsFormat>(format), GraphicsCaps::kFormatUsageSample, false);
}

bool CanRender(uint32_t format)
{
    return GetGraphicsCaps().IsFormatSupported(static_cast<GraphicsFormat>(format), GraphicsCaps::kFormatUsageRender, false);
}

// Bit i is set when format i of the list passes the check.
uint32_t FormatBits(bool (*check)(uint32_t), const uint32_t* formats, size_t count, uint32_t firstBit)
{
    // The bit is counted from firstBit: with firstBit 5, formats[0] sets bit 5 (0x20) and
    // formats[4] sets bit 9 (0x200). firstBit + count must not exceed 32, the width of the mask.
    uint32_t bits = 0;
    for (size_t i = 0; i < count; ++i)
        if (check(formats[i]))
            bits |= 1u << (firstBit + i);
    return bits;
}
} // namespace

const char* GetEngineVersion()
{
    return GetVuruzVersionText();
}

core::string GetPlatformName()
{
    return PlayerPlatformName();
}

uint32_t GetPlatformId()
{
    return static_cast<uint32_t>(GetRuntimePlatform());
}

core::string GetCloudProjectId()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->cloudProjectId : core::string();
}

core::string GetLocalProjectId()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? GUIDToCoreString(settings->productGUID) : core::string();
}

core::string GetBuildGuid()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? GUIDToCoreString(settings->buildGUID) : core::string();
}

bool IsDebugBuild()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->isDebugBuild;
}

// Not a plain read: when no id is cached or stored, the session service makes one and saves it in
// the preferences.
core::string GetCloudUserId()
{
    AnalyticsSessionService* service = GetAnalyticsSessionService();
    return service != nullptr ? service->GetCloudUserId() : core::string();
}

// Zero means there is no service or no session has begun yet.
uint64_t GetCurrentSessionId()
{
    AnalyticsSessionService* service = GetAnalyticsSessionService();
    return service != nullptr ? service->GetSessionId() : 0;
}

uint64_t NewSessionId()
{
    uint8_t bytes[16];
    GenerateGUID(bytes);
    // Hashing folds the 16 random bytes into 64 bits. Clearing the top bit keeps the id
    // non-negative when it is cast to int64_t, as the session service does before it hands the id
    // to scripts.
    return CityHash64(bytes, sizeof(bytes)) & ~(uint64_t(1) << 63);
}

core::string GetAppVersion()
{
    return GetApplicationInfo().GetVersion();
}

core::string GetBundleVersion()
{
    return GetApplicationInfo().GetBuildVersion();
}

core::string GetAppName()
{
    return GetApplicationInfo().GetApplicationIdentifier();
}

const char* GetInstallModeText(int32_t mode)
{
    static const char* const kModes[] = {"store", "dev_release", "adhoc", "enterprise", "editor"};
    // Modes count from 1 and the table from 0, so mode 2 gives kModes[1], "dev_release".
    // Out-of-range modes give an empty text, so the result is never null and, being a literal,
    // needs no freeing.
    return mode >= 1 && mode <= 5 ? kModes[mode - 1] : "";
}

const char* GetInstallMode()
{
    return GetInstallModeText(GetApplicationInfo().GetInstallMode());
}

core::string GetInstallStore()
{
    return GetApplicationInfo().GetInstallerName();
}

core::string GetAppBuildVersion()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? settings->m_Version : core::string();
}

std::vector<core::string> GetVRDevices()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? settings->enabledVRDevices : std::vector<core::string>();
}

// With build settings present, the caller's list is replaced, not appended to.
void GetBuildTags(std::vector<core::string>& tags)
{
    if (const BuildSettings* settings = GetBuildSettingsPtr())
        tags = settings->buildTags;
}

core::string GetOSVersion()
{
    return GetOperatingSystemString();
}

core::string GetDeviceModel()
{
    core::string model;
    ShellDeviceModel(model);
    return model;
}

core::string GetDeviceName()
{
    // The global function below needs its leading "::", because inside this namespace the plain
    // name finds this function, which takes no argument.
    core::string name;
    ::GetDeviceName(name);
    return name;
}

core::string GetProcessorType()
{
    return GetProcessorTypeString();
}

uint32_t GetProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure; the answer is then 1, so the count is never zero.
    return count > 0 ? static_cast<uint32_t>(count) : 1;
}

uint32_t GetProcessorFrequency()
{
    return 0;
}

uint32_t GetPhysicalMemoryMB()
{
    // The qualifier matters here: the plain name would call this very function again. A negative
    // answer becomes 0 instead of wrapping to a huge unsigned number.
    const int32_t memory = systeminfo::GetPhysicalMemoryMB();
    return memory > 0 ? static_cast<uint32_t>(memory) : 0;
}

uint32_t GetGraphicsMemoryMB()
{
    return static_cast<uint32_t>(GetGraphicsCaps().videoMemoryMB);
}

core::string GetScreenSize()
{
    // Without a screen manager the text is "0 x 0", so the format holds in either case. Two
    // numbers of ten digits, the separator and the terminator take 24 characters, which fits the
    // buffer.
    uint32_t width = 0, height = 0;
    if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        width = static_cast<uint32_t>(screen->GetWidth());
        height = static_cast<uint32_t>(screen->GetHeight());
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%u x %u", width, height);
    return text;
}

uint32_t GetScreenDPI()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<uint32_t>(screen->GetDPI()) : 0;
}

int32_t GetScreenRefreshRate()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetCurrentResolution().refreshRate : 0;
}

int32_t GetScreenOrientation()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetScreenOrientation() : 0;
}

bool IsFullscreen()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return false;
    const int32_t mode = screen->GetFullScreenMode();
    // The modes -1 to 2 count as full screen; 3 and above, or below -1, do not.
    return mode >= -1 && mode <= 2;
}

core::string GetSystemLanguage()
{
    const PlayerShellServices& services = GetPlayerShellServices();
    // Without the platform function the language is -1, which skips the name lookup and gives an
    // empty text. A code of one or two characters passes unchanged; a longer one is cut, so
    // "pt-BR" would become "pt".
    const int32_t language = services.getSystemLanguage != nullptr ? services.getSystemLanguage() : -1;
    const core::string code = language >= 0 ? GetSystemLanguageName(language) : "";
    return code.size() > 2 ? core::string(code.c_str(), 2) : code;
}

bool IsARPluginLoaded()
{
    const PlayerShellServices& services = GetPlayerShellServices();
    return services.hasARKitFeature != nullptr && services.hasARKitFeature();
}

uint32_t GetSensorFlags()
{
    const PlayerShellServices& services = GetPlayerShellServices();
    // These bits are set on every device, giving 0x86. A gyroscope makes it 0x87, and a model
    // whose name starts with "iPhone" adds 0x20, so both together give 0xA7. The rfind call with
    // position 0 can match only at the start of the name, which makes it a prefix test.
    uint32_t flags = 0x6 | 0x80;
    if (services.isGyroscopeAvailable != nullptr && services.isGyroscopeAvailable())
        flags |= 0x1;
    // The stand-in game view has no multiple-touch switch; bit 4 stays clear.
    if (GetDeviceModel().rfind("iPhone", 0) == 0)
        flags |= 0x20;
    return flags;
}

uint32_t GetApplicationFlags()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The constant bits are 0x840 here and 0xC0000000 at the end. With neither capability the
    // result is 0xC0000840; with instancing and random write it is 0xC3000840.
    uint32_t flags = caps.hasInstancing ? 0x1000840u : 0x840u;
    if (caps.hasRandomWrite)
        flags |= 0x2000000u;
    return flags | 0xC0000000u;
}

core::string GetGraphicsName()
{
    return GetGraphicsCaps().rendererName;
}

core::string GetGraphicsVendor()
{
    return GetGraphicsCaps().vendorName;
}

core::string StripDriverFromVersion(const core::string& version, const core::string& driver)
{
    core::string result = version;
    // An empty driver text would be found at position 0 of any version, so it is dealt with before
    // the search.
    if (driver.empty())
        return result;
    // For version "OpenGL ES 3.2 v1.r20" and driver "v1.r20" the match is at 14; erasing 7
    // characters from 13 leaves "OpenGL ES 3.2". A match at 0 has no separator before it, and one
    // at 1 has nothing in front of the separator to keep, so both leave the version whole. Only
    // the first occurrence is removed, and text after it stays.
    const size_t position = result.find(driver);
    if (position != core::string::npos && position >= 2)
        result.erase(position - 1, driver.size() + 1);
    return result;
}

core::string GetGraphicsVersion()
{
    return StripDriverFromVersion(GetGraphicsCaps().versionName, GetGraphicsCaps().driverName);
}

core::string GetGraphicsDriver()
{
    return GetGraphicsCaps().driverName;
}

int32_t GetGraphicsDeviceId()
{
    return GetGraphicsCaps().deviceId;
}

int32_t GetGraphicsVendorId()
{
    return GetGraphicsCaps().vendorId;
}

uint32_t GetShaderLevel()
{
    return GetGraphicsCaps().shaderCaps;
}

uint32_t GetGraphicsApi()
{
    // GetGfxDevice is asked only once a device is known to exist; until then the answer is 0.
    return IsGfxDevice() ? static_cast<uint32_t>(GetGfxDevice().GetRenderer()) : 0;
}

uint32_t GetTextureFormatSupport()
{
    static const uint32_t kFormats[] = {124, 136, 52, 48, 49};
    // Bits 0 and 4 are set unconditionally, bits 1 to 3 come from the single checks and bits 5 to
    // 9 from the table in its order. If only formats 101 and 136 can be sampled, the result is
    // 0x11 | 0x2 | 0x40 = 0x53.
    uint32_t bits = 0x1 | 0x10;
    bits |= CanSample(101) ? 0x2 : 0;
    bits |= CanSample(113) ? 0x4 : 0;
    bits |= CanSample(118) ? 0x8 : 0;
    bits |= FormatBits(&CanSample, kFormats, 5, 5);
    return bits;
}

uint32_t GetRenderTargetSupport()
{
    static const uint32_t kFormats[] = {48, 52, 75, 49, 46};
    // Bit 0 is unconditional, bits 1 and 2 are the single checks, and the table fills bits 3 to 7.
    // That leaves bit 8 for the mipmap capability, so a longer table would run into it.
    uint32_t bits = 0x1;
    bits |= CanRender(144) ? 0x2 : 0;
    bits |= CanRender(145) ? 0x4 : 0;
    bits |= FormatBits(&CanRender, kFormats, 5, 3);
    if (GetGraphicsCaps().hasMipmappedRenderTextures)
        bits |= 0x100;
    return bits;
}

uint32_t GetGraphicsFlags()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The index in this array is the bit number: hasInstancing, at index 4, sets 0x10. The 20
    // entries fill bits 0 to 19, and bit 20 is taken by the shadow setting below. An entry put in
    // the middle would shift the meaning of those after it, and one added at the end would share
    // bit 20.
    const bool fields[] = {caps.hasNativeRenderPass, caps.hasRandomWrite, caps.has32BitIndexBuffer,
                           caps.hasDynamicResolution, caps.hasInstancing, caps.hasAnisoFilter,
                           caps.hasMipMaxLevel, caps.hasMultiSample, caps.hasMultiSampleAutoResolve,
                           caps.hasIndependentBlend, caps.hasBlendMinMax, caps.has3DTextures,
                           caps.hasNativeShadowMaps, caps.hasNativeCubeShadowMaps, caps.hasShadowFilter,
                           caps.hasSRGBReadWrite, caps.hasMirrorOnceWrap, caps.hasMipmappedRenderTextures,
                           caps.usesReverseZ, caps.supportsDeferredShading};
    uint32_t flags = 0;
    for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
        flags |= fields[i] ? 1u << i : 0;
    const BuildSettings* settings = GetBuildSettingsPtr();
    if (settings != nullptr && settings->hasShadows)
        flags |= 1u << 20;
    return flags;
}

int32_t GetMaxTextureSize()
{
    return GetGraphicsCaps().maxTextureSize;
}

int32_t GetMaxCubemapSize()
{
    return GetGraphicsCaps().maxCubemapSize;
}

int32_t GetRenderTargetCount()
{
    return GetGraphicsCaps().maxRenderTargets;
}

uint32_t GetCopyTextureSupport()
{
    return GetGraphicsCaps().copyTextureSupport;
}

core::string GetXRDeviceName()
{
    return core::string();
}

core::string GetXRDeviceModel()
{
    return core::string();
}
} // namespace AnalyticsDeviceInfo
