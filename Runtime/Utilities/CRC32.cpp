#include "Runtime/Utilities/CRC32.h"
#include <zlib.h>
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/Utilities/UTF8.h"

// zlib takes and returns the finished value; our running value is the unfinished one, hence the
// inversions. zlib's tables are constant data, so this works before static initialisation too.
uint32_t Crc32Raw(uint32_t crc, const void* bytes, size_t length)
{
    const Bytef* p = static_cast<const Bytef*>(bytes);
    uLong value = ~crc;
    // zlib counts in 32-bit lengths; feed larger buffers in pieces.
    while (length > 0)
    {
        const size_t piece = length < (size_t(1) << 30) ? length : (size_t(1) << 30);
        value = crc32(value, p, static_cast<uInt>(piece));
        p += piece;
        length -= piece;
    }
    return ~static_cast<uint32_t>(value);
}

void Crc32Update(uint32_t& crc, const void* first, const void* end)
{
    const uint8_t* begin = static_cast<const uint8_t*>(first);
    crc = Crc32Raw(crc, begin, static_cast<size_t>(static_cast<const uint8_t*>(end) - begin));
}

void Crc32UpdateLowBytes(uint32_t& crc, const uint16_t* first, const uint16_t* end)
{
    // Narrowed through a small buffer so that zlib sees whole runs.
    uint8_t buffer[256];
    while (first != end)
    {
        size_t n = 0;
        for (; n < sizeof(buffer) && first != end; ++n, ++first)
            buffer[n] = static_cast<uint8_t>(*first);
        crc = Crc32Raw(crc, buffer, n);
    }
}

uint32_t HashScriptingString(const uint16_t* units, size_t count)
{
    uint32_t crc = Crc32Begin();
    const uint16_t* source = units;
    const uint16_t* sourceEnd = units + count;

    if (IsAsciiUTF16(units, count))
    {
        Crc32UpdateLowBytes(crc, source, sourceEnd);
        return Crc32End(crc);
    }

    // Encode through a small buffer: property names are short, and no allocation is needed for long ones.
    uint8_t buffer[256];
    while (source != sourceEnd)
    {
        uint8_t* target = buffer;
        EncodeUTF16ToUTF8(source, sourceEnd, target, buffer + sizeof(buffer));
        Crc32Update(crc, buffer, target);
    }
    return Crc32End(crc);
}
