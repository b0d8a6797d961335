#pragma once
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"

class TypeTreeGenerateTransfer;

template <> struct ManagedTransferKindOf<TypeTreeGenerateTransfer>
{
    static constexpr uint16_t value = kManagedTransferTypeTreeGenerate;
};

// The table of the type-tree kind: each command adds the nodes of its field in the stored layout the
// binary kinds move, with the same rows in the same order. Nothing is read or written; only nested
// reference-class fields that are null get an instance, as the other kinds would give them.
template <class T> void FillManagedTransferer(ManagedTransferer& table);
template <> void FillManagedTransferer<TypeTreeGenerateTransfer>(ManagedTransferer& table);
