#pragma once
// What one muscle-clip curve drives: the bound object's transform path and property (both hashes),
// the script whose field is animated, the component's type and the kind of binding.
#include <cstdint>
#include <type_traits>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace animcore
{
struct GenericBinding
{
    uint32_t path;
    uint32_t attribute;
    PPtr<Object> script;
    int32_t typeID; // persistent type ID of the animated component, -1 for none
    uint8_t customType;
    uint8_t isPPtrCurve; // the curve selects objects through the clip's object table
    uint8_t reserved;    // not stored

    GenericBinding() : path(0), attribute(0), typeID(-1), customType(0), isPPtrCurve(0), reserved(0) {}

    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Version 1 stored the component's class ID as "classID": the registered type's persistent ID, or
// -1 when no type of that ID is registered (or the field is absent).
void ReadStoredClassID(GenericBinding& binding, ConvertingReadTransfer& transfer);

template <class TransferFunction> void GenericBinding::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(path, "path");
    transfer.Transfer(attribute, "attribute");
    transfer.Transfer(script, "script");
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (transfer.IsOldVersion(1))
            ReadStoredClassID(*this, transfer);
        else
            transfer.Transfer(typeID, "typeID");
    }
    else
        transfer.Transfer(typeID, "typeID");
    transfer.Transfer(customType, "customType");
    transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    transfer.Align();
}
} // namespace animcore
