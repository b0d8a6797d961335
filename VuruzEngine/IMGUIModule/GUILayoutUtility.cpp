/*
 * Runs immediate-mode layout over repeated events. On the layout event, controls and groups add
 * entries to a tree; on later events the same calls walk that tree by cursor and get the
 * rectangles computed in between. Trees are kept per id in two tables, and one shared current
 * cache points at the tree in use, with a stack for the open groups. A Begin function must select
 * the tree first, pushes and pops must pair up, and the calls must come in the same sequence as
 * during layout.
 */
#include "VuruzEngine/IMGUIModule/GUILayoutUtility.h"
#include <algorithm>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Screen.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUILayoutOption.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/IMGUIModule/GUIWrappedTextEntry.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

// Has no state of its own; what the functions share is in the static fields.
struct VuruzEngine_GUILayoutUtility
{
    ScriptingObject header;
};

namespace
{
typedef GUILayoutCacheObject Cache;
typedef GUILayoutGroupObject Group;
typedef ManagedDictionary<int32_t, ScriptingObject*> CacheTable;

// Makes sure that the class constructor has run, so the tables and the current cache exist before
// they are used.
VuruzEngine_GUILayoutUtility_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_GUILayoutUtility));
    return VO2ROD_STATICS(VuruzEngine_GUILayoutUtility);
}

// Takes the static fields directly, since it is itself part of the initialisation that Statics()
// asks for. The space style is left for SpaceStyle to create on first use.
void ClassConstructor()
{
    VuruzEngine_GUILayoutUtility_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_GUILayoutUtility);
    statics->s_StoredLayouts = Dictionary_New<int32_t, ScriptingObject*>();
    statics->s_StoredWindows = Dictionary_New<int32_t, ScriptingObject*>();
    statics->current = GUILayoutCache_New();
    statics->kDummyRect = GUILayoutEntry_kDummyRect();
}

Cache* Current()
{
    return Statics()->current;
}

int32_t Type()
{
    return Event_get_type(Event_get_current());
}

ScriptingObject* Text(const std::string& text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str()));
}

// Starts an empty tree, and makes the stored cache and the current one share its root and its
// holder of free groups. It relies on SelectCache having run: the two then share one stack too, so
// clearing and refilling it here also updates the stored cache.
void FreshFrame(Cache* cache)
{
    Cache* current = Current();
    current->topLevel = cache->topLevel = GUILayoutGroup_New();
    Stack_Clear(current->layoutGroups);
    Stack_Push(current->layoutGroups, &current->topLevel->base.header);
    current->windows = cache->windows = GUILayoutGroup_New();
}

// Copies references, not contents, so later pushes reach the stored stack as well. Moving to a
// nested group changes only current->topLevel; the stored cache keeps pointing at the root.
void StoredFrame(Cache* cache)
{
    Cache* current = Current();
    current->topLevel = cache->topLevel;
    current->layoutGroups = cache->layoutGroups;
    current->windows = cache->windows;
}

// Opens a group inside holder. Layout and used events create and add one; other events take the
// next stored entry, which must be a group. Either way it goes on the stack and becomes the target
// of the calls that follow, until PopGroup.
Group* PushInto(Group* holder, GUIStyleObject* style, ScriptingArray* options, ScriptingClass* layoutType,
                bool applyOptions)
{
    const int32_t type = Type();
    Group* group = nullptr;
    if (type == kEventLayout || type == kEventUsed)
    {
        group = GUILayoutUtility_CreateGroupOfType(layoutType);
        // The style goes first, so the options have the last word.
        GUILayoutEntry_SetStyle(&group->base, style);
        if (applyOptions && options != nullptr)
            GUILayoutEntry_ApplyLayoutOptions(&group->base, options);
        GUILayoutGroup_AddEntry(holder, &group->base);
    }
    else
    {
        GUILayoutEntryObject* next = GUILayoutGroup_NextEntry(holder);
        ScriptingClass* klass = next != nullptr ? scripting_object_get_class(&next->header) : nullptr;
        // A plain control where a group is expected means that the calls differ from those made
        // during layout. For event type 7 the message ends in "LayoutGroup.7".
        if (klass == nullptr || !scripting_class_is_assignable_from(VO2ROD_CLASS(VuruzEngine_GUILayoutGroup), klass))
            RaiseArgumentException(("GUILayout: Mismatched LayoutGroup." + std::to_string(type)).c_str(), nullptr);
        group = reinterpret_cast<Group*>(next);
        // The tree is walked again on each later event, so the group must hand out its children
        // from the first one.
        GUILayoutGroup_ResetCursor(group);
    }
    Cache* current = Current();
    Stack_Push(current->layoutGroups, &group->base.header);
    current->topLevel = group;
    return group;
}

// Null passes through unchanged; an object of another class raises InvalidCastException.
Group* AsGroup(ScriptingObject* object)
{
    if (object != nullptr &&
        !scripting_class_is_assignable_from(VO2ROD_CLASS(VuruzEngine_GUILayoutGroup), scripting_object_get_class(object)))
        RaiseCorlibException("System", "InvalidCastException", "Specified cast is not valid.");
    return reinterpret_cast<Group*>(object);
}

// Converts pixels to layout points: 1920 pixels at 2 pixels per point give 960.
float ScreenPoints(int32_t pixels)
{
    return static_cast<float>(pixels) / GUIUtility_get_pixelsPerPoint();
}
} // namespace

// Finds or creates the cache for an id and makes it current. Windows and other layouts have
// separate tables, so the same number can be used in both without a clash.
GUILayoutCacheObject* GUILayoutUtility_SelectCache(int32_t instanceID, bool isWindow)
{
    VuruzEngine_GUILayoutUtility_StaticFields* statics = Statics();
    CacheTable* table = isWindow ? statics->s_StoredWindows : statics->s_StoredLayouts;
    ScriptingObject* found = nullptr;
    if (!Dictionary_TryGetValue(table, instanceID, &found))
    {
        found = &GUILayoutCache_New()->header;
        Dictionary_set_Item(table, instanceID, found);
    }
    Cache* cache = reinterpret_cast<Cache*>(found);
    StoredFrame(cache);
    return cache;
}

// The layout event discards the previous tree and starts a new one; other events go on with the
// stored tree.
void GUILayoutUtility_BeginFrame(int32_t instanceID)
{
    Cache* cache = GUILayoutUtility_SelectCache(instanceID, false);
    if (Type() == kEventLayout)
        FreshFrame(cache);
    else
        StoredFrame(cache);
}

void GUILayoutUtility_BeginWindowFrame(int32_t windowID, GUIStyleObject* style, ScriptingArray* options)
{
    Cache* cache = GUILayoutUtility_SelectCache(windowID, true);
    if (Type() != kEventLayout)
    {
        StoredFrame(cache);
        return;
    }
    FreshFrame(cache);
    Group* top = Current()->topLevel;
    GUILayoutEntry_SetStyle(&top->base, style);
    // A window id other than -1 sends the root through LayoutGroupAlone in LayoutScreen.
    top->windowID = windowID;
    if (options != nullptr)
        GUILayoutEntry_ApplyLayoutOptions(&top->base, options);
}

GUILayoutGroupObject* GUILayoutUtility_PushGroup(GUIStyleObject* style, ScriptingArray* options,
                                                        ScriptingClass* layoutType)
{
    return PushInto(Current()->topLevel, style, options, layoutType, true);
}

// Closes the innermost group and goes back to the one below it on the stack. With nothing open it
// logs an error and changes nothing.
void GUILayoutUtility_PopGroup()
{
    Cache* current = Current();
    if (Stack_get_Count(current->layoutGroups) == 0)
    {
        Debug_LogError(Text("EndLayoutGroup: BeginLayoutGroup must be called first."));
        return;
    }
    Stack_Pop(current->layoutGroups);
    if (Stack_get_Count(current->layoutGroups) > 0)
        current->topLevel = AsGroup(Stack_Peek(current->layoutGroups));
    else
        current->topLevel = GUILayoutGroup_New();
}

// Adds the group to the separate windows holder, so it takes no space in the enclosing group and
// is laid out by itself.
GUILayoutGroupObject* GUILayoutUtility_PushFreeGroup(GUIStyleObject* style, ScriptingClass* layoutType)
{
    return PushInto(Current()->windows, style, nullptr, layoutType, false);
}

// Null or a class that is not a group raises ArgumentException.
GUILayoutGroupObject* GUILayoutUtility_CreateGroupOfType(ScriptingClass* layoutType)
{
    if (layoutType == nullptr || !scripting_class_is_assignable_from(VO2ROD_CLASS(VuruzEngine_GUILayoutGroup), layoutType))
        RaiseArgumentException("LayoutType needs to be of type GUILayoutGroup", nullptr);
    // The two groups of the module are made directly; other group classes by their constructor.
    if (layoutType == VO2ROD_CLASS(VuruzEngine_GUILayoutGroup))
        return GUILayoutGroup_New();
    ScriptingObject* exception = nullptr;
    ScriptingObject* instance = scripting_object_new_and_construct(layoutType, &exception);
    // Passes on an exception from the constructor, so a half-built group is never returned.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return reinterpret_cast<Group*>(instance);
}

// Reserves space for content. During layout it adds an entry and returns the dummy rectangle, as
// positions are not known yet. A used event neither adds an entry nor moves the cursor. Other
// events return the next stored rectangle.
VuruzEngine_Rect GUILayoutUtility_ReserveContentRect(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options)
{
    GUIUtility_CheckOnGUI();
    const int32_t type = Type();
    if (type == kEventLayout)
    {
        Group* top = Current()->topLevel;
        // When the height follows from the width it cannot be fixed yet, so the entry keeps the
        // content and can work it out after the width is placed.
        if (GUIStyle_HeightDependsOnWidth(style))
            GUILayoutGroup_AddEntry(top, &GUIWrappedTextEntry_New(style, content, options)->base);
        else
        {
            // Zero stands for no maximum given. Only maximum options count here, and the last of a
            // kind wins: 100 and then 60 leaves 60.
            VuruzEngine_Vector2 constraints = {0.0f, 0.0f};
            const int32_t count = GUILayoutOption_Count(options);
            for (int32_t i = 0; i < count; ++i)
            {
                VuruzEngine_GUILayoutOption* option = GUILayoutOption_At(options, i);
                if (option->type == kLayoutMaxWidth)
                    constraints.x = GUILayoutOption_FloatValue(option);
                else if (option->type == kLayoutMaxHeight)
                    constraints.y = GUILayoutOption_FloatValue(option);
            }
            const VuruzEngine_Vector2 size = GUIStyle_CalcSizeWithConstraints(style, content, constraints);
            // Minimum and maximum start out equal, so content of 80 by 20 gets no range to shrink
            // or grow in unless the style or options provide one.
            GUILayoutGroup_AddEntry(top, GUILayoutEntry_New(size.x, size.x, size.y, size.y, style, options));
        }
        return Statics()->kDummyRect;
    }
    if (type == kEventUsed)
        return Statics()->kDummyRect;
    return GUILayoutGroup_NextEntry(Current()->topLevel)->rect;
}

VuruzEngine_Rect GUILayoutUtility_RectForContent(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options)
{
    return GUILayoutUtility_ReserveContentRect(content, style, options);
}

VuruzEngine_Rect GUILayoutUtility_RectForSize(float width, float height, GUIStyleObject* style, ScriptingArray* options)
{
    return GUILayoutUtility_ReserveSizedRect(width, width, height, height, style, options);
}

// The same three cases as ReserveContentRect, but with a size range from the caller and no content
// to measure.
VuruzEngine_Rect GUILayoutUtility_ReserveSizedRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                            GUIStyleObject* style, ScriptingArray* options)
{
    const int32_t type = Type();
    if (type == kEventUsed)
        return Statics()->kDummyRect;
    if (type == kEventLayout)
    {
        GUILayoutGroup_AddEntry(Current()->topLevel,
                                GUILayoutEntry_New(minWidth, maxWidth, minHeight, maxHeight, style, options));
        return Statics()->kDummyRect;
    }
    return GUILayoutGroup_NextEntry(Current()->topLevel)->rect;
}

// During layout and used events no cursor has been moved by the controls, so the dummy rectangle
// is returned and no error is logged.
VuruzEngine_Rect GUILayoutUtility_LastRect()
{
    const int32_t type = Type();
    if (type == kEventLayout || type == kEventUsed)
        return Statics()->kDummyRect;
    return GUILayoutGroup_LastEntryRect(Current()->topLevel);
}

GUIStyleObject* GUILayoutUtility_SpaceStyle()
{
    VuruzEngine_GUILayoutUtility_StaticFields* statics = Statics();
    if (statics->s_SpaceStyle == nullptr)
        statics->s_SpaceStyle = GUIStyle_New();
    // Set again on each call because the style object is shared: a change made through an earlier
    // result does not carry over.
    GUIStyle_set_stretchWidth(statics->s_SpaceStyle, false);
    return statics->s_SpaceStyle;
}

GUILayoutCacheObject* GUILayoutUtility_get_current()
{
    return Current();
}

// Lays out the root no larger than its content asks for, then the free groups. The order is fixed:
// widths are measured and placed before heights are measured, because wrapped text needs its final
// width.
void GUILayoutUtility_LayoutScreen()
{
    Cache* current = Current();
    Group* top = current->topLevel;
    if (top->windowID == -1)
    {
        GUILayoutGroup_MeasureWidth(top);
        // The maximum is read after MeasureWidth has updated it. A screen of 960 points and a
        // maximum of 300 give a width of 300.
        GUILayoutGroup_PlaceHorizontally(top, 0.0f, std::min(ScreenPoints(Screen_get_width()), top->base.maxWidth));
        GUILayoutGroup_MeasureHeight(top);
        GUILayoutGroup_PlaceVertically(top, 0.0f, std::min(ScreenPoints(Screen_get_height()), top->base.maxHeight));
    }
    else
        GUILayoutUtility_LayoutGroupAlone(top);
    GUILayoutUtility_LayoutFreeGroups(current->windows);
}

// Like LayoutScreen, but the root gets the full screen size whatever its maximum, and its window
// id is not looked at.
void GUILayoutUtility_LayoutFullScreen()
{
    Cache* current = Current();
    Group* top = current->topLevel;
    if (top == nullptr)
    {
        Debug_LogError(Text("GUILayout state invalid. Verify that all layout Begin/End calls match."));
        return;
    }
    GUILayoutGroup_MeasureWidth(top);
    GUILayoutGroup_PlaceHorizontally(top, 0.0f, ScreenPoints(Screen_get_width()));
    GUILayoutGroup_MeasureHeight(top);
    GUILayoutGroup_PlaceVertically(top, 0.0f, ScreenPoints(Screen_get_height()));
    GUILayoutUtility_LayoutFreeGroups(current->windows);
}

// Lays out each free group on its own and then rewinds the holder, so that later events get the
// groups from the first one on.
void GUILayoutUtility_LayoutFreeGroups(GUILayoutGroupObject* holder)
{
    const int32_t count = GUILayoutGroup_EntryCount(holder);
    for (int32_t i = 0; i < count; ++i)
        GUILayoutUtility_LayoutGroupAlone(AsGroup(&GUILayoutGroup_EntryAt(holder, i)->header));
    GUILayoutGroup_ResetCursor(holder);
}

// Lays out a group at the position already in its rectangle, without reference to a parent.
void GUILayoutUtility_LayoutGroupAlone(GUILayoutGroupObject* group)
{
    GUILayoutEntryObject& own = group->base;
    // Measuring overwrites these limits, so they are saved first. With limits of 0 and 200 and
    // content that needs 350, the measured maximum becomes 350 but the group is placed at 200.
    const float minWidth = own.minWidth, maxWidth = own.maxWidth;
    GUILayoutEntry_MeasureWidth(&own);
    GUILayoutEntry_PlaceHorizontally(&own, own.rect.x, Mathf_Clamp(own.maxWidth, minWidth, maxWidth));
    // Read only after the horizontal placing and before the height pass replaces them.
    const float minHeight = own.minHeight, maxHeight = own.maxHeight;
    GUILayoutEntry_MeasureHeight(&own);
    GUILayoutEntry_PlaceVertically(&own, own.rect.y, Mathf_Clamp(own.maxHeight, minHeight, maxHeight));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUILayoutUtility, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUILayoutUtility",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    typedef VuruzEngine_GUILayoutUtility_StaticFields Statics;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, s_StoredLayouts, "System.Collections.Generic.Dictionary`2<System.Int32,System.Object>",
                        hidden);
    VO2ROD_STATIC_FIELD(Statics, s_StoredWindows, "System.Collections.Generic.Dictionary`2<System.Int32,System.Object>",
                        hidden);
    VO2ROD_STATIC_FIELD(Statics, current, "VuruzEngine.GUILayoutUtility/LayoutCache", hidden);
    VO2ROD_STATIC_FIELD(Statics, kDummyRect, "VuruzEngine.Rect", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_SpaceStyle, "VuruzEngine.GUIStyle", hidden);
    // Registers the function that creates the tables and the current cache; the other functions
    // reach them through Statics().
    builder.ClassConstructor(&ClassConstructor);
VO2ROD_CLASS_END()
