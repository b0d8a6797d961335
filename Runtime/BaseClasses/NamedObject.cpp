#include "Runtime/BaseClasses/NamedObject.h"
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"

NamedObject::NamedObject(MemLabelId label, ObjectCreationMode) : EditorExtension(label), m_Name() {}

NamedObject::~NamedObject()
{
    m_Name.Release();
}

const Vuruz::Type* NamedObject::GetType() const
{
    return &TypeRecords::NamedObject;
}

const Vuruz::Type* NamedObject::GetStaticType()
{
    return &TypeRecords::NamedObject;
}

const char* NamedObject::GetName() const
{
    return m_Name.c_str();
}

void NamedObject::SetName(const char* name)
{
    // Renaming to the same text is common (serialized defaults, editors' echoes); keep the shared copy.
    if (name != nullptr && std::strcmp(name, m_Name.c_str()) == 0)
        return;
    m_Name.AssignText(name, GetMemoryLabel());
}

namespace
{
// The name's node flags as files store them.
constexpr TransferMetaFlags kNamedObjectNameMetaFlags = 0x80001;
} // namespace

template <class TransferFunction> void NamedObject::TransferFields(TransferFunction& transfer)
{
    EditorExtension::TransferFields(transfer);
    // A name holds no references.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        core::string name(m_Name.c_str(), kMemTempAlloc);
        transfer.Transfer(name, "m_Name", kNamedObjectNameMetaFlags);
        if constexpr (std::is_same<TransferFunction, BinaryStreamReadTransfer>::value)
            m_Name.AssignText(name.c_str(), kMemString);
        else if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            if (transfer.DidReadLastField())
                m_Name.AssignText(name.c_str(), kMemString);
        }
    }
}
IMPLEMENT_OBJECT_TRANSFER(NamedObject)
