/*
 * Copies an on-screen keyboard's text into the edited text, times the caret's blink and turns the
 * caret or selection into quads. Positions exist twice: as string indices into m_Text and as caret
 * indices into the laid-out characters. BuildGeometry settles pending caret indices into string
 * indices, then the quad builders derive caret indices from those again. They may also leave a
 * viewport target, which TakeViewportTarget hands out once and whose values match the leading
 * arguments of KeepCaretInViewport.
 */
#include <algorithm>
#include <cmath>
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputFieldHost.h"

namespace
{
// Read as a line feed when keyboard text is copied into the field.
constexpr char16_t kEndOfText = 3;
} // namespace

// Polls the keyboard: an absent or inactive one ends the edit, while an active one whose text
// differs has all of it validated again from the first character. Each character is thus judged
// against the text accepted before it. With a limit of 3 and no validation, "abcd" leaves "abc"
// and both string positions at 3.
void InputFieldEditor::SyncFromKeyboard()
{
    if (!m_IsEditing || !m_Host.IsMobilePlatform())
        return;
    if (m_Keyboard == nullptr || !m_Keyboard->Active())
    {
        if (m_Keyboard != nullptr)
        {
            // The final text is taken over before the status can lead to Submit; a read-only field
            // keeps its own.
            if (!m_ReadOnly)
                SetText(m_Keyboard->Text());
            if (m_Keyboard->Status() == kTYPKeyboardCanceled)
                m_WasCanceled = true;
            else if (m_Keyboard->Status() == kTYPKeyboardDone)
                Submit();
        }
        Deselect();
        return;
    }
    const std::u16string typed = m_Keyboard->Text();
    if (typed != m_Text)
    {
        if (m_ReadOnly)
            m_Keyboard->SetText(m_Text);
        else
        {
            m_Text.clear();
            for (char16_t c : typed)
            {
                if (c == '\r' || c == kEndOfText)
                    c = '\n';
                const int32_t end = static_cast<int32_t>(m_Text.size());
                // A validator asset writes its character into the text itself, as for typed input;
                // appending the one it answers as well would put every character in twice.
                bool placedByValidator = false;
                if (m_Host.HasValidateCallback())
                    c = m_Host.ValidateCallback(m_Text, end, c);
                else if (m_CharacterValidation != kTYPValidationNone)
                {
                    std::u16string built = m_Text;
                    c = ValidateCharacter(built, end, c);
                    placedByValidator = m_CharacterValidation == kTYPValidationCustomValidator;
                }
                // Tested after validation, so a validator that answers 0 for the line feed also
                // prevents the submit. Whatever was typed behind the line feed is dropped, and the
                // ValueChanged call below is not reached.
                if (c == '\n' && m_LineType == kTYPLineMultiSubmit)
                {
                    m_Keyboard->SetText(m_Text);
                    Submit();
                    Deselect();
                    return;
                }
                if (c != 0 && !placedByValidator)
                    m_Text.push_back(c);
            }
            if (m_CharacterLimit > 0 && static_cast<int32_t>(m_Text.size()) > m_CharacterLimit)
                m_Text.resize(static_cast<size_t>(m_CharacterLimit));
            SetStringFocus(static_cast<int32_t>(m_Text.size()));
            SetStringAnchor(static_cast<int32_t>(m_Text.size()));
            // Without writing the accepted text back, the next poll would find the same difference
            // and report another change.
            if (m_Text != typed)
                m_Keyboard->SetText(m_Text);
            m_Host.ValueChanged(m_Text);
            m_Host.RefreshLabel();
        }
    }
    // An active keyboard that reports canceled or lost focus goes on editing until it turns
    // inactive; the inactive branch above then ends the edit.
    if (m_Keyboard->Status() == kTYPKeyboardDone)
        Deselect();
}

// The caret shows during the first half of each period of 1 / blinkRate. At a rate of 2 the period
// is 0.5, so 0.1 shows it, 0.3 hides it and 0.6 shows it again. A rate of zero or less gives a
// steady caret.
bool InputFieldEditor::CaretShownAt(float blinkRate, float elapsed)
{
    if (blinkRate <= 0.0f)
        return true;
    const float period = 1.0f / blinkRate;
    return std::fmod(elapsed, period) < period * 0.5f;
}

void InputFieldEditor::RestartBlink(float now)
{
    if (!m_IsEditing)
        return;
    m_CaretShown = true;
    m_BlinkStartTime = now;
}

// Returns true only when the caret flipped and must be redrawn. With a selection the flip is
// recorded but answers false, since SelectionQuads does not read m_CaretShown.
bool InputFieldEditor::BlinkStep(float now)
{
    if (!m_BlinkStarted)
    {
        // The loop's first step only shows the caret; the phase is read from the next frame on.
        m_BlinkStarted = true;
        m_CaretShown = true;
        return false;
    }
    const bool shown = CaretShownAt(m_CaretBlinkRate, now - m_BlinkStartTime);
    if (shown == m_CaretShown)
        return false;
    m_CaretShown = shown;
    return !HasSelection();
}

void InputFieldEditor::SetCaretPosition(int32_t value)
{
    SetSelectionAnchorPosition(value);
    SetSelectionFocusPosition(value);
}

// Ignored while composition text is pending. Only the caret index changes here; the dirty flag
// makes BuildGeometry derive the string index later.
void InputFieldEditor::SetSelectionAnchorPosition(int32_t value)
{
    if (CompositionLength() > 0)
        return;
    SetCaretAnchor(value);
    m_CaretPositionDirty = true;
}

void InputFieldEditor::SetSelectionFocusPosition(int32_t value)
{
    if (CompositionLength() > 0)
        return;
    SetCaretFocus(value);
    m_CaretPositionDirty = true;
}

std::vector<InputFieldEditor::Quad> InputFieldEditor::BuildGeometry()
{
    if (!m_IsEditing && m_ResetOnDeactivation)
        return std::vector<Quad>();
    // Must precede the quad builders: they overwrite caret indices from the string indices, so a
    // position given to SetCaretPosition would be lost without this step.
    if (m_CaretPositionDirty)
    {
        SetStringAnchor(CaretIndexToStringIndex(m_CaretAnchor));
        SetStringFocus(CaretIndexToStringIndex(m_CaretFocus));
        m_CaretPositionDirty = false;
    }
    if (HasSelection())
    {
        std::vector<Quad> quads = SelectionQuads();
        // TextSelected goes out on each build with a selection; the flag lets SelectionEnded
        // follow once, on the first build without one.
        m_SelectionEventSent = true;
        m_Host.TextSelected(m_Text, StringAnchor(), StringFocus());
        return quads;
    }
    std::vector<Quad> quads = CaretQuads();
    if (m_SelectionEventSent)
    {
        m_SelectionEventSent = false;
        m_Host.SelectionEnded(m_Text, StringAnchor(), StringFocus());
    }
    return quads;
}

// An index behind the text uses the last character's advance: with 5 characters, index 5 reads
// character 4. While the blink hides the caret, the last position is not updated either, so a move
// is still noticed when it shows again.
std::vector<InputFieldEditor::Quad> InputFieldEditor::CaretQuads()
{
    std::vector<Quad> quads;
    const int32_t count = m_Layout.CharacterCount();
    if (!m_CaretShown || count == 0)
        return quads;
    SetCaretAnchor(StringIndexToCaretIndex(StringAnchor()));
    const int32_t c = CaretAnchor();
    const InputFieldLayout::Character& at = m_Layout.characters[std::min(c, count - 1)];
    const float x = c < count ? at.origin : at.advance;
    const float bottom = at.descender;
    const float top = at.ascender;
    const float w = static_cast<float>(m_CaretWidth);
    // A caret that merely blinks sets no target, so it does not pull a scrolled view back.
    const bool moved = x != m_LastCaretX || bottom != m_LastCaretY;
    if (m_ForceViewportAdjustment || (m_IsEditing && moved))
    {
        m_ViewportTarget = ViewportTarget{x, bottom, top - bottom, at.visible};
        m_HasViewportTarget = true;
    }
    m_LastCaretX = x;
    m_LastCaretY = bottom;
    quads.push_back(Quad{{x, x, x + w, x + w}, {bottom, top, top, bottom}});
    return quads;
}

std::vector<InputFieldEditor::Quad> InputFieldEditor::SelectionQuads()
{
    std::vector<Quad> quads;
    const int32_t count = m_Layout.CharacterCount();
    if (count == 0)
        return quads;
    SetCaretAnchor(StringIndexToCaretIndex(StringAnchor()));
    SetCaretFocus(StringIndexToCaretIndex(StringFocus()));
    // The moving end stays in view even when nothing is drawn.
    const int32_t f = std::max(0, CaretFocus());
    const InputFieldLayout::Character& end = m_Layout.characters[std::min(f, count - 1)];
    m_ViewportTarget = ViewportTarget{f < count ? end.origin : end.advance, end.descender,
                                      end.ascender - end.descender, true};
    m_HasViewportTarget = true;
    // Sorted for drawing only; the stored anchor and focus keep their direction. The upper end is
    // exclusive, hence e - 1 below.
    int32_t s = std::max(0, CaretAnchor());
    int32_t e = f;
    if (s > e)
        std::swap(s, e);
    const int32_t last = e - 1;
    if (last < s || s >= count)
        return quads;
    int32_t line = m_Layout.characters[s].line;
    if (line < 0 || line >= m_Layout.LineCount())
        return quads;
    int32_t lineEnd = m_Layout.lines[line].last;
    int32_t segment = s;
    for (int32_t i = s; i <= last && i < count; ++i)
    {
        if (i != lineEnd && i != last)
            continue;
        float right = m_Layout.characters[i].advance;
        // A line feed after a carriage return ends where the return does.
        if (i > 0 && m_Layout.characters[i].code == '\n' && m_Layout.characters[i - 1].code == '\r')
            right = m_Layout.characters[i - 1].advance;
        const float left = m_Layout.characters[segment].origin;
        const InputFieldLayout::Line& bounds = m_Layout.lines[std::min(line, m_Layout.LineCount() - 1)];
        quads.push_back(Quad{{left, right, right, left},
                             {bounds.descender, bounds.descender, bounds.ascender, bounds.ascender}});
        segment = i + 1;
        line += 1;
        if (line < m_Layout.LineCount())
            lineEnd = m_Layout.lines[line].last;
    }
    return quads;
}

// Shifts the anchored position just far enough to show the caret and returns true only for a
// vertical shift. With xMax 100, startX 110, right margin 5, caret width 1 and anchoredX 0, right
// is -16 and so is the new anchoredX.
bool InputFieldEditor::KeepCaretInViewport(float startX, float startY, float height, bool visible,
                                           const Viewport& viewport, float& anchoredX, float& anchoredY)
{
    bool scrolled = false;
    const float right = viewport.xMax - (startX + anchoredX + viewport.marginRight + static_cast<float>(m_CaretWidth));
    if (right < 0.0f && (m_LineType == kTYPLineSingle || visible))
        anchoredX += right;
    // Measured after the shift above, so the left edge wins when the viewport is too narrow for
    // both.
    const float left = startX + anchoredX - viewport.marginLeft - viewport.xMin;
    if (left < 0.0f)
        anchoredX -= left;
    if (m_LineType != kTYPLineSingle)
    {
        const float top = viewport.yMax - (startY + anchoredY + height);
        if (top < -0.0001f)
        {
            anchoredY += top;
            scrolled = true;
        }
        const float bottom = startY + anchoredY - viewport.yMin;
        if (bottom < 0.0f)
        {
            anchoredY -= bottom;
            scrolled = true;
        }
    }
    if (m_LastEditWasBackspace && !m_Layout.characters.empty())
    {
        // After deleting backwards, text scrolled out on the left comes back, at most half a
        // viewport at a time while the caret sits on the left edge.
        const float first = anchoredX + m_Layout.characters.front().origin - viewport.marginLeft;
        const float last = anchoredX + m_Layout.characters.back().origin + viewport.marginRight;
        float offset = 0.0f;
        // With a viewport 100 wide, 30 units hidden on the left come back whole, but 80 only by
        // 50. Away from the edge, text moves only if there is room on the right, by the smaller
        // gap.
        if (startX + anchoredX <= viewport.xMin + 0.0001f)
        {
            if (viewport.xMin > first)
                offset = std::min((viewport.xMax - viewport.xMin) / 2.0f, viewport.xMin - first);
        }
        else if (viewport.xMin > first && viewport.xMax > last)
            offset = std::min(viewport.xMax - last, viewport.xMin - first);
        anchoredX += offset;
    }
    // Both flags hold for a single call.
    m_LastEditWasBackspace = false;
    m_ForceViewportAdjustment = false;
    return scrolled;
}

// Taking the target clears it, so each request is served once; on false the argument stays
// untouched.
bool InputFieldEditor::TakeViewportTarget(ViewportTarget& target)
{
    if (!m_HasViewportTarget)
        return false;
    target = m_ViewportTarget;
    m_HasViewportTarget = false;
    return true;
}

// Moves against the sign of deltaY, less per step the more lines there are: from 0.5 with
// sensitivity 1, deltaY 1 and 10 lines, the result is 0.4. It is held between 0 and 1.
float InputFieldEditor::ScrollPositionAfterWheel(float position, float sensitivity, float deltaY, int32_t lineCount)
{
    position += sensitivity * (deltaY * (-1.0f / static_cast<float>(lineCount)));
    return std::max(0.0f, std::min(position, 1.0f));
}
