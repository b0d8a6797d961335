#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
const uint32_t kReflectedPolynomial = 0xEDB88320u; // 0x04C11DB7 with its bits reversed

constexpr uint32_t TableEntry(uint32_t index)
{
    uint32_t c = index;
    for (int k = 0; k < 8; ++k)
        c = (c & 1) ? (kReflectedPolynomial ^ (c >> 1)) : (c >> 1);
    return c;
}

struct Crc32ConstantTable
{
    uint32_t entries[256];
    constexpr Crc32ConstantTable() : entries()
    {
        for (uint32_t i = 0; i < 256; ++i)
            entries[i] = TableEntry(i);
    }
};

// Compile-time copy: Crc32Raw must work even before static initialisation.
constexpr Crc32ConstantTable kConstantTable;

uint32_t s_Crc32Table[256];

void InitializeCrc32Table(void*)
{
    for (uint32_t i = 0; i < 256; ++i)
        s_Crc32Table[i] = TableEntry(i);
}

// Order -1: other units' order-0 initialisers already hash names.
StaticInitRegistration s_Crc32TableRegistration(&InitializeCrc32Table, nullptr, -1);
} // namespace

void Crc32Update(uint32_t& crc, const void* first, const void* end)
{
    uint32_t c = crc;
    for (const uint8_t* p = static_cast<const uint8_t*>(first); p != end; ++p)
        c = s_Crc32Table[(c ^ *p) & 0xFF] ^ (c >> 8);
    crc = c;
}

void Crc32UpdateLowBytes(uint32_t& crc, const uint16_t* first, const uint16_t* end)
{
    uint32_t c = crc;
    for (const uint16_t* p = first; p != end; ++p)
        c = s_Crc32Table[(c ^ *p) & 0xFF] ^ (c >> 8);
    crc = c;
}

uint32_t Crc32Raw(uint32_t crc, const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
        crc = kConstantTable.entries[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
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
