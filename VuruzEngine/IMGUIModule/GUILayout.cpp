#include "VuruzEngine/IMGUIModule/GUILayout.h"
#include "Modules/IMGUI/GUISkinStyleNames.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUI.h"
#include "VuruzEngine/IMGUIModule/GUILayoutUtility.h"
#include "VuruzEngine/IMGUIModule/GUIScrollGroup.h"
#include "VuruzEngine/IMGUIModule/GUISkin.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

struct VuruzEngine_GUILayout
{
    ScriptingObject header;
};

namespace
{
typedef VuruzEngine_GUIContent Content;

int32_t Type()
{
    return Event_get_type(Event_get_current());
}

GUIStyleObject* SkinStyle(GUISkinSlot slot)
{
    return GUISkin_GetSlot(GUI_get_skin(), slot);
}

GUILayoutGroupObject* TopLevel()
{
    return GUILayoutUtility_get_current()->topLevel;
}

ScriptingArray* OneOption(VuruzEngine_GUILayoutOption* option)
{
    ScriptingArray* options = GUILayout_NewOptions(1);
    GUILayout_SetOption(options, 0, option);
    return options;
}

// Spaces take no part in margin collapsing.
void LastEntryIgnoresMargins()
{
    if (Type() != kEventLayout)
        return;
    GUILayoutGroupObject* top = TopLevel();
    GUILayoutGroup_EntryAt(top, GUILayoutGroup_EntryCount(top) - 1)->consideredForMargin = false;
}

void BeginGroup(Content* content, GUIStyleObject* style, ScriptingArray* options, bool vertical)
{
    GUILayoutGroupObject* group =
        GUILayoutUtility_PushGroup(style, options, VO2ROD_CLASS(VuruzEngine_GUILayoutGroup));
    group->isVertical = vertical;
    if (style != GUIStyle_get_none() || content != GUIContent_get_none())
        GUI_Box(group->base.rect, content, style);
}

GUIStyleObject* SuffixedOr(GUIStyleObject* style, const char* suffix, GUISkinSlot fallback)
{
    VuruzEngine_GUISkin* skin = GUI_get_skin();
    GUIStyleObject* found =
        GUISkin_FindStyle(skin, String_Concat2(GUIStyle_get_name(style), scripting_string_new(suffix)));
    return found != nullptr ? found : GUISkin_GetSlot(skin, fallback);
}

bool ButtonText(ScriptingString* text, ScriptingArray* options)
{
    return GUILayout_Button(text, options);
}
void LabelText(ScriptingString* text, ScriptingArray* options)
{
    GUILayout_Label(text, options);
}
void BeginVerticalOptions(ScriptingArray* options)
{
    GUILayout_BeginVertical(options);
}
void BeginHorizontalOptions(ScriptingArray* options)
{
    GUILayout_BeginHorizontal(options);
}
} // namespace

ScriptingArray* GUILayout_NewOptions(int32_t count)
{
    return scripting_array_new(VO2ROD_CLASS(VuruzEngine_GUILayoutOption), sizeof(VuruzEngine_GUILayoutOption*),
                               static_cast<uintptr_t>(count));
}

void GUILayout_SetOption(ScriptingArray* options, int32_t index, VuruzEngine_GUILayoutOption* option)
{
    *static_cast<VuruzEngine_GUILayoutOption**>(
        scripting_array_element_address(options, sizeof(option), static_cast<uintptr_t>(index))) = option;
}

VuruzEngine_GUILayoutOption* GUILayout_Width(float width)
{
    return GUILayoutOption_New(kLayoutFixedWidth, GUILayoutOption_BoxFloat(width));
}
VuruzEngine_GUILayoutOption* GUILayout_Height(float height)
{
    return GUILayoutOption_New(kLayoutFixedHeight, GUILayoutOption_BoxFloat(height));
}
VuruzEngine_GUILayoutOption* GUILayout_MaxWidth(float width)
{
    return GUILayoutOption_New(kLayoutMaxWidth, GUILayoutOption_BoxFloat(width));
}
VuruzEngine_GUILayoutOption* GUILayout_MinHeight(float height)
{
    return GUILayoutOption_New(kLayoutMinHeight, GUILayoutOption_BoxFloat(height));
}
VuruzEngine_GUILayoutOption* GUILayout_ExpandWidth(bool expand)
{
    return GUILayoutOption_New(kLayoutStretchWidth, GUILayoutOption_BoxInt(expand ? 1 : 0));
}
VuruzEngine_GUILayoutOption* GUILayout_ExpandHeight(bool expand)
{
    return GUILayoutOption_New(kLayoutStretchHeight, GUILayoutOption_BoxInt(expand ? 1 : 0));
}

void GUILayout_Label(ScriptingString* text, ScriptingArray* options)
{
    GUILayout_Label(text, SkinStyle(kSkinLabel), options);
}

void GUILayout_Label(ScriptingString* text, GUIStyleObject* style, ScriptingArray* options)
{
    GUILayout_LabelContent(GUIContent_Temp(text), style, options);
}

void GUILayout_LabelContent(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options)
{
    GUI_Label(GUILayoutUtility_RectForContent(content, style, options), content, style);
}

void GUILayout_Box(ScriptingString* text, ScriptingArray* options)
{
    GUIStyleObject* style = SkinStyle(kSkinBox);
    GUILayout_BoxContent(GUIContent_Temp(text), style, options);
}

void GUILayout_BoxContent(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options)
{
    GUI_Box(GUILayoutUtility_RectForContent(content, style, options), content, style);
}

bool GUILayout_Button(ScriptingString* text, ScriptingArray* options)
{
    GUIStyleObject* style = SkinStyle(kSkinButton);
    return GUILayout_ButtonContent(GUIContent_Temp(text), style, options);
}

bool GUILayout_ButtonContent(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options)
{
    return GUI_Button(GUILayoutUtility_RectForContent(content, style, options), content, style);
}

bool GUILayout_Toggle(bool value, VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options)
{
    return GUI_Toggle(GUILayoutUtility_RectForContent(content, style, options), value, content, style);
}

ScriptingString* GUILayout_TextArea(ScriptingString* text, ScriptingArray* options)
{
    return GUILayout_DoTextField(text, -1, true, SkinStyle(kSkinTextArea), options);
}

ScriptingString* GUILayout_DoTextField(ScriptingString* text, int32_t maxLength, bool multiline, GUIStyleObject* style,
                                       ScriptingArray* options)
{
    const int32_t id = GUIUtility_GetControlID(0, kFocusKeyboard);
    const bool focused = GUIUtility_get_keyboardControl() == id;
    Content* temp = GUIContent_Temp(focused ? String_Concat2(text, Input_get_compositionString()) : text);
    const VuruzEngine_Rect rect = GUILayoutUtility_RectForContent(temp, style, options);
    if (focused)
        temp = GUIContent_Temp(text);
    GUI_TextFieldControl(rect, id, temp, multiline, maxLength, style);
    return temp->m_Text;
}

void GUILayout_Space(float pixels)
{
    GUIUtility_CheckOnGUI();
    if (TopLevel()->isVertical)
        GUILayoutUtility_RectForSize(0.0f, pixels, GUILayoutUtility_SpaceStyle(), OneOption(GUILayout_Height(pixels)));
    else
        GUILayoutUtility_RectForSize(pixels, 0.0f, GUILayoutUtility_SpaceStyle(), OneOption(GUILayout_Width(pixels)));
    LastEntryIgnoresMargins();
}

void GUILayout_FlexibleSpace()
{
    GUIUtility_CheckOnGUI();
    VuruzEngine_GUILayoutOption* option = TopLevel()->isVertical ? GUILayout_ExpandHeight(true) : GUILayout_ExpandWidth(true);
    option->value = GUILayoutOption_BoxInt(kGUILayoutFlexibleSpaceWeight);
    GUILayoutUtility_RectForSize(0.0f, 0.0f, GUILayoutUtility_SpaceStyle(), OneOption(option));
    LastEntryIgnoresMargins();
}

void GUILayout_BeginHorizontal(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options)
{
    BeginGroup(content, style, options, false);
}

void GUILayout_BeginHorizontal(ScriptingArray* options)
{
    GUILayout_BeginHorizontal(GUIContent_get_none(), GUIStyle_get_none(), options);
}

void GUILayout_EndHorizontal()
{
    GUILayoutUtility_PopGroup();
}

void GUILayout_BeginVertical(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options)
{
    BeginGroup(content, style, options, true);
}

void GUILayout_BeginVertical(ScriptingArray* options)
{
    GUILayout_BeginVertical(GUIContent_get_none(), GUIStyle_get_none(), options);
}

void GUILayout_EndVertical()
{
    GUILayoutUtility_PopGroup();
}

void GUILayout_BeginArea(VuruzEngine_Rect screenRect, VuruzEngine_GUIContent* content, GUIStyleObject* style)
{
    GUIUtility_CheckOnGUI();
    GUILayoutGroupObject* group = GUILayoutUtility_PushFreeGroup(style, VO2ROD_CLASS(VuruzEngine_GUILayoutGroup));
    if (Type() == kEventLayout)
    {
        GUILayoutEntryObject& own = group->base;
        group->resetCoords = true;
        own.minWidth = own.maxWidth = screenRect.width;
        own.minHeight = own.maxHeight = screenRect.height;
        own.rect = Rect_FromMinMax(screenRect.x, screenRect.y, own.rect.x + own.rect.width, own.rect.y + own.rect.height);
    }
    GUI_BeginGroup(group->base.rect, content, style, VuruzEngine_Vector2{0.0f, 0.0f});
}

void GUILayout_BeginArea(VuruzEngine_Rect screenRect)
{
    GUILayout_BeginArea(screenRect, GUIContent_get_none(), GUIStyle_get_none());
}

void GUILayout_EndArea()
{
    GUIUtility_CheckOnGUI();
    if (Type() == kEventUsed)
        return;
    GUILayoutCacheObject* current = GUILayoutUtility_get_current();
    Stack_Pop(current->layoutGroups);
    current->topLevel = reinterpret_cast<GUILayoutGroupObject*>(Stack_Peek(current->layoutGroups));
    GUI_EndGroup();
}

VuruzEngine_Vector2 GUILayout_BeginScrollView(VuruzEngine_Vector2 scrollPosition, GUIStyleObject* style,
                                              ScriptingArray* options)
{
    GUIStyleObject* vertical = SuffixedOr(style, kGUIScrollViewVerticalSuffix, kSkinVerticalScrollbar);
    GUIStyleObject* horizontal = SuffixedOr(style, kGUIScrollViewHorizontalSuffix, kSkinHorizontalScrollbar);
    return GUILayout_BeginScrollView(scrollPosition, false, false, horizontal, vertical, style, options);
}

VuruzEngine_Vector2 GUILayout_BeginScrollView(VuruzEngine_Vector2 scrollPosition, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyleObject* horizontalScrollbar,
                                              GUIStyleObject* verticalScrollbar, GUIStyleObject* background,
                                              ScriptingArray* options)
{
    GUIUtility_CheckOnGUI();
    GUIScrollGroupObject* group = reinterpret_cast<GUIScrollGroupObject*>(
        GUILayoutUtility_PushGroup(background, nullptr, VO2ROD_CLASS(VuruzEngine_GUIScrollGroup)));
    if (Type() == kEventLayout)
    {
        group->base.resetCoords = true;
        group->base.isVertical = true;
        group->base.base.stretchWidth = 1;
        group->base.base.stretchHeight = 1;
        group->horizontalScrollbar = horizontalScrollbar;
        group->verticalScrollbar = verticalScrollbar;
        group->needsVerticalScrollbar = alwaysShowVertical;
        group->needsHorizontalScrollbar = alwaysShowHorizontal;
        GUILayoutEntry_ApplyLayoutOptions(&group->base.base, options);
    }
    return GUI_BeginScrollView(group->base.base.rect, scrollPosition,
                               VuruzEngine_Rect{0.0f, 0.0f, group->clientWidth, group->clientHeight},
                               alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                               background);
}

void GUILayout_EndScrollView(bool handleScrollWheel)
{
    GUILayoutUtility_PopGroup();
    GUI_EndScrollView(handleScrollWheel);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUILayout, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUILayout", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    const uint32_t api = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Button", ButtonText, "System.Boolean", "System.String,VuruzEngine.GUILayoutOption[]", api);
    VO2ROD_METHOD("Label", LabelText, "System.Void", "System.String,VuruzEngine.GUILayoutOption[]", api);
    VO2ROD_METHOD("BeginVertical", BeginVerticalOptions, "System.Void", "VuruzEngine.GUILayoutOption[]", api);
    VO2ROD_METHOD("EndVertical", GUILayout_EndVertical, "System.Void", "", api);
    VO2ROD_METHOD("BeginHorizontal", BeginHorizontalOptions, "System.Void", "VuruzEngine.GUILayoutOption[]", api);
    VO2ROD_METHOD("EndHorizontal", GUILayout_EndHorizontal, "System.Void", "", api);
    VO2ROD_METHOD("Space", GUILayout_Space, "System.Void", "System.Single", api);
    VO2ROD_METHOD("FlexibleSpace", GUILayout_FlexibleSpace, "System.Void", "", api);
VO2ROD_CLASS_END()
