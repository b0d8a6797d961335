/*
 * Reports the shared type record for both the per-object and the static type query, and adds no
 * fields of its own.
 */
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

template <class TransferFunction> void EditorExtension::TransferFields(TransferFunction&) {}
IMPLEMENT_OBJECT_TRANSFER(EditorExtension)
