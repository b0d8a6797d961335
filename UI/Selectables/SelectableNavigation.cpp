/*
 * Turns a directional move into a new selection. A move event is checked, sent to one of four
 * directional look-ups through the receiver's class, and the widget found is handed to the event
 * data as the selected object. Each look-up answers either from the stored explicit links or from
 * a scored search over the shared list of enabled selectables. The search measures from the edge
 * of the starting widget's rectangle to the centre of each candidate, in world space.
 */
#include <limits>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// The directional look-ups and the move handler of Selectable.

namespace
{
typedef VuruzEngine_UI_Selectable Selectable;

VuruzEngine_Transform* TransformOf(Selectable* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
}

// Null for a null or non-rect transform, so callers can fall back to the local origin instead of a
// rectangle.
VuruzEngine_RectTransform* AsRectTransform(VuruzEngine_Transform* transform)
{
    ScriptingObject* object = reinterpret_cast<ScriptingObject*>(transform);
    if (object == nullptr ||
        !scripting_class_is_subclass_of(scripting_object_get_class(object), VO2ROD_CLASS(VuruzEngine_RectTransform)))
        return nullptr;
    return reinterpret_cast<VuruzEngine_RectTransform*>(transform);
}

// The widget's own rotation turns the search, so a rotated panel navigates in its own frame.
Selectable* FindAlong(Selectable* self, int32_t explicitTarget, int32_t axis, VuruzEngine_Vector3 localDirection)
{
    const VuruzEngine_UI_Navigation& navigation = self->m_Navigation;
    if (navigation.m_Mode == kNavigationExplicit)
    {
        // Links come back unfiltered: one may be null, inactive or not interactable.
        // Selectable_Navigate checks existence and activity before it selects.
        switch (explicitTarget)
        {
            case kMoveLeft:
                return navigation.m_SelectOnLeft;
            case kMoveRight:
                return navigation.m_SelectOnRight;
            case kMoveUp:
                return navigation.m_SelectOnUp;
            default:
                return navigation.m_SelectOnDown;
        }
    }
    // A mode without this axis's bit ends the look-up with null, which leaves the selection as it
    // was.
    if ((navigation.m_Mode & axis) == 0)
        return nullptr;
    return Selectable_FindSelectable(
        self, Quaternion_op_Multiply(Transform_get_rotation(TransformOf(self)), localDirection));
}

// Looks the method up on the receiver's class, so an overriding widget chooses its own neighbour.
// The default branch takes every other value as down, so the caller must filter the direction
// first.
Selectable* CallFind(Selectable* self, int32_t direction)
{
    typedef Selectable* (*Fn)(Selectable*);
    switch (direction)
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
} // namespace

VuruzEngine_UI_Selectable* Selectable_FindSelectableOnLeft(VuruzEngine_UI_Selectable* self)
{
    return FindAlong(self, kMoveLeft, kNavigationHorizontal, VuruzEngine_Vector3{-1.0f, 0.0f, 0.0f});
}

VuruzEngine_UI_Selectable* Selectable_FindSelectableOnRight(VuruzEngine_UI_Selectable* self)
{
    return FindAlong(self, kMoveRight, kNavigationHorizontal, VuruzEngine_Vector3{1.0f, 0.0f, 0.0f});
}

VuruzEngine_UI_Selectable* Selectable_FindSelectableOnUp(VuruzEngine_UI_Selectable* self)
{
    return FindAlong(self, kMoveUp, kNavigationVertical, VuruzEngine_Vector3{0.0f, 1.0f, 0.0f});
}

VuruzEngine_UI_Selectable* Selectable_FindSelectableOnDown(VuruzEngine_UI_Selectable* self)
{
    return FindAlong(self, kMoveDown, kNavigationVertical, VuruzEngine_Vector3{0.0f, -1.0f, 0.0f});
}

VuruzEngine_UI_Selectable* Selectable_FindSelectable(VuruzEngine_UI_Selectable* self, VuruzEngine_Vector3 dir)
{
    dir = Vector3_Normalize(dir);
    VuruzEngine_Transform* own = TransformOf(self);
    // Undoes the widget's rotation, because the edge point is computed in the rectangle's local
    // space and only then transformed to world space.
    const VuruzEngine_Vector3 localDir = Quaternion_op_Multiply(Quaternion_Inverse(Transform_get_rotation(own)), dir);
    const VuruzEngine_Vector3 start = Transform_TransformPoint(
        own, Selectable_GetPointOnRectEdge(AsRectTransform(own), VuruzEngine_Vector2{localDir.x, localDir.y}));
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    ManagedList<Selectable*>* all = Selectable_get_allSelectables();
    for (int32_t i = 0; i < List_get_Count(all); ++i)
    {
        Selectable* candidate = List_get_Item(all, i);
        // Existence is tested before the virtual call and the field read below, which need a live
        // object.
        if (candidate == self || !UIExists(candidate))
            continue;
        if (!Selectable_CallIsInteractable(candidate) || candidate->m_Navigation.m_Mode == kNavigationNone)
            continue;
        VuruzEngine_Transform* transform = TransformOf(candidate);
        VuruzEngine_Vector3 centre{0.0f, 0.0f, 0.0f};
        if (VuruzEngine_RectTransform* rect = AsRectTransform(transform))
        {
            VuruzEngine_Rect bounds = RectTransform_get_rect(rect);
            const VuruzEngine_Vector2 middle = Rect_get_center(&bounds);
            centre = VuruzEngine_Vector3{middle.x, middle.y, 0.0f};
        }
        const VuruzEngine_Vector3 v = Vector3_op_Subtraction(Transform_TransformPoint(transform, centre), start);
        const float dot = Vector3_Dot(dir, v);
        // Drops candidates behind or exactly beside the start point. It also drops one lying on
        // the start point, which would otherwise divide zero by zero.
        if (dot <= 0.0f)
            continue;
        // With a unit dir this is cosine over distance. A centre 100 units straight ahead scores
        // 100 / 10000 = 0.01, and one at 50 ahead and 50 aside scores 50 / 5000 = 0.01, a tie that
        // the strict comparison leaves with the earlier entry.
        const float score = dot / Vector3_SqrMagnitude(v);
        if (score > bestScore)
        {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

VuruzEngine_Vector3 Selectable_GetPointOnRectEdge(VuruzEngine_RectTransform* rect, VuruzEngine_Vector2 dir)
{
    if (!UIExists(rect))
        return VuruzEngine_Vector3{0.0f, 0.0f, 0.0f};
    // Scales the larger component to 1 so the point lands on the border: (0.6, 0.8) becomes (0.75,
    // 1), which on a 200 by 100 rectangle centred at the origin gives (75, 50). A zero direction
    // skips the division and yields the centre.
    if (!Vector2_op_Equality(dir, Vector2_get_zero()))
    {
        const float larger = Mathf_Max(Mathf_Abs(dir.x), Mathf_Abs(dir.y));
        dir = VuruzEngine_Vector2{dir.x / larger, dir.y / larger};
    }
    VuruzEngine_Rect bounds = RectTransform_get_rect(rect);
    const VuruzEngine_Vector2 centre = Rect_get_center(&bounds);
    return VuruzEngine_Vector3{centre.x + bounds.width * dir.x * 0.5f, centre.y + bounds.height * dir.y * 0.5f, 0.0f};
}

void Selectable_OnMove(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_AxisEventData* eventData)
{
    // Values outside the four directions must stop here, or CallFind would treat them as down.
    if (eventData->moveDir == kMoveNone || eventData->moveDir < kMoveLeft || eventData->moveDir > kMoveDown)
        return;
    Selectable_Navigate(eventData, CallFind(self, eventData->moveDir));
}

void Selectable_Navigate(VuruzEngine_EventSystems_AxisEventData* eventData, VuruzEngine_UI_Selectable* sel)
{
    if (UIExists(sel) && UIBehaviour_CallIsActive(sel))
        BaseEventData_set_selectedObject(&eventData->base, UIGameObjectOf(sel));
}
