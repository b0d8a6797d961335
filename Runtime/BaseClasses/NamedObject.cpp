#include "Runtime/BaseClasses/NamedObject.h"
#include <cstring>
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
