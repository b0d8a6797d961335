#include "Platform/VO2ROD/CorlibChar.h"
#include <unicode/uchar.h>

namespace
{
uint32_t CategoryMask(uint16_t c)
{
    return U_MASK(u_charType(c));
}

bool In(uint16_t c, uint32_t mask)
{
    return (CategoryMask(c) & mask) != 0;
}

constexpr uint32_t kSeparators = U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK;

// A case map of a unit whose other case lies outside the basic plane would not fit; it stays.
uint16_t InPlane(UChar32 mapped, uint16_t c)
{
    return mapped <= 0xFFFF ? static_cast<uint16_t>(mapped) : c;
}
} // namespace

bool Char_IsLetter(uint16_t c)
{
    return In(c, U_GC_L_MASK);
}

bool Char_IsUpper(uint16_t c)
{
    return In(c, U_GC_LU_MASK);
}

bool Char_IsLower(uint16_t c)
{
    return In(c, U_GC_LL_MASK);
}

bool Char_IsDigit(uint16_t c)
{
    return In(c, U_GC_ND_MASK);
}

bool Char_IsLetterOrDigit(uint16_t c)
{
    if (c < 0x80) // the layout asks per character; ASCII answers without the tables
        return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    return In(c, U_GC_L_MASK | U_GC_ND_MASK);
}

bool Char_IsWhiteSpace(uint16_t c)
{
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return c == 0x85 || In(c, kSeparators);
}

bool Char_IsSeparator(uint16_t c)
{
    if (c < 0x80)
        return c == ' ';
    return In(c, kSeparators);
}

bool Char_IsPunctuation(uint16_t c)
{
    return In(c, U_GC_P_MASK);
}

bool Char_IsControl(uint16_t c)
{
    return In(c, U_GC_CC_MASK);
}

uint16_t Char_ToUpper(uint16_t c)
{
    return InPlane(u_toupper(c), c);
}

uint16_t Char_ToLower(uint16_t c)
{
    return InPlane(u_tolower(c), c);
}
