#pragma once
#include <cstddef>
#include <cstdint>

// Fills the buffer from "/dev/urandom", or from "/dev/random" (non-blocking) when that cannot be opened.
// True only when one read returned every byte; otherwise the buffer content is undefined.
bool GetRandomBytes(void* buffer, size_t size);

// 16 bytes of a fresh random (version 4) UUID from the operating system.
void GenerateUUIDBytes(uint8_t out[16]);

// Test seam: replaces the two device paths (null restores the defaults). A path that does not exist
// makes the device look absent; a regular file stands in for one.
void SetRandomDevicePathsForTesting(const char* urandomPath, const char* randomPath);
