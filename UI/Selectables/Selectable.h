#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/Core/Graphic.h"
#include "UI/EventSystems/AxisEventData.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Selectables/AnimationTriggers.h"
#include "UI/Selectables/ColorBlock.h"
#include "UI/Selectables/Navigation.h"
#include "UI/Selectables/SpriteState.h"

struct VuruzEngine_Animator;

// VuruzEngine.UI.Selectable/Transition and /SelectionState.
enum UISelectableTransition : int32_t
{
    kTransitionNone = 0,
    kTransitionColorTint = 1,
    kTransitionSpriteSwap = 2,
    kTransitionAnimation = 3,
};
enum UISelectionState : int32_t
{
    kSelectionNormal = 0,
    kSelectionHighlighted = 1,
    kSelectionPressed = 2,
    kSelectionDisabled = 3,
};
struct VuruzEngine_UI_Selectable_Transition
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Selectable_Transition);
struct VuruzEngine_UI_Selectable_SelectionState
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Selectable_SelectionState);

// VuruzEngine.UI.Selectable: the base of every interactive widget. Three facts (pointer inside,
// pointer down, selected) give its state, which it shows on its target graphic by tint, sprite or
// animator trigger. Main thread only.
struct VuruzEngine_UI_Selectable
{
    VuruzEngine_EventSystems_UIBehaviour base;
    VuruzEngine_UI_Navigation m_Navigation;
    int32_t m_Transition;
    VuruzEngine_UI_ColorBlock m_Colors;
    VuruzEngine_UI_SpriteState m_SpriteState;
    VuruzEngine_UI_AnimationTriggers* m_AnimationTriggers;
    bool m_Interactable;
    VuruzEngine_UI_Graphic* m_TargetGraphic;
    bool m_GroupsAllowInteraction;
    int32_t m_CurrentSelectionState;
    bool isPointerInside;
    bool isPointerDown;
    bool hasSelection;
    ManagedList<ScriptingObject*>* m_CanvasGroupCache;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Selectable);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Selectable*, "VuruzEngine.UI.Selectable", VuruzEngine_UI_Selectable);

struct VuruzEngine_UI_Selectable_StaticFields
{
    // The enabled selectables in the order they were enabled; navigation searches it.
    ManagedList<VuruzEngine_UI_Selectable*>* s_List;
};

void Selectable_ctor(VuruzEngine_UI_Selectable* self);
ManagedList<VuruzEngine_UI_Selectable*>* Selectable_get_allSelectables();

// Setters store and refresh only a real change (engine objects under engine equality).
void Selectable_set_navigation(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_Navigation value);
void Selectable_set_transition(VuruzEngine_UI_Selectable* self, int32_t value);
void Selectable_set_colors(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_ColorBlock value);
void Selectable_set_spriteState(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_SpriteState value);
void Selectable_set_animationTriggers(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_AnimationTriggers* value);
void Selectable_set_targetGraphic(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_Graphic* value);
// Switching off the selected widget also clears the event system's selection.
void Selectable_set_interactable(VuruzEngine_UI_Selectable* self, bool value);
// The target graphic when it is an image, else null.
VuruzEngine_UI_Graphic* Selectable_get_image(VuruzEngine_UI_Selectable* self);
VuruzEngine_Animator* Selectable_get_animator(VuruzEngine_UI_Selectable* self);

bool Selectable_IsInteractable(VuruzEngine_UI_Selectable* self);
bool Selectable_IsPressed(VuruzEngine_UI_Selectable* self);
bool Selectable_IsHighlighted(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void Selectable_UpdateSelectionState(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void Selectable_EvaluateAndTransitionToSelectionState(VuruzEngine_UI_Selectable* self,
                                                      VuruzEngine_EventSystems_BaseEventData* eventData);
void Selectable_InternalEvaluateAndTransitionToSelectionState(VuruzEngine_UI_Selectable* self, bool instant);
void Selectable_OnSetProperty(VuruzEngine_UI_Selectable* self);
void Selectable_DoStateTransition(VuruzEngine_UI_Selectable* self, int32_t state, bool instant);
void Selectable_InstantClearState(VuruzEngine_UI_Selectable* self);
void Selectable_Select(VuruzEngine_UI_Selectable* self);

void Selectable_Awake(VuruzEngine_UI_Selectable* self);
void Selectable_OnEnable(VuruzEngine_UI_Selectable* self);
void Selectable_OnDisable(VuruzEngine_UI_Selectable* self);
void Selectable_OnCanvasGroupChanged(VuruzEngine_UI_Selectable* self);

void Selectable_OnPointerDown(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Selectable_OnPointerUp(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Selectable_OnPointerEnter(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Selectable_OnPointerExit(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Selectable_OnSelect(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void Selectable_OnDeselect(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_BaseEventData* eventData);

// Navigation. An explicit target is returned as stored; otherwise the axis bit of the mode decides
// whether the scored search runs.
VuruzEngine_UI_Selectable* Selectable_FindSelectableOnLeft(VuruzEngine_UI_Selectable* self);
VuruzEngine_UI_Selectable* Selectable_FindSelectableOnRight(VuruzEngine_UI_Selectable* self);
VuruzEngine_UI_Selectable* Selectable_FindSelectableOnUp(VuruzEngine_UI_Selectable* self);
VuruzEngine_UI_Selectable* Selectable_FindSelectableOnDown(VuruzEngine_UI_Selectable* self);
// The enabled, interactable, navigable selectable ahead in a world direction with the best cosine
// over distance; ties keep the one enabled first.
VuruzEngine_UI_Selectable* Selectable_FindSelectable(VuruzEngine_UI_Selectable* self, VuruzEngine_Vector3 dir);
VuruzEngine_Vector3 Selectable_GetPointOnRectEdge(VuruzEngine_RectTransform* rect, VuruzEngine_Vector2 dir);
void Selectable_OnMove(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_AxisEventData* eventData);
void Selectable_Navigate(VuruzEngine_EventSystems_AxisEventData* eventData, VuruzEngine_UI_Selectable* sel);

// Through the receiver's slots, so that a widget's overrides answer.
bool Selectable_CallIsInteractable(VuruzEngine_UI_Selectable* self);
void Selectable_CallDoStateTransition(VuruzEngine_UI_Selectable* self, int32_t state, bool instant);
