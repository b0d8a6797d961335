#pragma once
#include <cstddef>
#include <cstdint>

// CityHash64 version 1.1 (Pike and Alakuijala); values match the published function byte for byte.
uint64_t CityHash64(const void* data, size_t length);
