/*
 * Turns four 32-bit words into 32 hex digits by shifting, so the text does not depend on byte
 * order.
 */
#include "Runtime/Utilities/GUIDString.h"

void GUIDToString(const uint32_t data[4], char out[32])
{
    static const char kHexDigits[] = "0123456789abcdef";
    for (int word = 0; word < 4; ++word)
    {
        for (int digit = 0; digit < 8; ++digit)
            out[word * 8 + digit] = kHexDigits[(data[word] >> (28 - 4 * digit)) & 0xF];
    }
}

core::string GUIDToCoreString(const uint32_t data[4])
{
    char text[32];
    GUIDToString(data, text);
    // The length is passed because text has no terminator.
    return core::string(text, sizeof(text));
}
