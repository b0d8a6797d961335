#pragma once
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3Transfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// One float child per component, under the common type names.
template <class TransferFunction> void Vector2f::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

template <class TransferFunction> void Quaternionf::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(w, "w");
}
