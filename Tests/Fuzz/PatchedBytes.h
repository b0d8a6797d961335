#pragma once
// Fuzz inputs that start from a known good body: after the input's own header, each three bytes
// overwrite one byte of the body (offset high, offset low, value), so mutations stay near valid data.
#include <cstddef>
#include <cstdint>
#include <vector>

inline void PatchBytes(std::vector<uint8_t>& bytes, const uint8_t* data, size_t size, size_t first)
{
    for (size_t at = first; at + 2 < size && !bytes.empty(); at += 3)
        bytes[((data[at] << 8) | data[at + 1]) % bytes.size()] = data[at + 2];
}
