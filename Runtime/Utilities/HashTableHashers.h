#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Utilities/CoreString.h"

uint32_t XXHash32(const void* data, size_t length, uint32_t seed);
uint32_t FNV1aHash32(const char* text);

// R. Jenkins' 32-bit integer hash: instance IDs and persistent type IDs.
inline uint32_t HashInteger32(uint32_t k)
{
    uint32_t h = (k + 0x7ED55D16u) + (k << 12);
    h = (h ^ 0xC761C23Cu) ^ (h >> 19);
    h = (h + 0x165667B1u) + (h << 5);
    h = (h + 0xD3A2646Cu) ^ (h << 9);
    h = (h + 0xFD7046C5u) + (h << 3);
    h = (h ^ 0xB55A4F09u) ^ (h >> 16);
    return h;
}

inline uint32_t HashPointer(const void* p)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)) * 0x5497FDB5u;
}

const uint32_t kCoreStringHashSeed = 0x8F37154Bu;

// Hash and equality of the key kinds. DefaultHashTableHash<K> picks the hash of a key type.
template <typename K>
struct DefaultHashTableHash;

template <>
struct DefaultHashTableHash<int32_t>
{
    uint32_t operator()(int32_t k) const { return HashInteger32(static_cast<uint32_t>(k)); }
};
template <>
struct DefaultHashTableHash<uint32_t>
{
    uint32_t operator()(uint32_t k) const { return HashInteger32(k); }
};
template <typename T>
struct DefaultHashTableHash<T*>
{
    uint32_t operator()(const T* p) const { return HashPointer(p); }
};
template <>
struct DefaultHashTableHash<core::string>
{
    uint32_t operator()(const core::string& s) const { return XXHash32(s.data(), s.size(), kCoreStringHashSeed); }
};

// Zero-terminated texts (type names): hashed and compared by their bytes.
struct ConstCharPtrHash
{
    uint32_t operator()(const char* s) const { return FNV1aHash32(s); }
};
struct ConstCharPtrEqualTo
{
    bool operator()(const char* a, const char* b) const { return a == b || std::strcmp(a, b) == 0; }
};

template <typename K>
struct DefaultHashTableEqual
{
    bool operator()(const K& a, const K& b) const { return a == b; }
};
