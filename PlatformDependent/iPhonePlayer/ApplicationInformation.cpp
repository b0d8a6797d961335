/*
 * Answers questions about the application and its device: folders, identifiers, bundle strings,
 * screen gamut and loaded frameworks. Bundle strings and the vendor identifier are looked up until
 * one lookup succeeds, then served from atomic slots; a failed lookup returns null and leaves its
 * slot empty, so the next call tries again. The advertising identifier can change, so it is read
 * on every call and its cached copy is replaced under a mutex. Returned C strings belong to these
 * caches and must not be freed by callers.
 */
#include "PlatformDependent/iPhonePlayer/ApplicationInformation.h"
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include "Platform/Device/AdvertisingIdentifierManager.h"
#include "Platform/Device/VendorIdentifier.h"
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/PublishedText.h"
#include "Runtime/BaseClasses/AdvertisingIdentifierRequest.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
std::atomic<const char*> s_VendorIdentifier{nullptr};
std::atomic<const char*> s_LaunchStoryboardName{nullptr};
std::atomic<const char*> s_BundleIdentifier{nullptr};
std::atomic<const char*> s_BundleVersion{nullptr};
std::atomic<const char*> s_BundleShortVersion{nullptr};
// -1 until the first query, then 0 or 1.
std::atomic<int> s_HasARKit{-1};

const char* CachedBundleString(std::atomic<const char*>& slot, const char* key)
{
    // Acquire ordering lets a thread that sees the pointer also see the characters written before
    // it was published.
    const char* text = slot.load(std::memory_order_acquire);
    if (text != nullptr)
        return text;
    core::string value;
    if (!InfoPlist::GetMainBundleString(key, value))
        return nullptr;
    // The text is duplicated because value dies on return, while the slot's pointer is handed to
    // callers for good.
    return PublishOnce(slot, ::strdup(value.c_str()));
}

// The framework is optional: loaded by path and its class looked up by name on every use, so
// that its absence only ever means "no identifier".
AdvertisingIdentifierManager* AdvertisingManager()
{
    if (!AdvertisingIdentifierManager::LoadFrameworkBundle(kAdSupportFrameworkPath))
        return nullptr;
    return AdvertisingIdentifierManager::SharedManagerOfClass(kAdvertisingIdentifierManagerClassName);
}

// The last identifier seen and the copy handed out for it.
struct AdvertisingCache
{
    // Guards both fields below, which must change together.
    Mutex mutex;
    core::string identifier;
    char* copy = nullptr;
};

AdvertisingCache& GetAdvertisingCache()
{
    static AdvertisingCache cache;
    return cache;
}

struct ImageSearch
{
    const char* part;
    bool atMainProgram;
    bool found;
};

// Called by dl_iterate_phdr for each loaded image; a nonzero result ends the walk. The match is a
// case-sensitive substring of the whole path, directories included, which is why the main program
// is left out: its install folder could contain the name by chance.
int VisitLoadedImage(struct dl_phdr_info* info, size_t, void* data)
{
    ImageSearch& search = *static_cast<ImageSearch*>(data);
    // The main program is always visited first; its own path does not count.
    const bool isMain = search.atMainProgram;
    search.atMainProgram = false;
    if (!isMain && info->dlpi_name != nullptr && std::strstr(info->dlpi_name, search.part) != nullptr)
    {
        search.found = true;
        return 1;
    }
    return 0;
}
} // namespace

core::string iPhonePlayerPathDocuments()
{
    return ShellDocumentsPath();
}

core::string iPhonePlayerPathCaches()
{
    return ShellCachesPath();
}

// The returned pointer lasts until a later call finds a different identifier and frees it, so a
// caller that needs the text longer must copy it.
const char* ShellAdvertisingIdentifier()
{
    AdvertisingIdentifierManager* manager = AdvertisingManager();
    if (manager == nullptr)
        return nullptr;
    const core::string current = manager->GetAdvertisingIdentifier();
    AdvertisingCache& cache = GetAdvertisingCache();
    Mutex::AutoLock lock(cache.mutex);
    // The user may reset the identifier while the application runs.
    if (cache.copy == nullptr || cache.identifier.compare(current) != 0)
    {
        std::free(cache.copy);
        cache.identifier = current;
        cache.copy = ::strdup(current.c_str());
    }
    return cache.copy;
}

bool ShellAdvertisingTrackingEnabled()
{
    AdvertisingIdentifierManager* manager = AdvertisingManager();
    return manager != nullptr && manager->IsAdvertisingTrackingEnabled();
}

bool GetAdvertisingInfo(AdvertisingIdentifierRequest& request)
{
    // Read from the manager rather than through the shared copy, which another thread's request
    // may replace while this one reads it.
    AdvertisingIdentifierManager* manager = AdvertisingManager();
    if (manager == nullptr)
    {
        // A missing framework is still an answer, an empty identifier with tracking off, so the
        // result is true on this path as well.
        request.SetAdvertisingInfo("", false);
        return true;
    }
    const core::string identifier = manager->GetAdvertisingIdentifier();
    request.SetAdvertisingInfo(identifier.c_str(), manager->IsAdvertisingTrackingEnabled());
    return true;
}

const char* ShellVendorIdentifier()
{
    const char* identifier = s_VendorIdentifier.load(std::memory_order_acquire);
    if (identifier != nullptr)
        return identifier;
    const core::string answer = GetVendorIdentifier();
    // An empty answer is not cached, so a later call can still obtain the identifier.
    if (answer.empty())
        return nullptr;
    return PublishOnce(s_VendorIdentifier, ::strdup(answer.c_str()));
}

const char* GetUniqueDeviceIdentifier()
{
    // Kept by ShellVendorIdentifier.
    return ShellVendorIdentifier();
}

bool ShellWideColorGamutScreen()
{
    // The first test guards the second: the gamut is read only where the trait collection supports
    // it.
    return Screen::TraitCollectionRespondsToDisplayGamut() && Screen::GetMain().GetDisplayGamut() == kDisplayGamutP3;
}

const char* ShellLaunchStoryboardName()
{
    return CachedBundleString(s_LaunchStoryboardName, "UILaunchStoryboardName");
}

const char* GetBundleIdentifier()
{
    return CachedBundleString(s_BundleIdentifier, "CFBundleIdentifier");
}

const char* GetBundleVersion()
{
    return CachedBundleString(s_BundleVersion, "CFBundleVersion");
}

const char* GetBundleShortVersion()
{
    const char* version = CachedBundleString(s_BundleShortVersion, "CFBundleShortVersionString");
    // Falls back to the build version when the short one is absent; null means that neither was
    // found.
    return version != nullptr ? version : GetBundleVersion();
}

bool HasLoadedImageNamed(const char* part)
{
    ImageSearch search = {part, true, false};
    dl_iterate_phdr(&VisitLoadedImage, &search);
    return search.found;
}

bool HasARKitFeature()
{
    int has = s_HasARKit.load(std::memory_order_relaxed);
    if (has < 0)
    {
        // Frameworks are linked at launch: what is loaded now stays the answer.
        has = HasLoadedImageNamed("ARKit") ? 1 : 0;
        // Relaxed ordering is enough, as the number refers to no other data and racing threads
        // would each store their own finished search result.
        s_HasARKit.store(has, std::memory_order_relaxed);
    }
    return has != 0;
}
