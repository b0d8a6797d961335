#pragma once
#include <cstddef>
#include <cstdint>

// CRC-32 of IEEE 802.3 (zlib, PNG): polynomial 0x04C11DB7 bit-reflected, start all ones, final inversion.
// Computed by zlib; usable at any time, static initialisation included.
inline uint32_t Crc32Begin()
{
    return 0xFFFFFFFFu;
}

inline uint32_t Crc32End(uint32_t crc)
{
    return ~crc;
}

void Crc32Update(uint32_t& crc, const void* first, const void* end);
// Feeds only the low byte of each 16-bit unit: for ASCII text held as UTF-16 these are its UTF-8 bytes.
void Crc32UpdateLowBytes(uint32_t& crc, const uint16_t* first, const uint16_t* end);

// Neither starts nor finishes the CRC; works from constant data, so it may be called at any time.
uint32_t Crc32Raw(uint32_t crc, const void* bytes, size_t length);

// CRC-32 of the UTF-8 form of UTF-16 text (a managed string's characters): the property-name hash.
uint32_t HashScriptingString(const uint16_t* units, size_t count);

inline uint32_t BitsToWordCount(uint32_t bitCount)
{
    return (bitCount + 31) / 32;
}
