#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

// The id is the layer's unique id as scripts hold it; the tag manager turns it into the layer's place.
int32_t InternalCalls::SortingLayer_GetLayerValueFromID(int32_t id)
{
    const TagManager* tags = GetTagManagerPtr();
    return tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(id)) : 0;
}
