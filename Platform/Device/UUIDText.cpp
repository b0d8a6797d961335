/*
 * Turns 16 bytes into UUID text, makes random ones that way, and checks text against the same dash
 * positions the writer uses.
 */
#include "Platform/Device/UUIDText.h"
#include "Runtime/Utilities/SystemRandom.h"

namespace
{
const char kHexDigits[] = "0123456789ABCDEF";

bool IsDashPosition(size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}
} // namespace

core::string UUIDTextFromBytes(const uint8_t bytes[16])
{
    char text[kUUIDTextLength];
    size_t at = 0;
    for (int i = 0; i < 16; ++i)
    {
        // Counts characters written, not bytes: after four bytes at is 8, so a dash goes in before
        // the fifth.
        if (IsDashPosition(at))
            text[at++] = '-';
        // High half first: 0xE6 becomes "E6".
        text[at++] = kHexDigits[bytes[i] >> 4];
        text[at++] = kHexDigits[bytes[i] & 0x0F];
    }
    return core::string(text, kUUIDTextLength);
}

core::string MakeRandomUUIDText()
{
    uint8_t bytes[16];
    GenerateUUIDBytes(bytes);
    return UUIDTextFromBytes(bytes);
}

bool IsUUIDText(core::string_ref text)
{
    if (text.size() != kUUIDTextLength)
        return false;
    for (size_t i = 0; i < kUUIDTextLength; ++i)
    {
        const char c = text[i];
        if (IsDashPosition(i) ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}
