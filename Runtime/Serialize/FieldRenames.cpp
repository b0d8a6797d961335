#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

void RegisterFieldRenameForDerived(const char* className, const char* oldName, const char* newName)
{
    const Vuruz::Type* type = Vuruz::Type::FindTypeByName(className);
    if (type == nullptr)
        return;
    dynamic_array<const Vuruz::Type*> derived(kMemTempAlloc);
    Vuruz::Type::FindAllDerivedTypes(type, derived, true);
    // The registered class names live as long as their records, so the table may refer to them.
    for (const Vuruz::Type* each : derived)
        RegisterFieldRename(each->GetName(), oldName, newName);
}
