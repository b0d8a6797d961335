#pragma once

// A rectangle: its corner and size (pixels or normalised units, as the owner says).
struct Rectf
{
    float x, y, width, height;

    // Defined in VectorTransfer.h.
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};
