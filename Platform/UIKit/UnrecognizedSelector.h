#pragma once

// What the device does when a class lacks a method on this OS: one line naming the method, then
// abort. The stand-ins' feature flags end here when no shim was added.
[[noreturn]] void AbortOnUnrecognizedSelector(const char* method, const void* instance);
