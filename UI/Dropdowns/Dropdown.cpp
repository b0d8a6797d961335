/*
 * Runs a dropdown control from its stored options to an open list and back, and registers it with
 * the scripting runtime. Showing checks and completes the template once, clones it, fills the
 * clone with one toggle item per option, sizes and places the result, then fades it in over a
 * blocker that closes it on a click. A toggle change travels through a small bound object to the
 * selection code, which turns the item's place among its siblings into a value, raises the change
 * event and starts the closing fade. The open list and the blocker are held in fields that decide
 * whether showing and hiding have work to do. Awake must run before any fade, because it creates
 * the tween runner.
 */
#include "UI/Dropdowns/Dropdown.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/Core/TweenCallbacks.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/Dropdowns/DropdownBlocker.h"
#include "UI/Dropdowns/DropdownClosing.h"
#include "UI/Dropdowns/DropdownItem.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/Selectables/Button.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasGroup.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"
#include "VuruzEngine/UIModule/UISystemProfilerApi.h"

namespace
{
typedef VuruzEngine_UI_Dropdown Dropdown;
typedef VuruzEngine_UI_Dropdown_OptionData OptionData;
typedef VuruzEngine_UI_DropdownItem Item;
typedef VuruzEngine_UI_Dropdown_DelayedDestroyDropdownList DestroyRoutine;
typedef VuruzEngine_UI_Dropdown_ItemSelection ItemSelection;
typedef VuruzEngine_RectTransform Rect;
typedef VuruzEngine_Vector2 Vec2;

// The name under which set_value places its profiler marker, just before the change event is
// raised.
constexpr const char* kValueMarkerName = "Dropdown.value";
constexpr const char* kListName = "Dropdown List";
constexpr const char* kItemNamePrefix = "Item ";
constexpr const char* kItemNameSeparator = ": ";
constexpr int32_t kListSortingOrder = 30000;
// Shared by the fades and by the wait before the closed list is destroyed, so the list lasts as
// long as its own fade-out.
constexpr float kFadeSeconds = 0.15f;
constexpr int32_t kNavigationExplicit = 4;

// A bare cast that also drops const. It checks nothing, so the pointer must be to the start of a
// managed object.
ScriptingObject* Object(const void* value)
{
    return static_cast<ScriptingObject*>(const_cast<void*>(value));
}

VuruzEngine_Transform* TransformOf(const void* component)
{
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(const_cast<void*>(component))));
}

// Does not check the kind of transform. Where the object may have a plain transform, as with the
// parent of a template item, IsRect has to be asked first.
Rect* RectOf(const void* component)
{
    return reinterpret_cast<Rect*>(TransformOf(component));
}

Rect* RectOfObject(VuruzEngine_GameObject* gameObject)
{
    return reinterpret_cast<Rect*>(GameObject_get_transform(gameObject));
}

// EngineObject_AsType gives null for an object of another class, which is what turns the cast into
// a test.
bool IsRect(VuruzEngine_Transform* transform)
{
    return EngineObject_AsType(Object(transform), VO2ROD_CLASS(VuruzEngine_RectTransform)) != nullptr;
}

// The context object goes along with the message, so the console entry can point to the dropdown
// or template at fault.
void LogError(const char* message, const void* context)
{
    Debug_LogErrorWithContext(Object(scripting_string_new(message)), Object(context));
}

// Asks for class initialisation before handing out the statics, so Dropdown_cctor has filled
// s_NoOptionData by the time a caller reads it.
VuruzEngine_UI_Dropdown_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_Dropdown));
    return VO2ROD_STATICS(VuruzEngine_UI_Dropdown);
}

// Run as the class constructor. It reaches the statics directly because Statics() would ask for
// the very initialisation that is under way. The entry has neither text nor sprite and stands in
// when there are no options.
void Dropdown_cctor()
{
    VO2ROD_STATICS(VuruzEngine_UI_Dropdown)->s_NoOptionData = OptionData_New(nullptr, nullptr);
}

void DropdownEvent_ctor(VuruzEngine_UI_Dropdown_DropdownEvent* self)
{
    VuruzEventOf_ctor<int32_t>(&self->base);
}

// The dropdown holds a wrapper object that in turn holds the list. This returns the live inner
// list, so additions through it change the dropdown.
DropdownOptionList* Options(Dropdown* self)
{
    return self->m_Options->m_Options;
}

int32_t OptionCount(Dropdown* self)
{
    return List_get_Count(Options(self));
}

// Expects low <= high. Callers with high = count - 1 must rule out an empty list first: Clamp(0,
// 0, -1) would return -1, which is no index.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

// The image shows only while it has a sprite, so an option without one leaves no blank square.
void ShowSprite(VuruzEngine_UI_Image* image, VuruzEngine_Sprite* sprite)
{
    Image_set_sprite(image, sprite);
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(image), UIExists(Image_get_sprite(image)));
}

// An option made from a sprite has null text, and the caption then gets an empty string instead.
ScriptingString* TextOrEmpty(ScriptingString* text)
{
    return text != nullptr ? text : scripting_string_new("");
}

// Binds a delegate to a method of this dropdown, looked up by its registered name and parameter
// count. Both must match a VO2ROD_METHOD entry of the Dropdown class below, so renaming "Hide" or
// "SetAlpha" there means changing the callers here.
System_MulticastDelegate* OwnMethod(Dropdown* self, const char* name, ScriptingClass* delegateClass, int parameters)
{
    return ManagedDelegate::Create(delegateClass, Object(self),
                                   scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Dropdown), name,
                                                                        parameters));
}

// The creation hooks go through their slots, so a derived dropdown's overrides answer.
VuruzEngine_GameObject* CallCreateBlocker(Dropdown* self, VuruzEngine_Canvas* canvas)
{
    typedef VuruzEngine_GameObject* (*Fn)(Dropdown*, VuruzEngine_Canvas*);
    return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Dropdown), "CreateBlocker", 1)(self, canvas);
}
void CallDestroyBlocker(Dropdown* self, VuruzEngine_GameObject* blocker)
{
    typedef void (*Fn)(Dropdown*, VuruzEngine_GameObject*);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Dropdown), "DestroyBlocker", 1)(self, blocker);
}
VuruzEngine_GameObject* CallCreateDropdownList(Dropdown* self, VuruzEngine_GameObject* templateObject)
{
    typedef VuruzEngine_GameObject* (*Fn)(Dropdown*, VuruzEngine_GameObject*);
    return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Dropdown), "CreateDropdownList", 1)(self, templateObject);
}
void CallDestroyDropdownList(Dropdown* self, VuruzEngine_GameObject* list)
{
    typedef void (*Fn)(Dropdown*, VuruzEngine_GameObject*);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Dropdown), "DestroyDropdownList", 1)(self, list);
}
Item* CallCreateItem(Dropdown* self, Item* itemTemplate)
{
    typedef Item* (*Fn)(Dropdown*, Item*);
    return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Dropdown), "CreateItem", 1)(self, itemTemplate);
}
void CallDestroyItem(Dropdown* self, Item* item)
{
    typedef void (*Fn)(Dropdown*, Item*);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Dropdown), "DestroyItem", 1)(self, item);
}

// Default for the CreateBlocker slot. It reads the canvas of the open list, so m_Dropdown must
// already be set, which is why Show makes the blocker last. A click on the blocker's button calls
// Hide.
VuruzEngine_GameObject* CreateBlocker(Dropdown* self, VuruzEngine_Canvas* rootCanvas)
{
    VuruzEngine_UI_Button* button = nullptr;
    VuruzEngine_GameObject* blocker = DropdownBlocker_New(
        rootCanvas, ComponentOfClass<VuruzEngine_Canvas>(self->m_Dropdown, VO2ROD_CLASS(VuruzEngine_Canvas)), &button);
    VuruzEvent_AddListener(&Button_get_onClick(button)->base,
                           reinterpret_cast<VuruzEngine_Events_EventCallback*>(
                               OwnMethod(self, "Hide", VO2ROD_CLASS(VuruzEngine_Events_EventCallback), 0)));
    return blocker;
}

// Registered for both the DestroyBlocker and the DestroyDropdownList slots, since the default for
// each is to destroy the object given.
void DestroyObject(Dropdown*, VuruzEngine_GameObject* gameObject)
{
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(gameObject));
}

VuruzEngine_GameObject* CreateDropdownList(Dropdown*, VuruzEngine_GameObject* templateObject)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(
        EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(templateObject)));
}

// Cloning the item component brings its whole object along, and the result is the matching
// component on the new object.
Item* CreateItem(Dropdown*, Item* itemTemplate)
{
    return reinterpret_cast<Item*>(EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(itemTemplate)));
}

// Items go with the list's object.
void DestroyItem(Dropdown*, Item*) {}

// Called by the fade tween for each new alpha value. The list can be gone while a tween is still
// running, so a missing list is skipped before its canvas group is looked up.
void SetAlpha(Dropdown* self, float alpha)
{
    if (!UIExists(self->m_Dropdown))
        return;
    CanvasGroup_set_alpha(
        ComponentOfClass<VuruzEngine_CanvasGroup>(self->m_Dropdown, VO2ROD_CLASS(VuruzEngine_CanvasGroup)), alpha);
}

void AlphaFadeList(Dropdown* self, float duration, float start, float end)
{
    // With equal ends there is nothing to animate, and no tween is started.
    if (end == start)
        return;
    VuruzEngine_UI_CoroutineTween_FloatTween tween{};
    tween.value.m_Duration = duration;
    tween.value.m_StartValue = start;
    tween.value.m_TargetValue = end;
    // The callback is found by name with one parameter, and its delegate class is the one for
    // float events, matching what the tween passes on.
    FloatTween_AddOnChangedCallback(tween, reinterpret_cast<VuruzEngine_Events_EventCallback_1<float>*>(OwnMethod(
                                               self, "SetAlpha", EventCallbackRecords<float>::Class(), 1)));
    // Lets the fade run on when the game's time scale is zero, so a dropdown in a pause menu still
    // opens and closes visibly.
    tween.value.m_IgnoreTimeScale = true;
    TweenRunner_StartTween(self->m_AlphaTweenRunner, tween);
}

// Starts from the present alpha. If the list is closed while it is still fading in at 0.4, it goes
// from 0.4 to the target without first jumping to 1.
void AlphaFadeListTo(Dropdown* self, float duration, float end)
{
    auto* group = ComponentOfClass<VuruzEngine_CanvasGroup>(self->m_Dropdown, VO2ROD_CLASS(VuruzEngine_CanvasGroup));
    AlphaFadeList(self, duration, CanvasGroup_get_alpha(group), end);
}

// Returns the message for the first rule the template breaks, or null when it can be used. The
// order matters: the later checks use the toggle's transform, so a missing toggle has to be caught
// first.
const char* TemplateFault(Dropdown* self, VuruzEngine_UI_Toggle* toggle)
{
    if (!UIExists(toggle) || TransformOf(toggle) == &self->m_Template->base)
        return "The dropdown template is not valid. The template must have a child GameObject with a Toggle "
               "component serving as the item.";
    // The toggle sits strictly below the template from here on, so its transform has a parent to
    // test. Show later measures that parent as the content rectangle.
    VuruzEngine_Transform* item = TransformOf(toggle);
    if (!IsRect(Transform_get_parent(item)))
        return "The dropdown template is not valid. The child GameObject with a Toggle component (the item) must "
               "have a RectTransform on its parent.";
    // AddItem writes the option's text and sprite through the references of each cloned item.
    // Those lead to the clone's own parts only if the text and image belong to the item that is
    // cloned. Leaving either one unset is allowed.
    if (UIExists(self->m_ItemText) && !Transform_IsChildOf(TransformOf(self->m_ItemText), item))
        return "The dropdown template is not valid. The Item Text must be on the item GameObject or children of it.";
    if (UIExists(self->m_ItemImage) && !Transform_IsChildOf(TransformOf(self->m_ItemImage), item))
        return "The dropdown template is not valid. The Item Image must be on the item GameObject or children of it.";
    return nullptr;
}

// Checks the template and adds the components each opened list needs, so that clones come with
// them ready. Show calls it until it succeeds once.
void SetupTemplate(Dropdown* self)
{
    // Cleared first, so every early return leaves the template marked unusable and the next Show
    // tries again.
    self->validTemplate = false;
    if (!UIExists(self->m_Template))
    {
        LogError("The dropdown template is not assigned. The template needs to be assigned and must have a child "
                 "GameObject with a Toggle component serving as the item.",
                 self);
        return;
    }
    VuruzEngine_GameObject* templateObject = UIGameObjectOf(self->m_Template);
    // The search below is told to leave inactive objects out, and the template is normally
    // inactive, so it has to be switched on for the toggle to be found.
    GameObject_SetActive(templateObject, true);
    auto* toggle = reinterpret_cast<VuruzEngine_UI_Toggle*>(GameObject_GetComponentInChildren(
        templateObject, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Toggle)), false));
    if (const char* fault = TemplateFault(self, toggle))
    {
        LogError(fault, self->m_Template);
        // A refused template is hidden again, otherwise it would stay visible in the scene.
        GameObject_SetActive(templateObject, false);
        return;
    }
    // The component goes on the toggle's object in the template itself. Show finds it again in the
    // clone by searching for this class.
    auto* item = AddComponentOfClass<Item>(UIGameObjectOf(toggle), VO2ROD_CLASS(VuruzEngine_UI_DropdownItem));
    item->m_Text = self->m_ItemText;
    item->m_Image = self->m_ItemImage;
    item->m_Toggle = toggle;
    item->m_RectTransform = RectOf(toggle);

    // A component the template already has is kept and adjusted, and a missing one is added.
    auto* canvas = GetOrAddComponentOfClass<VuruzEngine_Canvas>(templateObject, VO2ROD_CLASS(VuruzEngine_Canvas));
    // The sorting order of a nested canvas counts only while it overrides sorting, so both
    // settings are needed to lift the list above its surroundings.
    Canvas_set_overrideSorting(canvas, true);
    Canvas_set_sortingOrder(canvas, kListSortingOrder);
    // Graphics under a nested canvas get pointer events through a raycaster on that canvas.
    // Without it the items could not be clicked.
    GetOrAddComponentOfClass<VuruzEngine_UI_GraphicRaycaster>(templateObject,
                                                              VO2ROD_CLASS(VuruzEngine_UI_GraphicRaycaster));
    // SetAlpha and AlphaFadeListTo look up this group on the list without testing for null, so it
    // must be on the template before cloning.
    GetOrAddComponentOfClass<VuruzEngine_CanvasGroup>(templateObject, VO2ROD_CLASS(VuruzEngine_CanvasGroup));
    GameObject_SetActive(templateObject, false);
    self->validTemplate = true;
}

// Makes one item for an option, fills it and appends it to items. Returns null, with nothing
// appended, when the creation hook gave no item.
Item* AddItem(Dropdown* self, OptionData* option, Item* itemTemplate, ManagedList<Item*>* items)
{
    Item* item = CallCreateItem(self, itemTemplate);
    if (item == nullptr)
        return nullptr;
    // Placed beside the item template under the same content. The false keeps the local position
    // and scale instead of preserving the world placement.
    Transform_SetParent(&item->m_RectTransform->base, Transform_get_parent(&itemTemplate->m_RectTransform->base),
                        false);
    VuruzEngine_GameObject* itemObject = UIGameObjectOf(item);
    GameObject_SetActive(itemObject, true);
    // The number is the count of items made so far, taken before this one is added. The first
    // option "Apple" gives "Item 0: Apple", and one without text gives just "Item 0".
    std::string name = kItemNamePrefix + std::to_string(List_get_Count(items));
    if (option->m_Text != nullptr)
        name += kItemNameSeparator + scripting_string_to_utf8(option->m_Text);
    EngineObject_set_name(reinterpret_cast<VuruzEngine_Object*>(itemObject), scripting_string_new(name.c_str()));
    // The clone starts with the template's toggle state, so it is switched off here. Show then
    // turns on the item for the current value.
    if (UIExists(item->m_Toggle))
        Toggle_set_isOn(item->m_Toggle, false);
    if (UIExists(item->m_Text))
        Text_set_text(item->m_Text, option->m_Text);
    if (UIExists(item->m_Image))
        ShowSprite(item->m_Image, option->m_Image);
    List_Add(items, item);
    return item;
}

// Ties a toggle to its dropdown through an object that holds both, because the toggle's event
// passes only a bool and not which toggle changed. Call it after the initial state is set.
void ListenForSelection(Dropdown* self, VuruzEngine_UI_Toggle* toggle)
{
    auto* selection = vo2rod_collections::NewObject<ItemSelection>(VO2ROD_CLASS(VuruzEngine_UI_Dropdown_ItemSelection));
    selection->m_Dropdown = self;
    selection->m_Toggle = toggle;
    VuruzEventOf_AddListener<bool>(
        &toggle->onValueChanged->base,
        reinterpret_cast<VuruzEngine_Events_EventCallback_1<bool>*>(ManagedDelegate::Create(
            EventCallbackRecords<bool>::Class(), &selection->header,
            scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Dropdown_ItemSelection), "Invoke", 1))));
}

// Keyboard moves go from item to item in list order, whatever the items' positions.
void LinkNavigation(VuruzEngine_UI_Toggle* previous, VuruzEngine_UI_Toggle* next)
{
    // These are copies of the present settings, so links made by an earlier call survive. For
    // items A, B, C the first call gives B its up link to A, and the second reads that back and
    // adds B's down link to C. The ends are not joined to each other.
    VuruzEngine_UI_Navigation before = previous->base.m_Navigation;
    VuruzEngine_UI_Navigation after = next->base.m_Navigation;
    before.m_Mode = kNavigationExplicit;
    after.m_Mode = kNavigationExplicit;
    before.m_SelectOnDown = &next->base;
    before.m_SelectOnRight = &next->base;
    after.m_SelectOnLeft = &previous->base;
    after.m_SelectOnUp = &previous->base;
    Selectable_set_navigation(&previous->base, before);
    Selectable_set_navigation(&next->base, after);
}

// Nearest enclosing canvas first; null when there is none.
VuruzEngine_Canvas* NearestCanvas(Dropdown* self)
{
    ManagedList<ScriptingObject*>* canvases = PooledList<ScriptingObject*>::Get();
    GameObject_GetComponentsInternal(UIGameObjectOf(self),
                                     scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Canvas)), true, true,
                                     false, true, Object(canvases));
    // The result is read out before the list is released, because a pooled list may be handed to
    // another user afterwards.
    auto* nearest =
        List_get_Count(canvases) > 0 ? reinterpret_cast<VuruzEngine_Canvas*>(List_get_Item(canvases, 0)) : nullptr;
    PooledList<ScriptingObject*>::Release(canvases);
    return nearest;
}

// Axis 0 is x and anything else is y, the same order as the low and high arrays in
// KeepInsideCanvas.
float& AxisOf(VuruzEngine_Vector3& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// A list that would leave the canvas on an axis is mirrored on it: one that would overflow the
// bottom opens upwards.
void KeepInsideCanvas(Rect* list, VuruzEngine_Canvas* canvas)
{
    ScriptingArray* corners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
    RectTransform_GetWorldCorners(list, corners);
    Rect* canvasRect = RectOf(canvas);
    // The bounds are in the canvas's local space, so each world corner is converted to that space
    // before it is compared.
    const VuruzEngine_Rect bounds = RectTransform_get_rect(canvasRect);
    const float low[2] = {bounds.x, bounds.y};
    const float high[2] = {bounds.x + bounds.width, bounds.y + bounds.height};
    auto* world = reinterpret_cast<VuruzEngine_Vector3*>(ScriptingArrayElements(corners));
    for (int axis = 0; axis < 2; ++axis)
    {
        // One corner beyond an edge is enough, and a corner exactly on the edge still counts as
        // inside. With a canvas running from -300 to 300 in y, a list whose lower corners are at
        // -320 is flipped on axis 1.
        bool outside = false;
        for (int i = 0; i < 4 && !outside; ++i)
        {
            VuruzEngine_Vector3 local = Transform_InverseTransformPoint(&canvasRect->base, world[i]);
            outside = AxisOf(local, axis) < low[axis] || AxisOf(local, axis) > high[axis];
        }
        if (outside)
            RectTransformUtility_FlipLayoutOnAxis(list, axis, false, false);
    }
}

// Builds the routine without starting it. The delay should cover the fade, since the list is
// destroyed once the routine has waited.
DestroyRoutine* NewDestroyRoutine(Dropdown* self, float delay)
{
    auto* routine =
        vo2rod_collections::NewObject<DestroyRoutine>(VO2ROD_CLASS(VuruzEngine_UI_Dropdown_DelayedDestroyDropdownList));
    routine->m_Dropdown = self;
    routine->delay = delay;
    return routine;
}

// The stepping itself is in DropdownClosing_MoveNext. It gets the addresses of this object's state
// and current value so that progress is kept between calls, a member pointer to the list field,
// and the two destroy calls that go through the virtual slots.
bool DestroyRoutine_MoveNext(DestroyRoutine* self)
{
    return DropdownClosing_MoveNext(&self->m_State, &self->m_Current, self->delay, self->m_Dropdown,
                                    &Dropdown::m_Dropdown, CallDestroyItem, CallDestroyDropdownList);
}

ScriptingObject* DestroyRoutine_get_Current(DestroyRoutine* self)
{
    return self->m_Current;
}

// The routine cannot be rewound, so each closing takes a new object from NewDestroyRoutine.
void DestroyRoutine_Reset(DestroyRoutine*)
{
    RaiseCorlibException("System", "NotSupportedException", nullptr);
}

void DestroyRoutine_Dispose(DestroyRoutine* self)
{
    self->m_State = -1;
}

// The new state is ignored, because a click on the chosen item arrives as "off" and must still
// count as a selection.
void ItemSelection_Invoke(ItemSelection* self, bool)
{
    Dropdown_OnSelectItem(self->m_Dropdown, self->m_Toggle);
}

// Name has to be the property's registered name, because VUZ_DROPDOWN_PROPERTY pastes together the
// same get_ name when it registers the getter.
#define VUZ_DROPDOWN_GETTER(Name, Field, Type) \
    Type* get_##Name(Dropdown* self)           \
    {                                          \
        return self->Field;                    \
    }
VUZ_DROPDOWN_GETTER(template, m_Template, Rect)
VUZ_DROPDOWN_GETTER(captionText, m_CaptionText, VuruzEngine_UI_Text)
VUZ_DROPDOWN_GETTER(captionImage, m_CaptionImage, VuruzEngine_UI_Image)
VUZ_DROPDOWN_GETTER(itemText, m_ItemText, VuruzEngine_UI_Text)
VUZ_DROPDOWN_GETTER(itemImage, m_ItemImage, VuruzEngine_UI_Image)
#undef VUZ_DROPDOWN_GETTER

VuruzEngine_UI_Dropdown_DropdownEvent* get_onValueChanged(Dropdown* self)
{
    return self->m_OnValueChanged;
}
void set_onValueChanged(Dropdown* self, VuruzEngine_UI_Dropdown_DropdownEvent* value)
{
    self->m_OnValueChanged = value;
}

void AddSpriteOptions(Dropdown* self, ManagedList<VuruzEngine_Sprite*>* options)
{
    for (int32_t i = 0; i < List_get_Count(options); ++i)
        List_Add(Options(self), OptionData_New(nullptr, List_get_Item(options, i)));
    Dropdown_RefreshShownValue(self);
}

// The list instances the option adders take exist once compiled code names them.
[[maybe_unused]] ScriptingClass* InstantiateOptionSources()
{
    ListRecords<ScriptingString*>::ListClass();
    return ListRecords<VuruzEngine_Sprite*>::ListClass();
}
} // namespace

// The fields are filled before the base constructor runs, the order C# gives to field
// initialisers, so code reached from the base already finds the options, event and item list in
// place.
void Dropdown_ctor(VuruzEngine_UI_Dropdown* self)
{
    self->m_Options = OptionDataList_New();
    auto* event = vo2rod_collections::NewObject<VuruzEngine_UI_Dropdown_DropdownEvent>(
        VO2ROD_CLASS(VuruzEngine_UI_Dropdown_DropdownEvent));
    DropdownEvent_ctor(event);
    self->m_OnValueChanged = event;
    self->m_Items = List_New<Item*>();
    Selectable_ctor(&self->base);
}

void Dropdown_set_template(VuruzEngine_UI_Dropdown* self, VuruzEngine_RectTransform* value)
{
    self->m_Template = value;
    Dropdown_RefreshShownValue(self);
}

void Dropdown_set_captionText(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Text* value)
{
    self->m_CaptionText = value;
    Dropdown_RefreshShownValue(self);
}

void Dropdown_set_captionImage(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Image* value)
{
    self->m_CaptionImage = value;
    Dropdown_RefreshShownValue(self);
}

void Dropdown_set_itemText(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Text* value)
{
    self->m_ItemText = value;
    Dropdown_RefreshShownValue(self);
}

void Dropdown_set_itemImage(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Image* value)
{
    self->m_ItemImage = value;
    Dropdown_RefreshShownValue(self);
}

// Hands out the live list, not a copy. After changing it directly, the caller has to call
// RefreshShownValue for the caption to follow.
DropdownOptionList* Dropdown_get_options(VuruzEngine_UI_Dropdown* self)
{
    return Options(self);
}

// Keeps the given list itself, so later changes the caller makes to it are changes to this
// dropdown's options.
void Dropdown_set_options(VuruzEngine_UI_Dropdown* self, DropdownOptionList* value)
{
    self->m_Options->m_Options = value;
    Dropdown_RefreshShownValue(self);
}

int32_t Dropdown_get_value(VuruzEngine_UI_Dropdown* self)
{
    return self->m_Value;
}

// Setting the value it already has does nothing, and so does any value while there are no options.
// Otherwise the value is brought into range: with three options, 7 becomes 2.
void Dropdown_set_value(VuruzEngine_UI_Dropdown* self, int32_t value)
{
    if (value == self->m_Value || OptionCount(self) == 0)
        return;
    self->m_Value = Clamp(value, 0, OptionCount(self) - 1);
    // The value is stored and the caption updated before the event goes out, so listeners that
    // read the dropdown back see the new state.
    Dropdown_RefreshShownValue(self);
    UISystemProfilerApi_AddMarker(scripting_string_new(kValueMarkerName), reinterpret_cast<VuruzEngine_Object*>(self));
    VuruzEventOf_Invoke<int32_t>(&self->m_OnValueChanged->base, self->m_Value);
}

// Appends the option objects themselves, so they are shared with the caller's list. The caption is
// refreshed once at the end instead of after each addition.
void Dropdown_AddOptions(VuruzEngine_UI_Dropdown* self, DropdownOptionList* options)
{
    for (int32_t i = 0; i < List_get_Count(options); ++i)
        List_Add(Options(self), List_get_Item(options, i));
    Dropdown_RefreshShownValue(self);
}

void Dropdown_AddTextOptions(VuruzEngine_UI_Dropdown* self, ManagedList<ScriptingString*>* options)
{
    for (int32_t i = 0; i < List_get_Count(options); ++i)
        List_Add(Options(self), OptionData_New(List_get_Item(options, i), nullptr));
    Dropdown_RefreshShownValue(self);
}

// m_Value keeps its number. With the list empty the caption falls back to the entry without text
// or sprite.
void Dropdown_ClearOptions(VuruzEngine_UI_Dropdown* self)
{
    List_Clear(Options(self));
    Dropdown_RefreshShownValue(self);
}

// Brings the caption in line with the options and value without raising an event. The index is
// clamped for display only: with m_Value 5 and three options the last one is shown and m_Value
// stays 5.
void Dropdown_RefreshShownValue(VuruzEngine_UI_Dropdown* self)
{
    OptionData* shown = Statics()->s_NoOptionData;
    if (OptionCount(self) > 0)
        shown = List_get_Item(Options(self), Clamp(self->m_Value, 0, OptionCount(self) - 1));
    if (UIExists(self->m_CaptionText))
        Text_set_text(self->m_CaptionText, TextOrEmpty(shown->m_Text));
    if (UIExists(self->m_CaptionImage))
        ShowSprite(self->m_CaptionImage, shown->m_Image);
}

// Opens the list. Nothing happens if the dropdown is inactive or not interactable, or if a list
// still exists, which includes one that is fading out.
void Dropdown_Show(VuruzEngine_UI_Dropdown* self)
{
    if (!UIBehaviour_CallIsActive(self) || !Selectable_CallIsInteractable(&self->base) || UIExists(self->m_Dropdown))
        return;
    // The template is prepared at the first opening and the flag then skips the work. After a
    // failed setup the error is already logged and nothing has been created.
    if (!self->validTemplate)
    {
        SetupTemplate(self);
        if (!self->validTemplate)
            return;
    }
    // Looked up before anything is cloned, so a dropdown outside a canvas leaves no half-built
    // list behind.
    VuruzEngine_Canvas* rootCanvas = NearestCanvas(self);
    if (rootCanvas == nullptr)
        return;

    VuruzEngine_GameObject* templateObject = UIGameObjectOf(self->m_Template);
    // The clone copies the active state, and the item search further down skips inactive objects,
    // so the template is switched on while it is copied.
    GameObject_SetActive(templateObject, true);
    self->m_Dropdown = CallCreateDropdownList(self, templateObject);
    EngineObject_set_name(reinterpret_cast<VuruzEngine_Object*>(self->m_Dropdown), scripting_string_new(kListName));
    GameObject_SetActive(self->m_Dropdown, true);
    Rect* list = RectOfObject(self->m_Dropdown);
    // The list goes beside the template with its local layout unchanged, so it appears where the
    // template was laid out.
    Transform_SetParent(&list->base, Transform_get_parent(&self->m_Template->base), false);

    // Searched in the clone, so this is the list's own item template and the original is left
    // alone.
    auto* itemTemplate = reinterpret_cast<Item*>(GameObject_GetComponentInChildren(
        self->m_Dropdown, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_DropdownItem)), false));
    auto* content = reinterpret_cast<Rect*>(Transform_get_parent(&itemTemplate->m_RectTransform->base));
    GameObject_SetActive(UIGameObjectOf(itemTemplate->m_RectTransform), true);

    const VuruzEngine_Rect contentRect = RectTransform_get_rect(content);
    const VuruzEngine_Rect itemRect = RectTransform_get_rect(itemTemplate->m_RectTransform);
    const VuruzEngine_Vector3 at = Transform_get_localPosition(&itemTemplate->m_RectTransform->base);
    // The margins between the item's edges and the content's, taken while the layout is still as
    // designed. In y, take a content rectangle from -28 to 0 and an item 20 high centred at -14:
    // offsetMin.y = -10 + 28 - 14 = 4 and offsetMax.y = 10 - 0 - 14 = -4.
    const Vec2 offsetMin{itemRect.x - contentRect.x + at.x, itemRect.y - contentRect.y + at.y};
    const Vec2 offsetMax{itemRect.x + itemRect.width - (contentRect.x + contentRect.width) + at.x,
                         itemRect.y + itemRect.height - (contentRect.y + contentRect.height) + at.y};
    const float itemHeight = itemRect.height;

    // Drops the entries left from the previous opening, so the count used for the layout covers
    // the new items alone.
    List_Clear(self->m_Items);
    VuruzEngine_UI_Toggle* previous = nullptr;
    for (int32_t i = 0; i < OptionCount(self); ++i)
    {
        Item* item = AddItem(self, List_get_Item(Options(self), i), itemTemplate, self->m_Items);
        if (item == nullptr)
            continue;
        VuruzEngine_UI_Toggle* toggle = item->m_Toggle;
        // Must come before the listener is attached. Otherwise switching on the current item would
        // count as a choice and close the list while it is being built.
        Toggle_set_isOn(toggle, i == self->m_Value);
        ListenForSelection(self, toggle);
        // Keyboard or gamepad focus starts on the option that is already chosen.
        if (Toggle_get_isOn(toggle))
            Selectable_Select(&toggle->base);
        if (previous != nullptr)
            LinkNavigation(previous, toggle);
        previous = toggle;
    }

    const int32_t count = List_get_Count(self->m_Items);
    Vec2 contentSize = RectTransform_get_sizeDelta(content);
    // Room for the items plus both margins. Continuing the example with three items: 20 * 3 + 4 +
    // 4 = 68. The count is of items made, so an option whose hook returned null takes no space.
    contentSize.y = itemHeight * static_cast<float>(count) + offsetMin.y - offsetMax.y;
    RectTransform_set_sizeDelta(content, contentSize);
    // The list never stands taller than its content.
    const float extra = RectTransform_get_rect(list).height - RectTransform_get_rect(content).height;
    if (extra > 0.0f)
    {
        // The surplus is taken off sizeDelta, which changes the height by the same amount whatever
        // the anchors are. A list 150 high over content of 68 loses 82.
        Vec2 size = RectTransform_get_sizeDelta(list);
        size.y -= extra;
        RectTransform_set_sizeDelta(list, size);
    }
    // Has to follow the resizing, since the corners it tests depend on the final height.
    KeepInsideCanvas(list, rootCanvas);

    // The first option at the top.
    for (int32_t i = 0; i < count; ++i)
    {
        Rect* rect = List_get_Item(self->m_Items, i)->m_RectTransform;
        // Both vertical anchors go to the content's bottom edge, so the y position below is
        // measured from there and sizeDelta.y is the item's height. The horizontal anchors,
        // position and size stay as designed.
        RectTransform_set_anchorMin(rect, Vec2{RectTransform_get_anchorMin(rect).x, 0.0f});
        RectTransform_set_anchorMax(rect, Vec2{RectTransform_get_anchorMax(rect).x, 0.0f});
        // With the example's numbers and a pivot of 0.5, item 0 of 3 lands at 4 + 20 * 2 + 10 =
        // 54, so its top is at 64 and leaves the margin of 4 under 68. Item 2 lands at 4 + 0 + 10
        // = 14.
        RectTransform_set_anchoredPosition(
            rect, Vec2{RectTransform_get_anchoredPosition(rect).x,
                       offsetMin.y + itemHeight * static_cast<float>(count - 1 - i) +
                           itemHeight * RectTransform_get_pivot(rect).y});
        RectTransform_set_sizeDelta(rect, Vec2{RectTransform_get_sizeDelta(rect).x, itemHeight});
    }

    AlphaFadeList(self, kFadeSeconds, 0.0f, 1.0f);
    GameObject_SetActive(templateObject, false);
    // The list's item template is hidden but not destroyed. It stays as the content's first child,
    // and OnSelectItem counts on it being there.
    GameObject_SetActive(UIGameObjectOf(itemTemplate), false);
    // Made last because the default hook reads the canvas of m_Dropdown.
    self->m_Blocker = CallCreateBlocker(self, rootCanvas);
}

// Starts the fade and the delayed destruction, and removes the blocker at once so the rest of the
// interface can be used again. It can be called with no list open, and then just selects the
// dropdown.
void Dropdown_Hide(VuruzEngine_UI_Dropdown* self)
{
    if (UIExists(self->m_Dropdown))
    {
        AlphaFadeListTo(self, kFadeSeconds, 0.0f);
        // An inactive dropdown cannot run the routine: its faded list stays until it is shown again.
        if (UIBehaviour_CallIsActive(self))
            MonoBehaviour_StartCoroutine(&self->base.base.base, &NewDestroyRoutine(self, kFadeSeconds)->header);
    }
    if (UIExists(self->m_Blocker))
        CallDestroyBlocker(self, self->m_Blocker);
    // Cleared in every case, so a second Hide does not pass the same blocker to the destroy hook
    // again.
    self->m_Blocker = nullptr;
    // Focus returns to the dropdown, since the item that held it is about to go.
    Selectable_Select(&self->base);
}

// Works out the option index from the item's place among its siblings, so the items have to stay
// in option order. With the children template, item 0, item 1, item 2, a click on item 1 finds i =
// 2 and selects 1.
void Dropdown_OnSelectItem(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Toggle* toggle)
{
    // Choosing the chosen item switched its toggle off; this puts it back.
    if (!Toggle_get_isOn(toggle))
        Toggle_set_isOn(toggle, true);
    VuruzEngine_Transform* item = TransformOf(toggle);
    VuruzEngine_Transform* parent = Transform_get_parent(item);
    int32_t selected = -1;
    for (int32_t i = 0; i < Transform_get_childCount(parent); ++i)
        if (Transform_GetChild(parent, i) == item)
        {
            // The content's first child is the inactive item template.
            selected = i - 1;
            break;
        }
    // Covers a toggle that was not found and also the item template itself, whose index 0 gives
    // -1.
    if (selected < 0)
        return;
    // Picking the current option changes nothing and raises no event here, but the list still
    // closes.
    Dropdown_set_value(self, selected);
    Dropdown_Hide(self);
}

// Creates the tween runner the fades depend on and hides what must not be seen at the start: a
// caption image without a sprite, and the template.
void Dropdown_Awake(VuruzEngine_UI_Dropdown* self)
{
    self->m_AlphaTweenRunner = TweenRunner_New<VuruzEngine_UI_CoroutineTween_FloatTween>();
    // The runner is tied to this component, which acts as the behaviour its tweens run on.
    TweenRunner_Init(self->m_AlphaTweenRunner, &self->base.base.base);
    if (UIExists(self->m_CaptionImage))
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self->m_CaptionImage),
                              UIExists(Image_get_sprite(self->m_CaptionImage)));
    if (UIExists(self->m_Template))
        GameObject_SetActive(UIGameObjectOf(self->m_Template), false);
}

// Shows the serialized value in the caption before the user has chosen anything.
void Dropdown_Start(VuruzEngine_UI_Dropdown* self)
{
    Dropdown_RefreshShownValue(self);
}

void Dropdown_OnPointerClick(VuruzEngine_UI_Dropdown* self, VuruzEngine_EventSystems_PointerEventData*)
{
    Dropdown_Show(self);
}

void Dropdown_OnSubmit(VuruzEngine_UI_Dropdown* self, VuruzEngine_EventSystems_BaseEventData*)
{
    Dropdown_Show(self);
}

// Reached when the user cancels with the dropdown selected. Without an open list it just selects
// the dropdown again.
void Dropdown_OnCancel(VuruzEngine_UI_Dropdown* self, VuruzEngine_EventSystems_BaseEventData*)
{
    Dropdown_Hide(self);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Dropdown_DropdownEvent, VUZ_UI_LIBRARY_IMAGE, "", "DropdownEvent",
                   &VuruzEventRecords<int32_t>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Dropdown));
    VO2ROD_METHOD(".ctor", DropdownEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Dropdown_DelayedDestroyDropdownList, VUZ_UI_LIBRARY_IMAGE, "",
                   "DelayedDestroyDropdownList", VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Dropdown));
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_State, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Current, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Dropdown, "VuruzEngine.UI.Dropdown", kFieldAttrPublic);
    VO2ROD_FIELD(delay, "System.Single", kFieldAttrPublic);
    // The coroutine machinery drives the routine through its two interfaces, so these members must
    // be public and virtual and carry the interfaces' exact names.
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("MoveNext", DestroyRoutine_MoveNext, "System.Boolean", "", member);
    VO2ROD_METHOD("get_Current", DestroyRoutine_get_Current, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", DestroyRoutine_Reset, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", DestroyRoutine_Dispose, "System.Void", "", member);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Dropdown_ItemSelection, VUZ_UI_LIBRARY_IMAGE, "", "ItemSelection",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Dropdown));
    VO2ROD_FIELD(m_Dropdown, "VuruzEngine.UI.Dropdown", kFieldAttrPublic);
    VO2ROD_FIELD(m_Toggle, "VuruzEngine.UI.Toggle", kFieldAttrPublic);
    // ListenForSelection looks this up as "Invoke" with one parameter, so the name and signature
    // have to stay in step with it.
    VO2ROD_METHOD("Invoke", ItemSelection_Invoke, "System.Void", "System.Boolean", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Dropdown, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Dropdown",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    builder.Interface("VuruzEngine.EventSystems.ISubmitHandler");
    builder.Interface("VuruzEngine.EventSystems.ICancelHandler");
    const uint32_t serialized = kFieldAttrPrivate;
// These fields are private to scripts but saved with the scene because of the SerializeField
// attribute. Renaming one would lose the values stored under its old name.
#define VUZ_DROPDOWN_FIELD(member, type)    \
    VO2ROD_FIELD(member, type, serialized); \
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VUZ_DROPDOWN_FIELD(m_Template, "VuruzEngine.RectTransform")
    VUZ_DROPDOWN_FIELD(m_CaptionText, "VuruzEngine.UI.Text")
    VUZ_DROPDOWN_FIELD(m_CaptionImage, "VuruzEngine.UI.Image")
    VUZ_DROPDOWN_FIELD(m_ItemText, "VuruzEngine.UI.Text")
    VUZ_DROPDOWN_FIELD(m_ItemImage, "VuruzEngine.UI.Image")
    VUZ_DROPDOWN_FIELD(m_Value, "System.Int32")
    VUZ_DROPDOWN_FIELD(m_Options, "VuruzEngine.UI.Dropdown/OptionDataList")
    VUZ_DROPDOWN_FIELD(m_OnValueChanged, "VuruzEngine.UI.Dropdown/DropdownEvent")
#undef VUZ_DROPDOWN_FIELD
    const uint32_t transient = kFieldAttrPrivate | kFieldAttrNotSerialized;
    // State of a running dropdown. None of it is saved, so a loaded dropdown starts closed and
    // checks its template again at the first Show.
    VO2ROD_FIELD(m_Dropdown, "VuruzEngine.GameObject", transient);
    VO2ROD_FIELD(m_Blocker, "VuruzEngine.GameObject", transient);
    VO2ROD_FIELD(m_Items, "System.Collections.Generic.List`1<VuruzEngine.UI.DropdownItem>", transient);
    VO2ROD_FIELD(m_AlphaTweenRunner,
                 "VuruzEngine.UI.CoroutineTween.TweenRunner`1<VuruzEngine.UI.CoroutineTween.FloatTween>", transient);
    VO2ROD_FIELD(validTemplate, "System.Boolean", transient);
    typedef VuruzEngine_UI_Dropdown_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_NoOptionData, "VuruzEngine.UI.Dropdown/OptionData",
                        kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&Dropdown_cctor);

    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    // No new slot here: Awake and Start override the versions inherited from the base class.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    // Each hook opens its own slot that a derived dropdown can override. The Call functions above
    // find them by name with one parameter, so a change to either must be made in both places.
    const uint32_t hook = kMethodAttrFamily | kMethodAttrVirtual | kMethodAttrNewSlot;
    const uint32_t handler = pub | kMethodAttrVirtual | kMethodAttrNewSlot;
    const char* const optionList = "System.Collections.Generic.List`1<VuruzEngine.UI.Dropdown/OptionData>";
    VO2ROD_METHOD(".ctor", Dropdown_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
#define VUZ_DROPDOWN_PROPERTY(Name, Type)                                       \
    VO2ROD_METHOD("get_" #Name, get_##Name, Type, "", prop);                    \
    VO2ROD_METHOD("set_" #Name, Dropdown_set_##Name, "System.Void", Type, prop);
    VUZ_DROPDOWN_PROPERTY(template, "VuruzEngine.RectTransform")
    VUZ_DROPDOWN_PROPERTY(captionText, "VuruzEngine.UI.Text")
    VUZ_DROPDOWN_PROPERTY(captionImage, "VuruzEngine.UI.Image")
    VUZ_DROPDOWN_PROPERTY(itemText, "VuruzEngine.UI.Text")
    VUZ_DROPDOWN_PROPERTY(itemImage, "VuruzEngine.UI.Image")
#undef VUZ_DROPDOWN_PROPERTY
    VO2ROD_METHOD("get_options", Dropdown_get_options, optionList, "", prop);
    VO2ROD_METHOD("set_options", Dropdown_set_options, "System.Void", optionList, prop);
    VO2ROD_METHOD("get_onValueChanged", get_onValueChanged, "VuruzEngine.UI.Dropdown/DropdownEvent", "", prop);
    VO2ROD_METHOD("set_onValueChanged", set_onValueChanged, "System.Void", "VuruzEngine.UI.Dropdown/DropdownEvent",
                  prop);
    VO2ROD_METHOD("get_value", Dropdown_get_value, "System.Int32", "", prop);
    VO2ROD_METHOD("set_value", Dropdown_set_value, "System.Void", "System.Int32", prop);
    // Three overloads share this name and take one parameter each, so a look-up by name and count,
    // like the one in OwnMethod, could not tell them apart.
    VO2ROD_METHOD("AddOptions", Dropdown_AddOptions, "System.Void", optionList, pub);
    VO2ROD_METHOD("AddOptions", Dropdown_AddTextOptions, "System.Void",
                  "System.Collections.Generic.List`1<System.String>", pub);
    VO2ROD_METHOD("AddOptions", AddSpriteOptions, "System.Void",
                  "System.Collections.Generic.List`1<VuruzEngine.Sprite>", pub);
    VO2ROD_METHOD("ClearOptions", Dropdown_ClearOptions, "System.Void", "", pub);
    VO2ROD_METHOD("RefreshShownValue", Dropdown_RefreshShownValue, "System.Void", "", pub);
    VO2ROD_METHOD("Show", Dropdown_Show, "System.Void", "", pub);
    VO2ROD_METHOD("Hide", Dropdown_Hide, "System.Void", "", pub);
    VO2ROD_METHOD("OnSelectItem", Dropdown_OnSelectItem, "System.Void", "VuruzEngine.UI.Toggle", kMethodAttrPrivate);
    // Private, but it has to be registered because the fade tween's delegate is bound to it by
    // name.
    VO2ROD_METHOD("SetAlpha", SetAlpha, "System.Void", "System.Single", kMethodAttrPrivate);
    VO2ROD_METHOD("Awake", Dropdown_Awake, "System.Void", "", message);
    VO2ROD_METHOD("Start", Dropdown_Start, "System.Void", "", message);
    VO2ROD_METHOD("OnPointerClick", Dropdown_OnPointerClick, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", handler);
    VO2ROD_METHOD("OnSubmit", Dropdown_OnSubmit, "System.Void", "VuruzEngine.EventSystems.BaseEventData", handler);
    VO2ROD_METHOD("OnCancel", Dropdown_OnCancel, "System.Void", "VuruzEngine.EventSystems.BaseEventData", handler);
    VO2ROD_METHOD("CreateBlocker", CreateBlocker, "VuruzEngine.GameObject", "VuruzEngine.Canvas", hook);
    VO2ROD_METHOD("DestroyBlocker", DestroyObject, "System.Void", "VuruzEngine.GameObject", hook);
    VO2ROD_METHOD("CreateDropdownList", CreateDropdownList, "VuruzEngine.GameObject", "VuruzEngine.GameObject", hook);
    VO2ROD_METHOD("DestroyDropdownList", DestroyObject, "System.Void", "VuruzEngine.GameObject", hook);
    VO2ROD_METHOD("CreateItem", CreateItem, "VuruzEngine.UI.DropdownItem", "VuruzEngine.UI.DropdownItem", hook);
    VO2ROD_METHOD("DestroyItem", DestroyItem, "System.Void", "VuruzEngine.UI.DropdownItem", hook);
VO2ROD_CLASS_END()
