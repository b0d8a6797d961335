/*
 * Turns a text object's input (strings, string builders, char and int arrays, or a format with
 * numbers) into a buffer of character codes ending in 0. For input that is not empty, an entry
 * point resets the component's style stack, picks a set of rules and runs one converter, which
 * sends style definitions through itself again. Setters record the input source and mark the text
 * changed. The later parse step converts only a stored string or the format buffer; for other
 * sources the buffer is already filled and it just sizes the arrays. The numeric setter therefore
 * writes only the format buffer.
 */
#include "Typeset/TextInputParsing.h"
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/Style.h"
#include "Typeset/StyleSheet.h"
#include "Typeset/TagTextReader.h"
#include "Typeset/TextUtilities.h"
#include "UI/Core/Graphic.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/TextArrays.h"

typedef Typeset_TYP_Text Text;
typedef TagStackOps<int32_t> IntStack;

namespace
{
// Tag texts the conversion resolves itself, compared after upper-casing the input.
const char kLineBreakTag[] = "<BR>";
const char kStyleOpenPrefix[] = "<STYLE=";
const char kStyleCloseTag[] = "</STYLE>";
// These lengths leave out the terminator and must match the strings above: the matcher reads that
// many characters, and the tag code moves the input index by the length less one.
constexpr int32_t kLineBreakTagLength = 4;
constexpr int32_t kStyleOpenPrefixLength = 7;
constexpr int32_t kStyleCloseTagLength = 8;
constexpr int32_t kNewCharBufferLength = 8;
// The format buffer keeps its last unit for the terminator.
constexpr int32_t kFormatBufferUnits = kTextFormatBufferLength - 1;

struct Units16
{
    // Borrowed from the source array or string, so a view must not outlive it. At does no bounds
    // check; callers test the index first.
    const uint16_t* data;
    int32_t length;
    int32_t At(int32_t i) const { return data[i]; }
};

struct Units32
{
    const int32_t* data;
    int32_t length;
    int32_t At(int32_t i) const { return data[i]; }
};

Units16 UnitsOf(ScriptingArray* chars, int32_t length)
{
    // The length is passed in because the used part can be shorter than the array, as with a
    // string builder's chunk.
    return Units16{vo2rod_collections::Elements<uint16_t>(chars), length};
}

inline bool IsHighSurrogate(int32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

inline bool IsLowSurrogate(int32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

inline int32_t CombineSurrogates(int32_t high, int32_t low)
{
    // Each half carries 10 bits. For 0xD83D and 0xDE00 this is 0x10000 + 0x3D * 0x400 + 0x200 =
    // 0x1F600.
    return 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00);
}

// Writes codes into the character buffer, growing it geometrically as the end is reached. The
// elements and the length are cached between growths: this runs once per input unit.
struct CharWriter
{
    // Writing starts at index 0 of whatever array is there, so a reused buffer can hold old codes
    // after the new terminator. Readers have to stop at the first 0.
    CharWriter(ScriptingArray** target) : buffer(target), count(0) { Refresh(); }

    void Refresh()
    {
        data = vo2rod_collections::Elements<int32_t>(*buffer);
        capacity = static_cast<int32_t>((*buffer)->length);
    }
    void Reserve(int32_t extra)
    {
        while (count + extra > capacity)
        {
            // Growing may put another array behind the pointer, so the cached element pointer and
            // capacity must be read again before the next write.
            TextArrays<int32_t>::Grow(buffer);
            Refresh();
        }
    }
    void Put(int32_t code)
    {
        if (count >= capacity)
            Reserve(1);
        data[count++] = code;
    }

    ScriptingArray** buffer;
    int32_t* data;
    int32_t capacity;
    int32_t count;
};

void EnsureBuffer(ScriptingArray** charBuffer)
{
    // An existing buffer is kept and reused across conversions; the small starting size matters
    // only for the first one.
    if (*charBuffer == nullptr)
        *charBuffer = vo2rod_collections::NewArray<int32_t>(kNewCharBufferLength);
}

void WriteEmpty(ScriptingArray** charBuffer)
{
    EnsureBuffer(charBuffer);
    CharWriter out(charBuffer);
    // Empty input still gives a valid buffer holding a lone terminator, never a null array.
    out.Put(0);
}

// Which conversions one input source allows. The instances are filled by position, so reordering
// or inserting a field silently changes the meaning of every initializer below.
struct Rules
{
    bool escapes;     // backslash sequences at all
    bool controlOnly; // only \n, \r and \t, whatever parseCtrlCharacters says
    bool parseCtrl;   // gates \n, \r, \t and the doubled backslash
    bool surrogates;
    bool tags;
};

// Folds the digits from the left, four bits each: "0041" gives 0x41. The caller must have checked
// that all the digits lie inside the input. The value is unsigned so that eight digits can fill
// all 32 bits without signed overflow.
template <typename Source>
int32_t HexValue(const Source& text, int32_t first, int32_t digits)
{
    uint32_t value = 0;
    for (int32_t k = 0; k < digits; ++k)
        value = (value << 4) | static_cast<uint32_t>(TagTextReader_HexToInt(static_cast<uint16_t>(text.At(first + k))));
    return static_cast<int32_t>(value);
}

template <typename Source>
bool IsTagName(const Source& text, int32_t index, const char* tag, int32_t tagLength)
{
    // Tested before any unit is read, so a tag cut off by the end of the source does not match and
    // is never read past.
    if (text.length < index + tagLength)
        return false;
    for (int32_t k = 0; k < tagLength; ++k)
    {
        // Codes past U+FFFF are never ASCII, whatever their low 16 bits.
        const int32_t c = text.At(index + k);
        if (c < 0 || c > 0xFFFF || TYP_TextUtilities_ToUpperByTable(static_cast<uint16_t>(c)) != static_cast<uint16_t>(tag[k]))
            return false;
    }
    return true;
}

// The style name's hash up to ">" (quotes skipped, codes as they are); end stays 0 when there is
// no ">".
template <typename Source>
int32_t StyleTagHash(const Source& text, int32_t start, int32_t* end)
{
    // Unsigned, so long names wrap in a defined way. For the name H1 the steps are 72, then 72 *
    // 33 = 2376, xor 49 = 2425; with quotes around the name the result is the same.
    uint32_t hash = 0;
    for (int32_t j = start; j < text.length; ++j)
    {
        const int32_t c = text.At(j);
        if (c == '"')
            continue;
        if (c == '>')
        {
            *end = j;
            return static_cast<int32_t>(hash);
        }
        hash = (hash * 33u) ^ static_cast<uint32_t>(c);
    }
    return static_cast<int32_t>(hash);
}

// Holds the state of one conversion. Nested style definitions run through the same object, so they
// append to the same writer and share one depth counter.
class Converter
{
public:
    Converter(Text* self, ScriptingArray** charBuffer) : m_Self(self), m_Out(charBuffer), m_Depth(0) {}

    template <typename Source>
    void Run(const Source& text, int32_t first, int32_t end, const Rules& rules)
    {
        // Ordinary units are copied in a tight loop with the writer's state in locals; only a
        // backslash, a "<" or a surrogate goes the long way.
        int32_t* data = m_Out.data;
        int32_t count = m_Out.count;
        int32_t capacity = m_Out.capacity;
        for (int32_t i = first; i < end; ++i)
        {
            const int32_t c = text.At(i);
            if (c == '\\' || c == '<' || (c >= 0xD800 && c <= 0xDFFF))
            {
                // Special writes through m_Out and may grow the buffer, so the local count goes in
                // first and all three locals are read back after. Without the first step it would
                // overwrite codes already copied; without the second, this loop would write at a
                // stale place.
                m_Out.count = count;
                Special(text, i, end, rules);
                data = m_Out.data;
                count = m_Out.count;
                capacity = m_Out.capacity;
                continue;
            }
            if (count >= capacity)
            {
                // Reserve compares the writer's own count with the capacity, so the local count
                // has to be stored before the call. The count itself does not change here.
                m_Out.count = count;
                m_Out.Reserve(1);
                data = m_Out.data;
                capacity = m_Out.capacity;
            }
            data[count++] = c;
        }
        m_Out.count = count;
    }

    void Terminate() { m_Out.Put(0); }

private:
    // Tries escape, surrogate pair and tag in turn, and copies the unit as it is when none
    // applies. On success i rests on the last unit consumed, because the loop in Run adds one
    // more. A lone surrogate or a trailing backslash is thus kept.
    template <typename Source>
    void Special(const Source& text, int32_t& i, int32_t end, const Rules& rules)
    {
        const int32_t c = text.At(i);
        if (rules.escapes && c == '\\' && i + 1 < end && Escape(text, i, end, rules))
            return;
        if (rules.surrogates && IsHighSurrogate(c) && i + 1 < end && IsLowSurrogate(text.At(i + 1)))
        {
            m_Out.Put(CombineSurrogates(c, text.At(i + 1)));
            i += 1;
            return;
        }
        if (rules.tags && c == '<' && Tag(text, i))
            return;
        m_Out.Put(c);
    }

    // Moves i to the last unit of the escape when one was written.
    template <typename Source>
    bool Escape(const Source& text, int32_t& i, int32_t end, const Rules& rules)
    {
        // The caller has checked that i + 1 is inside the range. Longer escapes check their own
        // last unit below.
        const int32_t next = text.At(i + 1);
        const int32_t control = next == 'n' ? 10 : next == 'r' ? 13 : next == 't' ? 9 : 0;
        if (control != 0 && (rules.controlOnly || rules.parseCtrl))
        {
            m_Out.Put(control);
            i += 1;
            return true;
        }
        if (rules.controlOnly)
            return false;
        if (next == '\\' && rules.parseCtrl && i + 2 < end)
        {
            // A doubled backslash keeps the escape after it literal.
            m_Out.Reserve(2);
            // Both units are written at once so that the second backslash cannot start an escape
            // of its own: two backslashes and an n give one backslash and an n, not a line break.
            m_Out.Put('\\');
            m_Out.Put(text.At(i + 2));
            i += 2;
            return true;
        }
        // The escape takes six units, i to i + 5; a shorter one at the end of the input stays
        // literal. The resulting code is written without another scan, so a "<" made this way does
        // not start a tag here.
        if (next == 'u' && i + 5 < end)
        {
            m_Out.Put(HexValue(text, i + 2, 4));
            i += 5;
            return true;
        }
        if (next == 'U' && i + 9 < end)
        {
            m_Out.Put(HexValue(text, i + 2, 8));
            i += 9;
            return true;
        }
        return false;
    }

    // Moves i to the last unit of a tag it resolved.
    template <typename Source>
    bool Tag(const Source& text, int32_t& i)
    {
        if (IsTagName(text, i, kLineBreakTag, kLineBreakTagLength))
        {
            m_Out.Put(10);
            i += kLineBreakTagLength - 1;
            return true;
        }
        if (IsTagName(text, i, kStyleOpenPrefix, kStyleOpenPrefixLength))
        {
            int32_t end = 0;
            // An unknown or unclosed style tag is not consumed: its "<" is copied and the rest
            // follows as ordinary text.
            if (!OpenStyle(text, i, &end))
                return false;
            i = end;
            return true;
        }
        if (IsTagName(text, i, kStyleCloseTag, kStyleCloseTagLength))
        {
            // The result is ignored on purpose of the flow: the closing tag is consumed even when
            // no style is found for it, and then adds nothing to the output.
            CloseStyle();
            i += kStyleCloseTagLength - 1;
            return true;
        }
        return false;
    }

    template <typename Source>
    bool OpenStyle(const Source& text, int32_t i, int32_t* end)
    {
        const int32_t hash = StyleTagHash(text, i + kStyleOpenPrefixLength, end);
        Typeset_TYP_Style* style = TYP_StyleSheet_GetStyle(hash);
        // The search for ">" starts at least seven units into the source, so 0 can never be a real
        // end position and serves as "not found".
        if (style == nullptr || *end == 0)
            return false;
        // A style opened past the stack's depth stays text, which also ends a style that opens
        // itself.
        Typeset_TagStack<int32_t>& stack = m_Self->m_styleStack;
        if (stack.itemStack == nullptr || stack.index >= static_cast<int32_t>(stack.itemStack->length))
            return false;
        // Pushed before the definition is copied, so a style that opens itself takes a slot at
        // each level and runs into the test above. The hash stays on the stack for the closing tag
        // to look up.
        IntStack::Add(&stack, style->hashCode);
        CopyDefinition(style->openingTagArray);
        return true;
    }

    bool CloseStyle()
    {
        Typeset_TagStack<int32_t>& stack = m_Self->m_styleStack;
        const int32_t hash = IntStack::CurrentItem(&stack);
        // Taken off before the closing definition is copied, so a closing style tag inside that
        // definition works on the enclosing style and not on this one again.
        IntStack::Remove(&stack);
        Typeset_TYP_Style* style = TYP_StyleSheet_GetStyle(hash);
        if (style == nullptr)
            return false;
        CopyDefinition(style->closingTagArray);
        return true;
    }

    void CopyDefinition(ScriptingArray* definition)
    {
        // Closing definitions that close again could otherwise recurse without end.
        if (definition == nullptr || m_Depth >= kTextTagStackSlots)
            return;
        const Units32 codes = {vo2rod_collections::Elements<int32_t>(definition), static_cast<int32_t>(definition->length)};
        // Only tags are resolved in a definition; backslashes and surrogate codes in it are copied
        // unchanged, whatever the outer input allows.
        const Rules rules = {false, false, false, false, true};
        m_Depth += 1;
        // Continues at the writer's count, which the outer loop stored before it came here, and
        // leaves the advanced count for that loop to read back.
        Run(codes, 0, codes.length, rules);
        m_Depth -= 1;
    }

    Text* m_Self;
    CharWriter m_Out;
    int32_t m_Depth;
};

void MarkInputChanged(Text* self)
{
    // The flags are set before the two calls, so an override that reads them already sees the
    // change.
    self->m_isInputParsingRequired = true;
    self->m_havePropertiesChanged = true;
    self->m_isCalculateSizeRequired = true;
    // The component's overrides turn these into its rebuild queue entries.
    UI_VIRTUAL(void (*)(Text*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetVerticesDirty", 0)(self);
    UI_VIRTUAL(void (*)(Text*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetLayoutDirty", 0)(self);
}

// Clamps a caller's range into the array so that a bad range converts less instead of reading past.
void ClampRange(ScriptingArray* array, int32_t* start, int32_t* length)
{
    const int32_t size = static_cast<int32_t>(array->length);
    if (*start < 0)
        *start = 0;
    if (*start > size)
        *start = size;
    // Written as a subtraction so that a huge length cannot overflow a sum. In an array of 10,
    // start 8 with length 5 becomes length 2, and start 12 becomes start 10 with length 0. A
    // negative length passes through and the caller treats it as empty.
    if (*length > size - *start)
        *length = size - *start;
}

void ConvertCharArray(Text* self, ScriptingArray* sourceText, int32_t start, int32_t length, bool codes)
{
    ScriptingArray** charBuffer = &self->m_charBuffer;
    if (sourceText != nullptr)
        ClampRange(sourceText, &start, &length);
    if (sourceText == nullptr || length <= 0)
    {
        WriteEmpty(charBuffer);
        return;
    }
    EnsureBuffer(charBuffer);
    // Drops styles an earlier text left open, so that a stray closing tag here does not close one
    // of them.
    IntStack::Clear(&self->m_styleStack);
    const Rules rules = {true, true, false, false, true};
    Converter converter(self, charBuffer);
    const int32_t total = static_cast<int32_t>(sourceText->length);
    if (codes)
        converter.Run(Units32{vo2rod_collections::Elements<int32_t>(sourceText), total}, start, start + length, rules);
    else
        converter.Run(UnitsOf(sourceText, total), start, start + length, rules);
    converter.Terminate();
}

// Appends into the format buffer and drops what does not fit.
struct FormatWriter
{
    uint16_t* units;
    int32_t count;
    void Put(uint16_t unit)
    {
        if (count < kFormatBufferUnits)
            units[count++] = unit;
    }
};

void AppendNumber(FormatWriter& out, const float* roundingTable, float value, int32_t decimals)
{
    // The sign is written first and the rest works on the magnitude, so the rounding amount added
    // below moves negative numbers away from zero, just as it moves positive ones.
    if (value < 0.0f)
    {
        out.Put('-');
        value = -value;
    }
    // The table is indexed by the number of decimals and needs entries 0 to 9; larger counts share
    // the last one. Rounding must come before the split, because the digits below are cut off and
    // a carry has to reach the integer part.
    value += roundingTable[decimals < 9 ? decimals : 9];
    // NaN prints 0 and magnitudes past the 32-bit range print its largest value; neither has a
    // meaningful fraction.
    int32_t integer = 0;
    float fraction = 0.0f;
    if (value < 2147483648.0f)
    {
        integer = static_cast<int32_t>(value);
        fraction = value - static_cast<float>(integer);
    }
    else if (!std::isnan(value))
        integer = 2147483647;
    // Ten digits are enough for 2147483647. They come out lowest first and are written in reverse,
    // and the loop body runs once even for 0, so at least one digit is printed.
    uint16_t digits[10];
    int32_t count = 0;
    do
    {
        digits[count++] = static_cast<uint16_t>('0' + integer % 10);
        integer /= 10;
    } while (integer > 0);
    while (count > 0)
        out.Put(digits[--count]);
    if (decimals <= 0)
        return;
    out.Put('.');
    for (int32_t k = 0; k < decimals; ++k)
    {
        // Each round lifts the next decimal above the point and takes it away: 0.25 gives 2.5,
        // writes 2 and keeps 0.5, which then gives 5.
        fraction *= 10.0f;
        const int32_t digit = static_cast<int32_t>(fraction);
        out.Put(static_cast<uint16_t>('0' + digit));
        fraction -= static_cast<float>(digit);
    }
}
} // namespace

void TYP_Text_ParseInputText(Typeset_TYP_Text* self)
{
    self->m_isInputParsingRequired = false;
    switch (self->m_inputSource)
    {
        case kTextInputText:
        case kTextInputString: TYP_Text_StringToCharArray(self, self->m_text, &self->m_charBuffer); break;
        case kTextInputSetText: TYP_Text_SetTextArrayToCharArray(self, self->m_formatBuffer, &self->m_charBuffer); break;
        // Text set through SetText with a string or builder, or through SetCharArray, was
        // converted when it was set, so its buffer must be left alone here.
        default: break;
    }
    // Runs for each source, since the arrays have to fit the buffer whether it was filled just now
    // or earlier.
    UI_VIRTUAL(int32_t (*)(Text*, ScriptingArray*), self, VO2ROD_CLASS(Typeset_TYP_Text), "SetArraySizes", 1)(
        self, self->m_charBuffer);
}

void TYP_Text_StringToCharArray(Typeset_TYP_Text* self, ScriptingString* sourceText, ScriptingArray** charBuffer)
{
    if (sourceText == nullptr)
    {
        WriteEmpty(charBuffer);
        return;
    }
    EnsureBuffer(charBuffer);
    IntStack::SetDefault(&self->m_styleStack, 0);
    // Escapes belong to text as authored and loaded; text set from code is taken literally.
    const Rules rules = {self->m_inputSource == kTextInputText, false, self->m_parseCtrlCharacters, true,
                         self->m_richText};
    Converter converter(self, charBuffer);
    converter.Run(Units16{&sourceText->firstChar, sourceText->length}, 0, sourceText->length, rules);
    converter.Terminate();
}

void TYP_Text_StringBuilderToCharArray(Typeset_TYP_Text* self, System_Text_StringBuilder* sourceText,
                                       ScriptingArray** charBuffer)
{
    if (sourceText == nullptr)
    {
        WriteEmpty(charBuffer);
        return;
    }
    EnsureBuffer(charBuffer);
    IntStack::Clear(&self->m_styleStack);
    const bool parseCtrl = self->m_parseCtrlCharacters;
    const Rules rules = {parseCtrl, false, parseCtrl, true, true};
    int32_t length = StringBuilder_get_Length(sourceText);
    if (sourceText->m_ChunkChars == nullptr)
        length = 0;
    else if (length > static_cast<int32_t>(sourceText->m_ChunkChars->length))
        length = static_cast<int32_t>(sourceText->m_ChunkChars->length);
    Converter converter(self, charBuffer);
    // With nothing to read the terminator is still written below, so the result is an empty text.
    if (length > 0)
        converter.Run(UnitsOf(sourceText->m_ChunkChars, length), 0, length, rules);
    converter.Terminate();
}

void TYP_Text_SetTextArrayToCharArray(Typeset_TYP_Text* self, ScriptingArray* sourceText, ScriptingArray** charBuffer)
{
    int32_t used = self->m_formatBufferLength;
    if (sourceText == nullptr || used <= 0)
    {
        WriteEmpty(charBuffer);
        return;
    }
    const int32_t total = static_cast<int32_t>(sourceText->length);
    // Keeps the recorded length inside the array that was actually passed in.
    if (used > total)
        used = total;
    EnsureBuffer(charBuffer);
    IntStack::Clear(&self->m_styleStack);
    // Backslashes in formatted text stay literal; surrogate pairs and tags are still resolved.
    const Rules rules = {false, false, false, true, true};
    Converter converter(self, charBuffer);
    converter.Run(UnitsOf(sourceText, total), 0, used, rules);
    converter.Terminate();
}

void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* text)
{
    // Must come before the conversion, which reads the source to decide on escapes. If it still
    // said kTextInputText, a backslash sequence in the argument could be converted. It also keeps
    // the later parse step from replacing this buffer with the text property.
    self->m_inputSource = kTextInputSetCharArray;
    TYP_Text_StringToCharArray(self, text, &self->m_charBuffer);
    MarkInputChanged(self);
}

void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* text, bool)
{
    TYP_Text_SetText(self, text);
}

void TYP_Text_SetText(Typeset_TYP_Text* self, System_Text_StringBuilder* text)
{
    self->m_inputSource = kTextInputSetCharArray;
    TYP_Text_StringBuilderToCharArray(self, text, &self->m_charBuffer);
    MarkInputChanged(self);
}

void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* format, float arg0)
{
    TYP_Text_SetText(self, format, arg0, 255.0f, 255.0f);
}

void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* format, float arg0, float arg1)
{
    TYP_Text_SetText(self, format, arg0, arg1, 255.0f);
}

void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* format, float arg0, float arg1, float arg2)
{
    // Allocated once and reused. The writer limits itself by the constant and not by the array's
    // length, so any array stored here must hold kTextFormatBufferLength units.
    if (self->m_formatBuffer == nullptr)
        self->m_formatBuffer = vo2rod_collections::NewArray<uint16_t>(kTextFormatBufferLength);
    FormatWriter out = {vo2rod_collections::Elements<uint16_t>(self->m_formatBuffer), 0};
    const float* rounding = vo2rod_collections::Elements<float>(self->m_roundingTable);
    const int32_t length = format != nullptr ? format->length : 0;
    const uint16_t* units = format != nullptr ? &format->firstChar : nullptr;
    // Declared outside the loop, so a count given in one placeholder carries over: "{0:2} {1}"
    // prints both values with two decimals.
    int32_t decimals = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        const uint16_t ch = units[i];
        if (ch != '{')
        {
            out.Put(ch);
            continue;
        }
        // A placeholder cut short by the end of the format writes nothing.
        if (i + 2 >= length)
            break;
        const bool hasDecimals = units[i + 2] == ':';
        if (hasDecimals)
        {
            if (i + 3 >= length)
                break;
            const uint16_t d = units[i + 3];
            // Anything but a digit after the colon resets the count to 0.
            decimals = d >= '0' && d <= '9' ? d - '0' : 0;
        }
        // A selector other than 0, 1 or 2 prints nothing, but its placeholder is still skipped.
        const uint16_t selector = units[i + 1];
        if (selector == '0')
            AppendNumber(out, rounding, arg0, decimals);
        else if (selector == '1')
            AppendNumber(out, rounding, arg1, decimals);
        else if (selector == '2')
            AppendNumber(out, rounding, arg2, decimals);
        // Moves to the closing brace, and the loop steps past it: from the "{" that is 2 units on
        // in "{0}" and 4 in "{0:2}". One decimal digit is therefore the most a placeholder can
        // hold.
        i += hasDecimals ? 4 : 2;
    }
    // The writer stops one unit short of the buffer's size, so this index is inside it even when
    // text was dropped.
    out.units[out.count] = 0;
    self->m_formatBufferLength = out.count;
    // Unlike the other setters, nothing is converted yet: this source makes the parse step read
    // the format buffer, up to the length stored above.
    self->m_inputSource = kTextInputSetText;
    MarkInputChanged(self);
}

void TYP_Text_SetCharArray(Typeset_TYP_Text* self, ScriptingArray* sourceText)
{
    const int32_t length = sourceText != nullptr ? static_cast<int32_t>(sourceText->length) : 0;
    TYP_Text_SetCharArray(self, sourceText, 0, length);
}

void TYP_Text_SetCharArray(Typeset_TYP_Text* self, ScriptingArray* sourceText, int32_t start, int32_t length)
{
    ConvertCharArray(self, sourceText, start, length, false);
    // The order does not matter here as it does for strings, because the array conversion does not
    // read the source.
    self->m_inputSource = kTextInputSetCharArray;
    MarkInputChanged(self);
}

void TYP_Text_SetCharArrayCodes(Typeset_TYP_Text* self, ScriptingArray* sourceText, int32_t start, int32_t length)
{
    ConvertCharArray(self, sourceText, start, length, true);
    self->m_inputSource = kTextInputSetCharArray;
    MarkInputChanged(self);
}

namespace
{
// The overloads, one name each for the class record.
void SetTextString(Typeset_TYP_Text* self, ScriptingString* text)
{
    TYP_Text_SetText(self, text);
}
void SetTextSynced(Typeset_TYP_Text* self, ScriptingString* text, bool syncTextInputBox)
{
    TYP_Text_SetText(self, text, syncTextInputBox);
}
void SetTextBuilder(Typeset_TYP_Text* self, System_Text_StringBuilder* text)
{
    TYP_Text_SetText(self, text);
}
void SetTextFormat1(Typeset_TYP_Text* self, ScriptingString* format, float arg0)
{
    TYP_Text_SetText(self, format, arg0);
}
void SetTextFormat2(Typeset_TYP_Text* self, ScriptingString* format, float arg0, float arg1)
{
    TYP_Text_SetText(self, format, arg0, arg1);
}
void SetTextFormat3(Typeset_TYP_Text* self, ScriptingString* format, float arg0, float arg1, float arg2)
{
    TYP_Text_SetText(self, format, arg0, arg1, arg2);
}
void SetCharArrayWhole(Typeset_TYP_Text* self, ScriptingArray* sourceText)
{
    TYP_Text_SetCharArray(self, sourceText);
}
void SetCharArrayPart(Typeset_TYP_Text* self, ScriptingArray* sourceText, int32_t start, int32_t length)
{
    TYP_Text_SetCharArray(self, sourceText, start, length);
}
} // namespace

// Entries that share a managed name are told apart by their parameter lists alone, so each list
// must match its function's parameters after self, in order. "[]&" stands for the by-reference
// array that the functions take as ScriptingArray**.
void DescribeTextInputParsingMembers(ClassBuilder& builder)
{
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t family = kMethodAttrFamily;
    VO2ROD_METHOD("ParseInputText", TYP_Text_ParseInputText, "System.Void", "", family);
    VO2ROD_METHOD("StringToCharArray", TYP_Text_StringToCharArray, "System.Void", "System.String,System.Int32[]&",
                  family);
    VO2ROD_METHOD("StringBuilderToCharArray", TYP_Text_StringBuilderToCharArray, "System.Void",
                  "System.Text.StringBuilder,System.Int32[]&", family);
    VO2ROD_METHOD("SetTextArrayToCharArray", TYP_Text_SetTextArrayToCharArray, "System.Void",
                  "System.Char[],System.Int32[]&", family);
    VO2ROD_METHOD("SetText", SetTextString, "System.Void", "System.String", pub);
    VO2ROD_METHOD("SetText", SetTextSynced, "System.Void", "System.String,System.Boolean", pub);
    VO2ROD_METHOD("SetText", SetTextBuilder, "System.Void", "System.Text.StringBuilder", pub);
    VO2ROD_METHOD("SetText", SetTextFormat1, "System.Void", "System.String,System.Single", pub);
    VO2ROD_METHOD("SetText", SetTextFormat2, "System.Void", "System.String,System.Single,System.Single", pub);
    VO2ROD_METHOD("SetText", SetTextFormat3, "System.Void", "System.String,System.Single,System.Single,System.Single",
                  pub);
    VO2ROD_METHOD("SetCharArray", SetCharArrayWhole, "System.Void", "System.Char[]", pub);
    VO2ROD_METHOD("SetCharArray", SetCharArrayPart, "System.Void", "System.Char[],System.Int32,System.Int32", pub);
    // Registered directly, since this function's name has no overloads and needs no wrapper.
    VO2ROD_METHOD("SetCharArray", TYP_Text_SetCharArrayCodes, "System.Void", "System.Int32[],System.Int32,System.Int32",
                  pub);
}
