#pragma once
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedTransferer.h"

class ConvertingReadTransfer;

// The table of the converting read: every field is looked up by name in the type tree stored with
// the data, so fields added, removed or reordered since it was written, and basic types that
// changed, are read as far as they can be; what the data lacks keeps its value. Curves, gradients,
// rect offsets and GUI styles have no rows yet (as in the binary kinds).
template <class T> void FillManagedTransferer(ManagedTransferer& table);
template <> void FillManagedTransferer<ConvertingReadTransfer>(ManagedTransferer& table);

template <> struct ManagedTransferKindOf<ConvertingReadTransfer>
{
    static constexpr uint16_t value = kManagedTransferConvertingRead;
};
