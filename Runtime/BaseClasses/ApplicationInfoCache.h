#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"

// Where the application texts come from: the shell installs the device's answers at start-up.
// Each entry is asked at most once per ApplicationInfoCache.
struct ApplicationInfoProvider
{
    core::string (*bundleIdentifier)();
    core::string (*bundleVersion)();
    // The short version string, or the bundle version when the bundle has none.
    core::string (*bundleShortVersion)();
    // "Apple Store" for store installations, else empty.
    core::string (*installerName)();
    // 1 store, 2 development release, 3 ad hoc, 4 enterprise, 5 editor.
    int32_t (*installMode)();
};

// Null restores the defaults of a development build on this machine.
void SetApplicationInfoProvider(const ApplicationInfoProvider* provider);
const ApplicationInfoProvider& GetApplicationInfoProvider();

// The process's cache of application texts: each is filled on its first request and then kept.
class ApplicationInfoCache
{
public:
    explicit ApplicationInfoCache(MemLabelId label = kMemManager);
    ApplicationInfoCache(const ApplicationInfoCache&) = delete;
    ApplicationInfoCache& operator=(const ApplicationInfoCache&) = delete;

    // The bundle identifier.
    const core::string& GetApplicationIdentifier();
    // The bundle version ("CFBundleVersion").
    const core::string& GetBuildVersion();
    // The short version string, what scripts see as the application version.
    const core::string& GetVersion();
    const core::string& GetInstallerName();
    int32_t GetInstallMode();

private:
    enum FilledField : uint32_t
    {
        kFilledIdentifier = 1 << 0,
        kFilledBuildVersion = 1 << 1,
        kFilledVersion = 1 << 2,
        kFilledInstallerName = 1 << 3,
        kFilledInstallMode = 1 << 4,
    };
    const core::string& Fill(core::string& text, FilledField field, core::string (*query)());

    core::string m_BundleIdentifier;
    core::string m_BundleVersion;
    core::string m_ShortVersion;
    core::string m_InstallerName;
    int32_t m_InstallationSource;
    uint32_t m_Filled;
    // Analytics asks from its worker thread while scripts ask on the main thread.
    Mutex m_Mutex;
};

// Created on first use under the label Manager; destroyed by static clean-up.
ApplicationInfoCache& GetApplicationInfo();
