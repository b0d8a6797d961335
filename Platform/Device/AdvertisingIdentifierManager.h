#pragma once
#include "Runtime/Utilities/CoreString.h"

constexpr const char* kAdSupportFrameworkPath = "/System/Library/Frameworks/AdSupport.framework";
constexpr const char* kAdvertisingIdentifierManagerClassName = "ASIdentifierManager";

// The stand-in of the advertising framework's identifier manager. The framework is optional on a
// device, so the shell loads its bundle by path and looks the class up by name, and copes when
// either is missing. By default the framework is there, the identifier is a random UUID made once
// per process and tracking is off; tests set all three. Any thread.
class AdvertisingIdentifierManager
{
public:
    // True when the bundle at the path could be loaded; the advertising framework is the only one
    // this stand-in knows. A loaded bundle stays loaded.
    static bool LoadFrameworkBundle(const char* path);
    // The named class's shared manager; null unless its framework is there and loaded.
    static AdvertisingIdentifierManager* SharedManagerOfClass(const char* className);

    // The identifier's UUID text.
    core::string GetAdvertisingIdentifier() const;
    bool IsAdvertisingTrackingEnabled() const;

    // Stand-in settings. An absent framework neither loads nor has classes, even once loaded.
    static void SetFrameworkPresent(bool present);
    static void SetAdvertisingIdentifier(const core::string& identifier);
    static void SetAdvertisingTrackingEnabled(bool enabled);
    // Present but not loaded, the process's identifier, tracking off.
    static void ResetForTests();

    AdvertisingIdentifierManager(const AdvertisingIdentifierManager&) = delete;
    AdvertisingIdentifierManager& operator=(const AdvertisingIdentifierManager&) = delete;

private:
    AdvertisingIdentifierManager() = default;
};
