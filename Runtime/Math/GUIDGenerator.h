#pragma once
#include <cstdint>

// A new 128-bit GUID, read as four uint32 words. Random bytes from the system when the random device
// delivers them; otherwise a SpookyHash of time, counters and device identity, still unique per call.
// Safe on any thread.
void GenerateGUID(uint8_t out[16]);

// The device's vendor identifier text, or null when it has none. The platform layer installs its
// provider at start-up; without one the fallback hashes an empty identifier.
typedef const char* (*VendorIdentifierFunction)();
void SetVendorIdentifierFunction(VendorIdentifierFunction function);
