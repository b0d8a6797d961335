#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/TypeAttributeRegistration.h"

// Attribute kinds a class lists to name the class ids it replaces. The value of the list kind
// points at a FormerClassIDList, that of the single kind at a PersistentTypeID.
extern const TypeAttributeIdentity kFormerClassIDListAttribute;
extern const TypeAttributeIdentity kFormerClassIDAttribute;

struct FormerClassIDList
{
    int32_t count;
    const PersistentTypeID* ids;
};

// The process-wide table from former class id to the id of the class that replaces it. Built once
// at engine start-up after the types are registered, cleared at shutdown.
void BuildClassIDRemapTable();
void ClearClassIDRemapTable();
// The replacing id, the id itself when it has none, -1 for a negative id.
PersistentTypeID RemapClassID(PersistentTypeID classID);
