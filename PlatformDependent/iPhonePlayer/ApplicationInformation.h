#pragma once
#include "Runtime/Utilities/CoreString.h"

class AdvertisingIdentifierRequest;

// Facts about the application, its bundle and the identifiers the device gives it, beside the
// device facts of DeviceInformation.h. Texts are computed on first use and kept as heap copies
// that stay valid for the life of the process; a text the platform cannot give yet is not kept,
// and is asked for again on the next call. The advertising identifier alone may change while the
// application runs (see below). Callable from any thread, except ShellWideColorGamutScreen.

// The application's documents and caches folders (ShellDocumentsPath, ShellCachesPath).
core::string iPhonePlayerPathDocuments();
core::string iPhonePlayerPathCaches();

// The advertising identifier's UUID text; null when the advertising framework or its identifier
// manager is missing. Compared with the framework's answer on every call: a text handed out stays
// valid until the identifier changes.
const char* ShellAdvertisingIdentifier();
// False when the framework is missing.
bool ShellAdvertisingTrackingEnabled();
// The advertising request's device side: the identifier (empty when there is none) and the
// tracking flag, answered at once, so always true.
bool GetAdvertisingInfo(AdvertisingIdentifierRequest& request);

// The identifier-for-vendor's UUID text; null while the device has none to give.
const char* ShellVendorIdentifier();
// The engine's device-unique identifier: the vendor identifier.
const char* GetUniqueDeviceIdentifier();

// The main screen reports the Display P3 gamut. Main thread, as the screen is.
bool ShellWideColorGamutScreen();

// Values of the main bundle's Info.plist; null when it has none.
// "UILaunchStoryboardName".
const char* ShellLaunchStoryboardName();
// "CFBundleIdentifier".
const char* GetBundleIdentifier();
// "CFBundleVersion".
const char* GetBundleVersion();
// "CFBundleShortVersionString", else the bundle version.
const char* GetBundleShortVersion();

// A loaded image other than the main executable has part in its path.
bool HasLoadedImageNamed(const char* part);
// The AR framework is linked into the application: checked once.
bool HasARKitFeature();
