/*
 * Adapts the style, content and GUI state wrappers to functions that speak in plain
 * ScriptingObject pointers, which is the form the GUIControlLinks table stores. Each adapter casts
 * its arguments back to the concrete type, makes one wrapper or binding call and returns the
 * answer; padding and content creation take a few more steps. GetGUIControlLinks hands out the one
 * table whose entries start on these adapters.
 */
#include "VuruzEngine/IMGUIModule/GUIControlLinks.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/RectOffset.h"

namespace
{
GUIStyleObject* Style(ScriptingObject* style)
{
    // An unchecked cast: passing an object of another class compiles and is then read with the
    // wrong layout. Null stays null.
    return reinterpret_cast<GUIStyleObject*>(style);
}

VuruzEngine_GUIContent* Content(ScriptingObject* content)
{
    return reinterpret_cast<VuruzEngine_GUIContent*>(content);
}
} // namespace

GUIControlLinks& GetGUIControlLinks()
{
    // Built on the first call from the default member initialisers and then kept for the life of
    // the process, so a replaced entry stays replaced until someone puts it back.
    static GUIControlLinks links;
    return links;
}

ScriptingObject* GUIControl_StyleNone()
{
    // Gives out the object's header as the generic pointer. Style() casts it straight back, which
    // relies on header being the first member.
    return &GUIStyle_get_none()->header;
}

VuruzEngine_Vector2 GUIControl_CursorPixelPosition(ScriptingObject* style, VuruzEngine_Rect position,
                                                   ScriptingObject* content, int32_t index)
{
    return GUIStyle_GetCursorPixelPosition(Style(style), position, Content(content), index);
}

int32_t GUIControl_CursorStringIndex(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                                     VuruzEngine_Vector2 point)
{
    return GUIStyle_GetCursorStringIndex(Style(style), position, Content(content), point);
}

float GUIControl_LineHeight(ScriptingObject* style)
{
    return GUIStyle_get_lineHeight(Style(style));
}

VuruzEngine_Vector2 GUIControl_CalcSize(ScriptingObject* style, ScriptingObject* content)
{
    return GUIStyle_CalcSize(Style(style), Content(content));
}

float GUIControl_CalcHeight(ScriptingObject* style, ScriptingObject* content, float width)
{
    return GUIStyle_CalcHeight(Style(style), Content(content), width);
}

// Writes exactly four integers, both horizontal sides before both vertical ones. A style with left
// 3, right 5, top 2 and bottom 4 gives {3, 5, 2, 4}, so the horizontal total is out[0] + out[1] =
// 8.
void GUIControl_Padding(ScriptingObject* style, int32_t out[4])
{
    VuruzEngine_RectOffset* padding = GUIStyle_GetPadding(Style(style));
    out[0] = RectOffset_get_left(padding);
    out[1] = RectOffset_get_right(padding);
    out[2] = RectOffset_get_top(padding);
    out[3] = RectOffset_get_bottom(padding);
}

float GUIControl_FixedWidth(ScriptingObject* style)
{
    return GUIStyle_get_fixedWidth(Style(style));
}

float GUIControl_FixedHeight(ScriptingObject* style)
{
    return GUIStyle_get_fixedHeight(Style(style));
}

VuruzEngine_Vector2 GUIControl_ContentOffset(ScriptingObject* style)
{
    return GUIStyle_get_contentOffset(Style(style));
}

void GUIControl_SetContentOffset(ScriptingObject* style, VuruzEngine_Vector2 offset)
{
    // Changes the style object itself, not a single draw. A temporary offset has to be read with
    // GUIControl_ContentOffset first and put back afterwards, or later draws with the style are
    // shifted too.
    GUIStyle_set_contentOffset(Style(style), offset);
}

void GUIControl_SetClipOffset(ScriptingObject* style, VuruzEngine_Vector2 offset)
{
    GUIStyle_set_Internal_clipOffset(Style(style), offset);
}

void GUIControl_DrawControl(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                            int32_t controlID, bool on)
{
    GUIStyle_DrawControl(Style(style), position, Content(content), controlID, on);
}

void GUIControl_DrawWithTextSelection(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                                      int32_t controlID, int32_t first, int32_t last, bool composition)
{
    GUIStyle_DrawWithTextSelection(Style(style), position, Content(content), controlID, first, last, composition);
}

void GUIControl_DrawCursor(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                           int32_t controlID, int32_t index)
{
    GUIStyle_DrawCursor(Style(style), position, Content(content), controlID, index);
}

ScriptingObject* GUIControl_NewContent()
{
    VuruzEngine_GUIContent* content =
        vo2rod_collections::NewObject<VuruzEngine_GUIContent>(VO2ROD_CLASS(VuruzEngine_GUIContent));
    // Run by hand because allocation and construction are separate steps here; it gives the text
    // and tooltip their empty strings. Unlike GUIContent_Temp this yields a fresh object, so the
    // caller can keep it.
    GUIContent_ctor(content);
    return &content->header;
}

ScriptingObject* GUIControl_ContentNone()
{
    // The shared empty content. Passing it to GUIControl_SetContentText would change it for every
    // other user.
    return &GUIContent_get_none()->header;
}

ScriptingString* GUIControl_ContentText(ScriptingObject* content)
{
    // Reads the field directly, so content must not be null.
    return Content(content)->m_Text;
}

void GUIControl_SetContentText(ScriptingObject* content, ScriptingString* text)
{
    Content(content)->m_Text = text;
}

void GUIControl_SetChanged(bool changed)
{
    // The binding takes an integer flag, hence the conversion here and the comparison with 0 in
    // the getter below.
    Binding::GUI_set_changed::Call(changed ? 1 : 0);
}

bool GUIControl_UsePageScrollbars()
{
    return Binding::GUI_get_usePageScrollbars::Call() != 0;
}

void GUIControl_Repaint()
{
    Binding::GUI_InternalRepaintEditorWindow::Call();
}
