#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/ObjectReferenceCollector.h"
#include "Runtime/BaseClasses/TypeAttributeRegistration.h"
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

class Object;
class GenericSlowGarbageCollector;

// What the extra-root callbacks of the unused-asset collection receive.
struct UnusedAssetsMarkingContext
{
    GenericSlowGarbageCollector* collector;
};

// The marking state of one unused-asset collection: one entry per live object, an instance-ID map
// of the entries still unmarked when marking starts, and the queue of marked entries whose
// references are still to be followed. Objects report what they reference through either base;
// a reported ID that is not in the map (already marked, or not collectable) is ignored.
class GenericSlowGarbageCollector : public GenerateIDFunctor, public ObjectReferenceCollector
{
public:
    struct Entry
    {
        Object* object;
        uint32_t bits;
    };
    static constexpr uint32_t kClassIndexMask = (1u << 29) - 1;
    static constexpr uint32_t kMarkedBit = 1u << 29;
    static constexpr uint32_t kPersistentBit = 1u << 30;
    static constexpr uint32_t kRootBit = 1u << 31;

    GenericSlowGarbageCollector();
    ~GenericSlowGarbageCollector() override;

    dynamic_array<Entry>& GetEntries() { return m_Entries; }
    const dynamic_array<Entry>& GetEntries() const { return m_Entries; }

    // Sets the marked bit and queues the entry unless its class holds no references to follow.
    void MarkEntry(size_t index);
    // Maps the instance ID of every unmarked entry to its index.
    void CreateObjectMapping();
    void MarkInstanceID(int32_t instanceID);

    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override;
    void ReportReference(int32_t instanceID) override;

    // Follows the references of every queued entry, and of those found meanwhile, until none is left.
    void ProcessMarkQueue();

private:
    void MarkReferencesOf(Object& object);

    dynamic_array<Entry> m_Entries;
    core::hash_map<int32_t, uint32_t> m_IDToEntry;
    dynamic_array<uint32_t> m_MarkQueue;
};
