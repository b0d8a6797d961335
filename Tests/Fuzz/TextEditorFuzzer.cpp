// Runs editing operations on a text editor with fuzzed text and clipboard contents, lone surrogates
// included: whatever the operations do, both indices stay within the text and on code-point
// boundaries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Platform/VO2ROD/CorlibString.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/IMGUIModule/GUIControlTestLinks.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/IMGUIModule/TextEditor.h"

namespace
{
// Copy and paste double the text each time: past this many units a paste is skipped, as a field with
// a length limit refuses it, so that an input of a few hundred bytes cannot ask for gigabytes.
const size_t kMostUnits = 1 << 14;

// Past the operations: typing a character, placing the cursor, selecting words and paragraphs, and
// dragging to a point.
enum ExtraStep
{
    kInsertStep = kTextEditOperationCount,
    kPlaceStep,
    kWordStep,
    kParagraphStep,
    kDragStep,
    kStepCount
};

std::u16string Units(const uint8_t*& data, const uint8_t* end)
{
    if (data == end)
        return std::u16string();
    size_t count = *data++;
    std::u16string units;
    for (; count > 0 && end - data >= 2; --count, data += 2)
        units.push_back(static_cast<char16_t>(data[0] | (data[1] << 8)));
    return units;
}

bool OnCodePoint(const std::u16string& text, int32_t index)
{
    if (index < 0 || index > static_cast<int32_t>(text.size()))
        return false;
    return index == 0 || index == static_cast<int32_t>(text.size()) || text[index] < 0xDC00 || text[index] > 0xDFFF;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static const bool started = EnsureCoreModuleTestRuntime();
    if (!started || size < 2)
        return 0;
    const uint8_t* end = data + size;
    GUIControlTestLinks::Install();
    TextEditor* editor = TextEditor_New();
    editor->controlID = 1;
    editor->multiline = (*data++ & 1) != 0;
    TextEditor_SetPosition(editor, VuruzEngine_Rect{0, 0, 60, 40});
    TextEditor_set_text(editor, StringFromUTF16(Units(data, end)));
    GUIUtility_set_systemCopyBuffer(StringFromUTF16(Units(data, end)));
    for (; data < end; ++data)
    {
        const int32_t step = *data % kStepCount;
        const uint8_t argument = data + 1 < end ? data[1] : 0;
        const VuruzEngine_Vector2 point{static_cast<float>(argument % 16) * 7.0f, static_cast<float>(argument / 16) * 9.0f};
        switch (step)
        {
        case kInsertStep: TextEditor_InsertChar(editor, static_cast<uint16_t>(0xDBF0 + argument)); ++data; break;
        case kPlaceStep: TextEditor_MoveCursorToPointInternal(editor, point, (argument & 1) != 0); ++data; break;
        case kWordStep: TextEditor_SelectWordAtCursor(editor); break;
        case kParagraphStep: TextEditor_SelectParagraphAtCursor(editor); break;
        case kDragStep:
            TextEditor_SetDragSnapping(editor, argument & 1);
            TextEditor_SetWholeWordDragging(editor, (argument & 2) != 0);
            TextEditor_SelectToPoint(editor, point);
            ++data;
            break;
        case kPaste:
            if (StringToUTF16(TextEditor_get_text(editor)).size() + StringToUTF16(GUIUtility_get_systemCopyBuffer()).size() >
                kMostUnits)
                break;
            TextEditor_PerformOperation(editor, step);
            break;
        default: TextEditor_PerformOperation(editor, step); break;
        }
        const std::u16string text = StringToUTF16(TextEditor_get_text(editor));
        if (!OnCodePoint(text, TextEditor_get_cursorIndex(editor)) || !OnCodePoint(text, TextEditor_get_selectIndex(editor)))
            std::abort();
    }
    GUIControlTestLinks::Remove();
    return 0;
}
