/*
 * Reads a hash as raw bytes in memory order, both for its 32-bit words and for its text.
 */
#include "Runtime/Utilities/Hash128.h"
#include <cstring>

uint32_t Hash128::GetWord(int i) const
{
    uint32_t word;
    // Copying avoids reading the 64-bit halves through a pointer of another type.
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(u64) + 4 * i, sizeof(word));
    return word;
}

core::string Hash128ToString(const Hash128& hash)
{
    static const char kHexDigits[] = "0123456789abcdef";
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(hash.u64);
    char text[32];
    for (int i = 0; i < 16; ++i)
    {
        text[2 * i] = kHexDigits[bytes[i] >> 4];
        text[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
    }
    return core::string(text, sizeof(text));
}
