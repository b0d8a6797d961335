#include "Platform/VO2ROD/CorlibChar.h"

namespace
{
// A block of case pairs: upper units [upperFirst, upperFirst + count) map to lower + offset, or, when
// alternating, each even unit is upper and the following odd unit its lower.
struct CaseBlock
{
    uint16_t upperFirst;
    uint16_t count;
    int16_t toLower;
    bool alternating;
};

constexpr CaseBlock kBlocks[] = {
    {0x0041, 26, 32, false},  {0x00C0, 23, 32, false}, {0x00D8, 7, 32, false}, {0x0100, 0x38, 1, true},
    {0x0139, 0x10, 1, true},  {0x014A, 0x2E, 1, true}, {0x0391, 17, 32, false}, {0x03A3, 9, 32, false},
    {0x0410, 32, 32, false},  {0x0400, 16, 80, false},
};

bool InAlternatingPair(const CaseBlock& block, uint16_t c, bool upper)
{
    const uint16_t first = block.upperFirst;
    if (c < first || c >= first + block.count)
        return false;
    return ((c - first) % 2 == 0) == upper;
}

// The block whose upper (or lower) range holds the unit, or null.
const CaseBlock* BlockOf(uint16_t c, bool upper)
{
    for (const CaseBlock& block : kBlocks)
    {
        if (block.alternating)
        {
            if (InAlternatingPair(block, c, upper))
                return &block;
            continue;
        }
        const int32_t first = upper ? block.upperFirst : block.upperFirst + block.toLower;
        if (c >= first && c < first + block.count)
            return &block;
    }
    return nullptr;
}

// Letters without a simple case partner here.
bool IsLowerOnly(uint16_t c)
{
    return c == 0x00B5 || c == 0x00DF || c == 0x00FF || c == 0x0138 || c == 0x0149 || c == 0x03C2 ||
           (c >= 0x03AC && c <= 0x03B0);
}

bool IsUpperOnly(uint16_t c)
{
    return c == 0x0386 || (c >= 0x0388 && c <= 0x038F && c != 0x038B && c != 0x038D);
}
} // namespace

bool Char_IsUpper(uint16_t c)
{
    return BlockOf(c, true) != nullptr || IsUpperOnly(c);
}

bool Char_IsLower(uint16_t c)
{
    return BlockOf(c, false) != nullptr || IsLowerOnly(c);
}

bool Char_IsLetter(uint16_t c)
{
    return Char_IsUpper(c) || Char_IsLower(c) || c == 0x00AA || c == 0x00BA;
}

uint16_t Char_ToUpper(uint16_t c)
{
    const CaseBlock* block = BlockOf(c, false);
    if (block == nullptr)
        return c;
    return static_cast<uint16_t>(block->alternating ? c - 1 : c - block->toLower);
}

uint16_t Char_ToLower(uint16_t c)
{
    const CaseBlock* block = BlockOf(c, true);
    if (block == nullptr)
        return c;
    return static_cast<uint16_t>(block->alternating ? c + 1 : c + block->toLower);
}
