#pragma once
#include <cstdint>

// Megabytes of physical memory, from the system's figure (falling back to /proc/meminfo); computed once.
int32_t GetPhysicalMemoryMB();

// Pins the answer to stand in for another device; a negative value returns to the system's figure.
void SetPhysicalMemoryMBOverride(int32_t megabytes);
