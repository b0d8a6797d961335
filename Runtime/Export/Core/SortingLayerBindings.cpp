#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

int32_t InternalCalls::SortingLayer_GetLayerValueFromID(int32_t id)
{
    // Before the global managers are loaded every layer sits at the default position.
    const TagManager* tags = static_cast<const TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
    return tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(id)) : 0;
}
