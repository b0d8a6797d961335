/*
 * Carries out sideways, word, line, page and whole-text moves of the caret and selection. Sideways
 * moves settle a string index first and derive the caret index from it; vertical moves pick a
 * caret index from the layout and convert it back. Without shift, anchor and focus end up
 * together; with shift the focus moves alone and the anchor holds the other end. Vertical targets
 * are found by line first, then by horizontal distance in ClosestOnLine.
 */
#include <algorithm>
#include <cmath>
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputFieldHost.h"

namespace
{
// Word moves stop only at these; other punctuation, such as a hyphen, counts as part of a word.
constexpr char16_t kWordSeparators[6] = {u' ', u'.', u',', u'\t', u'\r', u'\n'};

bool IsWordSeparator(char16_t c)
{
    return std::find(std::begin(kWordSeparators), std::end(kWordSeparators), c) != std::end(kWordSeparators);
}
} // namespace

// With a selection and no shift, the move just collapses to the lower end, whatever ctrl says: a
// selection from 2 to 6 lands on 2. Otherwise raw editing steps one string index, while normal
// editing steps one laid-out character and converts.
void InputFieldEditor::MoveLeft(bool shift, bool ctrl)
{
    if (!HasSelection() || shift)
    {
        const int32_t target = ctrl              ? PreviousWordStart()
                               : m_EditsRawString ? StringFocus() - 1
                                                  : CaretIndexToStringIndex(CaretFocus() - 1);
        if (shift)
        {
            SetStringFocus(target);
            SetCaretFocus(StringIndexToCaretIndex(StringFocus()));
            return;
        }
        SetStringAnchor(target);
        SetStringFocus(target);
    }
    else
    {
        const int32_t low = std::min(StringAnchor(), StringFocus());
        SetStringAnchor(low);
        SetStringFocus(low);
    }
    const int32_t caret = StringIndexToCaretIndex(StringFocus());
    SetCaretAnchor(caret);
    SetCaretFocus(caret);
}

// Mirrors MoveLeft: a selection from 2 to 6 collapses to 6.
void InputFieldEditor::MoveRight(bool shift, bool ctrl)
{
    if (!HasSelection() || shift)
    {
        const int32_t target = ctrl              ? NextWordStart()
                               : m_EditsRawString ? StringFocus() + 1
                                                  : CaretIndexToStringIndex(CaretFocus() + 1);
        if (shift)
        {
            SetStringFocus(target);
            SetCaretFocus(StringIndexToCaretIndex(StringFocus()));
            return;
        }
        SetStringAnchor(target);
        SetStringFocus(target);
    }
    else
    {
        const int32_t high = std::max(StringAnchor(), StringFocus());
        SetStringAnchor(high);
        SetStringFocus(high);
    }
    const int32_t caret = StringIndexToCaretIndex(StringFocus());
    SetCaretAnchor(caret);
    SetCaretFocus(caret);
}

// Starts two before the focus, so a separator directly in front of the caret is passed over. In
// "ab cd", 5 leads to 3 and 3 leads to 0.
int32_t InputFieldEditor::PreviousWordStart() const
{
    const int32_t from = StringFocus() - 2;
    if (from < 0)
        return 0;
    for (int32_t i = std::min(from, static_cast<int32_t>(m_Text.size()) - 1); i >= 0; --i)
        if (IsWordSeparator(m_Text[i]))
            return i + 1;
    return 0;
}

// Answers the index behind the next separator, or the text length: in "ab cd", 0 leads to 3 and 3
// leads to 5.
int32_t InputFieldEditor::NextWordStart() const
{
    const int32_t length = static_cast<int32_t>(m_Text.size());
    const int32_t from = StringFocus() + 1;
    if (from >= length)
        return length;
    for (int32_t i = from; i < length; ++i)
        if (IsWordSeparator(m_Text[i]))
            return i + 1;
    return length;
}

// The line is that of the anchor, even when shift moves only the focus. Just the string indices
// are set; the quad builders derive caret indices from them later.
void InputFieldEditor::MoveToLineStart(bool shift, bool ctrl)
{
    int32_t target = 0;
    if (!ctrl && !m_Layout.characters.empty())
    {
        const int32_t line = m_Layout.characters[ClampCaret(CaretAnchor())].line;
        if (line >= 0 && line < m_Layout.LineCount())
            target = m_Layout.lines[line].first;
    }
    int32_t s = CaretIndexToStringIndex(target);
    if (!shift)
    {
        // Read back so that the focus gets the value the anchor holds after its setter.
        SetStringAnchor(s);
        s = StringAnchor();
    }
    SetStringFocus(s);
    m_Host.RefreshLabel();
}

// The target is the index of the line's last character, not the one behind it. With ctrl it is the
// last character of the whole layout.
void InputFieldEditor::MoveToLineEnd(bool shift, bool ctrl)
{
    int32_t target = m_Layout.CharacterCount() - 1;
    if (!ctrl && !m_Layout.characters.empty())
    {
        const int32_t line = m_Layout.characters[ClampCaret(CaretAnchor())].line;
        if (line >= 0 && line < m_Layout.LineCount())
            target = m_Layout.lines[line].last;
    }
    int32_t s = CaretIndexToStringIndex(target);
    if (!shift)
    {
        SetStringAnchor(s);
        s = StringAnchor();
    }
    SetStringFocus(s);
    m_Host.RefreshLabel();
}

void InputFieldEditor::MoveToTextStart(bool shift)
{
    if (m_EditsRawString)
    {
        int32_t s = 0;
        if (!shift)
        {
            SetStringAnchor(0);
            s = StringAnchor();
        }
        SetStringFocus(s);
    }
    else
    {
        SetCaretFocus(0);
        if (!shift)
        {
            SetCaretAnchor(0);
            SetStringAnchor(CaretIndexToStringIndex(0));
        }
        SetStringFocus(CaretIndexToStringIndex(0));
    }
    m_Host.RefreshLabel();
}

// The modes end at different places: raw editing at the length of m_Text, the other at the last
// laid-out character, one less than the character count.
void InputFieldEditor::MoveToTextEnd(bool shift)
{
    if (m_EditsRawString)
    {
        int32_t s = static_cast<int32_t>(m_Text.size());
        if (!shift)
        {
            SetStringAnchor(s);
            s = StringAnchor();
        }
        SetStringFocus(s);
    }
    else
    {
        const int32_t last = m_Layout.CharacterCount() - 1;
        SetCaretFocus(last);
        if (!shift)
        {
            SetCaretAnchor(last);
            SetStringAnchor(CaretIndexToStringIndex(last));
        }
        SetStringFocus(CaretIndexToStringIndex(last));
    }
    m_Host.RefreshLabel();
}

int32_t InputFieldEditor::ClosestOnLine(float goal, int32_t first, int32_t end) const
{
    // Callers pass a line's last index as end, so a line of one character answers that character.
    if (first >= end)
        return end;
    int32_t best = -1;
    float bestDistance = 32767.0f;
    float bestRatio = 0.0f;
    for (int32_t i = first; i < end && i < m_Layout.CharacterCount(); ++i)
    {
        const InputFieldLayout::Character& c = m_Layout.characters[i];
        const float ratio = (goal - c.origin) / (c.advance - c.origin);
        if (ratio >= 0.0f && ratio <= 1.0f)
            return ratio < 0.5f ? i : i + 1;
        const float distance = std::fabs(goal - c.origin);
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
            bestRatio = ratio;
        }
    }
    if (best < 0)
        return end;
    return bestRatio >= 0.5f ? best + 1 : best;
}

int32_t InputFieldEditor::CharacterAboveIndex(int32_t position, bool toFirst) const
{
    const int32_t count = m_Layout.CharacterCount();
    if (count == 0)
        return 0;
    if (position >= count)
        position -= 1;
    position = std::max(0, std::min(position, count - 1));
    const int32_t line = m_Layout.characters[position].line;
    if (line - 1 < 0 || line - 1 >= m_Layout.LineCount())
        return toFirst ? 0 : position;
    return ClosestOnLine(m_Layout.characters[position].origin, m_Layout.lines[line - 1].first,
                         m_Layout.lines[line].first - 1);
}

int32_t InputFieldEditor::CharacterBelowIndex(int32_t position, bool toLast) const
{
    const int32_t count = m_Layout.CharacterCount();
    if (position >= count)
        return count - 1;
    position = std::max(0, position);
    const int32_t line = m_Layout.characters[position].line;
    if (line + 1 >= m_Layout.LineCount())
        return toLast ? count - 1 : position;
    return ClosestOnLine(m_Layout.characters[position].origin, m_Layout.lines[line + 1].first,
                         m_Layout.lines[line + 1].last);
}

// Sets the start of a vertical move: with 3 to 9 selected, up starts from 3 and down from 9.
// String indices lag until MoveCaretTo sets them, so it has to follow.
void InputFieldEditor::CollapseSelectionTo(bool lower)
{
    if (!HasSelection())
        return;
    const int32_t end = lower ? std::min(CaretAnchor(), CaretFocus()) : std::max(CaretAnchor(), CaretFocus());
    SetCaretAnchor(end);
    SetCaretFocus(end);
}

// Sets caret indices first and converts the value read back, so both kinds agree on return and
// m_CaretPositionDirty is not needed.
void InputFieldEditor::MoveCaretTo(bool shift, int32_t target)
{
    if (shift)
    {
        SetCaretFocus(target);
        SetStringFocus(CaretIndexToStringIndex(CaretFocus()));
        return;
    }
    SetCaretAnchor(target);
    SetCaretFocus(target);
    const int32_t s = CaretIndexToStringIndex(CaretFocus());
    SetStringAnchor(s);
    SetStringFocus(s);
}

void InputFieldEditor::MoveUp(bool shift, bool toFirst)
{
    if (!shift)
        CollapseSelectionTo(true);
    MoveCaretTo(shift, m_LineType == kTYPLineSingle ? 0 : CharacterAboveIndex(CaretFocus(), toFirst));
}

void InputFieldEditor::MoveDown(bool shift, bool toLast)
{
    if (!shift)
        CollapseSelectionTo(false);
    MoveCaretTo(shift, m_LineType == kTYPLineSingle ? m_Layout.CharacterCount() - 1
                                                     : CharacterBelowIndex(CaretFocus(), toLast));
}

// The caret moves before the host scrolls; a single-line field goes to index 0 and does not
// scroll.
void InputFieldEditor::MovePageUp(bool shift, bool toFirst)
{
    if (!shift)
        CollapseSelectionTo(true);
    MoveCaretTo(shift, m_LineType == kTYPLineSingle ? 0 : CharacterPageUpIndex(CaretFocus(), toFirst));
    if (m_LineType != kTYPLineSingle)
        m_Host.PageScrolled(true);
}

void InputFieldEditor::MovePageDown(bool shift, bool toLast)
{
    if (!shift)
        CollapseSelectionTo(false);
    MoveCaretTo(shift, m_LineType == kTYPLineSingle ? m_Layout.CharacterCount() - 1
                                                     : CharacterPageDownIndex(CaretFocus(), toLast));
    if (m_LineType != kTYPLineSingle)
        m_Host.PageScrolled(false);
}

int32_t InputFieldEditor::CharacterPageUpIndex(int32_t position, bool toFirst) const
{
    const int32_t count = m_Layout.CharacterCount();
    if (count == 0)
        return 0;
    if (position >= count)
        position -= 1;
    position = std::max(0, std::min(position, count - 1));
    const int32_t line = m_Layout.characters[position].line;
    if (line - 1 < 0 || line >= m_Layout.LineCount())
        return toFirst ? 0 : position;
    const float limit = m_Layout.lines[line].baseline + m_ViewportHeight;
    int32_t n = line - 1;
    while (n > 0 && m_Layout.lines[n].baseline <= limit)
        --n;
    return ClosestOnLine(m_Layout.characters[position].origin, m_Layout.lines[n].first, m_Layout.lines[n].last);
}

int32_t InputFieldEditor::CharacterPageDownIndex(int32_t position, bool toLast) const
{
    const int32_t count = m_Layout.CharacterCount();
    if (position >= count)
        return count - 1;
    position = std::max(0, position);
    const int32_t line = m_Layout.characters[position].line;
    if (line + 1 >= m_Layout.LineCount())
        return toLast ? count - 1 : position;
    const float limit = m_Layout.lines[line].baseline - m_ViewportHeight;
    int32_t n = line + 1;
    while (n < m_Layout.LineCount() - 1 && m_Layout.lines[n].baseline >= limit)
        ++n;
    return ClosestOnLine(m_Layout.characters[position].origin, m_Layout.lines[n].first, m_Layout.lines[n].last);
}

// An index outside the word list extends the focus by one string index instead. A word's last is
// inclusive, so a word from 4 to 7 sets the caret indices 4 and 8.
void InputFieldEditor::SelectWordOrCharacter(int32_t word)
{
    if (word < 0 || word >= static_cast<int32_t>(m_Layout.words.size()))
    {
        SetCaretAnchor(StringIndexToCaretIndex(StringAnchor()));
        SetStringFocus(StringFocus() + 1);
        SetCaretFocus(StringIndexToCaretIndex(StringFocus()));
        return;
    }
    SetCaretAnchor(m_Layout.words[word].first);
    SetCaretFocus(m_Layout.words[word].last + 1);
    SetStringAnchor(CaretIndexToStringIndex(CaretAnchor()));
    SetStringFocus(CaretIndexToStringIndex(CaretFocus()));
}
