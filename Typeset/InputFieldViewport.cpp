/*
 * Keeps the label's scroll offset, the caret object and the vertical scrollbar in step. Caret
 * moves, page moves, the wheel and the scrollbar each work out a new anchored y for the label, and
 * the caret's transform is then copied from the label's so that it stays over the text.
 * m_ScrollPosition holds the offset as a fraction of the scrollable height, and
 * m_ScrollbarRefreshPending asks for the bar to be brought up to date after moves that did not
 * come from it. m_ScrollbarWriteInProgress marks the field's own writes to the bar, so that the
 * resulting event does not scroll the text again.
 */
#include <algorithm>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/InputField.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextMeasurement.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/EventSystems/AbstractEventData.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

namespace
{
typedef Typeset_TYP_InputField Field;

VuruzEngine_RectTransform* LabelRect(Field* self)
{
    return Graphic_get_rectTransform(&self->m_TextComponent->base.base);
}

float ViewportHeight(Field* self)
{
    return RectTransform_get_rect(self->m_TextViewport).height;
}

// True only when the line array really holds the counted lines: a count of 5 over an array of 4 is
// refused, as are a null info and a count of 0.
bool HasLines(Field* self)
{
    const Typeset_TYP_TextInfo* info = self->m_TextComponent->m_textInfo;
    return info != nullptr && info->lineInfo != nullptr && info->lineCount > 0 &&
           static_cast<int32_t>(info->lineInfo->length) >= info->lineCount;
}
} // namespace

// Makes the caret's rect a copy of the label's. It has to follow each change of the label's
// position, or the caret would be drawn where the text used to be.
void TYP_InputField_SyncCaretTransform(Field* self)
{
    if (!UIExists(self->m_TextComponent) || !UIExists(self->m_CaretRectTransform))
        return;
    VuruzEngine_RectTransform* label = LabelRect(self);
    VuruzEngine_RectTransform* caret = self->m_CaretRectTransform;
    auto* from = reinterpret_cast<VuruzEngine_Transform*>(label);
    auto* to = reinterpret_cast<VuruzEngine_Transform*>(caret);
    const bool same =
        Vector3_op_Equality(Transform_get_localPosition(to), Transform_get_localPosition(from)) &&
        Quaternion_op_Equality(Transform_get_localRotation(to), Transform_get_localRotation(from)) &&
        Vector3_op_Equality(Transform_get_localScale(to), Transform_get_localScale(from)) &&
        Vector2_op_Equality(RectTransform_get_anchorMin(caret), RectTransform_get_anchorMin(label)) &&
        Vector2_op_Equality(RectTransform_get_anchorMax(caret), RectTransform_get_anchorMax(label)) &&
        Vector2_op_Equality(RectTransform_get_anchoredPosition(caret), RectTransform_get_anchoredPosition(label)) &&
        Vector2_op_Equality(RectTransform_get_sizeDelta(caret), RectTransform_get_sizeDelta(label)) &&
        Vector2_op_Equality(RectTransform_get_pivot(caret), RectTransform_get_pivot(label));
    // Leaves early when all eight values match, so an unmoved label causes no transform writes.
    if (same)
        return;
    Transform_set_localPosition(to, Transform_get_localPosition(from));
    Transform_set_localRotation(to, Transform_get_localRotation(from));
    Transform_set_localScale(to, Transform_get_localScale(from));
    // The anchors go in before anchoredPosition, which is measured from them.
    RectTransform_set_anchorMin(caret, RectTransform_get_anchorMin(label));
    RectTransform_set_anchorMax(caret, RectTransform_get_anchorMax(label));
    RectTransform_set_anchoredPosition(caret, RectTransform_get_anchoredPosition(label));
    RectTransform_set_sizeDelta(caret, RectTransform_get_sizeDelta(label));
    RectTransform_set_pivot(caret, RectTransform_get_pivot(label));
}

// Moves the label when the caret would fall outside the viewport. The editor supplies the target
// and the arithmetic; this function feeds it the engine's numbers and applies the answer.
void TYP_InputField_KeepCaretInViewport(Field* self)
{
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    InputFieldEditor::ViewportTarget target;
    if (!editor.TakeViewportTarget(target))
        return;
    // Without a viewport there is nothing to keep the caret inside.
    if (!UIExists(self->m_TextViewport) || !UIExists(self->m_TextComponent))
        return;
    const VuruzEngine_Rect rect = RectTransform_get_rect(self->m_TextViewport);
    const VuruzEngine_Vector4 margin = self->m_TextComponent->m_margin;
    // The edges go in as left, right, bottom and top: a rect with x -80 and width 160 gives -80
    // and 80. The text's x and z margins follow.
    const InputFieldEditor::Viewport viewport{rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, margin.x,
                                              margin.z};
    VuruzEngine_RectTransform* label = LabelRect(self);
    VuruzEngine_Vector2 anchored = RectTransform_get_anchoredPosition(label);
    const VuruzEngine_Vector2 before = anchored;
    // The editor changes the local copy of the offset in place, and the label is written only if
    // that copy differs from the value read before.
    if (editor.KeepCaretInViewport(target.x, target.y, target.height, target.visible, viewport, anchored.x, anchored.y))
        self->m_ScrollbarRefreshPending = true;
    if (anchored.x == before.x && anchored.y == before.y)
        return;
    RectTransform_set_anchoredPosition(label, anchored);
    TYP_InputField_SyncCaretTransform(self);
}

// Position is a fraction of the scrollable height, with 0 at the start of the text. Callers are
// expected to keep it between 0 and 1, as it is not clamped here.
void TYP_InputField_ScrollTextTo(Field* self, float position)
{
    if (!UIExists(self->m_TextComponent) || !HasLines(self) || !UIExists(self->m_TextViewport))
        return;
    VuruzEngine_RectTransform* label = LabelRect(self);
    VuruzEngine_Vector2 anchored = RectTransform_get_anchoredPosition(label);
    // With a preferred height of 300, a viewport of 100 and position 0.5, the label moves to y
    // 100. RefreshScrollbar does the reverse of this sum.
    anchored.y = (TYP_Text_get_preferredHeight(self->m_TextComponent) - ViewportHeight(self)) * position;
    RectTransform_set_anchoredPosition(label, anchored);
    TYP_InputField_SyncCaretTransform(self);
}

// Moves the text by up to one viewport height, measuring from the top edges for a page up and from
// the bottom edges for a page down.
void TYP_InputField_ScrollPage(Field* self, bool up)
{
    if (!UIExists(self->m_TextViewport) || !UIExists(self->m_TextComponent))
        return;
    const VuruzEngine_Rect rect = RectTransform_get_rect(self->m_TextViewport);
    const float height = rect.height;
    const VuruzEngine_Bounds bounds = TYP_Text_get_bounds(self->m_TextComponent);
    const float viewportY = Transform_get_position(reinterpret_cast<VuruzEngine_Transform*>(self->m_TextViewport)).y;
    const float textY = Transform_get_position(reinterpret_cast<VuruzEngine_Transform*>(LabelRect(self))).y;
    const float edge = viewportY + (up ? rect.y + rect.height : rect.y);
    const float text = textY + (up ? bounds.m_Center.y + bounds.m_Extent.y : bounds.m_Center.y - bounds.m_Extent.y);
    // Paging down with a height of 100 and the viewport's bottom at -50: a text bottom at -250
    // moves the text by the full 100, while one at -90 moves it by 40, so the last line stops at
    // the viewport's bottom.
    const float offset = edge > height + text ? height : edge - text;
    VuruzEngine_Vector2 anchored = RectTransform_get_anchoredPosition(LabelRect(self));
    anchored.y += offset;
    RectTransform_set_anchoredPosition(LabelRect(self), anchored);
    TYP_InputField_SyncCaretTransform(self);
    // The bar is not written here, only marked as out of date, because m_ScrollPosition has not
    // been recomputed either.
    self->m_ScrollbarRefreshPending = true;
}

// Derives the bar's size and value from where the label is now, so it belongs after any move of
// the label.
void TYP_InputField_RefreshScrollbar(Field* self)
{
    if (!UIExists(self->m_VerticalScrollbar) || !UIExists(self->m_TextComponent) || !UIExists(self->m_TextViewport))
        return;
    const float height = ViewportHeight(self);
    const float preferred = TYP_Text_get_preferredHeight(self->m_TextComponent);
    // Raised before the writes, because setting the bar can call OnScrollbarValueChanged, which
    // would otherwise move the text that was just measured.
    self->m_ScrollbarWriteInProgress = true;
    // A text exactly as tall as the viewport (or empty) has nothing to scroll: no division by zero.
    Scrollbar_set_size(self->m_VerticalScrollbar, preferred > 0.0f ? height / preferred : 1.0f);
    const float range = preferred - height;
    // With a viewport of 100 and a preferred height of 400 the size is 0.25 and the range 300, so
    // a label at y 150 gives a value of 0.5.
    const float value = range != 0.0f ? RectTransform_get_anchoredPosition(LabelRect(self)).y / range : 0.0f;
    Scrollbar_set_value(self->m_VerticalScrollbar, value);
    self->m_ScrollPosition = value;
}

void TYP_InputField_OnScrollbarValueChanged(Field* self, float value)
{
    // The mark covers one call: it is cleared here, and the next change scrolls the text.
    if (self->m_ScrollbarWriteInProgress)
    {
        self->m_ScrollbarWriteInProgress = false;
        return;
    }
    // A value outside 0 to 1, such as 1.2, is dropped whole, leaving both the text and
    // m_ScrollPosition as they were.
    if (value < 0.0f || value > 1.0f)
        return;
    TYP_InputField_ScrollTextTo(self, value);
    self->m_ScrollPosition = value;
}

void TYP_InputField_ListenToScrollbar(Field* self, VuruzEngine_UI_Scrollbar* scrollbar, bool on)
{
    if (!UIExists(scrollbar))
        return;
    // The method is looked up by name and parameter count, so both must agree with the field's
    // class record.
    ScriptingMethodPtr method = scripting_class_get_method_from_name(VO2ROD_CLASS(Typeset_TYP_InputField),
                                                                     "OnScrollbarValueChanged", 1);
    // Removal gets a newly made delegate, not the one that was added, so it depends on
    // RemoveListener matching by target and method.
    auto* callback = reinterpret_cast<VuruzEngine_Events_EventCallback_1<float>*>(ManagedDelegate::Create(
        EventCallbackRecords<float>::Class(), reinterpret_cast<ScriptingObject*>(self), method));
    VuruzEngine_Events_VuruzEvent_1<float>* event = &Scrollbar_get_onValueChanged(scrollbar)->base;
    if (on)
        VuruzEvent1_AddListener(event, callback);
    else
        VuruzEvent1_RemoveListener(event, callback);
}

void TYP_InputField_OnScroll(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    if (eventData == nullptr || !UIExists(self->m_TextComponent) || !UIExists(self->m_TextViewport))
    {
        // Without a view to scroll the wheel still takes the keys away, as it does with one.
        editor.StopTakingInput();
        return;
    }
    // A text shorter than the viewport has nothing to scroll, and the field goes on taking keys.
    // One of equal height passes on, but its scrollable height is 0 and the label stays at y 0.
    if (TYP_Text_get_preferredHeight(self->m_TextComponent) < ViewportHeight(self))
        return;
    const int32_t lines = self->m_TextComponent->m_textInfo != nullptr ? self->m_TextComponent->m_textInfo->lineCount : 0;
    // The wheel step starts from the stored fraction, not from the label, so m_ScrollPosition must
    // be current. The line count is passed as at least 1, even without a text info.
    self->m_ScrollPosition = InputFieldEditor::ScrollPositionAfterWheel(self->m_ScrollPosition, self->m_ScrollSensitivity,
                                                                        eventData->scrollDelta.y, std::max(1, lines));
    TYP_InputField_ScrollTextTo(self, self->m_ScrollPosition);
    // Kept as found: the field stops taking keys but the edit stays open, with no event.
    editor.StopTakingInput();
    if (UIExists(self->m_VerticalScrollbar))
    {
        // The text has already been scrolled above, so the event from this write must not scroll
        // it a second time.
        self->m_ScrollbarWriteInProgress = true;
        Scrollbar_set_value(self->m_VerticalScrollbar, self->m_ScrollPosition);
    }
}
