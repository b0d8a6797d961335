#pragma once
#include <cstdint>

// The player's answers about the platform it runs on.
int32_t GetRuntimePlatform();       // 8, the iPhone player
int32_t GetOperatingSystemFamily(); // 0, "other"
const char* PlayerPlatformName();   // "iPhonePlayer"
// The code of a system language by its index ("zh-hans" for 40); the empty string past the table.
const char* GetSystemLanguageName(int32_t index);
// Seconds since the epoch of the calendar clock.
int64_t GetCurrentCalendarTimeSeconds();
