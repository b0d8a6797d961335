#pragma once
#include <cstdint>
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedTransferer.h"

class PPtrRemapTransfer;

// The table of the reference-remap kind: visits the object references a script instance holds, passing
// each instance id through the transfer's functor and, on a writing pass, storing the answered objects.
// Only references, nested classes, arrays of classes, fixed-size buffers and the serialization callbacks
// get commands here; the value rows exist so that look-ups find them, and leave their fields as they are.
// A pass that does not write back only reports ids: it stores nothing, creates no instance or array
// and resolves (so loads) no object.
template <class T> void FillManagedTransferer(ManagedTransferer& table);
template <> void FillManagedTransferer<PPtrRemapTransfer>(ManagedTransferer& table);

template <> struct ManagedTransferKindOf<PPtrRemapTransfer>
{
    static constexpr uint16_t value = kManagedTransferPPtrRemap;
};

inline uint16_t GetPPtrRemapTransferKind()
{
    return kManagedTransferPPtrRemap;
}

// Fills the remap table and registers it under its kind (replacing and destroying an earlier one).
void CreateManagedTransfererKind7();
