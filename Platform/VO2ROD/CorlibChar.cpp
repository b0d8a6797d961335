#include "Platform/VO2ROD/CorlibChar.h"
#include <algorithm>
#include <iterator>

namespace
{
enum CharClassBits : uint8_t
{
    kCharLetter = 1,
    kCharUpper = 2,
    kCharLower = 4,
    kCharDigit = 8,
};

struct CharClassRange
{
    uint16_t first;
    uint16_t last;
    uint8_t bits;
};

struct CharCaseRun
{
    uint16_t first;
    uint16_t last;
    int32_t delta;
    uint16_t stride;
};

#include "Platform/VO2ROD/CorlibCharTables.inc"

// The entry with the greatest first unit at or below c, or null.
template <typename Entry, size_t N> const Entry* EntryAtOrBelow(const Entry (&table)[N], uint16_t c)
{
    const Entry* after =
        std::upper_bound(std::begin(table), std::end(table), c, [](uint16_t unit, const Entry& e) { return unit < e.first; });
    return after == std::begin(table) ? nullptr : after - 1;
}

uint8_t ClassBits(uint16_t c)
{
    const CharClassRange* range = EntryAtOrBelow(kCharClassRanges, c);
    return range != nullptr && c <= range->last ? range->bits : 0;
}

template <size_t N> uint16_t Mapped(const CharCaseRun (&runs)[N], uint16_t c)
{
    const CharCaseRun* run = EntryAtOrBelow(runs, c);
    if (run == nullptr || c > run->last || (c - run->first) % run->stride != 0)
        return c;
    return static_cast<uint16_t>(c + run->delta);
}
} // namespace

bool Char_IsLetter(uint16_t c)
{
    return (ClassBits(c) & kCharLetter) != 0;
}

bool Char_IsUpper(uint16_t c)
{
    return (ClassBits(c) & kCharUpper) != 0;
}

bool Char_IsLower(uint16_t c)
{
    return (ClassBits(c) & kCharLower) != 0;
}

bool Char_IsDigit(uint16_t c)
{
    return (ClassBits(c) & kCharDigit) != 0;
}

bool Char_IsLetterOrDigit(uint16_t c)
{
    return (ClassBits(c) & (kCharLetter | kCharDigit)) != 0;
}

uint16_t Char_ToUpper(uint16_t c)
{
    return Mapped(kCharToUpper, c);
}

uint16_t Char_ToLower(uint16_t c)
{
    return Mapped(kCharToLower, c);
}
