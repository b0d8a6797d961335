#pragma once
#include "VuruzEngine/CoreModule/PropertySetHelper.h"

// A layout group's property write: a change stores the value and schedules the group's layout
// rebuild through LayoutGroup_SetDirty(group), which the group's own code provides (found by the
// group's type); an unchanged value leaves the layout alone.
template <typename Group, typename T>
void LayoutGroup_SetLayoutValue(Group* group, T& field, T value)
{
    if (PropertySetHelper_SetValue(field, value))
        LayoutGroup_SetDirty(group);
}
