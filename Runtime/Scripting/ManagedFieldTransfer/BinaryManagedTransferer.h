#pragma once
#include "Runtime/Scripting/ManagedTransferer.h"

class BinaryStreamReadTransfer;
class BinaryStreamWriteTransfer;

// The tables of the binary read and write kinds: the fields of a script instance in this build's own
// layout, values back to back in command order, no names or types. Both get the same rows in the same
// order. GUI styles have no row: there is no immediate-mode GUI module to report their class.
template <class T> void FillManagedTransferer(ManagedTransferer& table);
template <> void FillManagedTransferer<BinaryStreamReadTransfer>(ManagedTransferer& table);
template <> void FillManagedTransferer<BinaryStreamWriteTransfer>(ManagedTransferer& table);

// Instruction flag that object cloning puts on its transfers: serialization callbacks do not run.
constexpr uint32_t kManagedTransferCloningFlag = 0x80;
