#pragma once
#include <cstdint>

// Number of processor cores the system reports.
int32_t GetProcessorCount();

// Pins the answer to stand in for another device (tests); a value below 1 returns to the system's figure.
void SetProcessorCountOverride(int32_t count);
