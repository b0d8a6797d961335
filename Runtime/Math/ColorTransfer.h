/*
 * Serializes a colour as r, g, b, a, the member order in memory, which the memory-image trait
 * relies on.
 */
#pragma once
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

template <> struct IsStreamMemoryImage<ColorRGBAf> : std::true_type
{
};

template <class TransferFunction> void ColorRGBAf::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(r, "r");
    transfer.Transfer(g, "g");
    transfer.Transfer(b, "b");
    transfer.Transfer(a, "a");
}
