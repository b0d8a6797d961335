/*
 * Swaps through an unsigned integer of the same width, so a float's bits are reversed without ever
 * being handled as a float. For example, the 16-bit value 0x1234 becomes 0x3412.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

// Reverses the byte order of a 1, 2, 4 or 8 byte value in place (files of the other byte order).
template <class T> inline void SwapEndianBytes(T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "only plain values are swapped");
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "unsupported width");
    // A one-byte value matches no branch and stays as it is, so generic readers can call this for
    // every width.
    if constexpr (sizeof(T) == 2)
    {
        uint16_t bits;
        std::memcpy(&bits, &value, 2);
        bits = __builtin_bswap16(bits);
        std::memcpy(&value, &bits, 2);
    }
    else if constexpr (sizeof(T) == 4)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        bits = __builtin_bswap32(bits);
        std::memcpy(&value, &bits, 4);
    }
    else if constexpr (sizeof(T) == 8)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        bits = __builtin_bswap64(bits);
        std::memcpy(&value, &bits, 8);
    }
}
