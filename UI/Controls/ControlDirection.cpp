/*
 * Holds what value widgets with a direction share: picking a vector component by axis, finding
 * their rectangles, mirroring layouts and deciding whether a move navigates or changes the value.
 * A move enters through ControlDirection_MoveSteps, which asks the widget's virtual look-up for a
 * neighbour. The widget's override leads back to ControlDirection_FindSelectable, which hides
 * neighbours along the widget's own axis under automatic navigation. With no neighbour found, the
 * move becomes a step of +1 or -1. The canvas-element members at the end are mostly empty answers.
 */
#include "UI/Controls/ControlDirection.h"
#include <cmath>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

namespace
{
typedef VuruzEngine_UI_Selectable Selectable;

VuruzEngine_Component* AsComponent(const void* component)
{
    return reinterpret_cast<VuruzEngine_Component*>(const_cast<void*>(component));
}

// Calls the look-up through the object's virtual method, so a widget's own override decides.
// Values other than left, right and up count as down, which is why ControlDirection_MoveSteps
// checks the range first.
Selectable* CallFind(Selectable* self, int32_t moveDir)
{
    typedef Selectable* (*Fn)(Selectable*);
    switch (moveDir)
    {
        case kMoveLeft:
            return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Selectable), "FindSelectableOnLeft", 0)(self);
        case kMoveRight:
            return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Selectable), "FindSelectableOnRight", 0)(self);
        case kMoveUp:
            return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Selectable), "FindSelectableOnUp", 0)(self);
        default:
            return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Selectable), "FindSelectableOnDown", 0)(self);
    }
}

int32_t AxisOfMove(int32_t moveDir)
{
    return moveDir == kMoveLeft || moveDir == kMoveRight ? kAxisHorizontal : kAxisVertical;
}
} // namespace

float ControlDirection_Component(const VuruzEngine_Vector2& v, int32_t axis)
{
    return axis == kAxisHorizontal ? v.x : v.y;
}

void ControlDirection_SetComponent(VuruzEngine_Vector2& v, int32_t axis, float value)
{
    (axis == kAxisHorizontal ? v.x : v.y) = value;
}

bool ControlDirection_IsFinite(const VuruzEngine_Vector2& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

VuruzEngine_RectTransform* ControlDirection_OwnRect(const void* component)
{
    ScriptingObject* transform = Component_get_transform(AsComponent(component));
    // A null transform skips the check and is returned as null; only an existing transform of
    // another class raises.
    if (transform != nullptr &&
        !scripting_class_is_subclass_of(scripting_object_get_class(transform), VO2ROD_CLASS(VuruzEngine_RectTransform)))
        RaiseCorlibException("System", "InvalidCastException",
                             "Specified cast is not valid: the widget's transform is not a RectTransform.");
    return reinterpret_cast<VuruzEngine_RectTransform*>(transform);
}

VuruzEngine_RectTransform* ControlDirection_ParentRect(VuruzEngine_RectTransform* child)
{
    VuruzEngine_Transform* parent = Transform_get_parent(reinterpret_cast<VuruzEngine_Transform*>(child));
    // A rectangle at the top of the hierarchy has no parent to ask for a component.
    if (!UIExists(parent))
        return nullptr;
    return reinterpret_cast<VuruzEngine_RectTransform*>(Component_GetComponent(
        AsComponent(parent), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_RectTransform))));
}

void ControlDirection_FlipLayouts(const void* component, int32_t oldDirection, int32_t newDirection)
{
    VuruzEngine_RectTransform* own = ControlDirection_OwnRect(component);
    // The two tests are independent. Left-to-right to right-to-left only mirrors, left-to-right to
    // bottom-to-top only swaps the axes, and left-to-right to top-to-bottom does both. The swap
    // comes first because the mirroring works on the new axis.
    if (ControlDirection_Axis(oldDirection) != ControlDirection_Axis(newDirection))
        RectTransformUtility_FlipLayoutAxes(own, true, true);
    if (ControlDirection_Reversed(oldDirection) != ControlDirection_Reversed(newDirection))
        RectTransformUtility_FlipLayoutOnAxis(own, ControlDirection_Axis(newDirection), true, true);
}

VuruzEngine_UI_Selectable* ControlDirection_FindSelectable(VuruzEngine_UI_Selectable* self, int32_t direction,
                                                           int32_t moveDir)
{
    if (self->m_Navigation.m_Mode == kNavigationAutomatic && AxisOfMove(moveDir) == ControlDirection_Axis(direction))
        return nullptr;
    // These are direct calls to the base look-ups. A virtual call here would come back to the
    // widget's override, which calls this function, and never end.
    switch (moveDir)
    {
        case kMoveLeft:
            return Selectable_FindSelectableOnLeft(self);
        case kMoveRight:
            return Selectable_FindSelectableOnRight(self);
        case kMoveUp:
            return Selectable_FindSelectableOnUp(self);
        default:
            return Selectable_FindSelectableOnDown(self);
    }
}

int32_t ControlDirection_MoveSteps(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_AxisEventData* eventData,
                                   int32_t direction)
{
    const int32_t moveDir = eventData->moveDir;
    // A widget that is inactive or not interactable keeps its value; the move goes to the
    // selectable's own handling.
    if (!UIBehaviour_CallIsActive(self) || !Selectable_CallIsInteractable(self))
    {
        Selectable_OnMove(self, eventData);
        return 0;
    }
    // A direction outside the four neither navigates nor steps.
    if (moveDir < kMoveLeft || moveDir > kMoveDown)
        return 0;
    // The look-up runs only for a move along the widget's axis.
    if (AxisOfMove(moveDir) != ControlDirection_Axis(direction) || CallFind(self, moveDir) != nullptr)
    {
        Selectable_OnMove(self, eventData);
        return 0;
    }
    const bool growing = moveDir == kMoveRight || moveDir == kMoveUp;
    // Right and up grow the value unless the direction is reversed. Right on a right-to-left
    // widget gives -1; down on a top-to-bottom widget gives 1.
    return growing != ControlDirection_Reversed(direction) ? 1 : -1;
}

void ControlDirection_Rebuild(void*, int32_t) {}

void ControlDirection_ElementComplete(void*) {}

VuruzEngine_Transform* ControlDirection_ElementTransform(void* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(AsComponent(self)));
}

bool ControlDirection_IsDestroyed(void* self)
{
    return !UIExists(self);
}
