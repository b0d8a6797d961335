/*
 * Cuts keyword sections out of GLSL source and takes uniform names apart, working by text search
 * alone. ExtractIfdefSection looks for the keyword's "#ifdef", has FindMatchingEndif count nesting
 * levels up to the closing "#endif", and copies bodies and leftovers in source order. The name
 * parsers look for fixed markers such as "]." and "[0]". Searches report a miss as kNotFound, and
 * no state is kept between calls.
 */
#include "Runtime/GfxDevice/GLSLProgramText.h"
#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
const size_t kNotFound = static_cast<size_t>(-1);

size_t FindText(core::string_ref text, size_t from, const char* needle, size_t needleLength)
{
    // Checking the start first keeps the subtraction from wrapping, and comparing with the
    // remaining length avoids a sum that could overflow.
    if (from > text.size() || needleLength > text.size() - from)
        return kNotFound;
    const char* found = std::search(text.begin() + from, text.end(), needle, needle + needleLength);
    return found == text.end() ? kNotFound : static_cast<size_t>(found - text.begin());
}

size_t FindText(core::string_ref text, size_t from, const char* needle)
{
    return FindText(text, from, needle, std::strlen(needle));
}

bool IsGlslSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Just past the "#endif" that closes a section whose body starts at `from`, or kNotFound when the
// section is never closed. Every "#if" (also "#ifdef" and "#ifndef") opens one more level.
size_t FindMatchingEndif(core::string_ref source, size_t from, size_t& endifStart)
{
    int depth = 1;
    size_t pos = from;
    // Each search result stays valid until the scan passes it, so long sources are scanned once.
    size_t endif = FindText(source, pos, "#endif");
    size_t nestedIf = FindText(source, pos, "#if");
    for (;;)
    {
        if (endif == kNotFound)
            return kNotFound;
        // An "#if" ahead of the next "#endif" goes one level deeper. For a body with "#if",
        // "#endif", "#endif" the depth runs 1, 2, 1, 0, so the second "#endif" closes the section.
        if (nestedIf != kNotFound && nestedIf < endif)
        {
            ++depth;
            pos = nestedIf + 3;
            nestedIf = FindText(source, pos, "#if");
            continue;
        }
        pos = endif + 6;
        if (--depth == 0)
        {
            endifStart = endif;
            return pos;
        }
        endif = FindText(source, pos, "#endif");
        if (nestedIf != kNotFound && nestedIf < pos)
            nestedIf = FindText(source, pos, "#if");
    }
}

core::string NameMessage(const char* before, core::string_ref name, const char* after)
{
    core::string message(before);
    message.append(name.data(), name.size());
    message.append(after);
    return message;
}

// Leading decimal digits as a number (0 when there are none); saturates instead of overflowing.
int ReadDecimal(core::string_ref text)
{
    long long value = 0;
    // Clamping after each digit keeps the value within int range, so the next multiplication by
    // ten fits in a long long.
    for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
    return static_cast<int>(value);
}
} // namespace

core::string ExtractIfdefSection(core::string_ref keyword, core::string_ref source, core::string* remainder)
{
    if (remainder != nullptr)
        remainder->clear();

    core::string pattern("#ifdef ");
    pattern.append(keyword.data(), keyword.size());

    core::string result;
    bool found = false;
    size_t previousEnd = 0;
    size_t pos = 0;
    for (;;)
    {
        const size_t hit = FindText(source, pos, pattern.data(), pattern.size());
        if (hit == kNotFound)
            break;
        const size_t bodyStart = hit + pattern.size();
        // "#ifdef VERTEX" must not open "#ifdef VERTEX_SHADOWS"; a keyword at the very end opens nothing.
        if (bodyStart >= source.size() || !IsGlslSpace(source[bodyStart]))
        {
            pos = bodyStart;
            continue;
        }
        size_t endifStart = 0;
        const size_t sectionEnd = FindMatchingEndif(source, bodyStart, endifStart);
        // A section that is never closed ends the scan without being extracted; its text stays in
        // the remainder.
        if (sectionEnd == kNotFound)
            break;

        // With keyword V, "x #ifdef V y #endif z" adds " y " to the result and leaves "x " and "
        // z" for the remainder.
        result.append(source.data() + bodyStart, endifStart - bodyStart);
        if (remainder != nullptr)
            remainder->append(source.data() + previousEnd, hit - previousEnd);
        found = true;
        previousEnd = sectionEnd;
        // Resuming behind the section keeps a nested "#ifdef" of the same keyword as part of the
        // body instead of extracting it twice.
        pos = sectionEnd;
    }

    if (remainder != nullptr)
    {
        if (!found)
            remainder->assign(source.data(), source.size());
        else
            remainder->append(source.data() + previousEnd, source.size() - previousEnd);
    }
    return result;
}

bool ParseStructArrayParameterName(core::string_ref name, core::string& arrayName, core::string& memberName, int& index,
                                   core::string& error)
{
    const size_t close = FindText(name, 0, "].");
    if (close != kNotFound)
    {
        if (FindText(name, close + 2, "].") != kNotFound)
        {
            error = NameMessage("struct parameter '", name, "' has nested arrays");
            return true;
        }
        // The subscript runs from the first "[" to the "]." found above.
        const char* bracket = static_cast<const char*>(std::memchr(name.data(), '[', close));
        // Without a "[" the subscript comes out empty, and the test below reports the error.
        const size_t digitsStart = bracket == nullptr ? close : static_cast<size_t>(bracket - name.data()) + 1;
        const core::string_ref subscript(name.data() + digitsStart, close - digitsStart);
        const int value = ReadDecimal(subscript);
        const bool isZeroText = subscript.size() == 1 && subscript[0] == '0';
        // ReadDecimal also answers 0 when there are no digits, so index 0 is accepted only when
        // written as a single "0"; "[x]" is an error.
        if (bracket == nullptr || (value == 0 && !isZeroText))
        {
            error = NameMessage("array index of struct parameter '", name, "' cannot be recognized");
            return true;
        }
        // "lights[2].color" gives index 2, array name "lights" and member name "color".
        index = value;
        arrayName.assign(name.data(), digitsStart - 1);
        memberName.assign(name.data() + close + 2, name.size() - close - 2);
        return true;
    }

    const size_t array = FindText(name, 0, "Array.");
    if (array != kNotFound)
    {
        // The array name keeps the word "Array" and loses the dot: "boneArray.weight" splits into
        // "boneArray" and "weight".
        arrayName.assign(name.data(), array + 5);
        memberName.assign(name.data() + array + 6, name.size() - array - 6);
        index = 0;
        return true;
    }
    return false;
}

bool IsArrayParameterName(const char* name, size_t length, int arraySize, bool& endsWithFirstElement)
{
    // The length test requires at least one character before "[0]" and keeps memcmp from reading
    // ahead of the name.
    endsWithFirstElement = length >= 4 && std::memcmp(name + length - 3, "[0]", 3) == 0;
    return endsWithFirstElement || arraySize > 1;
}
