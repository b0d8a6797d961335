/*
 * Keeps a camera's image effects in two sorted lists, with a component's index on its game object
 * as the default sort key. AddImageEffect first takes out an entry with the same component and
 * function, then picks the list by stage and inserts at the sorted place. Order values are not
 * stored but asked for again during an insertion, so listed components must still be alive then.
 */
#include "Runtime/Camera/ImageEffects.h"
#include <algorithm>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"

int32_t GetImageEffectComponentOrder(const Vuruz::Component* component)
{
    if (component == nullptr)
        return -1;
    const GameObject* gameObject = component->GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

namespace
{
void RemoveFrom(std::vector<ImageEffectEntry>& list, const Vuruz::Component* component,
                ImageEffectRenderFunction renderFunction)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ImageEffectEntry& entry) {
                                  return entry.component == component && entry.renderFunction == renderFunction;
                              }),
               list.end());
}
} // namespace

void AddImageEffect(ImageEffectLists& lists, const ImageEffectEntry& entry, ImageEffectOrderFunction orderOf)
{
    // Both lists are searched, so an effect that changes stage leaves no old entry in the other
    // list.
    RemoveImageEffect(lists, entry.component, entry.renderFunction);
    std::vector<ImageEffectEntry>& list = entry.stage == kImageEffectAfterOpaque ? lists.opaque : lists.final;
    const int32_t order = orderOf(entry.component);
    // From the back: after the last entry that sorts before or equal to the new one.
    size_t position = list.size();
    while (position > 0)
    {
        const ImageEffectEntry& previous = list[position - 1];
        // Adding stage 1, order 1 to (1, 0), (1, 2), (2, 0) steps past the last two and inserts at
        // index 1.
        if (previous.stage < entry.stage ||
            (previous.stage == entry.stage && orderOf(previous.component) <= order))
            break;
        --position;
    }
    list.insert(list.begin() + std::ptrdiff_t(position), entry);
}

void RemoveImageEffect(ImageEffectLists& lists, const Vuruz::Component* component,
                       ImageEffectRenderFunction renderFunction)
{
    RemoveFrom(lists.opaque, component, renderFunction);
    RemoveFrom(lists.final, component, renderFunction);
}
