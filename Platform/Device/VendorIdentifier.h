#pragma once
#include "Runtime/Utilities/CoreString.h"

// The stand-in of the device's identifier for the vendor: a UUID that stays the same for the
// application across runs. It is kept in a small file in the library folder (ShellFolderLibraryPath);
// without a library folder, or where the file cannot be kept, the process makes up its own. Any
// thread.
constexpr const char* kVendorIdentifierFileName = "VendorIdentifier";

// The identifier's UUID text; empty while the device has none to give.
core::string GetVendorIdentifier();

// Stand-in setting: false makes the device answer none, as one does before its first unlock.
void SetVendorIdentifierAvailable(bool available);
