/*
 * Describes the fuzz class to the serializer and the type system. One field list, TransferFields,
 * serves whichever transfer it is instantiated with, and the single s_Type record is both what
 * Register fills in through the type manager and what GetStaticType returns, so its address
 * identifies the class.
 */
#include "Tests/Fuzz/SerializedFileFuzzObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Serialize/ClassIDRemap.h"

namespace
{
Vuruz::Type s_Type;
} // namespace

template <class TransferFunction> void SerializedFileFuzzObject::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Short, "m_Short");
    // Pads after the two-byte short, before the float. Field order and padding are part of the
    // stored layout, so changing either changes what existing seeds mean.
    transfer.Align();
    transfer.Transfer(m_Float, "m_Float");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Values, "m_Values");
}
IMPLEMENT_OBJECT_TRANSFER(SerializedFileFuzzObject)

const Vuruz::Type* SerializedFileFuzzObject::GetStaticType()
{
    return &s_Type;
}

void SerializedFileFuzzObject::Register()
{
    // Value-initialised, so any member not set below is zero.
    TypeRegistrationDesc desc = {};
    desc.init.base = &TypeRecords::Object;
    desc.init.factory = &NativeObjectFactory<SerializedFileFuzzObject>;
    desc.init.className = "FuzzObject";
    desc.init.classNamespace = "";
    desc.init.module = "Fuzz";
    desc.init.persistentTypeID = kClassID;
    desc.init.size = sizeof(SerializedFileFuzzObject);
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.type = &s_Type;
    // The class is registered first, so that the initialisation and the remap table that follow
    // can take it in.
    TypeManager::Get().RegisterType(desc);
    TypeManager::Get().InitializeAllTypes();
    BuildClassIDRemapTable();
}
