#pragma once
#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// What the reference visitor passes every object reference through: the instance ID (0 for none)
// and the meta flags of the field, answering the ID to keep (written back when the visit asks).
class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};
