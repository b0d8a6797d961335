/*
 * Caches facts about the installed application, each queried from a provider the first time it is
 * asked for. The getters pass the matching provider function to Fill, which runs it under the
 * mutex and records in a bit set that the field is done. Later calls return the cached value, so a
 * provider must be installed before the first read of any field it is meant to supply.
 */
#include "Runtime/BaseClasses/ApplicationInfo.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
// A development build outside any store.
constexpr int32_t kDefaultInstallMode = 2;

core::string DefaultBundleIdentifier()
{
    return core::string("com.zorov3i.player");
}
core::string DefaultBundleVersion()
{
    return core::string("1");
}
core::string DefaultBundleShortVersion()
{
    return core::string("1.0");
}
core::string DefaultInstallerName()
{
    return core::string();
}
int32_t DefaultInstallMode()
{
    return kDefaultInstallMode;
}

const ApplicationInfoProvider kDefaultProvider = {&DefaultBundleIdentifier, &DefaultBundleVersion,
                                                  &DefaultBundleShortVersion, &DefaultInstallerName,
                                                  &DefaultInstallMode};

const ApplicationInfoProvider* s_Provider = &kDefaultProvider;

LazyStatic<ApplicationInfo> s_ApplicationInfo(kMemManager, "ApplicationInfo", "BaseClasses");
} // namespace

void SetApplicationInfoProvider(const ApplicationInfoProvider* provider)
{
    // The provider is not copied and must outlive its use. Fields already cached keep the answers
    // of the earlier one.
    s_Provider = provider != nullptr ? provider : &kDefaultProvider;
}

const ApplicationInfoProvider& GetApplicationInfoProvider()
{
    return *s_Provider;
}

ApplicationInfo::ApplicationInfo(MemLabelId label)
    : m_BundleIdentifier(label), m_BundleVersion(label), m_ShortVersion(label), m_InstallerName(label),
      m_InstallationSource(0), m_Filled(0)
{
}

// Returns a reference that is used after the lock is released. That works because a string is not
// written again once its bit is set.
const core::string& ApplicationInfo::Fill(core::string& text, FilledField field, core::string (*query)())
{
    Mutex::AutoLock lock(m_Mutex);
    // The bit decides, not an empty string: an empty answer, such as the default installer name,
    // counts as known and is not queried again.
    if ((m_Filled & field) == 0)
    {
        if (query != nullptr)
        {
            // Copy the characters only: the cache keeps its own label.
            const core::string answer = query();
            text.assign(answer.c_str(), answer.size());
        }
        // Set even when query is null, so the field then stays empty for the life of the object.
        m_Filled |= field;
    }
    return text;
}

const core::string& ApplicationInfo::GetApplicationIdentifier()
{
    return Fill(m_BundleIdentifier, kFilledIdentifier, GetApplicationInfoProvider().bundleIdentifier);
}

const core::string& ApplicationInfo::GetBuildVersion()
{
    // The build version and the version below are separate fields: with the default provider this
    // one is "1" and GetVersion gives "1.0".
    return Fill(m_BundleVersion, kFilledBuildVersion, GetApplicationInfoProvider().bundleVersion);
}

const core::string& ApplicationInfo::GetVersion()
{
    return Fill(m_ShortVersion, kFilledVersion, GetApplicationInfoProvider().bundleShortVersion);
}

const core::string& ApplicationInfo::GetInstallerName()
{
    return Fill(m_InstallerName, kFilledInstallerName, GetApplicationInfoProvider().installerName);
}

int32_t ApplicationInfo::GetInstallMode()
{
    Mutex::AutoLock lock(m_Mutex);
    if ((m_Filled & kFilledInstallMode) == 0)
    {
        // A missing query yields 0, which differs from the 2 of the default provider. Either
        // result is cached like the strings.
        int32_t (*query)() = GetApplicationInfoProvider().installMode;
        m_InstallationSource = query != nullptr ? query() : 0;
        m_Filled |= kFilledInstallMode;
    }
    return m_InstallationSource;
}

ApplicationInfo& GetApplicationInfo()
{
    return s_ApplicationInfo.Get();
}
