/*
 * Implements the managed string operations on UTF-16 units: comparing, hashing, searching,
 * slicing, joining, trimming, splitting and composite formatting. Public functions check self and
 * their arguments, raise the managed exception where needed, and pass checked offsets on to
 * helpers such as Find and Substring, which do no range checks. Text under construction gathers in
 * a std::u16string and becomes a managed string in one step at the end. Existing strings are not
 * modified, so several functions return the object they were given when the result would be equal.
 * DescribeStringMethods binds the functions to their managed names and signatures.
 */
#include "Platform/VO2ROD/CorlibString.h"
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

namespace
{
const char16_t* Units(ScriptingString* string)
{
    return reinterpret_cast<const char16_t*>(ScriptingStringChars(string));
}

// Null counts as length 0, which lets the concatenation code treat null and empty strings alike.
size_t Length(ScriptingString* string)
{
    return string != nullptr ? static_cast<size_t>(string->length) : 0;
}

// Raises the exception managed code expects for a call on a null reference. Instance functions
// call it before they touch self->length.
void RequireSelf(ScriptingString* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
}

[[noreturn]] void RaiseArgumentNull(const char* parameter)
{
    scripting_raise_exception(scripting_exception_argument_null(parameter));
}

// The exception is created by name, so the parameter name is filled in afterwards and has to be
// set before the raise. The cast treats the object as an ArgumentException, the managed base class
// of ArgumentOutOfRangeException.
[[noreturn]] void RaiseOutOfRange(const char* parameter, const char* message)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                   "ArgumentOutOfRangeException", message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

[[noreturn]] void RaiseBadFormat(const char* message)
{
    RaiseCorlibException("System", "FormatException", message);
}

// The length is passed explicitly, so zero units inside the text are kept rather than ending it.
ScriptingString* NewUnits(const char16_t* units, size_t count)
{
    return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units), count);
}

// Takes pointers so that the callers' strings are not copied into an array first. None of the
// pointers may be null.
ScriptingString* ConcatViews(const std::u16string* const* parts, size_t count)
{
    std::u16string joined;
    for (size_t i = 0; i < count; ++i)
        joined += *parts[i];
    return StringFromUTF16(joined);
}

// Callers guarantee that start + count does not exceed the length. A range covering the whole
// string returns self without allocating, so trimming a string with nothing to trim gives back the
// same object.
ScriptingString* Substring(ScriptingString* self, size_t start, size_t count)
{
    if (start == 0 && count == Length(self))
        return self;
    return NewUnits(Units(self) + start, count);
}

// The units of a char[]; null when the array is null.
const char16_t* CharArrayUnits(ScriptingArray* array, size_t& count)
{
    if (array == nullptr)
    {
        count = 0;
        return nullptr;
    }
    count = static_cast<size_t>(array->length);
    return reinterpret_cast<const char16_t*>(ScriptingArrayElements(array));
}

// A null or empty set stands for white space. That default serves trimming and splitting alike, so
// both behave the same when no characters are given.
bool InSet(char16_t unit, const char16_t* set, size_t count)
{
    if (set == nullptr || count == 0)
        return IsWhiteSpaceUnit(unit);
    for (size_t i = 0; i < count; ++i)
        if (set[i] == unit)
            return true;
    return false;
}

// 1 trims the start, 2 the end.
ScriptingString* TrimWith(ScriptingString* self, ScriptingArray* trimChars, int sides)
{
    RequireSelf(self);
    size_t setCount;
    const char16_t* set = CharArrayUnits(trimChars, setCount);
    const char16_t* units = Units(self);
    size_t begin = 0;
    size_t end = Length(self);
    if ((sides & 1) != 0)
        while (begin < end && InSet(units[begin], set, setCount))
            ++begin;
    // The lower bound is begin as already moved by the first loop. In a string made up wholly of
    // trimmed characters the two meet, and the result has length 0.
    if ((sides & 2) != 0)
        while (end > begin && InSet(units[end - 1], set, setCount))
            --end;
    return Substring(self, begin, end - begin);
}

// Returns the index of the first match at or after start, or npos. Callers make sure that start is
// not past the end.
size_t Find(ScriptingString* self, ScriptingString* value, size_t start)
{
    const size_t n = Length(self);
    const size_t m = Length(value);
    // An empty value matches at once where the search starts. This must come before the loop,
    // which reads needle[0].
    if (m == 0)
        return start;
    if (m > n)
        return std::u16string::npos;
    const char16_t* units = Units(self);
    const char16_t* needle = Units(value);
    // The bound is written as a sum because n - m is unsigned and would wrap for a longer needle.
    // Comparing the first unit spares most positions the memcmp call.
    for (size_t i = start; i + m <= n; ++i)
        if (units[i] == needle[0] && std::memcmp(units + i, needle, m * sizeof(char16_t)) == 0)
            return i;
    return std::u16string::npos;
}

// Turns the npos of Find into the -1 that managed callers expect.
int32_t ToIndex(size_t found)
{
    return found == std::u16string::npos ? -1 : static_cast<int32_t>(found);
}

// Keeps the order of the items; an empty list gives an array of length 0, not null.
ScriptingArray* NewStringArray(const std::vector<ScriptingString*>& items)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(void*), items.size());
    ScriptingString** elements = reinterpret_cast<ScriptingString**>(ScriptingArrayElements(array));
    for (size_t i = 0; i < items.size(); ++i)
        elements[i] = items[i];
    return array;
}

ScriptingObject** ObjectArrayElements(ScriptingArray* array)
{
    return reinterpret_cast<ScriptingObject**>(ScriptingArrayElements(array));
}

bool String_EqualsObject(ScriptingString* self, ScriptingObject* other)
{
    // The class must be exactly System.String, which is sealed, so there are no derived classes to
    // consider. The test has to precede the cast.
    if (other == nullptr || other->klass != VO2ROD_CLASS(System_String))
        return false;
    return StringEquals(self, reinterpret_cast<ScriptingString*>(other));
}

int32_t String_GetHashCode(ScriptingString* self)
{
    return StringHash(self);
}

ScriptingString* String_ToString(ScriptingString* self)
{
    return self;
}

bool String_op_Inequality(ScriptingString* a, ScriptingString* b)
{
    return !StringEquals(a, b);
}

ScriptingArray* String_SplitDefault(ScriptingString* self, ScriptingArray* separators)
{
    // Option 0 keeps empty pieces.
    return String_Split(self, separators, 0);
}
} // namespace

bool IsWhiteSpaceUnit(uint16_t unit)
{
    if (unit == 0x20 || (unit >= 0x09 && unit <= 0x0D) || unit == 0x85 || unit == 0xA0)
        return true;
    // Nothing between 0xA1 and 0x167F is white space, so most other units leave here without the
    // longer test.
    if (unit < 0x1680)
        return false;
    // The range stops at 0x200A, so the zero-width space 0x200B is not white space and is not
    // trimmed.
    return unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 ||
           unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

std::u16string ASCIIToUTF16(const std::string& text)
{
    // Numeric texts are ASCII but for the currency sign, a two-byte sequence.
    std::u16string out;
    // The byte count is an upper bound for the result, as each unit written uses up one or two
    // bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte from 0xC0 to 0xDF is joined with the byte after it: C2 A3 gives (0x02 << 6)
        // | 0x23 = 0xA3, the pound sign. The length test keeps a lead byte at the very end from
        // reading past the text; it is then widened like an ordinary byte.
        if (c >= 0xC0 && c < 0xE0 && i + 1 < text.size())
        {
            out += static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
        }
        else
            out += static_cast<char16_t>(c);
    }
    return out;
}

ScriptingString* StringFromUTF16(const std::u16string& text)
{
    return NewUnits(text.data(), text.size());
}

// Copies the units out; null gives an empty text, so callers can join without testing for it.
std::u16string StringToUTF16(ScriptingString* string)
{
    if (string == nullptr)
        return std::u16string();
    return std::u16string(Units(string), Length(string));
}

ScriptingString* StringEmpty()
{
    return scripting_string_new_utf16(nullptr, 0);
}

bool StringEquals(ScriptingString* a, ScriptingString* b)
{
    // Also settles the case where both are null, which counts as equal. After the next test both
    // are non-null and of the same length, so memcmp stays inside each.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->length != b->length)
        return false;
    return std::memcmp(Units(a), Units(b), Length(a) * sizeof(char16_t)) == 0;
}

int32_t StringHash(ScriptingString* string)
{
    // FNV-1a over the units: stable across runs, unlike an address.
    uint32_t hash = 2166136261u;
    const char16_t* units = Units(string);
    for (size_t i = 0; i < Length(string); ++i)
    {
        // The low byte of each unit goes in before the high one, whatever the machine's byte
        // order. Unsigned arithmetic wraps by definition; the value turns signed only on return.
        // The hash depends on nothing but the units, so strings that StringEquals calls equal hash
        // alike.
        hash = (hash ^ (units[i] & 0xFF)) * 16777619u;
        hash = (hash ^ (units[i] >> 8)) * 16777619u;
    }
    return static_cast<int32_t>(hash);
}

int32_t String_CompareOrdinal(ScriptingString* a, ScriptingString* b)
{
    // Two nulls meet this test; after it, a single null sorts before any string, even an empty
    // one.
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    size_t common = Length(a) < Length(b) ? Length(a) : Length(b);
    // The first differing unit decides by its numeric value: "a" (0x61) sorts after "B" (0x42).
    for (size_t i = 0; i < common; ++i)
        if (Units(a)[i] != Units(b)[i])
            return Units(a)[i] < Units(b)[i] ? -1 : 1;
    // When one string is the start of the other, the shorter comes first: "ab" against "abc" gives
    // -1.
    return Length(a) == Length(b) ? 0 : Length(a) < Length(b) ? -1 : 1;
}

bool String_IsNullOrEmpty(ScriptingString* string)
{
    return string == nullptr || string->length == 0;
}

int32_t String_get_Length(ScriptingString* self)
{
    RequireSelf(self);
    return self->length;
}

uint16_t String_get_Chars(ScriptingString* self, int32_t index)
{
    RequireSelf(self);
    if (index < 0 || index >= self->length)
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    // Reads a single UTF-16 unit, so a character outside the basic plane takes two calls, one for
    // each surrogate.
    return ScriptingStringChars(self)[index];
}

ScriptingString* String_Concat2(ScriptingString* a, ScriptingString* b)
{
    // If one side is null or empty the other is returned as it is, without copying. Null never
    // comes back: two nulls give an empty string.
    if (Length(a) == 0)
        return b != nullptr ? b : StringEmpty();
    if (Length(b) == 0)
        return a;
    std::u16string first = StringToUTF16(a), second = StringToUTF16(b);
    const std::u16string* parts[] = {&first, &second};
    return ConcatViews(parts, 2);
}

ScriptingString* String_Concat3(ScriptingString* a, ScriptingString* b, ScriptingString* c)
{
    std::u16string first = StringToUTF16(a), second = StringToUTF16(b), third = StringToUTF16(c);
    const std::u16string* parts[] = {&first, &second, &third};
    return ConcatViews(parts, 3);
}

// Formats each operand as a composite item without a format would be, so a null adds nothing and a
// boxed number gets its default text.
ScriptingString* String_ConcatObjects(ScriptingObject* a, ScriptingObject* b)
{
    std::u16string text;
    AppendFormattedArgument(text, a, std::u16string());
    AppendFormattedArgument(text, b, std::u16string());
    return StringFromUTF16(text);
}

ScriptingString* String_ConcatArray(ScriptingArray* strings)
{
    // A null separator makes Join add nothing between the items.
    return String_Join(nullptr, strings);
}

ScriptingString* String_Join(ScriptingString* separator, ScriptingArray* strings)
{
    if (strings == nullptr)
        RaiseArgumentNull("values");
    std::u16string text;
    ScriptingString** items = reinterpret_cast<ScriptingString**>(ScriptingArrayElements(strings));
    for (uintptr_t i = 0; i < strings->length; ++i)
    {
        // Separators depend on position, not content, so null items still take a place: joining
        // "a", null, "c" with "," gives "a,,c".
        if (i != 0 && separator != nullptr)
            text.append(Units(separator), Length(separator));
        if (items[i] != nullptr)
            text.append(Units(items[i]), Length(items[i]));
    }
    return StringFromUTF16(text);
}

ScriptingString* String_Substring(ScriptingString* self, int32_t start)
{
    RequireSelf(self);
    // start may equal the length, which gives an empty string: Substring(3) of "abc".
    if (start < 0 || start > self->length)
        RaiseOutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    return Substring(self, static_cast<size_t>(start), Length(self) - static_cast<size_t>(start));
}

ScriptingString* String_Substring2(ScriptingString* self, int32_t start, int32_t length)
{
    RequireSelf(self);
    if (start < 0 || start > self->length)
        RaiseOutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    // Compared in 64 bits: start + length must not wrap.
    if (length < 0 || static_cast<int64_t>(start) + length > self->length)
        RaiseOutOfRange("length", "Index and length must refer to a location within the string.");
    return Substring(self, static_cast<size_t>(start), static_cast<size_t>(length));
}

int32_t String_IndexOfChar(ScriptingString* self, uint16_t value)
{
    return String_IndexOfCharFrom(self, value, 0);
}

int32_t String_IndexOfCharFrom(ScriptingString* self, uint16_t value, int32_t start)
{
    RequireSelf(self);
    // Starting exactly at the end is allowed; the loop then has nothing to examine and the result
    // is -1.
    if (start < 0 || start > self->length)
        RaiseOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    for (size_t i = static_cast<size_t>(start); i < Length(self); ++i)
        if (Units(self)[i] == value)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t String_IndexOf(ScriptingString* self, ScriptingString* value)
{
    return String_IndexOfFrom(self, value, 0);
}

int32_t String_IndexOfFrom(ScriptingString* self, ScriptingString* value, int32_t start)
{
    RequireSelf(self);
    if (value == nullptr)
        RaiseArgumentNull("value");
    if (start < 0 || start > self->length)
        RaiseOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    // An empty value is found at start itself, so searching "abc" for it from 3 gives 3.
    return ToIndex(Find(self, value, static_cast<size_t>(start)));
}

int32_t String_LastIndexOfChar(ScriptingString* self, uint16_t value)
{
    RequireSelf(self);
    // i stays one above the index being tested. An unsigned counter can thus stop at 0 without
    // wrapping, and an empty string skips the loop.
    for (size_t i = Length(self); i > 0; --i)
        if (Units(self)[i - 1] == value)
            return static_cast<int32_t>(i - 1);
    return -1;
}

bool String_Contains(ScriptingString* self, ScriptingString* value)
{
    RequireSelf(self);
    if (value == nullptr)
        RaiseArgumentNull("value");
    return Find(self, value, 0) != std::u16string::npos;
}

bool String_StartsWith(ScriptingString* self, ScriptingString* value)
{
    RequireSelf(self);
    if (value == nullptr)
        RaiseArgumentNull("value");
    // The length test comes first so that memcmp cannot read beyond self. Units are compared
    // exactly, with no case or culture rules; each takes 2 bytes. An empty value matches any
    // string.
    return Length(value) <= Length(self) && std::memcmp(Units(self), Units(value), Length(value) * 2) == 0;
}

bool String_EndsWith(ScriptingString* self, ScriptingString* value)
{
    RequireSelf(self);
    if (value == nullptr)
        RaiseArgumentNull("value");
    // Only when value is no longer than self does the pointer arithmetic run, so it cannot step
    // back before the first unit.
    return Length(value) <= Length(self) &&
           std::memcmp(Units(self) + Length(self) - Length(value), Units(value), Length(value) * 2) == 0;
}

ScriptingString* String_Replace(ScriptingString* self, ScriptingString* oldValue, ScriptingString* newValue)
{
    RequireSelf(self);
    if (oldValue == nullptr)
        RaiseArgumentNull("oldValue");
    // An empty value would match at every position without moving the search on, so the loop below
    // would never end.
    if (oldValue->length == 0)
        RaiseCorlibException("System", "ArgumentException", "String cannot be of zero length.");
    std::u16string text;
    size_t at = 0;
    bool replaced = false;
    // at marks the end of the text dealt with so far. Each search resumes there, so matches do not
    // overlap and inserted text is not searched again: replacing "aa" by "b" in "aaa" gives "ba".
    for (size_t found = Find(self, oldValue, 0); found != std::u16string::npos; found = Find(self, oldValue, at))
    {
        text.append(Units(self) + at, found - at);
        // A null replacement simply deletes the matches.
        if (newValue != nullptr)
            text.append(Units(newValue), Length(newValue));
        at = found + Length(oldValue);
        replaced = true;
    }
    // Without a match the original object is returned and the empty buffer is dropped.
    if (!replaced)
        return self;
    // Adds what follows the last match, which may be nothing.
    text.append(Units(self) + at, Length(self) - at);
    return StringFromUTF16(text);
}

ScriptingString* String_ReplaceChar(ScriptingString* self, uint16_t oldChar, uint16_t newChar)
{
    RequireSelf(self);
    std::u16string text = StringToUTF16(self);
    // One unit replaces one unit, so the length stays the same. The copy is edited, never the
    // string itself.
    for (char16_t& unit : text)
        if (unit == oldChar)
            unit = newChar;
    return StringFromUTF16(text);
}

ScriptingArray* String_Split(ScriptingString* self, ScriptingArray* separators, int32_t options)
{
    RequireSelf(self);
    // Checked before any work; the only accepted values are 0, which keeps empty pieces, and 1,
    // which drops them.
    if (options != 0 && options != 1)
        RaiseCorlibException("System", "ArgumentException", "Illegal enum value.");
    size_t setCount;
    const char16_t* set = CharArrayUnits(separators, setCount);
    std::vector<ScriptingString*> parts;
    size_t begin = 0;
    const size_t n = Length(self);
    // i runs one step past the last unit, so the end of the string closes the final piece like a
    // separator. i < n is tested before the unit is read.
    for (size_t i = 0; i <= n; ++i)
    {
        if (i < n && !InSet(Units(self)[i], set, setCount))
            continue;
        // "a,,b" split at ',' gives "a", "", "b" with option 0, and "a", "b" with option 1. An
        // empty string gives one empty piece with option 0 and none with option 1.
        if (options == 0 || i > begin)
            parts.push_back(Substring(self, begin, i - begin));
        begin = i + 1;
    }
    return NewStringArray(parts);
}

ScriptingString* String_Trim(ScriptingString* self)
{
    // The null set selects white space.
    return TrimWith(self, nullptr, 3);
}

ScriptingString* String_TrimChars(ScriptingString* self, ScriptingArray* trimChars)
{
    return TrimWith(self, trimChars, 3);
}

ScriptingString* String_TrimStart(ScriptingString* self, ScriptingArray* trimChars)
{
    return TrimWith(self, trimChars, 1);
}

ScriptingString* String_TrimEnd(ScriptingString* self, ScriptingArray* trimChars)
{
    return TrimWith(self, trimChars, 2);
}

ScriptingString* String_ToUpperInvariant(ScriptingString* self)
{
    RequireSelf(self);
    std::u16string text = StringToUTF16(self);
    // Only a to z change, each by a fixed offset: 'b' - 'a' + 'A' is 'B'. The result does not
    // depend on a locale.
    for (char16_t& unit : text)
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
    return StringFromUTF16(text);
}

ScriptingString* String_ToLowerInvariant(ScriptingString* self)
{
    RequireSelf(self);
    std::u16string text = StringToUTF16(self);
    for (char16_t& unit : text)
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    return StringFromUTF16(text);
}

// Appends the text of one argument. Null adds nothing, and a string is copied as it stands with
// the format ignored. A boxed primitive or enum takes the format, and any other object supplies
// its own ToString, again without the format.
void AppendFormattedArgument(std::u16string& out, ScriptingObject* argument, const std::u16string& format)
{
    if (argument == nullptr)
        return;
    if (argument->klass == VO2ROD_CLASS(System_String))
    {
        ScriptingString* string = reinterpret_cast<ScriptingString*>(argument);
        out.append(Units(string), Length(string));
        return;
    }
    if (FormatBoxedPrimitive(argument, format, out))
        return;
    ScriptingString* text = VirtualToString(argument);
    // A managed ToString may return null, which adds nothing here.
    if (text != nullptr)
        out.append(Units(text), Length(text));
}

// Expands a composite format in a single pass, with i always on the next unread unit. For
// "{0,6:F2}" and 1.5 it reads index 0, alignment 6 and format "F2"; the text "1.50" has 4 units,
// so 2 spaces go in front. Malformed input raises FormatException.
void AppendComposite(std::u16string& out, ScriptingString* format, ScriptingObject* const* args, size_t count)
{
    if (format == nullptr)
        RaiseArgumentNull("format");
    const char16_t* p = Units(format);
    const size_t n = Length(format);
    const char* bad = "Input string was not in a correct format.";
    size_t i = 0;
    while (i < n)
    {
        char16_t c = p[i++];
        // Outside an item a closing brace is valid only when doubled, and "}}" writes one.
        if (c == u'}')
        {
            if (i < n && p[i] == u'}')
            {
                out += u'}';
                ++i;
                continue;
            }
            RaiseBadFormat(bad);
        }
        if (c != u'{')
        {
            out += c;
            continue;
        }
        // The doubled opening brace has to be ruled out before an item is parsed, so "{{0}}" comes
        // out as "{0}".
        if (i < n && p[i] == u'{')
        {
            out += u'{';
            ++i;
            continue;
        }
        // {index[,alignment][:format]}
        if (i >= n || p[i] < u'0' || p[i] > u'9')
            RaiseBadFormat(bad);
        size_t index = 0;
        while (i < n && p[i] >= u'0' && p[i] <= u'9')
        {
            index = index * 10 + static_cast<size_t>(p[i++] - u'0');
            // The limit is tested after every digit, which stops a long run of digits long before
            // the number could overflow.
            if (index >= 1000000)
                RaiseBadFormat(bad);
        }
        // Spaces may follow the index, and may also stand on either side of the alignment.
        while (i < n && p[i] == u' ')
            ++i;
        int64_t alignment = 0;
        if (i < n && p[i] == u',')
        {
            ++i;
            while (i < n && p[i] == u' ')
                ++i;
            // A minus sign asks for left alignment. The digits are read as a positive number and
            // the sign is applied afterwards, so one limit covers both directions.
            bool left = i < n && p[i] == u'-';
            if (left)
                ++i;
            if (i >= n || p[i] < u'0' || p[i] > u'9')
                RaiseBadFormat(bad);
            while (i < n && p[i] >= u'0' && p[i] <= u'9')
            {
                alignment = alignment * 10 + (p[i++] - u'0');
                if (alignment >= 1000000)
                    RaiseBadFormat(bad);
            }
            if (left)
                alignment = -alignment;
            while (i < n && p[i] == u' ')
                ++i;
        }
        std::u16string itemFormat;
        if (i < n && p[i] == u':')
        {
            ++i;
            // The item format runs to the first closing brace and may not contain an opening one.
            // Doubling has no meaning inside it: in "{0:X}}}" the first brace ends the item and
            // the other two write "}".
            while (i < n && p[i] != u'}')
            {
                if (p[i] == u'{')
                    RaiseBadFormat(bad);
                itemFormat += p[i++];
            }
        }
        // Catches items cut short by the end of the string as well as stray characters, such as
        // the x in "{0x}".
        if (i >= n || p[i] != u'}')
            RaiseBadFormat(bad);
        ++i;
        // Tested once the whole item has been parsed, so a malformed item gets the general message
        // even if its index is too large as well.
        if (index >= count)
            RaiseBadFormat("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        // The argument is written to a buffer of its own because its length must be known before
        // any padding on the left goes out.
        std::u16string text;
        AppendFormattedArgument(text, args[index], itemFormat);
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // Text longer than the width is kept whole; the comparison also keeps the unsigned
        // subtraction from wrapping. A null argument is still padded to the full width.
        size_t pad = text.size() < width ? width - text.size() : 0;
        if (alignment > 0)
            out.append(pad, u' ');
        out += text;
        // For alignment -5 the text "ab" is followed by 3 spaces. Alignment 0 meets neither
        // condition and adds none.
        if (alignment < 0)
            out.append(pad, u' ');
    }
}

ScriptingString* String_Format(ScriptingString* format, ScriptingArray* args)
{
    // This test comes first, so when args and format are both null the exception names args.
    if (args == nullptr)
        RaiseArgumentNull("args");
    std::u16string out;
    AppendComposite(out, format, ObjectArrayElements(args), static_cast<size_t>(args->length));
    return StringFromUTF16(out);
}

ScriptingString* String_Format1(ScriptingString* format, ScriptingObject* arg0)
{
    std::u16string out;
    // The address of the parameter serves as an array of one, so any index other than 0 raises
    // FormatException.
    AppendComposite(out, format, &arg0, 1);
    return StringFromUTF16(out);
}

ScriptingString* String_Format2(ScriptingString* format, ScriptingObject* arg0, ScriptingObject* arg1)
{
    // The fixed overloads gather their arguments in a local array, which avoids allocating a
    // managed one.
    ScriptingObject* args[] = {arg0, arg1};
    std::u16string out;
    AppendComposite(out, format, args, 2);
    return StringFromUTF16(out);
}

ScriptingString* String_Format3(ScriptingString* format, ScriptingObject* arg0, ScriptingObject* arg1,
                                ScriptingObject* arg2)
{
    ScriptingObject* args[] = {arg0, arg1, arg2};
    std::u16string out;
    AppendComposite(out, format, args, 3);
    return StringFromUTF16(out);
}

// Adds each function to the record of System.String. Overloads share a name and differ by
// parameter list, so that list must agree with the C++ parameters in order and type. For instance
// methods self is left out of it, and the static flag marks the functions that take no self.
void DescribeStringMethods(ClassBuilder& builder)
{
    const uint32_t instance = kMethodAttrPublic;
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    // These three carry the virtual flag, as they override the methods of System.Object; Equals
    // and GetHashCode both go by content and have to stay in step.
    VO2ROD_METHOD("Equals", String_EqualsObject, "System.Boolean", "System.Object", instance | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", String_GetHashCode, "System.Int32", "", instance | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", String_ToString, "System.String", "", instance | kMethodAttrVirtual);
    VO2ROD_METHOD("Equals", StringEquals, "System.Boolean", "System.String,System.String", shared);
    // The equality operator binds to the same function as the static Equals, so the two cannot
    // disagree.
    VO2ROD_METHOD("op_Equality", StringEquals, "System.Boolean", "System.String,System.String",
                  shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("op_Inequality", String_op_Inequality, "System.Boolean", "System.String,System.String",
                  shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("CompareOrdinal", String_CompareOrdinal, "System.Int32", "System.String,System.String", shared);
    VO2ROD_METHOD("Compare", String_CompareOrdinal, "System.Int32", "System.String,System.String", shared);
    VO2ROD_METHOD("IsNullOrEmpty", String_IsNullOrEmpty, "System.Boolean", "System.String", shared);
    VO2ROD_METHOD("get_Length", String_get_Length, "System.Int32", "", instance | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Chars", String_get_Chars, "System.Char", "System.Int32", instance | kMethodAttrSpecialName);
    VO2ROD_METHOD("Concat", String_Concat2, "System.String", "System.String,System.String", shared);
    VO2ROD_METHOD("Concat", String_Concat3, "System.String", "System.String,System.String,System.String", shared);
    VO2ROD_METHOD("Concat", String_ConcatObjects, "System.String", "System.Object,System.Object", shared);
    VO2ROD_METHOD("Concat", String_ConcatArray, "System.String", "System.String[]", shared);
    VO2ROD_METHOD("Join", String_Join, "System.String", "System.String,System.String[]", shared);
    VO2ROD_METHOD("Format", String_Format1, "System.String", "System.String,System.Object", shared);
    VO2ROD_METHOD("Format", String_Format2, "System.String", "System.String,System.Object,System.Object", shared);
    VO2ROD_METHOD("Format", String_Format3, "System.String", "System.String,System.Object,System.Object,System.Object",
                  shared);
    VO2ROD_METHOD("Format", String_Format, "System.String", "System.String,System.Object[]", shared);
    VO2ROD_METHOD("Substring", String_Substring, "System.String", "System.Int32", instance);
    VO2ROD_METHOD("Substring", String_Substring2, "System.String", "System.Int32,System.Int32", instance);
    VO2ROD_METHOD("IndexOf", String_IndexOfChar, "System.Int32", "System.Char", instance);
    VO2ROD_METHOD("IndexOf", String_IndexOfCharFrom, "System.Int32", "System.Char,System.Int32", instance);
    VO2ROD_METHOD("IndexOf", String_IndexOf, "System.Int32", "System.String", instance);
    VO2ROD_METHOD("IndexOf", String_IndexOfFrom, "System.Int32", "System.String,System.Int32", instance);
    VO2ROD_METHOD("LastIndexOf", String_LastIndexOfChar, "System.Int32", "System.Char", instance);
    VO2ROD_METHOD("Contains", String_Contains, "System.Boolean", "System.String", instance);
    VO2ROD_METHOD("StartsWith", String_StartsWith, "System.Boolean", "System.String", instance);
    VO2ROD_METHOD("EndsWith", String_EndsWith, "System.Boolean", "System.String", instance);
    VO2ROD_METHOD("Replace", String_Replace, "System.String", "System.String,System.String", instance);
    VO2ROD_METHOD("Replace", String_ReplaceChar, "System.String", "System.Char,System.Char", instance);
    VO2ROD_METHOD("Split", String_SplitDefault, "System.String[]", "System.Char[]", instance);
    // The options enum arrives as the int32_t that String_Split checks.
    VO2ROD_METHOD("Split", String_Split, "System.String[]", "System.Char[],System.StringSplitOptions", instance);
    VO2ROD_METHOD("Trim", String_Trim, "System.String", "", instance);
    VO2ROD_METHOD("Trim", String_TrimChars, "System.String", "System.Char[]", instance);
    VO2ROD_METHOD("TrimStart", String_TrimStart, "System.String", "System.Char[]", instance);
    VO2ROD_METHOD("TrimEnd", String_TrimEnd, "System.String", "System.Char[]", instance);
    VO2ROD_METHOD("ToUpperInvariant", String_ToUpperInvariant, "System.String", "", instance);
    VO2ROD_METHOD("ToLowerInvariant", String_ToLowerInvariant, "System.String", "", instance);
}

namespace
{
// StringSplitOptions: None 0, RemoveEmptyEntries 1.
struct System_StringSplitOptions
{
    int32_t value__;
};
} // namespace

VO2ROD_ENUM_BEGIN(System_StringSplitOptions, VO2ROD_CORLIB, "System", "StringSplitOptions", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
