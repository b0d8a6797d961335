#pragma once
// Metal program blobs as the shader compiler lays them out, for the tests and the fuzz seeds.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"

inline void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

inline void PutText(std::vector<uint8_t>& bytes, const std::string& text, bool terminate)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (terminate)
        bytes.push_back(0);
}

// Magic, entry-name offset 36, version 2, source offset, tessellation block, one more word, name, source.
inline std::vector<uint8_t> HeaderBlob(const std::string& entry, const std::string& source)
{
    std::vector<uint8_t> blob;
    PutU32(blob, GpuProgramMetal::kMagic);
    PutU32(blob, 36);
    PutU32(blob, 2);
    PutU32(blob, uint32_t(36 + entry.size() + 1));
    for (int i = 0; i < 5; ++i)
        PutU32(blob, 0);
    PutText(blob, entry, true);
    PutText(blob, source, false);
    return blob;
}

// The older form: the source offset, then the entry name from byte 4, then the source.
inline std::vector<uint8_t> HeaderlessBlob(const std::string& entry, const std::string& source)
{
    std::vector<uint8_t> blob;
    PutU32(blob, uint32_t(4 + entry.size() + 1));
    PutText(blob, entry, true);
    PutText(blob, source, false);
    return blob;
}

// A compute kernel's source followed by its thread-group size.
inline std::vector<uint8_t> ComputeBlob(const std::string& source, uint32_t x, uint32_t y, uint32_t z)
{
    std::vector<uint8_t> blob(source.begin(), source.end());
    PutU32(blob, x);
    PutU32(blob, y);
    PutU32(blob, z);
    return blob;
}
