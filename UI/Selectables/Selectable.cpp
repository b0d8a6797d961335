/*
 * Tracks whether a widget is hovered, pressed, selected or disabled and shows that state as a
 * tint, a sprite or an animator trigger. Event handlers set one of three flags and call the
 * evaluation, which derives m_CurrentSelectionState from the flags and passes it to the virtual
 * DoStateTransition. Property setters skip the derivation and only replay the current state.
 * Disabled is worked out at the time of the transition and is never stored. Enabled selectables
 * are also kept in a shared static list, which OnEnable and OnDisable maintain.
 */
#include "UI/Selectables/Selectable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/CanvasGroup.h"

namespace
{
typedef VuruzEngine_UI_Selectable Selectable;
typedef VuruzEngine_EventSystems_BaseEventData BaseEventData;
typedef VuruzEngine_EventSystems_PointerEventData PointerEventData;

// The image lives in a library of its own; a selectable knows it only by its class name and its
// override-sprite setter, found through the receiver's class like any virtual member.
constexpr const char* kImageClassName = "VuruzEngine.UI.Image";

// Runs the class initializer before the statics are touched, so that s_List exists even when this
// is the first use of the class.
VuruzEngine_UI_Selectable_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_Selectable));
    return VO2ROD_STATICS(VuruzEngine_UI_Selectable);
}

// Reads the statics directly and not through Statics(), which would ask for the class
// initialization that is already under way.
void Selectable_cctor()
{
    VO2ROD_STATICS(VuruzEngine_UI_Selectable)->s_List = List_New<Selectable*>();
}

VuruzEngine_Component* AsComponent(Selectable* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

bool IsActive(Selectable* self)
{
    return UIBehaviour_CallIsActive(self);
}

// Folds an event system that no longer exists into nullptr, so callers can use a plain null test.
VuruzEngine_EventSystems_EventSystem* CurrentEventSystem()
{
    VuruzEngine_EventSystems_EventSystem* current = EventSystem_get_current();
    return UIExists(current) ? current : nullptr;
}

// Dispatches through the slot, so a subclass that clears its look in its own way is also called
// from OnDisable.
void CallInstantClearState(Selectable* self)
{
    typedef void (*Fn)(Selectable*);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Selectable), "InstantClearState", 0)(self);
}


// Walks up the parents, so a class derived from the image counts as one too.
bool IsImage(ScriptingClass* klass)
{
    for (; klass != nullptr; klass = klass->parent)
        if (klass->fullName == kImageClassName)
            return true;
    return false;
}

// Starts at the object's own class and climbs, so the most derived setter wins. If no class in the
// chain has one, nothing happens.
void SetOverrideSprite(VuruzEngine_UI_Graphic* image, VuruzEngine_Sprite* sprite)
{
    for (ScriptingClass* klass = scripting_object_get_class(reinterpret_cast<ScriptingObject*>(image));
         klass != nullptr; klass = klass->parent)
        if (const ScriptingMethod* setter = klass->FindMethod("set_overrideSprite", 1))
        {
            typedef void (*Fn)(VuruzEngine_UI_Graphic*, VuruzEngine_Sprite*);
            reinterpret_cast<Fn>(setter->nativeFunction)(image, sprite);
            return;
        }
}

// Takes a pointer to member so that the null check is written once for all four names. A missing
// triggers object becomes a managed exception and not a native crash.
ScriptingString* TriggerOf(Selectable* self, ScriptingString* VuruzEngine_UI_AnimationTriggers::*name)
{
    if (self->m_AnimationTriggers == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object");
    return self->m_AnimationTriggers->*name;
}

void StartColorTween(Selectable* self, VuruzEngine_Color targetColor, bool instant)
{
    if (!UIExists(self->m_TargetGraphic))
        return;
    // Through the graphic's slot: a graphic may fade in its own way.
    typedef void (*Fn)(VuruzEngine_UI_Graphic*, VuruzEngine_Color, float, bool, bool);
    // An instant change is a fade of length 0, so both cases take the same path through the
    // graphic.
    UI_VIRTUAL(Fn, self->m_TargetGraphic, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "CrossFadeColor", 4)(
        self->m_TargetGraphic, targetColor, instant ? 0.0f : self->m_Colors.m_FadeDuration, true, true);
}

// A target graphic that is not an image gives null here, and the swap is skipped. A null sprite is
// passed on, which is how the normal state and InstantClearState remove the override.
void DoSpriteSwap(Selectable* self, VuruzEngine_Sprite* sprite)
{
    VuruzEngine_UI_Graphic* image = Selectable_get_image(self);
    if (!UIExists(image))
        return;
    SetOverrideSprite(image, sprite);
}

void TriggerAnimation(Selectable* self, ScriptingString* triggerName)
{
    if (self->m_Transition != kTransitionAnimation)
        return;
    VuruzEngine_Animator* animator = Selectable_get_animator(self);
    // Existence comes first, as the later checks use the animator. An empty trigger name leaves
    // before the resets, so triggers already set on the animator stay as they are.
    if (!UIExists(animator) || !Behaviour_get_isActiveAndEnabled(&animator->base) ||
        !Animator_get_hasBoundPlayables(animator) || String_IsNullOrEmpty(triggerName))
        return;
    // A trigger stays set until a transition consumes it. Without the resets, going quickly from
    // highlighted to pressed could leave both set, and the animator might play the stale one
    // later.
    Animator_ResetTrigger(animator, self->m_AnimationTriggers->m_NormalTrigger);
    Animator_ResetTrigger(animator, self->m_AnimationTriggers->m_PressedTrigger);
    Animator_ResetTrigger(animator, self->m_AnimationTriggers->m_HighlightedTrigger);
    Animator_ResetTrigger(animator, self->m_AnimationTriggers->m_DisabledTrigger);
    Animator_SetTrigger(animator, triggerName);
}

// A walk that ends at the first object with a non-interactable group or one that ignores its parents;
// every group on that object is still visited.
bool GroupsAllowInteraction(Selectable* self)
{
    // Starts from true, so a widget with no canvas group above it is allowed to interact.
    bool allowed = true;
    auto* t = reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(AsComponent(self)));
    while (UIExists(t))
    {
        // One list per selectable is reused for each step of the walk, so climbing a deep
        // hierarchy does not create a list per object.
        UIComponentLookup_OnObject(UIGameObjectOf(t), VO2ROD_CLASS(VuruzEngine_CanvasGroup), self->m_CanvasGroupCache);
        bool shouldBreak = false;
        for (int32_t i = 0; i < List_get_Count(self->m_CanvasGroupCache); ++i)
        {
            auto* group = reinterpret_cast<VuruzEngine_CanvasGroup*>(List_get_Item(self->m_CanvasGroupCache, i));
            // Example: the parent has an interactable group that ignores its parents, and the
            // grandparent a non-interactable one. The walk ends at the parent with allowed still
            // true, so the grandparent has no say. Without the ignore flag it would climb on and
            // return false.
            if (!CanvasGroup_get_interactable(group))
            {
                allowed = false;
                shouldBreak = true;
            }
            if (CanvasGroup_get_ignoreParentGroups(group))
                shouldBreak = true;
        }
        // Tested after the loop over the groups, so the result does not depend on their order on
        // the object: a blocking group still counts when an ignoring one comes before it.
        if (shouldBreak)
            break;
        t = Transform_get_parent(t);
    }
    return allowed;
}

// Shared by the setters whose type has a value comparison. An equal value ends here, so setting
// the same colours each frame does not restart the fade.
template <typename T>
void SetAndRefresh(Selectable* self, T& field, T value)
{
    if (PropertySetHelper_SetValue(field, value))
        Selectable_OnSetProperty(self);
}

VuruzEngine_UI_Navigation Selectable_get_navigation(Selectable* self)
{
    return self->m_Navigation;
}
int32_t Selectable_get_transition(Selectable* self)
{
    return self->m_Transition;
}
VuruzEngine_UI_ColorBlock Selectable_get_colors(Selectable* self)
{
    return self->m_Colors;
}
VuruzEngine_UI_SpriteState Selectable_get_spriteState(Selectable* self)
{
    return self->m_SpriteState;
}
VuruzEngine_UI_AnimationTriggers* Selectable_get_animationTriggers(Selectable* self)
{
    return self->m_AnimationTriggers;
}
VuruzEngine_UI_Graphic* Selectable_get_targetGraphic(Selectable* self)
{
    return self->m_TargetGraphic;
}
bool Selectable_get_interactable(Selectable* self)
{
    return self->m_Interactable;
}
// Writes the same field as the target graphic, but directly: unlike Selectable_set_targetGraphic
// it neither compares nor runs a transition.
void Selectable_set_image(Selectable* self, VuruzEngine_UI_Graphic* value)
{
    self->m_TargetGraphic = value;
}
int32_t Selectable_get_currentSelectionState(Selectable* self)
{
    return self->m_CurrentSelectionState;
}
// These setters only store the flag; the look follows at the next evaluation.
#define VUZ_FACT_ACCESSORS(fact)                                   \
    bool Selectable_get_##fact(Selectable* self) { return self->fact; } \
    void Selectable_set_##fact(Selectable* self, bool value) { self->fact = value; }
VUZ_FACT_ACCESSORS(isPointerInside)
VUZ_FACT_ACCESSORS(isPointerDown)
VUZ_FACT_ACCESSORS(hasSelection)
#undef VUZ_FACT_ACCESSORS

bool IsPressedWithData(Selectable* self, BaseEventData*)
{
    // The event data has no influence; this overload exists for callers that have an event at
    // hand.
    return Selectable_IsPressed(self);
}
// An animation writes the fields without going through the setters, so the state is replayed here
// to show the new values.
void OnDidApplyAnimationProperties(Selectable* self)
{
    Selectable_OnSetProperty(self);
}
} // namespace

// Sets up a widget that works without further configuration: colour tint, default colours and
// triggers, interactable, normal state.
void Selectable_ctor(VuruzEngine_UI_Selectable* self)
{
    UIBehaviour_ctor(&self->base);
    self->m_Navigation = Navigation_get_defaultNavigation();
    self->m_Transition = kTransitionColorTint;
    self->m_Colors = ColorBlock_get_defaultColorBlock();
    self->m_AnimationTriggers = AnimationTriggers_New();
    self->m_Interactable = true;
    // Assumed true until Selectable_OnCanvasGroupChanged walks the parents and finds otherwise.
    self->m_GroupsAllowInteraction = true;
    self->m_CurrentSelectionState = kSelectionNormal;
    self->m_CanvasGroupCache = List_New<ScriptingObject*>();
}

// Returns the live list and not a copy. Enabling or disabling a selectable while iterating over it
// changes the list under the loop.
ManagedList<VuruzEngine_UI_Selectable*>* Selectable_get_allSelectables()
{
    return Statics()->s_List;
}

void Selectable_set_navigation(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_Navigation value)
{
    SetAndRefresh(self, self->m_Navigation, value);
}
void Selectable_set_transition(VuruzEngine_UI_Selectable* self, int32_t value)
{
    SetAndRefresh(self, self->m_Transition, value);
}
void Selectable_set_colors(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_ColorBlock value)
{
    SetAndRefresh(self, self->m_Colors, value);
}
void Selectable_set_spriteState(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_SpriteState value)
{
    SetAndRefresh(self, self->m_SpriteState, value);
}
void Selectable_set_animationTriggers(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_AnimationTriggers* value)
{
    // By identity: the triggers object has no equality of its own.
    if (self->m_AnimationTriggers == value)
        return;
    self->m_AnimationTriggers = value;
    // Replays the state, so an active widget in animation mode fires the trigger name of the new
    // object.
    Selectable_OnSetProperty(self);
}
void Selectable_set_targetGraphic(VuruzEngine_UI_Selectable* self, VuruzEngine_UI_Graphic* value)
{
    SetAndRefresh(self, self->m_TargetGraphic, value);
}

// Switching off and on need different extra steps before the shared refresh at the end; setting
// the current value again does nothing.
void Selectable_set_interactable(VuruzEngine_UI_Selectable* self, bool value)
{
    if (!PropertySetHelper_SetStruct(self->m_Interactable, value))
        return;
    VuruzEngine_EventSystems_EventSystem* system = CurrentEventSystem();
    // A widget that is switched off gives up the selection, but only if it holds it, so another
    // widget's selection is left alone. The field is already false at this point, so a deselect
    // event sets the flag without running a transition of its own.
    if (!value && system != nullptr &&
        UISameObject(EventSystem_get_currentSelectedGameObject(system), UIGameObjectOf(self)))
        EventSystem_SetSelectedGameObject(system, nullptr);
    // While the widget was off, events updated the flags but not the stored state. It is derived
    // again here, so a pointer that came to rest on the widget shows as highlighted once it is
    // switched on.
    if (value)
        Selectable_UpdateSelectionState(self, nullptr);
    Selectable_OnSetProperty(self);
}

// Tests only for a null pointer, as it needs an object to read the class from. Whether the graphic
// still exists is for the caller to check, as DoSpriteSwap does.
VuruzEngine_UI_Graphic* Selectable_get_image(VuruzEngine_UI_Selectable* self)
{
    VuruzEngine_UI_Graphic* graphic = self->m_TargetGraphic;
    if (graphic == nullptr || !IsImage(scripting_object_get_class(reinterpret_cast<ScriptingObject*>(graphic))))
        return nullptr;
    return graphic;
}

// Looked up on each call and not cached, so an animator added or removed later is noticed.
VuruzEngine_Animator* Selectable_get_animator(VuruzEngine_UI_Selectable* self)
{
    return reinterpret_cast<VuruzEngine_Animator*>(
        Component_GetComponent(AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Animator))));
}

// Both have to agree: the widget's own switch and the canvas groups above it. They are kept apart
// so that a group that is re-enabled does not switch on a widget that was turned off by itself.
bool Selectable_IsInteractable(VuruzEngine_UI_Selectable* self)
{
    return self->m_GroupsAllowInteraction && self->m_Interactable;
}

// Code that needs the answer calls this and not Selectable_IsInteractable, so an override in a
// subclass is heard.
bool Selectable_CallIsInteractable(VuruzEngine_UI_Selectable* self)
{
    typedef bool (*Fn)(Selectable*);
    return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Selectable), "IsInteractable", 0)(self);
}

// The method name and the parameter count 2 must stay the same as in the class record, since the
// slot is found by them.
void Selectable_CallDoStateTransition(VuruzEngine_UI_Selectable* self, int32_t state, bool instant)
{
    typedef void (*Fn)(Selectable*, int32_t, bool);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Selectable), "DoStateTransition", 2)(self, state, instant);
}

// Needs the pointer both down and inside: dragging off the widget ends the pressed look, and
// dragging back on restores it while the button is held.
bool Selectable_IsPressed(VuruzEngine_UI_Selectable* self)
{
    return IsActive(self) && self->isPointerInside && self->isPointerDown;
}

// Pressed takes precedence, so this is false for a pressed widget. Otherwise a selected widget is
// highlighted whatever the pointer does, and the event can only add to that.
bool Selectable_IsHighlighted(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    if (!IsActive(self) || Selectable_IsPressed(self))
        return false;
    bool selected = self->hasSelection;
    ScriptingObject* data = reinterpret_cast<ScriptingObject*>(eventData);
    if (data != nullptr &&
        scripting_class_is_subclass_of(scripting_object_get_class(data), VO2ROD_CLASS(VuruzEngine_EventSystems_PointerEventData)))
    {
        // Cases for an unselected widget: pressed here and dragged off, it stays highlighted
        // because it owns the press. Hovered with nothing pressed, it is highlighted because there
        // is no owner. Hovered while another widget is held down, it is not.
        VuruzEngine_GameObject* pressOwner = PointerEventData_get_pointerPress(reinterpret_cast<PointerEventData*>(data));
        const bool ownsPress = UISameObject(pressOwner, UIGameObjectOf(self));
        if (self->isPointerDown && !self->isPointerInside)
            selected |= ownsPress;
        else if (!self->isPointerDown && self->isPointerInside)
            selected |= ownsPress || !UIExists(pressOwner);
    }
    else
        selected |= self->isPointerInside;
    // With no event, or one that is not a pointer event, there is no press owner to ask, so the
    // hover flag alone was added to the selection.
    return selected;
}

// Stores pressed, highlighted or normal, in that order of precedence, and changes nothing on
// screen. Disabled is left to the transition step.
void Selectable_UpdateSelectionState(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    if (Selectable_IsPressed(self))
        self->m_CurrentSelectionState = kSelectionPressed;
    else if (Selectable_IsHighlighted(self, eventData))
        self->m_CurrentSelectionState = kSelectionHighlighted;
    else
        self->m_CurrentSelectionState = kSelectionNormal;
}

// The path taken by the event handlers. When the widget is inactive or not interactable it leaves
// the stored state and the look alone; the handler has already recorded its flag.
void Selectable_EvaluateAndTransitionToSelectionState(VuruzEngine_UI_Selectable* self,
                                                      VuruzEngine_EventSystems_BaseEventData* eventData)
{
    if (!IsActive(self) || !Selectable_CallIsInteractable(self))
        return;
    Selectable_UpdateSelectionState(self, eventData);
    Selectable_InternalEvaluateAndTransitionToSelectionState(self, false);
}

void Selectable_InternalEvaluateAndTransitionToSelectionState(VuruzEngine_UI_Selectable* self, bool instant)
{
    // A local copy: disabled replaces the state for this transition only, so the stored one is
    // still there when the widget becomes interactable again.
    int32_t state = self->m_CurrentSelectionState;
    if (IsActive(self) && !Selectable_CallIsInteractable(self))
        state = kSelectionDisabled;
    Selectable_CallDoStateTransition(self, state, instant);
}

// Never instant, so a change of property fades in over the fade duration.
void Selectable_OnSetProperty(VuruzEngine_UI_Selectable* self)
{
    Selectable_InternalEvaluateAndTransitionToSelectionState(self, false);
}

// First collects the tint, sprite and trigger of the state, then applies just the one that the
// transition mode uses. A transition of none applies nothing.
void Selectable_DoStateTransition(VuruzEngine_UI_Selectable* self, int32_t state, bool instant)
{
    typedef VuruzEngine_UI_AnimationTriggers Triggers;
    VuruzEngine_Color tint{0.0f, 0.0f, 0.0f, 1.0f};
    VuruzEngine_Sprite* sprite = nullptr;
    ScriptingString* trigger = nullptr;
    // The trigger name is read whatever the transition mode is, so m_AnimationTriggers must not be
    // null even for a widget that only tints.
    switch (state)
    {
        case kSelectionNormal:
            // Normal sets no sprite, so a sprite swap passes null and takes away the override left
            // by the previous state.
            tint = self->m_Colors.m_NormalColor;
            trigger = TriggerOf(self, &Triggers::m_NormalTrigger);
            break;
        case kSelectionHighlighted:
            tint = self->m_Colors.m_HighlightedColor;
            sprite = self->m_SpriteState.m_HighlightedSprite;
            trigger = TriggerOf(self, &Triggers::m_HighlightedTrigger);
            break;
        case kSelectionPressed:
            tint = self->m_Colors.m_PressedColor;
            sprite = self->m_SpriteState.m_PressedSprite;
            trigger = TriggerOf(self, &Triggers::m_PressedTrigger);
            break;
        case kSelectionDisabled:
            tint = self->m_Colors.m_DisabledColor;
            sprite = self->m_SpriteState.m_DisabledSprite;
            trigger = TriggerOf(self, &Triggers::m_DisabledTrigger);
            break;
        default:
            break; // black, no sprite, no trigger
    }
    // Checked before anything is applied, so setters called on a widget in an inactive hierarchy
    // cause no fade and no trigger.
    if (!GameObject_get_activeInHierarchy(UIGameObjectOf(self)))
        return;
    switch (self->m_Transition)
    {
        case kTransitionColorTint:
            // The multiplier is applied to the tint before the fade starts; with the default of 1
            // the tint stays as it is.
            StartColorTween(self, Color_op_Multiply(tint, self->m_Colors.m_ColorMultiplier), instant);
            break;
        case kTransitionSpriteSwap:
            DoSpriteSwap(self, sprite);
            break;
        case kTransitionAnimation:
            TriggerAnimation(self, trigger);
            break;
        default:
            break;
    }
}

// Forgets pointer and selection and takes the state's look off the widget. The stored selection
// state is not changed here; OnEnable sets it anew.
void Selectable_InstantClearState(VuruzEngine_UI_Selectable* self)
{
    self->isPointerInside = false;
    self->isPointerDown = false;
    self->hasSelection = false;
    switch (self->m_Transition)
    {
        case kTransitionColorTint:
            // White, not the normal tint: a disabled widget's graphic shows its own colour.
            StartColorTween(self, VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f}, true);
            break;
        case kTransitionSpriteSwap:
            DoSpriteSwap(self, nullptr);
            break;
        case kTransitionAnimation:
            // There is no instant form for an animator, so it is sent the normal trigger, and only
            // if it passes the checks in TriggerAnimation.
            TriggerAnimation(self, TriggerOf(self, &VuruzEngine_UI_AnimationTriggers::m_NormalTrigger));
            break;
        default:
            break;
    }
}

void Selectable_Select(VuruzEngine_UI_Selectable* self)
{
    VuruzEngine_EventSystems_EventSystem* system = CurrentEventSystem();
    // During a selection change the request is dropped, so a select or deselect handler cannot
    // start a second change inside the first.
    if (system == nullptr || EventSystem_get_alreadySelecting(system))
        return;
    EventSystem_SetSelectedGameObject(system, UIGameObjectOf(self));
}

// Keeps a target graphic that was already assigned. Otherwise it takes the first graphic found on
// the same object, or leaves the field empty if there is none, and then colour tint and sprite
// swap do nothing.
void Selectable_Awake(VuruzEngine_UI_Selectable* self)
{
    if (UIExists(self->m_TargetGraphic))
        return;
    ManagedList<ScriptingObject*>* graphics = PooledList<ScriptingObject*>::Get();
    UIComponentLookup_OnSameObject(AsComponent(self), VO2ROD_CLASS(VuruzEngine_UI_Graphic), graphics);
    if (List_get_Count(graphics) > 0)
        self->m_TargetGraphic = reinterpret_cast<VuruzEngine_UI_Graphic*>(List_get_Item(graphics, 0));
    // The list goes back to the pool after the item has been read; it must not be used past this
    // line.
    PooledList<ScriptingObject*>::Release(graphics);
}

// Adds the widget to the shared list and shows its state at once, with no fade from the look it
// had before.
void Selectable_OnEnable(VuruzEngine_UI_Selectable* self)
{
    List_Add(Statics()->s_List, self);
    // Pointer flags are not consulted, as OnDisable cleared them. The selection may have been
    // given to the widget before it was enabled, so that flag is.
    self->m_CurrentSelectionState = self->hasSelection ? kSelectionHighlighted : kSelectionNormal;
    Selectable_InternalEvaluateAndTransitionToSelectionState(self, true);
}

// Undoes OnEnable: the one entry added there is removed, so allSelectables lists enabled widgets
// only.
void Selectable_OnDisable(VuruzEngine_UI_Selectable* self)
{
    List_Remove(Statics()->s_List, self);
    CallInstantClearState(self);
}

void Selectable_OnCanvasGroupChanged(VuruzEngine_UI_Selectable* self)
{
    const bool allowed = GroupsAllowInteraction(self);
    // The message may arrive for a group change that makes no difference to this widget, such as a
    // new alpha; comparing first avoids a needless transition.
    if (allowed == self->m_GroupsAllowInteraction)
        return;
    self->m_GroupsAllowInteraction = allowed;
    Selectable_OnSetProperty(self);
}

// Records the press even when the widget is not interactable; the evaluation then decides whether
// anything is shown.
void Selectable_OnPointerDown(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData->button != kInputButtonLeft)
        return;
    VuruzEngine_EventSystems_EventSystem* system = CurrentEventSystem();
    // A navigation mode of none keeps a click from selecting the widget. The selection is made
    // before the press flag is set, so a select event raised by it is evaluated first and the
    // pressed state is the last one shown.
    if (Selectable_CallIsInteractable(self) && self->m_Navigation.m_Mode != kNavigationNone && system != nullptr)
        EventSystem_SetSelectedGameObject(system, UIGameObjectOf(self), &eventData->base);
    self->isPointerDown = true;
    Selectable_EvaluateAndTransitionToSelectionState(self, &eventData->base);
}

void Selectable_OnPointerUp(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    // Releasing another button while the left one is held must not end the press.
    if (eventData->button != kInputButtonLeft)
        return;
    self->isPointerDown = false;
    Selectable_EvaluateAndTransitionToSelectionState(self, &eventData->base);
}

void Selectable_OnPointerEnter(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    // Set before the evaluation, which reads the flag; the other handlers keep the same order.
    self->isPointerInside = true;
    Selectable_EvaluateAndTransitionToSelectionState(self, &eventData->base);
}

void Selectable_OnPointerExit(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    // With the left button held the widget goes from pressed to highlighted, as long as the event
    // still names it as the press owner.
    self->isPointerInside = false;
    Selectable_EvaluateAndTransitionToSelectionState(self, &eventData->base);
}

void Selectable_OnSelect(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    self->hasSelection = true;
    Selectable_EvaluateAndTransitionToSelectionState(self, eventData);
}

void Selectable_OnDeselect(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    // A widget that loses the selection under the pointer may stay highlighted, since the
    // evaluation still looks at the hover flag.
    self->hasSelection = false;
    Selectable_EvaluateAndTransitionToSelectionState(self, eventData);
}

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_Selectable_Transition, VUZ_UI_LIBRARY_IMAGE, "", "Transition", kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Selectable));
    builder.EnumUnderlyingType("System.Int32");
    // Both enums are stored as int32_t in the widget, which fits the Int32 registered here.
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_Selectable_SelectionState, VUZ_UI_LIBRARY_IMAGE, "", "SelectionState",
                  kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Selectable));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

#define VUZ_SELECTABLE_POINTER "VuruzEngine.EventSystems.PointerEventData"
#define VUZ_SELECTABLE_BASE "VuruzEngine.EventSystems.BaseEventData"
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Selectable, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Selectable",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IMoveHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerDownHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerUpHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerEnterHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerExitHandler");
    builder.Interface("VuruzEngine.EventSystems.ISelectHandler");
    builder.Interface("VuruzEngine.EventSystems.IDeselectHandler");
    const uint32_t serialized = kFieldAttrPrivate;
    VO2ROD_FIELD(m_Navigation, "VuruzEngine.UI.Navigation", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Transition, "VuruzEngine.UI.Selectable/Transition", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Colors, "VuruzEngine.UI.ColorBlock", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SpriteState, "VuruzEngine.UI.SpriteState", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_AnimationTriggers, "VuruzEngine.UI.AnimationTriggers", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Interactable, "System.Boolean", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_TargetGraphic, "VuruzEngine.UI.Graphic", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Run-time state, kept out of serialization so that a saved scene does not bring back a hover,
    // a press or a selection.
    const uint32_t transient = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_GroupsAllowInteraction, "System.Boolean", transient);
    VO2ROD_FIELD(m_CurrentSelectionState, "VuruzEngine.UI.Selectable/SelectionState", transient);
    VO2ROD_FIELD(isPointerInside, "System.Boolean", transient);
    VO2ROD_FIELD(isPointerDown, "System.Boolean", transient);
    VO2ROD_FIELD(hasSelection, "System.Boolean", transient);
    VO2ROD_FIELD(m_CanvasGroupCache, "System.Collections.Generic.List`1<System.Object>", transient);
    // Hides the Statics() function of the same name within this class record, where the macro
    // needs the struct type.
    typedef VuruzEngine_UI_Selectable_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_List, "System.Collections.Generic.List`1<VuruzEngine.UI.Selectable>",
                        kFieldAttrFamily | kFieldAttrStatic);
    builder.ClassConstructor(&Selectable_cctor);

    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t familyProp = kMethodAttrFamily | kMethodAttrSpecialName;
    // Virtual without a new slot, so these override the base class's lifecycle methods; the flags
    // in the next two lines open new slots instead.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual | kMethodAttrNewSlot;
    const uint32_t publicSlot = pub | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", Selectable_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_allSelectables", Selectable_get_allSelectables,
                  "System.Collections.Generic.List`1<VuruzEngine.UI.Selectable>", "", prop | kMethodAttrStatic);
// Relies on the getter and setter names following the property name, so a new property needs both
// functions before its line here.
#define VUZ_SELECTABLE_PROPERTY(Name, Type)                                                        \
    VO2ROD_METHOD("get_" #Name, Selectable_get_##Name, Type, "", prop);                            \
    VO2ROD_METHOD("set_" #Name, Selectable_set_##Name, "System.Void", Type, prop);
    VUZ_SELECTABLE_PROPERTY(navigation, "VuruzEngine.UI.Navigation")
    VUZ_SELECTABLE_PROPERTY(transition, "VuruzEngine.UI.Selectable/Transition")
    VUZ_SELECTABLE_PROPERTY(colors, "VuruzEngine.UI.ColorBlock")
    VUZ_SELECTABLE_PROPERTY(spriteState, "VuruzEngine.UI.SpriteState")
    VUZ_SELECTABLE_PROPERTY(animationTriggers, "VuruzEngine.UI.AnimationTriggers")
    VUZ_SELECTABLE_PROPERTY(targetGraphic, "VuruzEngine.UI.Graphic")
    VUZ_SELECTABLE_PROPERTY(interactable, "System.Boolean")
    VUZ_SELECTABLE_PROPERTY(image, "VuruzEngine.UI.Graphic")
#undef VUZ_SELECTABLE_PROPERTY
    VO2ROD_METHOD("get_animator", Selectable_get_animator, "VuruzEngine.Animator", "", prop);
    VO2ROD_METHOD("get_currentSelectionState", Selectable_get_currentSelectionState,
                  "VuruzEngine.UI.Selectable/SelectionState", "", familyProp);
// Visible to subclasses only, as outside code is not meant to set the pointer and selection flags.
#define VUZ_SELECTABLE_FACT(Name)                                                                  \
    VO2ROD_METHOD("get_" #Name, Selectable_get_##Name, "System.Boolean", "", familyProp);          \
    VO2ROD_METHOD("set_" #Name, Selectable_set_##Name, "System.Void", "System.Boolean", familyProp);
    VUZ_SELECTABLE_FACT(isPointerInside)
    VUZ_SELECTABLE_FACT(isPointerDown)
    VUZ_SELECTABLE_FACT(hasSelection)
#undef VUZ_SELECTABLE_FACT
    VO2ROD_METHOD("Awake", Selectable_Awake, "System.Void", "", message);
    VO2ROD_METHOD("OnEnable", Selectable_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Selectable_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", OnDidApplyAnimationProperties, "System.Void", "", message);
    VO2ROD_METHOD("OnCanvasGroupChanged", Selectable_OnCanvasGroupChanged, "System.Void", "", message);
    // The slots, in order.
    VO2ROD_METHOD("IsInteractable", Selectable_IsInteractable, "System.Boolean", "", publicSlot);
    // This name and its parameter count are what CallInstantClearState looks up; the same holds
    // for IsInteractable and DoStateTransition and their callers. A rename has to be made in both
    // places.
    VO2ROD_METHOD("InstantClearState", Selectable_InstantClearState, "System.Void", "", slot);
    VO2ROD_METHOD("DoStateTransition", Selectable_DoStateTransition, "System.Void",
                  "VuruzEngine.UI.Selectable/SelectionState,System.Boolean", slot);
    VO2ROD_METHOD("FindSelectableOnLeft", Selectable_FindSelectableOnLeft, "VuruzEngine.UI.Selectable", "", publicSlot);
    VO2ROD_METHOD("FindSelectableOnRight", Selectable_FindSelectableOnRight, "VuruzEngine.UI.Selectable", "",
                  publicSlot);
    VO2ROD_METHOD("FindSelectableOnUp", Selectable_FindSelectableOnUp, "VuruzEngine.UI.Selectable", "", publicSlot);
    VO2ROD_METHOD("FindSelectableOnDown", Selectable_FindSelectableOnDown, "VuruzEngine.UI.Selectable", "", publicSlot);
    VO2ROD_METHOD("OnMove", Selectable_OnMove, "System.Void", "VuruzEngine.EventSystems.AxisEventData", publicSlot);
    VO2ROD_METHOD("OnPointerDown", Selectable_OnPointerDown, "System.Void", VUZ_SELECTABLE_POINTER, publicSlot);
    VO2ROD_METHOD("OnPointerUp", Selectable_OnPointerUp, "System.Void", VUZ_SELECTABLE_POINTER, publicSlot);
    VO2ROD_METHOD("OnPointerEnter", Selectable_OnPointerEnter, "System.Void", VUZ_SELECTABLE_POINTER, publicSlot);
    VO2ROD_METHOD("OnPointerExit", Selectable_OnPointerExit, "System.Void", VUZ_SELECTABLE_POINTER, publicSlot);
    VO2ROD_METHOD("OnSelect", Selectable_OnSelect, "System.Void", VUZ_SELECTABLE_BASE, publicSlot);
    VO2ROD_METHOD("OnDeselect", Selectable_OnDeselect, "System.Void", VUZ_SELECTABLE_BASE, publicSlot);
    VO2ROD_METHOD("Select", Selectable_Select, "System.Void", "", publicSlot);
    VO2ROD_METHOD("IsPressed", Selectable_IsPressed, "System.Boolean", "", kMethodAttrFamily);
    // Overloads IsPressed by parameter count: 0 above, 1 here.
    VO2ROD_METHOD("IsPressed", IsPressedWithData, "System.Boolean", VUZ_SELECTABLE_BASE, kMethodAttrFamily);
    VO2ROD_METHOD("IsHighlighted", Selectable_IsHighlighted, "System.Boolean", VUZ_SELECTABLE_BASE, kMethodAttrFamily);
    VO2ROD_METHOD("UpdateSelectionState", Selectable_UpdateSelectionState, "System.Void", VUZ_SELECTABLE_BASE,
                  kMethodAttrFamily);
    // The evaluation steps are registered as private, so subclasses change the look by overriding
    // DoStateTransition.
    VO2ROD_METHOD("EvaluateAndTransitionToSelectionState", Selectable_EvaluateAndTransitionToSelectionState,
                  "System.Void", VUZ_SELECTABLE_BASE, kMethodAttrPrivate);
    VO2ROD_METHOD("InternalEvaluateAndTransitionToSelectionState",
                  Selectable_InternalEvaluateAndTransitionToSelectionState, "System.Void", "System.Boolean",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("OnSetProperty", Selectable_OnSetProperty, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("FindSelectable", Selectable_FindSelectable, "VuruzEngine.UI.Selectable", "VuruzEngine.Vector3", pub);
    VO2ROD_METHOD("GetPointOnRectEdge", Selectable_GetPointOnRectEdge, "VuruzEngine.Vector3",
                  "VuruzEngine.RectTransform,VuruzEngine.Vector2", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("Navigate", Selectable_Navigate, "System.Void",
                  "VuruzEngine.EventSystems.AxisEventData,VuruzEngine.UI.Selectable", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
#undef VUZ_SELECTABLE_POINTER
#undef VUZ_SELECTABLE_BASE
