/*
 * Reads a component type stored as a class ID and keeps it only if that type is registered, for
 * old data read through GenericBinding::Transfer.
 */
#include "Runtime/Animation/animcore/GenericBinding.h"
#include "Runtime/BaseClasses/Type.h"

namespace animcore
{
void ReadStoredClassID(GenericBinding& binding, ConvertingReadTransfer& transfer)
{
    // Set first, so an absent field, a value of another size or an unregistered ID ends as -1.
    binding.typeID = -1;
    ConversionFunction conversion = nullptr;
    const int32_t result =
        transfer.BeginTransfer("classID", "Type*", &conversion, ConvertingReadTransfer::kMatchAnyType);
    if (result == ConvertingReadTransfer::kNotFound)
        return;
    if (transfer.GetCurrentNode().GetNode().m_ByteSize == static_cast<int32_t>(sizeof(int32_t)))
    {
        int32_t classID = -1;
        transfer.ReadCurrentValue(classID);
        // All bits set is the stored "no class".
        if (classID != -1)
            if (const Vuruz::Type* type = Vuruz::Type::FindTypeByPersistentTypeID(classID))
                binding.typeID = type->GetPersistentTypeID();
    }
    transfer.EndTransfer();
}
} // namespace animcore
