#pragma once
#include <cstdint>

// Insets of a rectangle in whole units, as styles and the scripting API keep them. The field order is
// also the layout that serialized data and the managed object's native record use.
struct RectOffset
{
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;

    // Wrapping sums, as the scripting API's unchecked integer arithmetic gives them.
    int32_t GetHorizontal() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(left) + static_cast<uint32_t>(right));
    }
    int32_t GetVertical() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(top) + static_cast<uint32_t>(bottom));
    }
};

static_assert(sizeof(RectOffset) == 16, "four 32-bit offsets");
