#pragma once
#include <cstddef>
#include <cstdint>

class Object;

// Loads a bundle from archive bytes on the calling thread. crc 0 checks nothing. Null for no
// bytes (nothing is logged) and after a failure (its text is logged).
Object* LoadAssetBundleFromMemory(const void* data, size_t size, uint32_t crc);
