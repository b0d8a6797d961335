#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/SerializationCommand.h"
#include "Runtime/Utilities/DynamicArray.h"

// Transfer kinds of managed fields: the low byte indexes the table registry, the high byte set to 1
// keeps only the fields that can hold object references.
enum ManagedTransferKind : uint16_t
{
    kManagedTransferBinaryRead = 1,
    kManagedTransferBinaryWrite = 3,
    kManagedTransferConvertingRead = 5,
    kManagedTransferTypeTreeGenerate = 6,
    kManagedTransferPPtrRemap = 0x0107,
    kManagedTransferJsonWrite = 8,
    kManagedTransferJsonRead = 9,
};

inline uint8_t GetManagedTransferIndex(uint16_t kind)
{
    return static_cast<uint8_t>(kind & 0xff);
}
inline uint8_t GetManagedTransferOption(uint16_t kind)
{
    return static_cast<uint8_t>(kind >> 8);
}

// Meta flags that rows copy into their commands.
constexpr uint32_t kManagedTransferMetaBoolean = 0x100;
constexpr uint32_t kManagedTransferMetaChar16 = 0x2000000;

// One row: the functions for values of exactly one managed class (derived classes do not match).
// Any function may be empty; the row then serves no such values.
struct ManagedTransfererEntry
{
    ScriptingClassPtr klass;
    SerializationCommandFunction single;
    SerializationCommandFunction array;
    SerializationCommandFunction fixedBuffer;
    uint32_t metaFlags;
    uint8_t mayHoldReferences;
};

// The functions of one transfer kind. Rows are searched in order, the first match winning; classes
// derived from VuruzEngine.Object all take the object-reference entry.
struct ManagedTransferer
{
    ManagedTransferer() : entries(kMemSerialization), serializationCallback(nullptr), arrayWrapper(nullptr),
                          nestedClass(nullptr), arrayOfClass(nullptr), objectReference()
    {
    }

    dynamic_array<ManagedTransfererEntry> entries;
    SerializationCommandFunction serializationCallback;
    SerializationCommandFunction arrayWrapper;
    SerializationCommandFunction nestedClass;
    SerializationCommandFunction arrayOfClass;
    ManagedTransfererEntry objectReference;
};

// Allocated under the Serialization label, zeroed.
ManagedTransferer* CreateManagedTransferer();
void DestroyManagedTransferer(ManagedTransferer* table);

// Stores the table under the kind's low byte and returns the one it replaces (null for none), which
// the caller now owns. Tables still registered are destroyed at static clean-up. Start-up and
// shutdown only: transfers read the registry without a lock.
ManagedTransferer* RegisterManagedTransferer(uint16_t kind, ManagedTransferer* table);
// Null when nothing is registered under the kind's low byte.
ManagedTransferer* GetManagedTransferer(uint16_t kind);
