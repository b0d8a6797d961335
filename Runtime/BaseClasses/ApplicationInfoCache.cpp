/*
 * Answers questions about the application's identity from a table of function pointers and keeps
 * each answer, so that a later request needs no query. A getter hands Fill its own string, its own
 * bit and the matching provider entry, and Fill does the work under m_Mutex; the install mode
 * repeats the same pattern for an integer. The provider is looked up anew at each request, so
 * installing one affects only the fields that have not been filled yet.
 */
#include "Runtime/BaseClasses/ApplicationInfoCache.h"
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

LazyStatic<ApplicationInfoCache> s_ApplicationInfo(kMemManager, "ApplicationInfoCache", "BaseClasses");
} // namespace

void SetApplicationInfoProvider(const ApplicationInfoProvider* provider)
{
    // The pointer is stored, not a copy of the table, so the table has to outlive its use here.
    s_Provider = provider != nullptr ? provider : &kDefaultProvider;
}

const ApplicationInfoProvider& GetApplicationInfoProvider()
{
    return *s_Provider;
}

ApplicationInfoCache::ApplicationInfoCache(MemLabelId label)
    : m_BundleIdentifier(label), m_BundleVersion(label), m_ShortVersion(label), m_InstallerName(label),
      m_InstallationSource(0), m_Filled(0)
{
}

const core::string& ApplicationInfoCache::Fill(core::string& text, FilledField field, core::string (*query)())
{
    Mutex::AutoLock lock(m_Mutex);
    if ((m_Filled & field) == 0)
    {
        if (query != nullptr)
        {
            // Copy the characters only: the cache keeps its own label.
            const core::string answer = query();
            text.assign(answer.c_str(), answer.size());
        }
        // The bit is set even when the provider has no such entry: the empty text then counts as
        // the answer. With the identifier filled (1), filling the version (4) gives 5.
        m_Filled |= field;
    }
    // The reference is used after the lock is gone, which works because a filled text is not
    // written again.
    return text;
}

const core::string& ApplicationInfoCache::GetApplicationIdentifier()
{
    return Fill(m_BundleIdentifier, kFilledIdentifier, GetApplicationInfoProvider().bundleIdentifier);
}

const core::string& ApplicationInfoCache::GetBuildVersion()
{
    return Fill(m_BundleVersion, kFilledBuildVersion, GetApplicationInfoProvider().bundleVersion);
}

const core::string& ApplicationInfoCache::GetVersion()
{
    return Fill(m_ShortVersion, kFilledVersion, GetApplicationInfoProvider().bundleShortVersion);
}

const core::string& ApplicationInfoCache::GetInstallerName()
{
    return Fill(m_InstallerName, kFilledInstallerName, GetApplicationInfoProvider().installerName);
}

int32_t ApplicationInfoCache::GetInstallMode()
{
    Mutex::AutoLock lock(m_Mutex);
    if ((m_Filled & kFilledInstallMode) == 0)
    {
        int32_t (*query)() = GetApplicationInfoProvider().installMode;
        // A missing entry gives 0, which is none of the modes 1 to 5.
        m_InstallationSource = query != nullptr ? query() : 0;
        m_Filled |= kFilledInstallMode;
    }
    return m_InstallationSource;
}

ApplicationInfoCache& GetApplicationInfo()
{
    return s_ApplicationInfo.Get();
}
