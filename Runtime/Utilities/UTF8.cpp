/*
 * Converts between UTF-8 and UTF-16 one character at a time. The decode and encode loops take
 * their positions by reference and advance them only past finished characters, so after an early
 * stop source marks the character that was not converted. The two Convert functions wrap these
 * loops for whole buffers and return counts.
 */
#include "Runtime/Utilities/UTF8.h"

namespace
{
// Trailing bytes by lead byte; 0xF8..0xFF claim 4 or 5 so that they fail the legality test.
int TrailingBytesForUTF8(uint8_t lead)
{
    // Continuation bytes 0x80..0xBF also count as having no trailing bytes; the legality test then
    // rejects them as lead bytes.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Both tables are indexed by sequence length, 1 to 4; entry 0 only fills the gap.
const uint8_t kLeadValueMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
const uint8_t kFirstByteMark[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};

inline bool IsContinuation(uint8_t b)
{
    return b >= 0x80 && b <= 0xBF;
}
} // namespace

// Reads up to n bytes from b, so the caller must know that they exist. The second byte has a
// narrower range after certain lead bytes, which is why it is checked apart from the others.
bool IsLegalUTF8Sequence(const uint8_t* b, int n)
{
    if (n < 1 || n > 4)
        return false;
    if (n == 4 && !IsContinuation(b[3]))
        return false;
    if (n >= 3 && !IsContinuation(b[2]))
        return false;
    if (n >= 2)
    {
        const uint8_t b1 = b[1];
        if (b1 > 0xBF)
            return false;
        switch (b[0])
        {
            case 0xE0: if (b1 < 0xA0) return false; break; // overlong 3-byte form
            case 0xED: if (b1 > 0x9F) return false; break; // surrogates
            case 0xF0: if (b1 < 0x90) return false; break; // overlong 4-byte form
            case 0xF4: if (b1 > 0x8F) return false; break; // above U+10FFFF
            default: if (b1 < 0x80) return false; break;
        }
    }
    // 0x80..0xBF cannot start a character, 0xC0 and 0xC1 could only start overlong two-byte forms,
    // and 0xF5 upwards lies beyond U+10FFFF.
    if (b[0] >= 0xF5 || (b[0] >= 0x80 && b[0] <= 0xC1))
        return false;
    return true;
}

// The target has no end pointer: the caller must provide one unit per source byte, the most this
// loop can write.
UTFConversionResult DecodeUTF8ToUTF16(const uint8_t*& source, const uint8_t* sourceEnd, uint16_t*& target)
{
    while (source < sourceEnd)
    {
        const int trailing = TrailingBytesForUTF8(*source);
        // Truncation is tested before legality: an incomplete tail is dropped, not rejected.
        if (sourceEnd - source <= trailing)
            return kUTFSourceTruncated;
        const int length = trailing + 1;
        if (!IsLegalUTF8Sequence(source, length))
            return kUTFSourceIllegal;

        // The lead byte gives its value bits and each trailing byte adds six: E2 82 AC starts as
        // 0x2, becomes 0x82, then 0x20AC.
        uint32_t c = source[0] & kLeadValueMask[length];
        for (int i = 1; i < length; ++i)
            c = (c << 6) | (source[i] & 0x3F);

        // One unit per character: text buffers are indexed by character, so no surrogate pairs.
        *target++ = (c <= 0xFFFF && (c < 0xD800 || c > 0xDFFF)) ? static_cast<uint16_t>(c) : 0xFFFD;
        source += length;
    }
    return kUTFConversionOK;
}

UTFConversionResult EncodeUTF16ToUTF8(const uint16_t*& source, const uint16_t* sourceEnd, uint8_t*& target,
                                      uint8_t* targetEnd)
{
    while (source < sourceEnd)
    {
        uint32_t c = source[0];
        int consumed = 1;
        // The length test comes before source[1] is read, so a high surrogate at the very end is
        // not paired. D83D DE00 combines to 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && sourceEnd - source >= 2 && source[1] >= 0xDC00 && source[1] <= 0xDFFF)
        {
            c = ((c - 0xD800) << 10) + (source[1] - 0xDC00) + 0x10000;
            consumed = 2;
        }

        int length = 4;
        if (c < 0x80)
            length = 1;
        else if (c < 0x800)
            length = 2;
        else if (c < 0x10000)
            length = 3;

        // Tested before anything is written, so a full target never ends in part of a character.
        if (targetEnd - target < length)
            return kUTFTargetFull;

        // Filled from the last byte back, taking six low bits each time; what remains of c fits
        // beside the lead mark. 0x20AC gives AC, 82 and then E2.
        for (int i = length - 1; i > 0; --i)
        {
            target[i] = static_cast<uint8_t>(0x80 | (c & 0x3F));
            c >>= 6;
        }
        target[0] = static_cast<uint8_t>(kFirstByteMark[length] | c);
        target += length;
        source += consumed;
    }
    return kUTFConversionOK;
}

bool ConvertUTF8toUTF16(const char* text, size_t byteLength, uint16_t* outUnits, size_t& outCount)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(text);
    uint16_t* target = outUnits;
    const UTFConversionResult result = DecodeUTF8ToUTF16(source, source + byteLength, target);
    // Only illegal input fails. A truncated tail still succeeds, with the count covering the
    // characters before it.
    if (result == kUTFSourceIllegal)
    {
        outCount = 0;
        return false;
    }
    outCount = static_cast<size_t>(target - outUnits);
    return true;
}

bool ConvertUTF16toUTF8(const uint16_t* units, size_t unitCount, char* outBytes, size_t& outCount)
{
    const uint16_t* source = units;
    uint8_t* start = reinterpret_cast<uint8_t*>(outBytes);
    uint8_t* target = start;
    // The caller's buffer must hold 4 bytes per unit. A single unit needs at most 3 and a pair 4,
    // so the target cannot fill up and the result can be ignored.
    EncodeUTF16ToUTF8(source, units + unitCount, target, start + 4 * unitCount);
    outCount = static_cast<size_t>(target - start);
    return true;
}
