/*
 * Supplies the Transfer template bodies that the math types only declare, so code instantiating
 * them must include this header. Each body hands its members by reference to the transfer object,
 * which lets one function serve both reading and writing. The order of the calls is the order in
 * which that object meets the fields.
 */
#pragma once
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3Transfer.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// One float child per component, under the common type names.
template <class TransferFunction> void Vector2f::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

// The four-component types share their stored form.
template <class TransferFunction> void TransferXYZW(TransferFunction& transfer, float& x, float& y, float& z, float& w)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(w, "w");
}

template <class TransferFunction> void Quaternionf::Transfer(TransferFunction& transfer)
{
    // Shares one helper with Vector4f, so a change to the names or order there alters both types.
    TransferXYZW(transfer, x, y, z, w);
}

template <class TransferFunction> void Vector4f::Transfer(TransferFunction& transfer)
{
    TransferXYZW(transfer, x, y, z, w);
}

template <class TransferFunction> void Rectf::Transfer(TransferFunction& transfer)
{
    // Rectf has its own field names, so it cannot go through TransferXYZW.
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(width, "width");
    transfer.Transfer(height, "height");
}
