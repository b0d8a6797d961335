#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/TypeAttributeRegistration.h"

// The former-class-id attribute kinds are the object model's (TypeAttributeRegistration.h): the
// value of the list kind points at a FormerClassIDList.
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
