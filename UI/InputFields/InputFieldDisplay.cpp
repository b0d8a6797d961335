/*
 * Shows the text of an input field and draws its caret or selection. InputField_UpdateLabel lays
 * out the full text in m_InputTextGenerator, chooses the slice from m_DrawStart to m_DrawEnd that
 * keeps the caret in view, gives that slice to the label and asks for a graphic rebuild. The
 * rebuild then fills one mesh from the label's own generator, which knows just the slice, so text
 * positions have m_DrawStart subtracted first. Label callbacks lead back into the update, which
 * m_PreventFontCallback keeps from nesting. A per-frame routine toggles m_CaretVisible, and
 * enabling and disabling the field pair up callbacks and resources.
 */
#include <algorithm>
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/VertexHelper.h"
#include "UI/EventSystems/BaseInput.h"
#include "UI/InputFields/InputField.h"
#include "UI/InputFields/InputFieldRoutine.h"
#include "UI/InputFields/InputFieldText.h"
#include "UI/Layout/LayoutElement.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/Display.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Screen.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

// The blink routine: one step per frame while the field is focused.
struct VuruzEngine_UI_InputField_CaretBlink
{
    // m_State is 0 before the first step, 1 while blinking and -1 once finished or disposed.
    INPUT_FIELD_ROUTINE_HEAD;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_InputField_CaretBlink);

namespace
{
typedef VuruzEngine_UI_InputField_CaretBlink CaretBlink;

// Hidden, not saved, not editable: the caret object belongs to the field.
constexpr int32_t kCaretHideFlags = 52;
// Appended to the name of the field's object, so "Name" gives "Name Input Caret".
constexpr const char* kCaretNameSuffix = " Input Caret";

VuruzEngine_Object* AsObject(const void* object)
{
    return static_cast<VuruzEngine_Object*>(const_cast<void*>(object));
}

// Reads through m_TextComponent without a check, so callers must know that the label exists. The
// same holds for LabelRect and LabelMaterial.
VuruzEngine_UI_Graphic* LabelGraphic(InputField* self)
{
    return &self->m_TextComponent->base.base;
}

VuruzEngine_RectTransform* LabelRect(InputField* self)
{
    return Graphic_get_rectTransform(LabelGraphic(self));
}

ManagedList<VuruzEngine_UICharInfo>* Characters(VuruzEngine_TextGenerator* generator)
{
    return TextGenerator_get_characters(generator);
}

ManagedList<VuruzEngine_UILineInfo>* Lines(VuruzEngine_TextGenerator* generator)
{
    return TextGenerator_get_lines(generator);
}

// Returns a copy, so changing the result leaves the generator as it was. The index must lie within
// the list.
VuruzEngine_UILineInfo Line(VuruzEngine_TextGenerator* generator, int32_t index)
{
    return List_get_Item(Lines(generator), index);
}

VuruzEngine_UICharInfo Character(VuruzEngine_TextGenerator* generator, int32_t index)
{
    return List_get_Item(Characters(generator), index);
}

// Leaves out the generator's last entry, so a reported count of 4 gives 3. The range code uses the
// result as an exclusive end.
int32_t VisibleCharacterCount(VuruzEngine_TextGenerator* generator)
{
    return TextGenerator_get_characterCount(generator) - 1;
}

// Builds a new delegate on each call, bound to the field and to a parameterless method found by
// name. Unregistering therefore relies on delegates being equal when target and method match, and
// the name must be spelled the same both times.
System_MulticastDelegate* ActionOf(InputField* self, const char* method)
{
    return ManagedDelegate::Create(VO2ROD_CLASS(System_Action), reinterpret_cast<ScriptingObject*>(self),
                                   scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_InputField),
                                                                        method, 0));
}

// Passes the default material through the label's own modifier, so that the caret is masked in the
// same way as the text beside it.
VuruzEngine_Material* LabelMaterial(InputField* self)
{
    return MaskableGraphic_GetModifiedMaterial(&self->m_TextComponent->base, Graphic_get_defaultGraphicMaterial());
}

VuruzEngine_Texture* WhiteTexture()
{
    return reinterpret_cast<VuruzEngine_Texture*>(Texture2D_get_whiteTexture());
}

// The four vertices are made once and kept. GenerateCaret rewrites their colour and position each
// time, while the zero uv can stay because the caret's texture is plain white.
void CreateCursorVerts(InputField* self)
{
    self->m_CursorVerts = vo2rod_collections::NewArray<VuruzEngine_UIVertex>(4);
    VuruzEngine_UIVertex* verts = vo2rod_collections::Elements<VuruzEngine_UIVertex>(self->m_CursorVerts);
    for (int32_t i = 0; i < 4; ++i)
    {
        verts[i] = UIVertex_get_simpleVert();
        verts[i].uv0 = VuruzEngine_Vector2{0.0f, 0.0f};
    }
}

// Builds the caret as a sibling of the label, not a child, so the label's local position, anchors
// and size can be copied to it unchanged.
void CreateCaretObject(InputField* self)
{
    ScriptingString* name = String_Concat2(EngineObject_get_name(AsObject(UIGameObjectOf(self))),
                                           scripting_string_new(kCaretNameSuffix));
    auto* caret = reinterpret_cast<VuruzEngine_GameObject*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject)));
    GameObject_ctor(caret, name);
    EngineObject_set_hideFlags(AsObject(caret), kCaretHideFlags);
    // Adding a RectTransform replaces the plain Transform a new object starts with, so the pointer
    // returned here is the one to keep.
    auto* caretTransform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_AddComponent(
        caret, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_RectTransform))));
    auto* renderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(GameObject_AddComponent(
        caret, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_CanvasRenderer))));
    auto* labelTransform = reinterpret_cast<VuruzEngine_Transform*>(LabelRect(self));
    Transform_SetParent(caretTransform, Transform_get_parent(labelTransform), true);
    // Siblings are drawn in order, so the first place puts the caret and the selection behind the
    // text.
    Transform_SetAsFirstSibling(caretTransform);
    GameObject_set_layer(caret, GameObject_get_layer(UIGameObjectOf(self)));
    // Must be stored before InputField_AssignPositioningIfNeeded runs below, because that function
    // returns early when the field has no caret transform.
    self->m_CaretRectTransform = reinterpret_cast<VuruzEngine_RectTransform*>(caretTransform);
    self->m_CaretRenderer = renderer;
    CanvasRenderer_SetMaterialAndTexture(renderer, LabelMaterial(self), WhiteTexture());
    auto* element = reinterpret_cast<VuruzEngine_UI_LayoutElement*>(GameObject_AddComponent(
        caret, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_LayoutElement))));
    // Keeps a layout group on the shared parent from reserving room for the caret or moving it
    // away from the label.
    LayoutElement_set_ignoreLayout(element, true);
    InputField_AssignPositioningIfNeeded(self);
}

VuruzEngine_Color32 Color32Of(VuruzEngine_Color color)
{
    return Color32_op_Implicit_FromColor(color);
}

VuruzEngine_Vector3 Offset(float x, float y, VuruzEngine_Vector2 roundingOffset)
{
    return VuruzEngine_Vector3{x + roundingOffset.x, y + roundingOffset.y, 0.0f};
}

// Gives the height of the display the label's canvas is shown on. Without a canvas, or with a
// target of 0 or beyond the display list, the main screen height is used: with two displays,
// target 1 reads the second one and target 2 falls back.
float ImeScreenHeight(InputField* self)
{
    float height = static_cast<float>(Screen_get_height());
    VuruzEngine_Canvas* canvas = Graphic_get_canvas(LabelGraphic(self));
    if (!UIExists(canvas))
        return height;
    const int32_t target = Canvas_get_targetDisplay(canvas);
    ScriptingArray* displays = Display_get_displays();
    if (target > 0 && target < vo2rod_collections::Capacity<VuruzEngine_Display*>(displays))
        height = static_cast<float>(
            Display_get_renderingHeight(vo2rod_collections::Elements<VuruzEngine_Display*>(displays)[target]));
    return height;
}

// The first line's start moves up while the lines above still fit between it and bottom.
int32_t RaiseFirstLine(VuruzEngine_TextGenerator* generator, int32_t firstLine, float bottom, float height)
{
    while (firstLine > 0 && Line(generator, firstLine - 1).topY - bottom <= height)
        --firstLine;
    return firstLine;
}

// The last line gets its leading back, since no line follows that would need the gap. With top
// -40, height 20 and leading 3, the bottom is -57 instead of -60.
float LineBottom(VuruzEngine_TextGenerator* generator, int32_t line)
{
    const VuruzEngine_UILineInfo info = Line(generator, line);
    float bottom = info.topY - static_cast<float>(info.height);
    if (line == List_get_Count(Lines(generator)) - 1)
        bottom += info.leading;
    return bottom;
}

// Chooses whole lines to show. A caret beyond the window makes its line the last one and fills
// upwards; otherwise the first line is kept, or moved up to the caret's line, and the window fills
// downwards.
void SetMultiLineRange(InputField* self, VuruzEngine_TextGenerator* generator, int32_t caretPos, float height)
{
    const int32_t lineCount = List_get_Count(Lines(generator));
    const int32_t caretLine = InputField_DetermineCharacterLine(caretPos, generator);
    if (caretPos > self->m_DrawEnd)
    {
        self->m_DrawEnd = InputField_GetLineEndPosition(generator, caretLine);
        const float bottom = LineBottom(generator, caretLine);
        const int32_t firstLine = RaiseFirstLine(generator, caretLine, bottom, height);
        self->m_DrawStart = InputField_GetLineStartPosition(generator, firstLine);
        return;
    }
    if (caretPos < self->m_DrawStart)
        self->m_DrawStart = InputField_GetLineStartPosition(generator, caretLine);
    const int32_t firstLine = InputField_DetermineCharacterLine(self->m_DrawStart, generator);
    int32_t lastLine = firstLine;
    const float top = Line(generator, firstLine).topY;
    float bottom = LineBottom(generator, lastLine);
    while (lastLine < lineCount - 1)
    {
        // Measured before the test, so after a break bottom belongs to the line that did not fit.
        // RaiseFirstLine then cannot move the start, as earlier lines are higher still. Earlier
        // lines are pulled in just when the text's last line has been reached with room to spare.
        bottom = LineBottom(generator, lastLine + 1);
        if (top - bottom > height)
            break;
        ++lastLine;
    }
    self->m_DrawEnd = InputField_GetLineEndPosition(generator, lastLine);
    self->m_DrawStart =
        InputField_GetLineStartPosition(generator, RaiseFirstLine(generator, firstLine, bottom, height));
}

// Chooses the characters to show on one line by adding up widths. With widths of 10, room for 35,
// 8 characters, an old end of 4 and the caret at 6, the backward walk takes 5, 4 and 3, and the
// window becomes 3 to 6.
void SetSingleLineRange(InputField* self, VuruzEngine_TextGenerator* generator, int32_t caretPos, float width)
{
    const int32_t visible = VisibleCharacterCount(generator);
    // Text may have become shorter since the last call, and the character lookups below must stay
    // within it.
    if (self->m_DrawEnd > visible)
        self->m_DrawEnd = visible;
    float sum = 0.0f;
    // The equal case matters after a deletion at the end of scrolled text: walking back again from
    // the caret lets earlier characters slide into the freed room. At start 0 there is nothing
    // hidden to bring back.
    if (caretPos > self->m_DrawEnd || (caretPos == self->m_DrawEnd && self->m_DrawStart > 0))
    {
        self->m_DrawEnd = caretPos;
        for (self->m_DrawStart = self->m_DrawEnd - 1; self->m_DrawStart >= 0; --self->m_DrawStart)
        {
            const float charWidth = Character(generator, self->m_DrawStart).charWidth;
            if (sum + charWidth > width)
                break;
            sum += charWidth;
        }
        // The loop stops on the first character that does not fit, or on -1, so one step forward
        // gives the first one shown.
        ++self->m_DrawStart;
    }
    else
    {
        if (caretPos < self->m_DrawStart)
            self->m_DrawStart = caretPos;
        // The start is settled here, so the end is rebuilt from it by the loop below, with sum
        // still 0.
        self->m_DrawEnd = self->m_DrawStart;
    }
    // Continues from the width the backward walk has already used, so both directions share one
    // limit.
    while (self->m_DrawEnd < visible)
    {
        sum += Character(generator, self->m_DrawEnd).charWidth;
        if (sum > width)
            break;
        ++self->m_DrawEnd;
    }
}

} // namespace

ScriptingObject* InputFieldRoutine_get_Current(InputFieldRoutineHead* self)
{
    return self->m_Current;
}

void InputFieldRoutine_Reset(InputFieldRoutineHead*)
{
    RaiseCorlibException("System", "NotSupportedException", "Specified method is not supported.");
}

// With m_State at -1, a later InputField_CaretBlinkStep returns false without touching the field.
void InputFieldRoutine_Dispose(InputFieldRoutineHead* self)
{
    self->m_State = -1;
}

// Changed label vertices both request a rebuild and refresh the slice; a changed material is
// passed on to the caret. Each call needs a matching InputField_RemoveLabelCallbacks with the same
// label, or the handlers stay attached.
void InputField_AddLabelCallbacks(InputField* self, VuruzEngine_UI_Text* label)
{
    Graphic_RegisterDirtyVerticesCallback(&label->base.base, ActionOf(self, "MarkGeometryAsDirty"));
    Graphic_RegisterDirtyVerticesCallback(&label->base.base, ActionOf(self, "UpdateLabel"));
    Graphic_RegisterDirtyMaterialCallback(&label->base.base, ActionOf(self, "UpdateCaretMaterial"));
}

void InputField_RemoveLabelCallbacks(InputField* self, VuruzEngine_UI_Text* label)
{
    Graphic_UnregisterDirtyVerticesCallback(&label->base.base, ActionOf(self, "MarkGeometryAsDirty"));
    Graphic_UnregisterDirtyVerticesCallback(&label->base.base, ActionOf(self, "UpdateLabel"));
    Graphic_UnregisterDirtyMaterialCallback(&label->base.base, ActionOf(self, "UpdateCaretMaterial"));
}

// The field's line mode decides the label's overflow setting, 0 for multi-line and 1 for
// single-line, overriding what was set on the label.
void InputField_EnforceTextHorizontalOverflow(InputField* self)
{
    if (UIExists(self->m_TextComponent))
        Text_set_horizontalOverflow(self->m_TextComponent, InputField_get_multiLine(self) ? 0 : 1);
}

// Derives the label's text from m_Text without changing m_Text. Does nothing without a label or
// font, or while a call is already running.
void InputField_UpdateLabel(InputField* self)
{
    if (!UIExists(self->m_TextComponent) || !UIExists(Text_get_font(self->m_TextComponent)) ||
        self->m_PreventFontCallback)
        return;
    // Setting the label's text below marks its vertices dirty, which calls this function again
    // through the label callback. The flag stops that recursion and is cleared at the end.
    self->m_PreventFontCallback = true;
    ScriptingString* composition = InputField_get_compositionString(self);
    std::u16string full = TextUnits(self->m_Text);
    // Text still being composed is shown at the caret but not stored: "abcd" with the caret at 2
    // and composition "xy" displays "abxycd". The position is capped because insert throws beyond
    // the end.
    if (TextLength(composition) > 0)
        full.insert(static_cast<size_t>(std::min<int32_t>(self->m_CaretPosition, static_cast<int32_t>(full.size()))),
                    TextUnits(composition));
    // The mask has one character for each real one, so caret and range indexes mean the same in
    // both strings.
    std::u16string processed =
        self->m_InputType == kInputPassword ? std::u16string(full.size(), static_cast<char16_t>(self->m_AsteriskChar))
                                            : full;
    // Taken after the composition is inserted, so the placeholder already disappears while the
    // first character is being composed.
    const bool empty = full.empty();
    if (UIExists(self->m_Placeholder))
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self->m_Placeholder), empty);
    // Without input, the scroll position is dropped, so the range is worked out again from the
    // start of the text.
    if (!self->m_AllowInput)
    {
        self->m_DrawStart = 0;
        self->m_DrawEnd = TextLength(self->m_Text);
    }
    if (!empty)
    {
        const VuruzEngine_Rect rect = RectTransform_get_rect(LabelRect(self));
        VuruzEngine_TextGenerationSettings settings =
            Text_GetGenerationSettings(self->m_TextComponent, VuruzEngine_Vector2{rect.width, rect.height});
        // Characters outside the label's rectangle must be laid out too, because their widths and
        // lines are needed to decide how far to scroll.
        settings.generateOutOfBounds = true;
        // The field needs a generator of its own for the full text, since the label's generator
        // holds just the visible slice.
        if (self->m_InputTextGenerator == nullptr)
        {
            self->m_InputTextGenerator =
                vo2rod_collections::NewObject<VuruzEngine_TextGenerator>(VO2ROD_CLASS(VuruzEngine_TextGenerator));
            TextGenerator_ctor(self->m_InputTextGenerator);
        }
        TextGenerator_PopulateWithErrors(self->m_InputTextGenerator, ManagedText(processed), settings,
                                         reinterpret_cast<ScriptingObject*>(UIGameObjectOf(self)));
        // Must follow the populate call, because it reads the lines, widths and extents produced
        // there.
        InputField_SetDrawRangeToContainCaretPosition(self, InputField_get_caretSelectPositionInternal(self));
        // Both ends are capped to the text and the length is kept from going negative, since
        // substr throws when its start is beyond the end.
        const int32_t from = std::min<int32_t>(self->m_DrawStart, static_cast<int32_t>(processed.size()));
        const int32_t to = std::min<int32_t>(self->m_DrawEnd, static_cast<int32_t>(processed.size()));
        processed = processed.substr(static_cast<size_t>(from), static_cast<size_t>(std::max(0, to - from)));
        // Restarts the blink on each refresh, so the caret stays solid while the user types.
        InputField_SetCaretVisible(self);
    }
    Text_set_text(self->m_TextComponent, ManagedText(processed));
    InputField_MarkGeometryAsDirty(self);
    self->m_PreventFontCallback = false;
}

void InputField_ForceLabelUpdate(InputField* self)
{
    InputField_UpdateLabel(self);
}

// Draws nothing itself: the registry calls InputField_Rebuild later in the canvas update.
void InputField_MarkGeometryAsDirty(InputField* self)
{
    CanvasUpdateRegistry_RegisterForGraphicRebuild(reinterpret_cast<ScriptingObject*>(self));
}

// Finds the line before the first one that starts after charPos. With starts 0, 5 and 9, position
// 4 gives 0, 5 gives 1 and 20 gives 2. Without lines the result is -1.
int32_t InputField_DetermineCharacterLine(int32_t charPos, VuruzEngine_TextGenerator* generator)
{
    const int32_t count = TextGenerator_get_lineCount(generator);
    for (int32_t i = 0; i < count - 1; ++i)
        if (Line(generator, i + 1).startCharIdx > charPos)
            return i;
    return count - 1;
}

// Out-of-range lines, including -1 from InputField_DetermineCharacterLine, are moved to the
// nearest real one. The generator must hold at least one line.
int32_t InputField_GetLineStartPosition(VuruzEngine_TextGenerator* generator, int32_t line)
{
    line = std::max(0, std::min(line, List_get_Count(Lines(generator)) - 1));
    return Line(generator, line).startCharIdx;
}

int32_t InputField_GetLineEndPosition(VuruzEngine_TextGenerator* generator, int32_t line)
{
    line = std::max(line, 0);
    if (line + 1 < List_get_Count(Lines(generator)))
        return Line(generator, line + 1).startCharIdx - 1;
    return VisibleCharacterCount(generator);
}

// Needs m_InputTextGenerator to be populated with the current text. If it has no lines, the old
// range stays.
void InputField_SetDrawRangeToContainCaretPosition(InputField* self, int32_t caretPos)
{
    VuruzEngine_TextGenerator* generator = self->m_InputTextGenerator;
    if (TextGenerator_get_lineCount(generator) <= 0)
        return;
    const VuruzEngine_Rect extents = TextGenerator_get_rectExtents(generator);
    if (InputField_get_multiLine(self))
        SetMultiLineRange(self, generator, caretPos, extents.height);
    else
        SetSingleLineRange(self, generator, caretPos, extents.width);
}

void InputField_SetCaretVisible(InputField* self)
{
    if (!self->m_AllowInput)
        return;
    self->m_CaretVisible = true;
    // Starts a new blink period, whose first half shows the caret. Unscaled time keeps it blinking
    // when the game's time scale is 0.
    self->m_BlinkStartTime = Time_get_unscaledTime();
    InputField_SetCaretActive(self);
}

void InputField_SetCaretActive(InputField* self)
{
    if (!self->m_AllowInput)
        return;
    if (self->m_CaretBlinkRate > 0.0f)
    {
        // A running routine reads the blink rate on each step, so it needs no restart, and a
        // second one would compete for the same flag.
        if (self->m_BlinkCoroutine == nullptr)
        {
            auto* routine = vo2rod_collections::NewObject<CaretBlink>(VO2ROD_CLASS(VuruzEngine_UI_InputField_CaretBlink));
            routine->m_Field = self;
            self->m_BlinkCoroutine = MonoBehaviour_StartCoroutine(&self->base.base.base, &routine->header);
        }
    }
    else
        self->m_CaretVisible = true;
}

// Advances the blink by one frame. Returning true asks to be called again, and false ends the
// routine.
bool InputField_CaretBlinkStep(ScriptingObject* routine)
{
    auto* self = reinterpret_cast<CaretBlink*>(routine);
    InputField* field = self->m_Field;
    // StartCoroutine runs this first step at once, before the caller has stored its handle.
    // Yielding here means that the exit path, which clears the handle, runs after it has been
    // stored.
    if (self->m_State == 0)
    {
        field->m_CaretVisible = true;
        self->m_State = 1;
        self->m_Current = nullptr;
        return true;
    }
    if (self->m_State != 1)
        return false;
    if (field->m_AllowInput && field->m_CaretBlinkRate > 0.0f)
    {
        // The rate is in blinks per second, with the caret on for the first half of each. A rate
        // of 2 gives a period of 0.5, so 0.6 seconds after the start the remainder is 0.1 and the
        // caret is on; at 0.3 it is off.
        const float period = 1.0f / field->m_CaretBlinkRate;
        const bool on = std::fmod(Time_get_unscaledTime() - field->m_BlinkStartTime, period) < period * 0.5f;
        if (on != field->m_CaretVisible)
        {
            field->m_CaretVisible = on;
            // A selection is drawn in place of the caret, so the flag can change then without a
            // rebuild.
            if (!InputField_get_hasSelection(field))
                InputField_MarkGeometryAsDirty(field);
        }
        self->m_Current = nullptr;
        return true;
    }
    // SetCaretActive starts a routine just when this handle is null, so leaving it set would stop
    // the caret from blinking at the next focus.
    field->m_BlinkCoroutine = nullptr;
    self->m_State = -1;
    return false;
}

// Reacts to a single stage of the canvas update, 4, and ignores the others.
void InputField_Rebuild(InputField* self, int32_t update)
{
    if (update == 4)
        InputField_UpdateGeometry(self);
}

// Creates the caret object and the mesh on first use, then refills the same mesh. Draws nothing
// when the mobile input is not to be hidden.
void InputField_UpdateGeometry(InputField* self)
{
    if (!InputField_get_shouldHideMobileInput(self))
        return;
    if (self->m_CaretRenderer == nullptr && UIExists(self->m_TextComponent))
        CreateCaretObject(self);
    // Still null when there was no label to build the caret beside.
    if (self->m_CaretRenderer == nullptr)
        return;
    if (self->m_Mesh == nullptr)
    {
        self->m_Mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(self->m_Mesh);
    }
    InputField_FillCaretMesh(self, self->m_Mesh);
    CanvasRenderer_SetMesh(self->m_CaretRenderer, self->m_Mesh);
}

// Lays the caret's rectangle exactly over the label's, so vertex positions taken from the label's
// layout can be used as they are. Local values match because both share a parent.
void InputField_AssignPositioningIfNeeded(InputField* self)
{
    if (!UIExists(self->m_TextComponent) || !UIExists(self->m_CaretRectTransform))
        return;
    VuruzEngine_RectTransform* label = LabelRect(self);
    VuruzEngine_RectTransform* caret = self->m_CaretRectTransform;
    auto* labelTransform = reinterpret_cast<VuruzEngine_Transform*>(label);
    auto* caretTransform = reinterpret_cast<VuruzEngine_Transform*>(caret);
    const bool same =
        Vector3_op_Equality(Transform_get_localPosition(caretTransform), Transform_get_localPosition(labelTransform)) &&
        Quaternion_op_Equality(Transform_get_localRotation(caretTransform),
                               Transform_get_localRotation(labelTransform)) &&
        Vector3_op_Equality(Transform_get_localScale(caretTransform), Transform_get_localScale(labelTransform)) &&
        Vector2_op_Equality(RectTransform_get_anchorMin(caret), RectTransform_get_anchorMin(label)) &&
        Vector2_op_Equality(RectTransform_get_anchorMax(caret), RectTransform_get_anchorMax(label)) &&
        Vector2_op_Equality(RectTransform_get_anchoredPosition(caret), RectTransform_get_anchoredPosition(label)) &&
        Vector2_op_Equality(RectTransform_get_sizeDelta(caret), RectTransform_get_sizeDelta(label)) &&
        Vector2_op_Equality(RectTransform_get_pivot(caret), RectTransform_get_pivot(label));
    // Writing to a transform marks it as changed even when the values are equal, so an aligned
    // caret is left alone.
    if (same)
        return;
    Transform_set_localPosition(caretTransform, Transform_get_localPosition(labelTransform));
    Transform_set_localRotation(caretTransform, Transform_get_localRotation(labelTransform));
    Transform_set_localScale(caretTransform, Transform_get_localScale(labelTransform));
    // The anchors are copied before anchoredPosition, which is measured from them.
    RectTransform_set_anchorMin(caret, RectTransform_get_anchorMin(label));
    RectTransform_set_anchorMax(caret, RectTransform_get_anchorMax(label));
    RectTransform_set_anchoredPosition(caret, RectTransform_get_anchoredPosition(label));
    RectTransform_set_sizeDelta(caret, RectTransform_get_sizeDelta(label));
    RectTransform_set_pivot(caret, RectTransform_get_pivot(label));
}

void InputField_UpdateCaretMaterial(InputField* self)
{
    if (UIExists(self->m_TextComponent) && self->m_CaretRenderer != nullptr)
        CanvasRenderer_SetMaterialAndTexture(self->m_CaretRenderer, LabelMaterial(self), WhiteTexture());
}

// Fills the mesh with either the caret or the selection. Without input the helper stays empty, and
// filling from it wipes what was drawn before.
void InputField_FillCaretMesh(InputField* self, VuruzEngine_Mesh* mesh)
{
    VuruzEngine_UI_VertexHelper* helper = VertexHelper_New();
    try
    {
        if (self->m_AllowInput)
        {
            // The pixel-adjusted origin is added to each vertex, so the caret and selection line
            // up with the label's pixel grid.
            const VuruzEngine_Vector2 offset = Graphic_PixelAdjustPoint(LabelGraphic(self), VuruzEngine_Vector2{0, 0});
            if (!InputField_get_hasSelection(self))
                InputField_GenerateCaret(self, helper, offset);
            else
                InputField_GenerateHighlight(self, helper, offset);
        }
        // The helper is disposed on both paths, and an exception is passed on after that.
        VertexHelper_FillMesh(helper, mesh);
    }
    catch (...)
    {
        VertexHelper_Dispose(helper);
        throw;
    }
    VertexHelper_Dispose(helper);
}

void InputField_GenerateCaret(InputField* self, VuruzEngine_UI_VertexHelper* vbo, VuruzEngine_Vector2 roundingOffset)
{
    if (!self->m_CaretVisible)
        return;
    if (self->m_CursorVerts == nullptr)
        CreateCursorVerts(self);
    const float width = static_cast<float>(self->m_CaretWidth);
    // Converts a text position to an index in the visible slice: position 7 with m_DrawStart 3
    // gives 4. A caret before the slice is drawn at its start.
    const int32_t index = std::max(0, InputField_get_caretPositionInternal(self) - self->m_DrawStart);
    VuruzEngine_TextGenerator* generator = Text_get_textGenerator(self->m_TextComponent);
    if (generator == nullptr || TextGenerator_get_lineCount(generator) == 0)
        return;
    const float pixelsPerUnit = Text_get_pixelsPerUnit(self->m_TextComponent);
    float x = index < List_get_Count(Characters(generator)) ? Character(generator, index).cursorPos.x : 0.0f;
    // The generator works in pixels and the mesh in local units: 90 pixels at 1.5 pixels per unit
    // give 60.
    x /= pixelsPerUnit;
    const VuruzEngine_Rect rect = RectTransform_get_rect(LabelRect(self));
    // Trailing text can run past the label's edge, and this keeps the caret's left side within it.
    x = std::min(x, rect.x + rect.width);
    const VuruzEngine_UILineInfo line = Line(generator, InputField_DetermineCharacterLine(index, generator));
    const float top = line.topY / pixelsPerUnit;
    const float height = static_cast<float>(line.height) / pixelsPerUnit;
    VuruzEngine_UIVertex* verts = vo2rod_collections::Elements<VuruzEngine_UIVertex>(self->m_CursorVerts);
    const VuruzEngine_Color32 color = Color32Of(InputField_get_caretColor(self));
    for (int32_t i = 0; i < 4; ++i)
        verts[i].color = color;
    // Corners run from bottom left through bottom right and top right to top left, the order the
    // quad is built from.
    verts[0].position = Offset(x, top - height, roundingOffset);
    verts[1].position = Offset(x + width, top - height, roundingOffset);
    verts[2].position = Offset(x + width, top, roundingOffset);
    verts[3].position = Offset(x, top, roundingOffset);
    VertexHelper_AddQuad(vbo, self->m_CursorVerts);
    VuruzEngine_EventSystems_BaseInput* input = InputField_get_input(self);
    // Tells the input method where composition takes place, with y flipped: a height of 1080 and a
    // top of 200 give 880.
    if (input != nullptr)
        UIInput::SetCompositionCursorPos(input, VuruzEngine_Vector2{x, ImeScreenHeight(self) - top});
}

// Draws one rectangle for each selected line. With slice indexes 3 to 8 and lines starting at 0, 5
// and 9, it covers 3 to 4 on the first line and 5 to 7 on the second.
void InputField_GenerateHighlight(InputField* self, VuruzEngine_UI_VertexHelper* vbo,
                                  VuruzEngine_Vector2 roundingOffset)
{
    int32_t start = std::max(0, InputField_get_caretPositionInternal(self) - self->m_DrawStart);
    int32_t end = std::max(0, InputField_get_caretSelectPositionInternal(self) - self->m_DrawStart);
    // The selection may have been made backwards, so the ends are put in order before end is
    // treated as exclusive.
    if (start > end)
        std::swap(start, end);
    const int32_t lastSelected = end - 1;
    VuruzEngine_TextGenerator* generator = Text_get_textGenerator(self->m_TextComponent);
    if (TextGenerator_get_lineCount(generator) <= 0)
        return;
    const float pixelsPerUnit = Text_get_pixelsPerUnit(self->m_TextComponent);
    const VuruzEngine_Rect rect = RectTransform_get_rect(LabelRect(self));
    int32_t currentLine = InputField_DetermineCharacterLine(start, generator);
    int32_t lineEnd = InputField_GetLineEndPosition(generator, currentLine);
    VuruzEngine_UIVertex vertex = UIVertex_get_simpleVert();
    vertex.uv0 = VuruzEngine_Vector2{0.0f, 0.0f};
    vertex.color = Color32Of(self->m_SelectionColor);
    const int32_t characterCount = TextGenerator_get_characterCount(generator);
    // A selection may run past the slice. The last line's end is characterCount - 1, so its
    // rectangle is still closed before the loop stops.
    for (int32_t index = start; index <= lastSelected && index < characterCount; ++index)
    {
        if (index != lineEnd && index != lastSelected)
            continue;
        const VuruzEngine_UICharInfo startInfo = Character(generator, start);
        const VuruzEngine_UICharInfo endInfo = Character(generator, index);
        const VuruzEngine_UILineInfo line = Line(generator, currentLine);
        const float left = startInfo.cursorPos.x / pixelsPerUnit;
        const float top = line.topY / pixelsPerUnit;
        float right = (endInfo.cursorPos.x + endInfo.charWidth) / pixelsPerUnit;
        const float bottom = top - static_cast<float>(line.height) / pixelsPerUnit;
        // Characters that were not rendered have no position.
        if (right > rect.x + rect.width || right < rect.x)
            right = rect.x + rect.width;
        // The helper may already hold earlier lines, so indexes count from here: with 4 vertices
        // present, the triangles are 4, 5, 6 and 6, 7, 4.
        const int32_t s = VertexHelper_get_currentVertexCount(vbo);
        const float corners[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (const auto& corner : corners)
        {
            vertex.position = Offset(corner[0], corner[1], roundingOffset);
            VertexHelper_AddVert(vbo, vertex);
        }
        VertexHelper_AddTriangle(vbo, s, s + 1, s + 2);
        VertexHelper_AddTriangle(vbo, s + 2, s + 3, s);
        // The next rectangle begins on the following line, right after the character just covered.
        start = index + 1;
        ++currentLine;
        lineEnd = InputField_GetLineEndPosition(generator, currentLine);
    }
}

// Measures the stored text, not the label's slice, so scrolling does not change the size reported
// to layout. Using the layout generator leaves the label's drawn text undisturbed.
float InputField_get_preferredWidth(InputField* self)
{
    if (!UIExists(self->m_TextComponent))
        return 0.0f;
    const VuruzEngine_TextGenerationSettings settings =
        Text_GetGenerationSettings(self->m_TextComponent, VuruzEngine_Vector2{0.0f, 0.0f});
    return TextGenerator_GetPreferredWidth(Text_get_layoutTextGenerator(self->m_TextComponent), self->m_Text,
                                           settings) /
           Text_get_pixelsPerUnit(self->m_TextComponent);
}

// Unlike the width, this passes the label's current width, so wrapped lines count towards the
// height.
float InputField_get_preferredHeight(InputField* self)
{
    if (!UIExists(self->m_TextComponent))
        return 0.0f;
    const VuruzEngine_Rect rect = RectTransform_get_rect(LabelRect(self));
    const VuruzEngine_TextGenerationSettings settings =
        Text_GetGenerationSettings(self->m_TextComponent, VuruzEngine_Vector2{rect.width, 0.0f});
    return TextGenerator_GetPreferredHeight(Text_get_layoutTextGenerator(self->m_TextComponent), self->m_Text,
                                            settings) /
           Text_get_pixelsPerUnit(self->m_TextComponent);
}

void InputField_OnEnable(InputField* self)
{
    Selectable_OnEnable(&self->base);
    if (self->m_Text == nullptr)
        self->m_Text = StringEmpty();
    // The range starts as the whole text and is narrowed by InputField_UpdateLabel.
    self->m_DrawStart = 0;
    self->m_DrawEnd = TextLength(self->m_Text);
    // The caret object outlives a disable, but its renderer was cleared then and needs its
    // material and texture again.
    if (self->m_CaretRenderer != nullptr)
        InputField_UpdateCaretMaterial(self);
    if (UIExists(self->m_TextComponent))
    {
        InputField_AddLabelCallbacks(self, self->m_TextComponent);
        InputField_UpdateLabel(self);
    }
}

void InputField_OnDisable(InputField* self)
{
    // A coroutine stopped along with its object does not reach the step that clears this handle,
    // so it is cleared here to let the next focus start a new one.
    self->m_BlinkCoroutine = nullptr;
    InputField_DeactivateInputField(self);
    if (UIExists(self->m_TextComponent))
        InputField_RemoveLabelCallbacks(self, self->m_TextComponent);
    // Drops any pending request, so the registry does not rebuild a disabled field.
    CanvasUpdateRegistry_UnregisterForRebuild(reinterpret_cast<ScriptingObject*>(self));
    if (self->m_CaretRenderer != nullptr)
        CanvasRenderer_Clear(self->m_CaretRenderer);
    // A mesh is an engine object that garbage collection does not free, so it is destroyed by
    // hand. The null below makes InputField_UpdateGeometry create a new one after the next enable.
    if (self->m_Mesh != nullptr)
        EngineObject_DestroyImmediate(AsObject(self->m_Mesh));
    self->m_Mesh = nullptr;
    Selectable_OnDisable(&self->base);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_InputField_CaretBlink, VUZ_UI_LIBRARY_IMAGE, "", "CaretBlink",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    INPUT_FIELD_ROUTINE_RECORD();
    // Coroutines are advanced through MoveNext, so this entry is what makes the engine run
    // InputField_CaretBlinkStep.
    VO2ROD_METHOD("MoveNext", InputField_CaretBlinkStep, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
