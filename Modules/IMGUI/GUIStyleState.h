#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBAf.h"

// One look of a style (normal, hover, active ...): its background texture and text colour. Eight of
// them sit inside each style; a free-standing one is its own record.
struct GUIStyleState
{
    int32_t background = 0; // texture instance id, 0 for none
    ColorRGBAf textColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    // Defined in GUIStyleTransfer.h.
    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};
