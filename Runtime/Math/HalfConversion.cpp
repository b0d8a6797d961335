#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

uint32_t g_FloatToHalfTable[256];

namespace
{
uint32_t MakeEntry(uint32_t base, uint32_t shift)
{
    return base | (shift << 16);
}

void InitializeFloatToHalfTableNode(void*)
{
    InitializeFloatToHalfTable();
}

StaticInitRegistration s_FloatToHalfTableRegistration(&InitializeFloatToHalfTableNode, nullptr, 0);
} // namespace

void InitializeFloatToHalfTable()
{
    for (int biased = 0; biased < 256; ++biased)
    {
        const int e = biased - 127;
        uint32_t entry;
        if (e <= -26)
            entry = MakeEntry(0, 24); // below half a subnormal step: zero
        else if (e <= -15)
            entry = MakeEntry(0x400u >> (-e - 15), static_cast<uint32_t>(-2 - e)); // half subnormal
        else if (e <= 15)
            entry = MakeEntry(static_cast<uint32_t>(e + 15) << 11, 12); // normal
        else if (e <= 127)
            entry = MakeEntry(0xF800, 24); // too large: infinity
        else
            entry = MakeEntry(0xF800, 12); // infinity or NaN; mantissa kept for the NaN test
        g_FloatToHalfTable[biased] = entry;
    }
}
