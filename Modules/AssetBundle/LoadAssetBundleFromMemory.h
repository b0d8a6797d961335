#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class Object;

// Loads a bundle from archive bytes on the calling thread. crc 0 checks nothing. Null for no
// bytes (nothing is logged) and after a failure (its text is logged, and kept in error if given).
Object* LoadAssetBundleFromMemory(const void* data, size_t size, uint32_t crc, core::string* error = nullptr);
