/*
 * Hashes usage names into 32-bit identifiers and builds the shared table of them on the first
 * request.
 */
#include "Modules/XR/XRInputUsages.h"
#include <cstring>
#include "Runtime/Utilities/HashTableHashers.h"

namespace
{
// Providers hash their hints with the same seed; changing it breaks every device.
const uint32_t kUsageSeed = 0x8F37154B;

// Adjacent literals join, so the prefix "ButtonId" with tens "1" yields "ButtonId10" to
// "ButtonId19".
#define XR_NUMBERED_10(prefix, tens)                                                                                   \
    prefix tens "0", prefix tens "1", prefix tens "2", prefix tens "3", prefix tens "4", prefix tens "5",              \
        prefix tens "6", prefix tens "7", prefix tens "8", prefix tens "9"
const char* const kButtonIdNames[XRInputUsages::kButtonIdCount] = {XR_NUMBERED_10("ButtonId", ""),
                                                                   XR_NUMBERED_10("ButtonId", "1")};
// Position gives the axis number: "AxisId1" is at 0 and "AxisId28" at 27.
const char* const kAxisIdNames[XRInputUsages::kAxisIdCount] = {
    "AxisId1",  "AxisId2",  "AxisId3",  "AxisId4",  "AxisId5",
    "AxisId6",  "AxisId7",  "AxisId8",  "AxisId9",  XR_NUMBERED_10("AxisId", "1"),
    "AxisId20", "AxisId21", "AxisId22", "AxisId23", "AxisId24",
    "AxisId25", "AxisId26", "AxisId27", "AxisId28"};
#undef XR_NUMBERED_10

XRInputUsages MakeUsages()
{
    XRInputUsages usages;
// The header includes the same list to declare the members, so an added usage is declared and
// hashed together.
#define XR_INPUT_USAGE(member, name) usages.member = MakeXRInputUsage(name);
#include "Modules/XR/XRInputUsageNames.inc"
#undef XR_INPUT_USAGE
    for (int i = 0; i < XRInputUsages::kButtonIdCount; ++i)
        usages.buttonIds[i] = MakeXRInputUsage(kButtonIdNames[i]);
    for (int i = 0; i < XRInputUsages::kAxisIdCount; ++i)
        usages.axisIds[i] = MakeXRInputUsage(kAxisIdNames[i]);
    return usages;
}
} // namespace

uint32_t XRInputUsageId(const char* name)
{
    return XXHash32(name, std::strlen(name), kUsageSeed);
}

XRInputUsage MakeXRInputUsage(const char* name)
{
    // The name pointer is stored, not copied, so the string must outlive the usage.
    return XRInputUsage{name, XRInputUsageId(name)};
}

const XRInputUsages& GetXRInputUsages()
{
    // A function-local static is built at the first call, so static initialisers elsewhere can use
    // the table regardless of their order.
    static const XRInputUsages s_Usages = MakeUsages();
    return s_Usages;
}
