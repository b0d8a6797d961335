#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Coroutines.h"

struct VuruzEngine_GameObject;

// One MoveNext of a dropdown's delayed close, over the routine's state and current fields. The first
// step yields a wait of delay seconds in real time; the second destroys the items, then the list
// held in dropdown->*list, through the dropdown's own overridable hooks, and ends.
template <class Dropdown, class Item>
bool DropdownClosing_MoveNext(int32_t* state, ScriptingObject** current, float delay, Dropdown* dropdown,
                              VuruzEngine_GameObject* Dropdown::*list, void (*destroyItem)(Dropdown*, Item*),
                              void (*destroyList)(Dropdown*, VuruzEngine_GameObject*))
{
    const int32_t step = *state;
    *state = -1;
    if (step == 0)
    {
        auto* wait = vo2rod_collections::NewObject<VuruzEngine_WaitForRealtimeSeconds>(
            VO2ROD_CLASS(VuruzEngine_WaitForRealtimeSeconds));
        WaitForRealtimeSeconds_ctor(wait, delay);
        *current = &wait->base.header;
        *state = 1;
        return true;
    }
    if (step != 1)
        return false;
    for (int32_t i = 0; i < List_get_Count(dropdown->m_Items); ++i)
        if (Item* item = List_get_Item(dropdown->m_Items, i))
            destroyItem(dropdown, item);
    List_Clear(dropdown->m_Items);
    if (UIExists(dropdown->*list))
        destroyList(dropdown, dropdown->*list);
    dropdown->*list = nullptr;
    return false;
}
