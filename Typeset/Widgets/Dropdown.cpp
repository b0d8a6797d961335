/*
 * Runs a dropdown: it keeps the options and the chosen index, shows the choice in the caption, and
 * opens a list copied from a template. TYP_Dropdown_Show checks the template through SetupTemplate
 * until that has succeeded once, copies it, adds a row per option, fades the list in and puts a
 * blocker behind it. A row's toggle reports through an ItemChoice object to
 * TYP_Dropdown_OnSelectItem, which sets the value and hides the list. Hiding fades the list out
 * and leaves its removal to a coroutine. The six creation and removal steps are virtual, and
 * callbacks are bound by registered method name, so the tables at the end are part of the
 * behaviour.
 */
#include "Typeset/Widgets/Dropdown.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/Widgets/DropdownListItem.h"
#include "Typeset/Text.h"
#include "Typeset/TextTweens.h"
#include "Typeset/TypesetImage.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/Dropdowns/DropdownBlocker.h"
#include "UI/Dropdowns/DropdownClosing.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/Selectables/Button.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasGroup.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

// The list's closing: one wait in real time, then the list object goes with its items.
struct Typeset_TYP_Dropdown_DelayedDestroyDropdownList
{
    ScriptingObject header;
    int32_t m_State; // 0 before the wait, 1 after it, -1 finished
    // What the coroutine hands to the engine between two steps; get_Current returns it unchanged.
    ScriptingObject* m_Current;
    Typeset_TYP_Dropdown* m_Owner;
    // In seconds. StartClosing sets it to the fade time, so the list is not removed before it has
    // faded out.
    float m_Delay;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Dropdown_DelayedDestroyDropdownList);

// What an item's toggle calls when it changes: the dropdown and that toggle.
struct Typeset_TYP_Dropdown_ItemChoice
{
    // The toggle's event passes only a bool, which does not say which row changed, so each
    // listening row gets an object of this type that remembers it.
    ScriptingObject header;
    Typeset_TYP_Dropdown* m_Owner;
    VuruzEngine_UI_Toggle* m_Toggle;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Dropdown_ItemChoice);

namespace
{
typedef Typeset_TYP_Dropdown Dropdown;
typedef Typeset_TYP_Dropdown_OptionData Option;
typedef Typeset_TYP_Dropdown_ListItem Item;
typedef Typeset_TYP_Dropdown_DelayedDestroyDropdownList Closing;
typedef Typeset_TYP_Dropdown_ItemChoice Choice;
typedef VuruzEngine_RectTransform Rect;
typedef VuruzEngine_Vector2 Vec2;

constexpr const char* kListName = "Dropdown List";
constexpr const char* kItemPrefix = "Item ";
constexpr const char* kItemSeparator = ": ";
// Given to the template's own canvas, so the open list sorts above canvases with a lower order.
constexpr int32_t kListSortingOrder = 30000;
// Used both for the fades and for the wait before the list is removed; the two have to agree.
constexpr float kFadeSeconds = 0.15f;
constexpr int32_t kNavigationExplicit = 4;

constexpr const char* kNoTemplate = "The dropdown template is not assigned. The template needs to be assigned and "
                                    "must have a child GameObject with a Toggle component serving as the item.";
constexpr const char* kNoItemToggle = "The dropdown template is not valid. The template must have a child "
                                      "GameObject with a Toggle component serving as the item.";
constexpr const char* kItemParentNotRect = "The dropdown template is not valid. The child GameObject with a Toggle "
                                           "component (the item) must have a RectTransform on its parent.";
constexpr const char* kItemTextOutside = "The dropdown template is not valid. The Item Text must be on the item "
                                         "GameObject or children of it.";
constexpr const char* kItemImageOutside = "The dropdown template is not valid. The Item Image must be on the item "
                                          "GameObject or children of it.";

// Unchecked, as are the casts below: the pointer must be to an object that begins with the
// scripting object header.
ScriptingObject* Managed(const void* value)
{
    return static_cast<ScriptingObject*>(const_cast<void*>(value));
}

VuruzEngine_Object* EngineObject(const void* value)
{
    return static_cast<VuruzEngine_Object*>(const_cast<void*>(value));
}

VuruzEngine_Transform* TransformOf(const void* component)
{
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(static_cast<VuruzEngine_Component*>(const_cast<void*>(component))));
}

Rect* RectOfObject(VuruzEngine_GameObject* gameObject)
{
    return reinterpret_cast<Rect*>(GameObject_get_transform(gameObject));
}

// Switches the component's whole game object, not just the component.
void SetActive(const void* component, bool active)
{
    GameObject_SetActive(UIGameObjectOf(component), active);
}

void Rename(const void* engineObject, const std::string& name)
{
    EngineObject_set_name(EngineObject(engineObject), scripting_string_new(name.c_str()));
}

// Makes sure the class constructor has run, since s_NoOptionData is null before it. Dropdown_cctor
// reads the statics directly because it is that constructor.
Typeset_TYP_Dropdown_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_Dropdown));
    return VO2ROD_STATICS(Typeset_TYP_Dropdown);
}

void Dropdown_cctor()
{
    // One shared option without text or sprite, which TYP_Dropdown_RefreshShownValue shows when
    // the list of options is empty.
    VO2ROD_STATICS(Typeset_TYP_Dropdown)->s_NoOptionData = TYP_OptionData_New(nullptr, nullptr);
}

void DropdownEvent_ctor(Typeset_TYP_Dropdown_DropdownEvent* self)
{
    VuruzEventOf_ctor<int32_t>(&self->base);
}

// Two steps: the dropdown holds a serialised OptionList object, and that holds the actual list.
// Neither is checked for null; the constructor and the options setter see to it that both exist.
TYP_DropdownOptions* Options(Dropdown* self)
{
    return self->m_Options->m_Options;
}

int32_t Count(Dropdown* self)
{
    return List_get_Count(Options(self));
}

// Shown exactly while it has a sprite.
void ShowImage(VuruzEngine_UI_Image* image, VuruzEngine_Sprite* sprite)
{
    Image_set_sprite(image, sprite);
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(image), UIExists(sprite));
}

// Finds the method by name and parameter count in the class's registered table. "Hide", "SetAlpha"
// and "Invoke" therefore have to stay registered under these names; a mismatch shows up only at
// run time, not when compiling.
System_MulticastDelegate* Bound(ScriptingObject* target, ScriptingClass* owner, const char* method, int parameters,
                                ScriptingClass* delegateClass)
{
    return ManagedDelegate::Create(delegateClass, target,
                                   scripting_class_get_method_from_name(owner, method, parameters));
}

// The six list hooks go through their slots, so that a derived dropdown's own answer. Each call site
// keeps its own method record.
#define TYP_DROPDOWN_HOOK(Name, R, A)                                                                                  \
    R Call##Name(Dropdown* self, A argument)                                                                           \
    {                                                                                                                  \
        typedef R (*Fn)(Dropdown*, A);                                                                                 \
        return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(Typeset_TYP_Dropdown), #Name, 1)(self, argument);                     \
    }
// Each line makes a function such as CallCreateBlocker, which looks up the slot by the bare name
// and one parameter. The names must match the hook rows in the class table. Code in this unit
// calls the Call version, since the plain function would pass over an override.
TYP_DROPDOWN_HOOK(CreateBlocker, VuruzEngine_GameObject*, VuruzEngine_Canvas*)
TYP_DROPDOWN_HOOK(DestroyBlocker, void, VuruzEngine_GameObject*)
TYP_DROPDOWN_HOOK(CreateDropdownList, VuruzEngine_GameObject*, VuruzEngine_GameObject*)
TYP_DROPDOWN_HOOK(DestroyDropdownList, void, VuruzEngine_GameObject*)
TYP_DROPDOWN_HOOK(CreateItem, Item*, Item*)
TYP_DROPDOWN_HOOK(DestroyItem, void, Item*)
#undef TYP_DROPDOWN_HOOK

VuruzEngine_Canvas* CanvasOn(VuruzEngine_GameObject* gameObject)
{
    return ComponentOfClass<VuruzEngine_Canvas>(gameObject, VO2ROD_CLASS(VuruzEngine_Canvas));
}

VuruzEngine_CanvasGroup* GroupOn(VuruzEngine_GameObject* gameObject)
{
    return ComponentOfClass<VuruzEngine_CanvasGroup>(gameObject, VO2ROD_CLASS(VuruzEngine_CanvasGroup));
}

// Needs the open list, whose canvas it passes on, so it can run only once m_DropdownList is set. A
// click on the blocker, that is, anywhere outside the list, calls Hide.
VuruzEngine_GameObject* CreateBlocker(Dropdown* self, VuruzEngine_Canvas* rootCanvas)
{
    VuruzEngine_UI_Button* button = nullptr;
    VuruzEngine_GameObject* blocker = DropdownBlocker_New(rootCanvas, CanvasOn(self->m_DropdownList), &button);
    VuruzEvent_AddListener(&Button_get_onClick(button)->base,
                           reinterpret_cast<VuruzEngine_Events_EventCallback*>(
                               Bound(Managed(self), VO2ROD_CLASS(Typeset_TYP_Dropdown),
                                     "Hide", 0, VO2ROD_CLASS(VuruzEngine_Events_EventCallback))));
    return blocker;
}

// Serves as the default for two hooks, DestroyBlocker and DestroyDropdownList. The dropdown is not
// used, but the slots' signature passes it.
void DestroyGameObject(Dropdown*, VuruzEngine_GameObject* gameObject)
{
    EngineObject_Destroy(EngineObject(gameObject));
}

// The copy carries what SetupTemplate added to the template: the canvas, raycaster, group and the
// ListItem with its references.
VuruzEngine_GameObject* CreateDropdownList(Dropdown*, VuruzEngine_GameObject* templateObject)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(EngineObject_Instantiate(EngineObject(templateObject)));
}

// Copying a component copies its whole game object; the result is the ListItem on the new object.
Item* CreateItem(Dropdown*, Item* itemTemplate)
{
    return reinterpret_cast<Item*>(EngineObject_Instantiate(EngineObject(itemTemplate)));
}

// The items are children of the list and go with it.
void DestroyItem(Dropdown*, Item*) {}

// Called by the tween for every step. The list can be gone by then, so it is looked up and checked
// anew each time.
void SetAlpha(Dropdown* self, float alpha)
{
    if (UIExists(self->m_DropdownList))
        CanvasGroup_set_alpha(GroupOn(self->m_DropdownList), alpha);
}

void AlphaFadeListBetween(Dropdown* self, float duration, float start, float end)
{
    // Nothing to animate, so no tween starts.
    if (Mathf_Approximately(start, end))
        return;
    Typeset_FloatTween tween{};
    tween.value.m_Duration = duration;
    tween.value.m_StartValue = start;
    tween.value.m_TargetValue = end;
    // Keeps the fade running while the game's time scale is 0, as in a pause menu, in step with
    // the closing wait, which is in real time too.
    tween.value.m_IgnoreTimeScale = true;
    TextFloatTween_AddChangedListener(
        tween, reinterpret_cast<VuruzEngine_Events_EventCallback_1<float>*>(
                   Bound(Managed(self), VO2ROD_CLASS(Typeset_TYP_Dropdown), "SetAlpha", 1,
                         EventCallbackRecords<float>::Class())));
    TweenRunner_StartTween(self->m_AlphaTweenRunner, tween);
}

// Starts from the alpha the list has now, so closing during the opening fade goes on from there,
// for instance from 0.4 down to 0, without a jump to full opacity.
void AlphaFadeList(Dropdown* self, float duration, float alpha)
{
    if (UIExists(self->m_DropdownList))
        AlphaFadeListBetween(self, duration, CanvasGroup_get_alpha(GroupOn(self->m_DropdownList)), alpha);
}

// The first failed check of the template's item, or null when the template is usable.
const char* TemplateFault(Dropdown* self, VuruzEngine_UI_Toggle* toggle)
{
    // The item must lie below the template's root. A toggle on the root itself would make the
    // whole template the row, with no content object to hold the copies.
    if (!UIExists(toggle) || TransformOf(toggle) == &self->m_Template->base)
        return kNoItemToggle;
    VuruzEngine_Transform* item = TransformOf(toggle);
    VuruzEngine_Transform* parent = Transform_get_parent(item);
    // TYP_Dropdown_Show casts this parent to a RectTransform without a check and resizes it as the
    // content.
    if (!UIExists(parent) || EngineObject_AsType(Managed(parent), VO2ROD_CLASS(VuruzEngine_RectTransform)) == nullptr)
        return kItemParentNotRect;
    // An unassigned text or image is fine, but an assigned one has to be inside the item, or the
    // row copies would not contain one of their own.
    if (UIExists(self->m_ItemText) && !Transform_IsChildOf(TransformOf(self->m_ItemText), item))
        return kItemTextOutside;
    if (UIExists(self->m_ItemImage) && !Transform_IsChildOf(TransformOf(self->m_ItemImage), item))
        return kItemImageOutside;
    return nullptr;
}

// Turns the template into something that can be copied as a list. It runs from TYP_Dropdown_Show
// while validTemplate is false, so after a fault the next attempt checks again, and after a
// success the ListItem is not added a second time.
void SetupTemplate(Dropdown* self)
{
    // Cleared first, so that the early returns leave the dropdown marked as not ready.
    self->validTemplate = false;
    if (!UIExists(self->m_Template))
    {
        Debug_LogErrorWithContext(Managed(scripting_string_new(kNoTemplate)), Managed(self));
        return;
    }
    VuruzEngine_GameObject* templateObject = UIGameObjectOf(self->m_Template);
    // The search below passes false for inactive objects and would find no toggle in a hidden
    // template. The paths that follow hide it again.
    GameObject_SetActive(templateObject, true);
    auto* toggle = reinterpret_cast<VuruzEngine_UI_Toggle*>(GameObject_GetComponentInChildren(
        templateObject, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Toggle)), false));
    if (const char* fault = TemplateFault(self, toggle))
    {
        Debug_LogErrorWithContext(Managed(scripting_string_new(fault)), Managed(self->m_Template));
        GameObject_SetActive(templateObject, false);
        return;
    }
    auto* item = AddComponentOfClass<Item>(UIGameObjectOf(toggle), VO2ROD_CLASS(Typeset_TYP_Dropdown_ListItem));
    // References inside a copied hierarchy are redirected to the copy, so these four, set once
    // here, point in each row to that row's own text, image, toggle and rectangle.
    item->m_Text = self->m_ItemText;
    item->m_Image = self->m_ItemImage;
    item->m_Toggle = toggle;
    item->m_RectTransform = reinterpret_cast<Rect*>(TransformOf(toggle));

    // Get-or-add leaves components the template already has in place and only fills the gaps. The
    // canvas sorts on its own, regardless of the canvas above it.
    auto* canvas = GetOrAddComponentOfClass<VuruzEngine_Canvas>(templateObject, VO2ROD_CLASS(VuruzEngine_Canvas));
    Canvas_set_overrideSorting(canvas, true);
    Canvas_set_sortingOrder(canvas, kListSortingOrder);
    // A canvas with its own sorting needs a raycaster beside it, or its rows would receive no
    // clicks.
    GetOrAddComponentOfClass<VuruzEngine_UI_GraphicRaycaster>(templateObject,
                                                              VO2ROD_CLASS(VuruzEngine_UI_GraphicRaycaster));
    // The fade writes its alpha here: SetAlpha looks for this group on the copied list.
    GetOrAddComponentOfClass<VuruzEngine_CanvasGroup>(templateObject, VO2ROD_CLASS(VuruzEngine_CanvasGroup));
    GameObject_SetActive(templateObject, false);
    // Set last, when the steps above are done.
    self->validTemplate = true;
}

// Makes and fills one row and appends it to m_Items. Returns null when the hook made nothing; the
// caller then skips that option.
Item* AddItem(Dropdown* self, Option* option, Item* itemTemplate)
{
    Item* item = CallCreateItem(self, itemTemplate);
    if (!UIExists(item))
        return nullptr;
    // Same parent as the item template, with false to keep the local layout instead of the world
    // position.
    Transform_SetParent(TransformOf(item), Transform_get_parent(TransformOf(itemTemplate)), false);
    SetActive(item, true);
    // The count is taken before the row is added, so the first is "Item 0: Option A", or just
    // "Item 0" when the option has no text.
    std::string name = kItemPrefix + std::to_string(List_get_Count(self->m_Items));
    if (option->m_Text != nullptr)
        name += kItemSeparator + scripting_string_to_utf8(option->m_Text);
    Rename(UIGameObjectOf(item), name);
    // The copy takes over the template's state, which may be on. TYP_Dropdown_Show sets the real
    // state afterwards.
    if (UIExists(item->m_Toggle))
        Toggle_set_isOn(item->m_Toggle, false);
    if (UIExists(item->m_Text))
        TYP_Text_set_text(item->m_Text, option->m_Text);
    if (UIExists(item->m_Image))
        ShowImage(item->m_Image, option->m_Image);
    List_Add(self->m_Items, item);
    return item;
}

// Has to be called after the row's initial state is set, or setting it would count as a choice and
// close the list while it is being built. The delegate's target keeps the choice object alive.
void ListenToItem(Dropdown* self, VuruzEngine_UI_Toggle* toggle)
{
    auto* choice = vo2rod_collections::NewObject<Choice>(VO2ROD_CLASS(Typeset_TYP_Dropdown_ItemChoice));
    choice->m_Owner = self;
    choice->m_Toggle = toggle;
    VuruzEventOf_AddListener<bool>(&toggle->onValueChanged->base,
                                   reinterpret_cast<VuruzEngine_Events_EventCallback_1<bool>*>(
                                       Bound(&choice->header, VO2ROD_CLASS(Typeset_TYP_Dropdown_ItemChoice), "Invoke",
                                             1, EventCallbackRecords<bool>::Class())));
}

// Keyboard moves follow the list order; the targets not set here keep their values.
void ChainNavigation(VuruzEngine_UI_Toggle* previous, VuruzEngine_UI_Toggle* next)
{
    // The navigation is a value, so it is copied, changed and written back through the setter.
    // Rows in the middle are handled twice: of A, B and C, B first gets A as its up and left
    // target, then C as down and right, and the second write keeps the first pair.
    VuruzEngine_UI_Navigation above = previous->base.m_Navigation;
    above.m_Mode = kNavigationExplicit;
    above.m_SelectOnDown = &next->base;
    above.m_SelectOnRight = &next->base;
    Selectable_set_navigation(&previous->base, above);
    VuruzEngine_UI_Navigation below = next->base.m_Navigation;
    below.m_Mode = kNavigationExplicit;
    below.m_SelectOnUp = &previous->base;
    below.m_SelectOnLeft = &previous->base;
    Selectable_set_navigation(&next->base, below);
}

// Mirrors the list on each axis where a corner falls outside the root canvas's rectangle.
void KeepOnScreen(Rect* list, VuruzEngine_Canvas* rootCanvas)
{
    // Takes the four corners from world space into the root canvas's local space, where they can
    // be compared with its rectangle. The list must have its parent and final height before this
    // is called.
    ScriptingArray* corners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
    RectTransform_GetWorldCorners(list, corners);
    const VuruzEngine_Vector3* world = vo2rod_collections::Elements<VuruzEngine_Vector3>(corners);
    auto* canvasRect = reinterpret_cast<Rect*>(TransformOf(rootCanvas));
    const VuruzEngine_Rect bounds = RectTransform_get_rect(canvasRect);
    VuruzEngine_Vector3 local[4];
    for (int i = 0; i < 4; ++i)
        local[i] = Transform_InverseTransformPoint(&canvasRect->base, world[i]);
    for (int axis = 0; axis < 2; ++axis)
    {
        // Axis 0 is x, axis 1 is y. With a canvas from -300 to 300 in y and a list corner at -340,
        // y counts as outside and the list is flipped to open upwards. A corner exactly on the
        // edge is still inside.
        const float low = axis == 0 ? bounds.x : bounds.y;
        const float high = low + (axis == 0 ? bounds.width : bounds.height);
        bool outside = false;
        for (const VuruzEngine_Vector3& corner : local)
        {
            const float at = axis == 0 ? corner.x : corner.y;
            // One corner is enough; the flag is kept for the rest of the axis.
            outside = outside || at < low || at > high;
        }
        if (outside)
            RectTransformUtility_FlipLayoutOnAxis(list, axis, false, false);
    }
}

// The coroutine runs on the dropdown, not on the list it is going to remove, so the dropdown must
// be active.
void StartClosing(Dropdown* self)
{
    auto* closing = vo2rod_collections::NewObject<Closing>(VO2ROD_CLASS(Typeset_TYP_Dropdown_DelayedDestroyDropdownList));
    closing->m_Owner = self;
    closing->m_Delay = kFadeSeconds;
    MonoBehaviour_StartCoroutine(&self->base.base.base, &closing->header);
}

bool Closing_MoveNext(Closing* self)
{
    // The steps are in a shared routine that advances m_State and m_Current through these
    // pointers. It gets the list as a member pointer and the two removal hooks in their virtual
    // form, so overrides are respected.
    return DropdownClosing_MoveNext(&self->m_State, &self->m_Current, self->m_Delay, self->m_Owner,
                                    &Dropdown::m_DropdownList, CallDestroyItem, CallDestroyDropdownList);
}

ScriptingObject* Closing_get_Current(Closing* self)
{
    return self->m_Current;
}

void Closing_Reset(Closing*)
{
    // An iterator runs only once; restarting it is refused, as is usual for coroutine enumerators.
    RaiseCorlibException("System", "NotSupportedException", nullptr);
}

void Closing_Dispose(Closing* self)
{
    self->m_State = -1;
}

// The new state is ignored: TYP_Dropdown_OnSelectItem asks the toggle itself.
void Choice_Invoke(Choice* self, bool)
{
    TYP_Dropdown_OnSelectItem(self->m_Owner, self->m_Toggle);
}

// The generated names, such as get_template, are the ones TYP_DROPDOWN_PROPERTY pastes together in
// the class table, so the two lists have to agree.
#define TYP_DROPDOWN_GETTER(Name, Field, Type)                                                                         \
    Type* get_##Name(Dropdown* self)                                                                                   \
    {                                                                                                                  \
        return self->Field;                                                                                            \
    }
TYP_DROPDOWN_GETTER(template, m_Template, Rect)
TYP_DROPDOWN_GETTER(captionText, m_CaptionText, Typeset_TYP_Text)
TYP_DROPDOWN_GETTER(captionImage, m_CaptionImage, VuruzEngine_UI_Image)
TYP_DROPDOWN_GETTER(itemText, m_ItemText, Typeset_TYP_Text)
TYP_DROPDOWN_GETTER(itemImage, m_ItemImage, VuruzEngine_UI_Image)
TYP_DROPDOWN_GETTER(onValueChanged, m_OnValueChanged, Typeset_TYP_Dropdown_DropdownEvent)
#undef TYP_DROPDOWN_GETTER

void set_onValueChanged(Dropdown* self, Typeset_TYP_Dropdown_DropdownEvent* value)
{
    // No refresh, unlike the other setters: the caption does not depend on the event.
    self->m_OnValueChanged = value;
}

// The list instances the option adders take exist once compiled code names them.
[[maybe_unused]] ScriptingClass* InstantiateOptionSources()
{
    ListRecords<ScriptingString*>::ListClass();
    ListRecords<VuruzEngine_Sprite*>::ListClass();
    return ListRecords<Item*>::ListClass();
}
} // namespace

void TYP_Dropdown_ctor(Typeset_TYP_Dropdown* self)
{
    // Options, event and row list are made here, so the other methods can use them without null
    // checks. The tween runner comes later, in Awake.
    self->m_Options = TYP_OptionList_New();
    auto* event = vo2rod_collections::NewObject<Typeset_TYP_Dropdown_DropdownEvent>(
        VO2ROD_CLASS(Typeset_TYP_Dropdown_DropdownEvent));
    DropdownEvent_ctor(event);
    self->m_OnValueChanged = event;
    self->m_Items = List_New<Item*>();
    Selectable_ctor(&self->base);
}

void TYP_Dropdown_set_template(Typeset_TYP_Dropdown* self, VuruzEngine_RectTransform* value)
{
    self->m_Template = value;
    TYP_Dropdown_RefreshShownValue(self);
}

// A newly assigned caption knows nothing of the current choice, so it is filled at once.
void TYP_Dropdown_set_captionText(Typeset_TYP_Dropdown* self, Typeset_TYP_Text* value)
{
    self->m_CaptionText = value;
    TYP_Dropdown_RefreshShownValue(self);
}

void TYP_Dropdown_set_captionImage(Typeset_TYP_Dropdown* self, VuruzEngine_UI_Image* value)
{
    self->m_CaptionImage = value;
    TYP_Dropdown_RefreshShownValue(self);
}

void TYP_Dropdown_set_itemText(Typeset_TYP_Dropdown* self, Typeset_TYP_Text* value)
{
    self->m_ItemText = value;
    TYP_Dropdown_RefreshShownValue(self);
}

void TYP_Dropdown_set_itemImage(Typeset_TYP_Dropdown* self, VuruzEngine_UI_Image* value)
{
    self->m_ItemImage = value;
    TYP_Dropdown_RefreshShownValue(self);
}

TYP_DropdownOptions* TYP_Dropdown_get_options(Typeset_TYP_Dropdown* self)
{
    return Options(self);
}

// Null becomes an empty list, which keeps Count and the loops valid. The given list is held by
// reference: later changes made directly to it show in the caption only after a refresh.
void TYP_Dropdown_set_options(Typeset_TYP_Dropdown* self, TYP_DropdownOptions* value)
{
    self->m_Options->m_Options = value != nullptr ? value : List_New<Option*>();
    TYP_Dropdown_RefreshShownValue(self);
}

int32_t TYP_Dropdown_get_value(Typeset_TYP_Dropdown* self)
{
    return self->m_Value;
}

// Clamps to the options, updates the caption and then raises the event. With three options, -1
// becomes 0 and 7 becomes 2.
void TYP_Dropdown_set_value(Typeset_TYP_Dropdown* self, int32_t value)
{
    // Without options there is no index to clamp to, in play or not.
    if (Count(self) == 0)
        return;
    // In play an unchanged value raises no event. The comparison comes before the clamping: at
    // value 2 of three options, setting 7 passes it, clamps to 2 and raises the event.
    if (Application_get_isPlaying() && value == self->m_Value)
        return;
    self->m_Value = value < 0 ? 0 : (value >= Count(self) ? Count(self) - 1 : value);
    TYP_Dropdown_RefreshShownValue(self);
    // Raised last, so that listeners find the new value and caption in place.
    VuruzEventOf_Invoke<int32_t>(&self->m_OnValueChanged->base, self->m_Value);
}

// The option objects themselves are appended, not copies, so a later change to one affects both
// lists. A null argument adds nothing, but the caption is still refreshed.
void TYP_Dropdown_AddOptions(Typeset_TYP_Dropdown* self, TYP_DropdownOptions* options)
{
    for (int32_t i = 0; options != nullptr && i < List_get_Count(options); ++i)
        List_Add(Options(self), List_get_Item(options, i));
    TYP_Dropdown_RefreshShownValue(self);
}

// Wraps each string in a new option without a sprite; the sprite version below does the reverse.
void TYP_Dropdown_AddTextOptions(Typeset_TYP_Dropdown* self, ManagedList<ScriptingString*>* options)
{
    for (int32_t i = 0; options != nullptr && i < List_get_Count(options); ++i)
        List_Add(Options(self), TYP_OptionData_New(List_get_Item(options, i), nullptr));
    TYP_Dropdown_RefreshShownValue(self);
}

void TYP_Dropdown_AddSpriteOptions(Typeset_TYP_Dropdown* self, ManagedList<VuruzEngine_Sprite*>* options)
{
    for (int32_t i = 0; options != nullptr && i < List_get_Count(options); ++i)
        List_Add(Options(self), TYP_OptionData_New(nullptr, List_get_Item(options, i)));
    TYP_Dropdown_RefreshShownValue(self);
}

// m_Value keeps its number. The refresh shows the empty option now, and after new options are
// added it clamps that number when reading.
void TYP_Dropdown_ClearOptions(Typeset_TYP_Dropdown* self)
{
    List_Clear(Options(self));
    TYP_Dropdown_RefreshShownValue(self);
}

// Clamps only for display and never writes m_Value: a value of 5 with three options shows index 2
// and stays 5. Raises no event.
void TYP_Dropdown_RefreshShownValue(Typeset_TYP_Dropdown* self)
{
    Option* shown = Statics()->s_NoOptionData;
    if (Count(self) > 0)
    {
        const int32_t last = Count(self) - 1;
        shown = List_get_Item(Options(self), self->m_Value < 0 ? 0 : (self->m_Value > last ? last : self->m_Value));
    }
    // Caption text and image are both optional. A missing text is shown as an empty string, so the
    // previous choice does not remain visible.
    if (UIExists(self->m_CaptionText))
        TYP_Text_set_text(self->m_CaptionText, shown->m_Text != nullptr ? shown->m_Text : scripting_string_new(""));
    if (UIExists(self->m_CaptionImage))
        ShowImage(self->m_CaptionImage, shown->m_Image);
}

bool TYP_Dropdown_IsOpen(Typeset_TYP_Dropdown* self)
{
    // Tests only the reference, so TYP_Dropdown_Show has to clear it wherever it gives up after
    // creating a list.
    return self->m_DropdownList != nullptr;
}

// Builds the list in a fixed order: copy the template, measure the item, add the rows, size the
// content and the list, keep it on screen, place the rows, fade in, and add the blocker. Measuring
// must come before the content is resized, and the early returns put the template back to
// inactive.
void TYP_Dropdown_Show(Typeset_TYP_Dropdown* self)
{
    // While a list exists, also one that is fading out, a further click or submit does nothing.
    if (!UIBehaviour_CallIsActive(self) || !Selectable_CallIsInteractable(&self->base) ||
        UIExists(self->m_DropdownList))
        return;
    if (!self->validTemplate)
    {
        SetupTemplate(self);
        if (!self->validTemplate)
            return;
    }
    auto* rootCanvas = reinterpret_cast<VuruzEngine_Canvas*>(Component_GetComponentInParent(
        reinterpret_cast<VuruzEngine_Component*>(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Canvas))));
    if (!UIExists(rootCanvas))
        return;

    VuruzEngine_GameObject* templateObject = UIGameObjectOf(self->m_Template);
    // Copied while active, so that the copy's item can be found by the search below, which skips
    // inactive objects.
    GameObject_SetActive(templateObject, true);
    self->m_DropdownList = CallCreateDropdownList(self, templateObject);
    if (!UIExists(self->m_DropdownList))
    {
        // A derived hook that makes no list leaves the dropdown closed.
        self->m_DropdownList = nullptr;
        GameObject_SetActive(templateObject, false);
        return;
    }
    Rename(self->m_DropdownList, kListName);
    GameObject_SetActive(self->m_DropdownList, true);
    Rect* list = RectOfObject(self->m_DropdownList);
    // Placed beside the template with its local layout kept, so the list appears where the
    // template was designed.
    Transform_SetParent(&list->base, Transform_get_parent(&self->m_Template->base), false);

    auto* itemTemplate = reinterpret_cast<Item*>(GameObject_GetComponentInChildren(
        self->m_DropdownList, scripting_class_get_type_object(VO2ROD_CLASS(Typeset_TYP_Dropdown_ListItem)), false));
    if (!UIExists(itemTemplate) || !UIExists(itemTemplate->m_RectTransform))
    {
        // A list without its item (a derived hook's own) is not shown half-built.
        CallDestroyDropdownList(self, self->m_DropdownList);
        self->m_DropdownList = nullptr;
        GameObject_SetActive(templateObject, false);
        return;
    }
    // The item's parent is the content that holds the rows and is resized; SetupTemplate made sure
    // the template's is a RectTransform.
    auto* content = reinterpret_cast<Rect*>(Transform_get_parent(&itemTemplate->m_RectTransform->base));
    SetActive(itemTemplate->m_RectTransform, true);

    const VuruzEngine_Rect c = RectTransform_get_rect(content);
    const VuruzEngine_Rect r = RectTransform_get_rect(itemTemplate->m_RectTransform);
    const VuruzEngine_Vector3 at = Transform_get_localPosition(&itemTemplate->m_RectTransform->base);
    // The item's distance from the content's lower left and upper right corners. With the default
    // controls, the content spans y -28 to 0 and the item is centred at -14 with a height of 20,
    // so offsetMin.y is -10 + 28 - 14 = 4 and offsetMax.y is 10 - 0 - 14 = -4: a margin of 4 below
    // and above.
    const Vec2 offsetMin{r.x - c.x + at.x, r.y - c.y + at.y};
    const Vec2 offsetMax{(r.x + r.width) - (c.x + c.width) + at.x, (r.y + r.height) - (c.y + c.height) + at.y};
    const float itemHeight = r.height;

    // Drops the rows of the previous opening, whose objects went with their list.
    List_Clear(self->m_Items);
    VuruzEngine_UI_Toggle* previous = nullptr;
    for (int32_t i = 0; i < Count(self); ++i)
    {
        Item* item = AddItem(self, List_get_Item(Options(self), i), itemTemplate);
        if (item == nullptr)
            continue;
        VuruzEngine_UI_Toggle* toggle = item->m_Toggle;
        // State first, listener second; see ListenToItem.
        Toggle_set_isOn(toggle, i == self->m_Value);
        ListenToItem(self, toggle);
        // The chosen row takes the selection, so keyboard moves start from it.
        if (Toggle_get_isOn(toggle))
            Selectable_Select(&toggle->base);
        if (previous != nullptr)
            ChainNavigation(previous, toggle);
        previous = toggle;
    }

    // Counts the rows made, not the options, so that options skipped by the hook leave no gap.
    const int32_t n = List_get_Count(self->m_Items);
    // Margins plus rows: three rows of 20 give 4 + 60 + 4 = 68.
    RectTransform_set_sizeDelta(content, Vec2{RectTransform_get_sizeDelta(content).x,
                                              offsetMin.y + itemHeight * static_cast<float>(n) - offsetMax.y});
    // A list taller than its content shrinks to it.
    const float extra = RectTransform_get_rect(list).height - RectTransform_get_rect(content).height;
    // With a content of 68 a list of 150 loses 82 and ends at 68. Eight rows need 168, so the list
    // stays at 150 and scrolls.
    if (extra > 0.0f)
    {
        const Vec2 size = RectTransform_get_sizeDelta(list);
        RectTransform_set_sizeDelta(list, Vec2{size.x, size.y - extra});
    }
    // Only now is the height final, which decides whether the list fits on the screen.
    KeepOnScreen(list, rootCanvas);

    // Laid out from the bottom: the first option stands at the top.
    for (int32_t i = 0; i < n; ++i)
    {
        Rect* rect = List_get_Item(self->m_Items, i)->m_RectTransform;
        // Vertical anchors go to the content's bottom edge, so y below is measured from there; the
        // horizontal layout stays as designed.
        RectTransform_set_anchorMin(rect, Vec2{RectTransform_get_anchorMin(rect).x, 0.0f});
        RectTransform_set_anchorMax(rect, Vec2{RectTransform_get_anchorMax(rect).x, 0.0f});
        // The pivot share moves from the row's lower edge to its pivot. With three rows of 20, a
        // margin of 4 and a pivot of 0.5, the first row is at 4 + 40 + 10 = 54 and the last at 14.
        const float y = offsetMin.y + itemHeight * static_cast<float>(n - 1 - i) +
                        itemHeight * RectTransform_get_pivot(rect).y;
        RectTransform_set_anchoredPosition(rect, Vec2{RectTransform_get_anchoredPosition(rect).x, y});
        RectTransform_set_sizeDelta(rect, Vec2{RectTransform_get_sizeDelta(rect).x, itemHeight});
    }

    AlphaFadeListBetween(self, kFadeSeconds, 0.0f, 1.0f);
    GameObject_SetActive(templateObject, false);
    // Hidden but not removed: it remains the content's first child, which
    // TYP_Dropdown_OnSelectItem counts on.
    SetActive(itemTemplate, false);
    // Last, because the default hook reads the canvas of the finished list.
    self->m_Blocker = CallCreateBlocker(self, rootCanvas);
}

// Can be called when nothing is open: the two checks skip the list and the blocker, and only the
// selection changes.
void TYP_Dropdown_Hide(Typeset_TYP_Dropdown* self)
{
    if (UIExists(self->m_DropdownList))
    {
        AlphaFadeList(self, kFadeSeconds, 0.0f);
        // An inactive dropdown runs no routine: its list stays, faded, until it is active again.
        if (UIBehaviour_CallIsActive(self))
            StartClosing(self);
    }
    // The blocker goes at once, without waiting for the fade, so the rest of the screen can be
    // clicked again straight away.
    if (UIExists(self->m_Blocker))
        CallDestroyBlocker(self, self->m_Blocker);
    self->m_Blocker = nullptr;
    // Returns the selection to the dropdown, since the row that had it is about to disappear.
    Selectable_Select(&self->base);
}

// Derives the option from the row's place among its siblings. With the children template, A, B and
// C, a click on B finds sibling 2 and gives index 1.
void TYP_Dropdown_OnSelectItem(Typeset_TYP_Dropdown* self, VuruzEngine_UI_Toggle* toggle)
{
    // A click on the chosen item switched it off; it stays on.
    if (!Toggle_get_isOn(toggle))
        Toggle_set_isOn(toggle, true);
    VuruzEngine_Transform* item = TransformOf(toggle);
    VuruzEngine_Transform* parent = Transform_get_parent(item);
    int32_t sibling = -1;
    for (int32_t i = 0; parent != nullptr && i < Transform_get_childCount(parent); ++i)
        if (Transform_GetChild(parent, i) == item)
            sibling = i;
    // The content's first child is the inactive item template.
    const int32_t index = sibling - 1;
    // Stops for a toggle that was not found, which gives -2, and for the item template itself,
    // which gives -1.
    if (index < 0)
        return;
    // The value's listeners run before the list starts to close. Choosing the current option again
    // raises no event in play, but still closes the list.
    TYP_Dropdown_set_value(self, index);
    TYP_Dropdown_Hide(self);
}

void TYP_Dropdown_Awake(Typeset_TYP_Dropdown* self)
{
    // The runner needs a component to run its coroutines on, and the fades need the runner, so
    // this must come before the first opening.
    self->m_AlphaTweenRunner = TweenRunner_New<Typeset_FloatTween>();
    TweenRunner_Init(self->m_AlphaTweenRunner, &self->base.base.base);
    // An image without a sprite would show as a plain rectangle, so it is switched off until a
    // choice brings one.
    if (UIExists(self->m_CaptionImage))
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self->m_CaptionImage),
                              UIExists(Image_get_sprite(self->m_CaptionImage)));
    if (UIExists(self->m_Template))
        SetActive(self->m_Template, false);
}

void TYP_Dropdown_OnPointerClick(Typeset_TYP_Dropdown* self, VuruzEngine_EventSystems_PointerEventData*)
{
    TYP_Dropdown_Show(self);
}

void TYP_Dropdown_OnSubmit(Typeset_TYP_Dropdown* self, VuruzEngine_EventSystems_BaseEventData*)
{
    TYP_Dropdown_Show(self);
}

void TYP_Dropdown_OnCancel(Typeset_TYP_Dropdown* self, VuruzEngine_EventSystems_BaseEventData*)
{
    TYP_Dropdown_Hide(self);
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_Dropdown_DropdownEvent, VUZ_TYPESET_IMAGE, "", "DropdownEvent",
                   &VuruzEventRecords<int32_t>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_Dropdown));
    VO2ROD_METHOD(".ctor", DropdownEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Typeset_TYP_Dropdown_DelayedDestroyDropdownList, VUZ_TYPESET_IMAGE, "", "DelayedDestroyDropdownList",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_Dropdown));
    // The engine drives a coroutine through IEnumerator, which is why the members below are
    // virtual and keep these names.
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_State, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Current, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Owner, "Typeset.TYP_Dropdown", kFieldAttrPublic);
    VO2ROD_FIELD(m_Delay, "System.Single", kFieldAttrPublic);
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("MoveNext", Closing_MoveNext, "System.Boolean", "", member);
    VO2ROD_METHOD("get_Current", Closing_get_Current, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", Closing_Reset, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", Closing_Dispose, "System.Void", "", member);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Typeset_TYP_Dropdown_ItemChoice, VUZ_TYPESET_IMAGE, "", "ItemChoice", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_Dropdown));
    VO2ROD_FIELD(m_Owner, "Typeset.TYP_Dropdown", kFieldAttrPublic);
    VO2ROD_FIELD(m_Toggle, "VuruzEngine.UI.Toggle", kFieldAttrPublic);
    // ListenToItem looks this method up by its name and single parameter.
    VO2ROD_METHOD("Invoke", Choice_Invoke, "System.Void", "System.Boolean", kMethodAttrPublic);
VO2ROD_CLASS_END()

#define TYP_DROPDOWN "Typeset.TYP_Dropdown"
VO2ROD_CLASS_BEGIN(Typeset_TYP_Dropdown, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Dropdown",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    // The event system finds the handlers through these interfaces; without them a click, submit
    // or cancel would not reach the dropdown.
    builder.Interface("VuruzEngine.EventSystems.ISubmitHandler");
    builder.Interface("VuruzEngine.EventSystems.ICancelHandler");
// The attribute call follows its field directly, since it names no field itself. The member names
// are also the keys of saved scenes and prefabs, so renaming one loses the stored values.
#define TYP_SERIALIZED(member, type)                                                                                   \
    VO2ROD_FIELD(member, type, kFieldAttrPrivate);                                                                     \
    builder.FieldAttribute("VuruzEngine.SerializeField");
    TYP_SERIALIZED(m_Template, "VuruzEngine.RectTransform")
    TYP_SERIALIZED(m_CaptionText, "Typeset.TYP_Text")
    TYP_SERIALIZED(m_CaptionImage, "VuruzEngine.UI.Image")
    TYP_SERIALIZED(m_ItemText, "Typeset.TYP_Text")
    TYP_SERIALIZED(m_ItemImage, "VuruzEngine.UI.Image")
    TYP_SERIALIZED(m_Value, "System.Int32")
    TYP_SERIALIZED(m_Options, TYP_DROPDOWN "/OptionList")
    TYP_SERIALIZED(m_OnValueChanged, TYP_DROPDOWN "/DropdownEvent")
#undef TYP_SERIALIZED
    const uint32_t transient = kFieldAttrPrivate | kFieldAttrNotSerialized;
    // State of a running dropdown that is not saved. validTemplate is among it, so a loaded
    // dropdown checks its template anew.
    VO2ROD_FIELD(m_DropdownList, "VuruzEngine.GameObject", transient);
    VO2ROD_FIELD(m_Blocker, "VuruzEngine.GameObject", transient);
    VO2ROD_FIELD(m_Items, "System.Collections.Generic.List`1<" TYP_DROPDOWN "/ListItem>", transient);
    VO2ROD_FIELD(m_AlphaTweenRunner, "Typeset.TweenRunner`1<Typeset.FloatTween>", transient);
    VO2ROD_FIELD(validTemplate, "System.Boolean", transient);
    typedef Typeset_TYP_Dropdown_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_NoOptionData, TYP_DROPDOWN "/OptionData", kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&Dropdown_cctor);

    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    // A new slot that derived classes can override; the Call functions go through it.
    const uint32_t hook = kMethodAttrFamily | kMethodAttrVirtual | kMethodAttrNewSlot;
    const uint32_t handler = pub | kMethodAttrVirtual | kMethodAttrNewSlot;
    const char* const optionList = "System.Collections.Generic.List`1<" TYP_DROPDOWN "/OptionData>";
    VO2ROD_METHOD(".ctor", TYP_Dropdown_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
#define TYP_DROPDOWN_PROPERTY(Name, Type)                                                                              \
    VO2ROD_METHOD("get_" #Name, get_##Name, Type, "", prop);                                                           \
    VO2ROD_METHOD("set_" #Name, TYP_Dropdown_set_##Name, "System.Void", Type, prop);
    TYP_DROPDOWN_PROPERTY(template, "VuruzEngine.RectTransform")
    TYP_DROPDOWN_PROPERTY(captionText, "Typeset.TYP_Text")
    TYP_DROPDOWN_PROPERTY(captionImage, "VuruzEngine.UI.Image")
    TYP_DROPDOWN_PROPERTY(itemText, "Typeset.TYP_Text")
    TYP_DROPDOWN_PROPERTY(itemImage, "VuruzEngine.UI.Image")
#undef TYP_DROPDOWN_PROPERTY
    VO2ROD_METHOD("get_options", TYP_Dropdown_get_options, optionList, "", prop);
    VO2ROD_METHOD("set_options", TYP_Dropdown_set_options, "System.Void", optionList, prop);
    VO2ROD_METHOD("get_onValueChanged", get_onValueChanged, TYP_DROPDOWN "/DropdownEvent", "", prop);
    VO2ROD_METHOD("set_onValueChanged", set_onValueChanged, "System.Void", TYP_DROPDOWN "/DropdownEvent", prop);
    VO2ROD_METHOD("get_value", TYP_Dropdown_get_value, "System.Int32", "", prop);
    VO2ROD_METHOD("set_value", TYP_Dropdown_set_value, "System.Void", "System.Int32", prop);
    // Three methods share this name and parameter count and differ only in the list's element
    // type. A lookup by name and count, as in Bound, could not tell them apart.
    VO2ROD_METHOD("AddOptions", TYP_Dropdown_AddOptions, "System.Void", optionList, pub);
    VO2ROD_METHOD("AddOptions", TYP_Dropdown_AddTextOptions, "System.Void",
                  "System.Collections.Generic.List`1<System.String>", pub);
    VO2ROD_METHOD("AddOptions", TYP_Dropdown_AddSpriteOptions, "System.Void",
                  "System.Collections.Generic.List`1<VuruzEngine.Sprite>", pub);
    VO2ROD_METHOD("ClearOptions", TYP_Dropdown_ClearOptions, "System.Void", "", pub);
    VO2ROD_METHOD("RefreshShownValue", TYP_Dropdown_RefreshShownValue, "System.Void", "", pub);
    VO2ROD_METHOD("IsOpen", TYP_Dropdown_IsOpen, "System.Boolean", "", pub);
    VO2ROD_METHOD("Show", TYP_Dropdown_Show, "System.Void", "", pub);
    VO2ROD_METHOD("Hide", TYP_Dropdown_Hide, "System.Void", "", pub);
    VO2ROD_METHOD("AlphaFadeList", AlphaFadeList, "System.Void", "System.Single,System.Single", kMethodAttrPrivate);
    VO2ROD_METHOD("AlphaFadeList", AlphaFadeListBetween, "System.Void", "System.Single,System.Single,System.Single",
                  kMethodAttrPrivate);
    // Private to scripts, but the fade binds it by this name.
    VO2ROD_METHOD("SetAlpha", SetAlpha, "System.Void", "System.Single", kMethodAttrPrivate);
    VO2ROD_METHOD("OnSelectItem", TYP_Dropdown_OnSelectItem, "System.Void", "VuruzEngine.UI.Toggle",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("Awake", TYP_Dropdown_Awake, "System.Void", "", message);
    VO2ROD_METHOD("OnPointerClick", TYP_Dropdown_OnPointerClick, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", handler);
    VO2ROD_METHOD("OnSubmit", TYP_Dropdown_OnSubmit, "System.Void", "VuruzEngine.EventSystems.BaseEventData", handler);
    VO2ROD_METHOD("OnCancel", TYP_Dropdown_OnCancel, "System.Void", "VuruzEngine.EventSystems.BaseEventData", handler);
    // The hooks are registered with the plain functions. The Call versions would find themselves
    // in the slot and recurse without end.
    VO2ROD_METHOD("CreateBlocker", CreateBlocker, "VuruzEngine.GameObject", "VuruzEngine.Canvas", hook);
    VO2ROD_METHOD("DestroyBlocker", DestroyGameObject, "System.Void", "VuruzEngine.GameObject", hook);
    VO2ROD_METHOD("CreateDropdownList", CreateDropdownList, "VuruzEngine.GameObject", "VuruzEngine.GameObject", hook);
    // The same function as for the blocker, but in a slot of its own, so a derived class can
    // replace one without the other.
    VO2ROD_METHOD("DestroyDropdownList", DestroyGameObject, "System.Void", "VuruzEngine.GameObject", hook);
    VO2ROD_METHOD("CreateItem", CreateItem, TYP_DROPDOWN "/ListItem", TYP_DROPDOWN "/ListItem", hook);
    VO2ROD_METHOD("DestroyItem", DestroyItem, "System.Void", TYP_DROPDOWN "/ListItem", hook);
VO2ROD_CLASS_END()
