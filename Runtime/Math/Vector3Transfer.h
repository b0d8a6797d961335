#pragma once
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// Three floats in the stream form, read and written as one block inside arrays.
template <> struct IsStreamMemoryImage<Vector3f> : std::true_type
{
};

template <class TransferFunction> void Vector3f::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
}
