#include <cstddef>
#include <new>
#include "Modules/IMGUI/GUIContent.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Export/IMGUI/IMGUIBindingSupport.h"
#include "Runtime/Export/IMGUI/ManagedGUIContent.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

using namespace IMGUIBindings;

namespace
{
// A style record lives in collector memory. While its managed style lives a strong handle holds it;
// once the style is finalized only the managed state and offset wrappers that point into it do,
// because they keep its interior pointers in scanned fields. A wrapper that outlives its style (the
// collector finalizes in no order) therefore never reads freed memory.
struct GUIStyleBlock
{
    uint32_t handle;
    GUIStyle style;
};
static_assert(alignof(GUIStyleBlock) <= 16, "array elements start 16-byte aligned");

GUIStyle* NewStyleRecord(const GUIStyle* source)
{
    ScriptingArrayPtr memory = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, sizeof(GUIStyleBlock));
    void* at = scripting_array_element_address(memory, 1, 0);
    GUIStyleBlock* block = source != nullptr ? new (at) GUIStyleBlock{0, *source} : new (at) GUIStyleBlock{0, GUIStyle()};
    block->handle = scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(memory), false);
    return &block->style;
}

GUIStyleBlock& BlockOf(GUIStyle* style)
{
    return *reinterpret_cast<GUIStyleBlock*>(reinterpret_cast<char*>(style) - offsetof(GUIStyleBlock, style));
}

GUIStyle& Self(ScriptingObjectPtr self)
{
    return GetRequiredNativePointer<GUIStyle>(self);
}

const ColorRGBAf& ColorArg(const void* color)
{
    return *static_cast<const ColorRGBAf*>(color);
}

GUIStyleDrawFlags DrawFlags(ScriptingBool isHover, ScriptingBool isActive, ScriptingBool on, ScriptingBool hasKeyboardFocus)
{
    return GUIStyleDrawFlags{isHover != 0, isActive != 0, on != 0, hasKeyboardFocus != 0};
}

// Draws go to the current display's state; without the GUI core or a state they draw nothing, but
// the receiver is still checked first.
template <typename Draw> void DrawInCurrentState(ScriptingObjectPtr self, const Draw& draw)
{
    const GUIStyle& style = Self(self);
    GUIState* state;
    if (IIMGUI* gui = CurrentGUI(state))
        draw(*gui, *state, style);
}
} // namespace

intptr_t InternalCalls::GUIStyle_Internal_Create(ScriptingObjectPtr)
{
    return reinterpret_cast<intptr_t>(NewStyleRecord(nullptr));
}

intptr_t InternalCalls::GUIStyle_Internal_Copy(ScriptingObjectPtr, ScriptingObjectPtr source)
{
    return reinterpret_cast<intptr_t>(NewStyleRecord(&Self(source)));
}

void InternalCalls::GUIStyle_Internal_Destroy(intptr_t pointer)
{
    GUIStyle* style = reinterpret_cast<GUIStyle*>(pointer);
    if (style == nullptr)
        return;
    // The name is the only part on the engine heap; the rest stays readable for the wrappers.
    style->m_Name.~string();
    new (&style->m_Name) core::string();
    GUIStyleBlock& block = BlockOf(style);
    const uint32_t handle = block.handle;
    block.handle = 0;
    if (handle != 0)
        scripting_gchandle_free(handle);
}

intptr_t InternalCalls::GUIStyle_GetStyleStatePtr(ScriptingObjectPtr self, int32_t index)
{
    GUIStyle& style = Self(self);
    if (index < 0 || index >= GUIStyle::kStateCount)
        RaiseArgumentException("Style state index %d is out of range", index);
    return reinterpret_cast<intptr_t>(&style.m_States[index]);
}

intptr_t InternalCalls::GUIStyle_GetRectOffsetPtr(ScriptingObjectPtr self, int32_t index)
{
    GUIStyle& style = Self(self);
    if (index < 0 || index >= GUIStyle::kOffsetCount)
        RaiseArgumentException("Rect offset index %d is out of range", index);
    return reinterpret_cast<intptr_t>(&style.m_Offsets[index]);
}

ScriptingStringPtr InternalCalls::GUIStyle_get_name(ScriptingObjectPtr self)
{
    return CreateScriptingString(Self(self).m_Name);
}

void InternalCalls::GUIStyle_set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    GUIStyle& style = Self(self);
    ScriptingStringArgument value(name);
    style.m_Name = value.ToUTF8();
}

ScriptingObjectPtr InternalCalls::GUIStyle_get_font(ScriptingObjectPtr self)
{
    return GetScriptingWrapperForInstanceIDFast(Self(self).m_Font);
}

int32_t InternalCalls::GUIStyle_get_imagePosition(ScriptingObjectPtr self)
{
    return Self(self).m_ImagePosition;
}

void InternalCalls::GUIStyle_set_alignment(ScriptingObjectPtr self, int32_t alignment)
{
    Self(self).m_Alignment = alignment;
}

ScriptingBool InternalCalls::GUIStyle_get_wordWrap(ScriptingObjectPtr self)
{
    return Self(self).m_WordWrap != 0 ? 1 : 0;
}

void InternalCalls::GUIStyle_get_contentOffset_Injected(ScriptingObjectPtr self, void* result)
{
    StoreVector(result, Self(self).m_ContentOffset);
}

void InternalCalls::GUIStyle_set_contentOffset_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).m_ContentOffset = VectorArg(value);
}

void InternalCalls::GUIStyle_set_Internal_clipOffset_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).m_ClipOffset = VectorArg(value);
}

float InternalCalls::GUIStyle_get_fixedWidth(ScriptingObjectPtr self)
{
    return Self(self).m_FixedWidth;
}

float InternalCalls::GUIStyle_get_fixedHeight(ScriptingObjectPtr self)
{
    return Self(self).m_FixedHeight;
}

ScriptingBool InternalCalls::GUIStyle_get_stretchWidth(ScriptingObjectPtr self)
{
    return Self(self).m_StretchWidth != 0 ? 1 : 0;
}

void InternalCalls::GUIStyle_set_stretchWidth(ScriptingObjectPtr self, ScriptingBool value)
{
    Self(self).m_StretchWidth = value != 0 ? 1 : 0;
}

ScriptingBool InternalCalls::GUIStyle_get_stretchHeight(ScriptingObjectPtr self)
{
    return Self(self).m_StretchHeight != 0 ? 1 : 0;
}

void InternalCalls::GUIStyle_set_stretchHeight(ScriptingObjectPtr self, ScriptingBool value)
{
    Self(self).m_StretchHeight = value != 0 ? 1 : 0;
}

void InternalCalls::GUIStyle_set_fontSize(ScriptingObjectPtr self, int32_t size)
{
    Self(self).m_FontSize = size;
}

void InternalCalls::GUIStyle_set_richText(ScriptingObjectPtr self, ScriptingBool value)
{
    Self(self).m_RichText = value != 0 ? 1 : 0;
}

float InternalCalls::GUIStyle_Internal_GetLineHeight(intptr_t pointer)
{
    IIMGUI* gui = GetIIMGUI();
    return gui != nullptr ? gui->GetLineHeight(*reinterpret_cast<const GUIStyle*>(pointer)) : 0.0f;
}

void InternalCalls::GUIStyle_Internal_Draw_Injected(ScriptingObjectPtr self, void* rect, ScriptingObjectPtr content,
                                                     ScriptingBool isHover, ScriptingBool isActive, ScriptingBool on,
                                                     ScriptingBool hasKeyboardFocus)
{
    DrawInCurrentState(self, [&](IIMGUI& gui, GUIState& state, const GUIStyle& style) {
        gui.Draw(state, style, RectArg(rect), ManagedGUIContentToTemp(content),
                 DrawFlags(isHover, isActive, on, hasKeyboardFocus));
    });
}

void InternalCalls::GUIStyle_Internal_Draw2_Injected(ScriptingObjectPtr self, void* rect, ScriptingObjectPtr content,
                                                      int32_t controlID, ScriptingBool on)
{
    DrawInCurrentState(self, [&](IIMGUI& gui, GUIState& state, const GUIStyle& style) {
        gui.DrawWithControlID(state, style, RectArg(rect), ManagedGUIContentToTemp(content), controlID, on != 0);
    });
}

void InternalCalls::GUIStyle_Internal_DrawCursor_Injected(ScriptingObjectPtr self, void* rect,
                                                           ScriptingObjectPtr content, int32_t position,
                                                           void* cursorColor)
{
    DrawInCurrentState(self, [&](IIMGUI& gui, GUIState& state, const GUIStyle& style) {
        gui.DrawCursor(state, style, RectArg(rect), ManagedGUIContentToTemp(content), position, ColorArg(cursorColor));
    });
}

void InternalCalls::GUIStyle_Internal_DrawWithTextSelection_Injected(
    ScriptingObjectPtr self, void* rect, ScriptingObjectPtr content, ScriptingBool isHover, ScriptingBool isActive,
    ScriptingBool on, ScriptingBool hasKeyboardFocus, ScriptingBool drawSelectionAsComposition, int32_t firstSelected,
    int32_t lastSelected, void* cursorColor, void* selectionColor)
{
    DrawInCurrentState(self, [&](IIMGUI& gui, GUIState& state, const GUIStyle& style) {
        gui.DrawWithTextSelection(state, style, RectArg(rect), ManagedGUIContentToTemp(content),
                                  DrawFlags(isHover, isActive, on, hasKeyboardFocus), drawSelectionAsComposition != 0,
                                  firstSelected, lastSelected, ColorArg(cursorColor), ColorArg(selectionColor));
    });
}

void InternalCalls::GUIStyle_Internal_GetCursorPixelPosition_Injected(ScriptingObjectPtr self, void* rect,
                                                                       ScriptingObjectPtr content, int32_t index,
                                                                       void* result)
{
    const GUIStyle& style = Self(self);
    IIMGUI* gui = GetIIMGUI();
    StoreVector(result, gui != nullptr ? gui->GetCursorPixelPosition(style, RectArg(rect),
                                                                     ManagedGUIContentToTemp(content), index)
                                       : Vector2f(0.0f, 0.0f));
}

int32_t InternalCalls::GUIStyle_Internal_GetCursorStringIndex_Injected(ScriptingObjectPtr self, void* rect,
                                                                        ScriptingObjectPtr content,
                                                                        void* cursorPixelPosition)
{
    const GUIStyle& style = Self(self);
    IIMGUI* gui = GetIIMGUI();
    return gui != nullptr ? gui->GetCursorStringIndex(style, RectArg(rect), ManagedGUIContentToTemp(content),
                                                      VectorArg(cursorPixelPosition))
                          : 0;
}

void InternalCalls::GUIStyle_Internal_CalcSize_Injected(ScriptingObjectPtr self, ScriptingObjectPtr content,
                                                         void* result)
{
    const GUIStyle& style = Self(self);
    IIMGUI* gui = GetIIMGUI();
    StoreVector(result, gui != nullptr ? gui->CalcSize(style, ManagedGUIContentToTemp(content)) : Vector2f(0.0f, 0.0f));
}

void InternalCalls::GUIStyle_Internal_CalcSizeWithConstraints_Injected(ScriptingObjectPtr self,
                                                                        ScriptingObjectPtr content, void* maxSize,
                                                                        void* result)
{
    const GUIStyle& style = Self(self);
    IIMGUI* gui = GetIIMGUI();
    StoreVector(result, gui != nullptr ? gui->CalcSizeWithConstraints(style, ManagedGUIContentToTemp(content),
                                                                      VectorArg(maxSize))
                                       : Vector2f(0.0f, 0.0f));
}

float InternalCalls::GUIStyle_Internal_CalcHeight(ScriptingObjectPtr self, ScriptingObjectPtr content, float width)
{
    const GUIStyle& style = Self(self);
    IIMGUI* gui = GetIIMGUI();
    return gui != nullptr ? gui->CalcHeight(style, ManagedGUIContentToTemp(content), width) : 0.0f;
}

void InternalCalls::GUIStyle_Internal_CalcMinMaxWidth_Injected(ScriptingObjectPtr self, ScriptingObjectPtr content,
                                                                void* result)
{
    const GUIStyle& style = Self(self);
    IIMGUI* gui = GetIIMGUI();
    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    if (gui != nullptr)
        gui->CalcMinMaxWidth(style, ManagedGUIContentToTemp(content), minWidth, maxWidth);
    StoreVector(result, Vector2f(minWidth, maxWidth));
}

void InternalCalls::GUIStyle_SetMouseTooltip_Injected(ScriptingStringPtr tooltip, void* rect)
{
    GUIState* state;
    IIMGUI* gui = CurrentGUI(state);
    if (gui == nullptr)
        return;
    // Managed strings are UTF-16 already: the units are handed over as they are.
    const uint16_t* units = tooltip != nullptr ? scripting_string_chars(tooltip) : nullptr;
    const int32_t length = tooltip != nullptr ? scripting_string_length(tooltip) : 0;
    gui->SetMouseTooltip(*state, units, length, RectArg(rect));
}

float InternalCalls::GUIStyle_Internal_GetCursorFlashOffset()
{
    GUIState* state;
    IIMGUI* gui = CurrentGUI(state);
    return gui != nullptr ? gui->GetCursorFlashOffset(*state) : 0.0f;
}

void InternalCalls::GUIStyle_SetDefaultFont(ScriptingObjectPtr font)
{
    if (IIMGUI* gui = GetIIMGUI())
        gui->SetDefaultFont(GetOptionalEngineObject(font));
}

intptr_t InternalCalls::GUIStyleState_Init()
{
    return reinterpret_cast<intptr_t>(VZ_NEW(GUIStyleState, kMemDefault)());
}

void InternalCalls::GUIStyleState_Cleanup(ScriptingObjectPtr self)
{
    VZ_DELETE(&GetRequiredNativePointer<GUIStyleState>(self), kMemDefault);
}

void InternalCalls::GUIStyleState_set_textColor_Injected(ScriptingObjectPtr self, void* color)
{
    GetRequiredNativePointer<GUIStyleState>(self).textColor = ColorArg(color);
}
