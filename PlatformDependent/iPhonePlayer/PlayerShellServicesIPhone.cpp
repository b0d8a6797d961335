/*
 * Points the shared shell services at this platform's language, reachability, URL, clipboard and
 * ARKit functions, and lays a provider of application information over the one installed before.
 * Its three bundle queries go through BundleText, which prefers the bundle's text and otherwise
 * asks the earlier provider.
 */
#include "PlatformDependent/iPhonePlayer/PlayerShellServicesIPhone.h"
#include "PlatformDependent/iPhonePlayer/ApplicationInformation.h"
#include "PlatformDependent/iPhonePlayer/Clipboard.h"
#include "PlatformDependent/iPhonePlayer/InternetReachability.h"
#include "PlatformDependent/iPhonePlayer/OpenURL.h"
#include "PlatformDependent/iPhonePlayer/SystemLanguage.h"
#include "Runtime/BaseClasses/ApplicationInfoCache.h"
#include "Runtime/Misc/PlayerShellServices.h"

namespace
{
// What the bundle's Info.plist does not say keeps the answer of the provider installed before.
ApplicationInfoProvider s_Earlier = {};
ApplicationInfoProvider s_Bundle = {};

core::string BundleText(const char* text, core::string (*earlier)())
{
    // Only null falls back; an empty text from the bundle counts as an answer.
    if (text != nullptr)
        return core::string(text);
    return earlier != nullptr ? earlier() : core::string();
}

core::string BundleIdentifier()
{
    return BundleText(GetBundleIdentifier(), s_Earlier.bundleIdentifier);
}

core::string BundleVersion()
{
    return BundleText(GetBundleVersion(), s_Earlier.bundleVersion);
}

core::string BundleShortVersion()
{
    return BundleText(GetBundleShortVersion(), s_Earlier.bundleShortVersion);
}

void InstallApplicationInfoProvider()
{
    // A repeated call would save s_Bundle as s_Earlier, and BundleText would then call itself
    // without end for a missing text.
    if (&GetApplicationInfoProvider() == &s_Bundle)
        return;
    s_Earlier = GetApplicationInfoProvider();
    // Starting from a copy keeps the earlier functions for entries not replaced below.
    s_Bundle = s_Earlier;
    s_Bundle.bundleIdentifier = &BundleIdentifier;
    s_Bundle.bundleVersion = &BundleVersion;
    s_Bundle.bundleShortVersion = &BundleShortVersion;
    SetApplicationInfoProvider(&s_Bundle);
}
} // namespace

void InstallPlayerShellServices()
{
    PlayerShellServices& services = GetPlayerShellServices();
    services.getSystemLanguage = &GetApplicationSystemLanguage;
    services.getInternetReachability = &GetInternetReachability;
    services.openURL = &OpenURL;
    services.getClipboardText = &GetSystemClipboardText;
    services.setClipboardText = &SetSystemClipboardText;
    services.hasARKitFeature = &HasARKitFeature;
    InstallApplicationInfoProvider();
}
