#pragma once
#include <cstdint>
#include <set>
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"

class Object;

// Collects every object reachable through references marked kStrongPPtrMask, loading them as it
// goes; each object is visited once. The set is not owned.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int32_t>* ids) : m_IDs(ids) {}
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override;

private:
    std::set<int32_t>* m_IDs;
};

// The root is always followed and ends up in the set. Main thread: may load objects.
void CollectReferencedObjectIDs(Object* object, std::set<int32_t>& ids);
