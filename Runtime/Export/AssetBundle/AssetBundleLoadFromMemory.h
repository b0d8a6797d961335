#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;

// Loads a bundle from the bytes and waits for it on the calling thread. Null for no bytes (no load
// is made), without the asset-bundle module, or when the load failed; error then holds the load's
// text when one is given.
Object* AssetBundleLoadFromMemory(const dynamic_array<uint8_t>& bytes, uint32_t crc, core::string* error = nullptr);
