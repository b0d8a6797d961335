#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

const Vuruz::Type* EditorExtension::GetType() const
{
    return &TypeRecords::EditorExtension;
}

const Vuruz::Type* EditorExtension::GetStaticType()
{
    return &TypeRecords::EditorExtension;
}
