/*
 * Turns the text of a touch script into a list of touches, or into one message that names the
 * first bad line. ParseTouchScript cuts the text into lines and hands each line that is not blank
 * or a comment to ParseTouchLine, which splits it into five fields and checks them from left to
 * right. The small helpers work on [begin, end) pointers into the caller's text and copy nothing,
 * so that text must stay unchanged during the call. A false result travels straight up, with the
 * reason in a string beside it.
 */
#include "Classes/TouchScript.h"
#include <cmath>
#include <cstring>

namespace
{
constexpr int64_t kMaxFrame = 10000000;
constexpr int32_t kMaxFinger = 127;
// Far beyond any screen, yet a sum of many stays finite.
constexpr double kMaxCoordinate = 1e9;

// The index of a name is the phase number stored in a touch, from 0 for began to 4 for cancelled,
// so the order matters. ParsePhase loops over exactly five entries.
const char* const kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* at, const char* end)
{
    while (at < end && IsBlank(*at))
        ++at;
    return at;
}

// The next field: [begin, end) of non-blank characters.
bool NextField(const char*& at, const char* end, const char*& fieldBegin, const char*& fieldEnd)
{
    at = SkipBlanks(at, end);
    fieldBegin = at;
    while (at < end && !IsBlank(*at))
        ++at;
    fieldEnd = at;
    return fieldBegin < fieldEnd;
}

// Takes digits only, without a sign; leading zeros are fine, so "007" gives 7. The value is
// written on success alone.
bool ParseWhole(const char* begin, const char* end, int64_t maximum, int64_t& value)
{
    if (begin == end)
        return false;
    int64_t parsed = 0;
    for (const char* c = begin; c < end; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        parsed = parsed * 10 + (*c - '0');
        // Checked after each digit, so the number stays small and cannot overflow however long the
        // field is. With a maximum of 127, "128" goes 1, 12, 128 and is refused at the last digit.
        if (parsed > maximum)
            return false;
    }
    value = parsed;
    return true;
}

// An optional sign, digits and an optional fraction; no exponent, no blanks.
bool ParseDecimal(const char* begin, const char* end, double& value)
{
    const char* c = begin;
    bool negative = false;
    if (c < end && (*c == '-' || *c == '+'))
        negative = *c++ == '-';
    // The value is built without its sign: "-12.5" gives 12, then 12 + 5 * 0.1 = 12.5, and is
    // negated at the end. "5." and ".5" both pass.
    double whole = 0.0;
    int digits = 0;
    while (c < end && *c >= '0' && *c <= '9')
    {
        whole = whole * 10.0 + (*c++ - '0');
        ++digits;
    }
    if (c < end && *c == '.')
    {
        ++c;
        double scale = 0.1;
        while (c < end && *c >= '0' && *c <= '9')
        {
            whole += (*c++ - '0') * scale;
            scale *= 0.1;
            ++digits;
        }
    }
    // Refuses left-over characters (the "e3" of "1e3"), a field without a digit such as "-" or
    // ".", and sizes above the limit. A very long run of digits grows to infinity, which fails the
    // comparison too.
    if (c != end || digits == 0 || !(whole <= kMaxCoordinate))
        return false;
    value = negative ? -whole : whole;
    return true;
}

bool ParsePhase(const char* begin, const char* end, int32_t& phase)
{
    const size_t length = static_cast<size_t>(end - begin);
    // Length and bytes must both match, so "end" does not pass for "ended", and capitals are
    // refused.
    for (int32_t i = 0; i < 5; ++i)
        if (std::strlen(kPhaseNames[i]) == length && std::memcmp(kPhaseNames[i], begin, length) == 0)
        {
            phase = i;
            return true;
        }
    return false;
}

std::string Quoted(const char* begin, const char* end)
{
    // Long or odd fields are cut so that the message stays one short line.
    std::string text;
    // Bytes outside printable ASCII become '?', whether char is signed or not.
    for (const char* c = begin; c < end && text.size() < 32; ++c)
        text += (*c >= 0x20 && *c < 0x7f) ? *c : '?';
    return "\"" + text + "\"";
}
} // namespace

bool ParseTouchLine(const char* begin, const char* end, ScriptedTouch& touch, std::string& reason)
{
    const char* at = begin;
    const char* fields[5][2];
    // NextField moves `at` past each field it finds, so when it fails, i is the number of fields
    // the line really had.
    for (int i = 0; i < 5; ++i)
        if (!NextField(at, end, fields[i][0], fields[i][1]))
        {
            reason = "expected \"FRAME FINGER PHASE X Y\", found " + std::to_string(i) + " fields";
            return false;
        }
    // A "#" after the fields is no comment: it counts as a sixth field and the line is refused.
    if (SkipBlanks(at, end) != end)
    {
        reason = "more than five fields";
        return false;
    }
    int64_t frame = 0;
    if (!ParseWhole(fields[0][0], fields[0][1], kMaxFrame, frame) || frame < 1)
    {
        reason = "frame " + Quoted(fields[0][0], fields[0][1]) + " is not a whole number from 1 to " +
                 std::to_string(kMaxFrame);
        return false;
    }
    int64_t finger = 0;
    if (!ParseWhole(fields[1][0], fields[1][1], kMaxFinger, finger))
    {
        reason = "finger " + Quoted(fields[1][0], fields[1][1]) + " is not a whole number from 0 to " +
                 std::to_string(kMaxFinger);
        return false;
    }
    int32_t phase = 0;
    if (!ParsePhase(fields[2][0], fields[2][1], phase))
    {
        reason = "phase " + Quoted(fields[2][0], fields[2][1]) +
                 " is not one of began, moved, stationary, ended, cancelled";
        return false;
    }
    double x = 0.0;
    double y = 0.0;
    if (!ParseDecimal(fields[3][0], fields[3][1], x) || !ParseDecimal(fields[4][0], fields[4][1], y))
    {
        // Quotes from the start of X to the end of Y, with the blanks between them.
        reason = "position " + Quoted(fields[3][0], fields[4][1]) + " is not two decimal numbers";
        return false;
    }
    // Assigned only when all fields are good; after a failure the caller's touch is as it was.
    touch = ScriptedTouch{frame, static_cast<int32_t>(finger), phase, x, y};
    return true;
}

// Touches are appended in the order of the lines, without clearing the vector or sorting by frame.
// Those read before a bad line stay in it.
bool ParseTouchScript(const std::string& text, std::vector<ScriptedTouch>& touches, std::string& error)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    int64_t lineNumber = 0;
    std::string reason;
    while (at < end)
    {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        // Without a final "\n" the rest of the text is the last line; with one, `next` equals
        // `end` and no empty extra line is counted.
        const char* next = lineEnd != nullptr ? lineEnd + 1 : end;
        if (lineEnd == nullptr)
            lineEnd = end;
        // The length test keeps lineEnd[-1] from reading in front of an empty line.
        if (lineEnd > at && lineEnd[-1] == '\r')
            --lineEnd;
        ++lineNumber;
        const char* first = SkipBlanks(at, lineEnd);
        if (first != lineEnd && *first != '#')
        {
            ScriptedTouch touch;
            if (!ParseTouchLine(first, lineEnd, touch, reason))
            {
                error = "line " + std::to_string(lineNumber) + ": " + reason;
                return false;
            }
            touches.push_back(touch);
        }
        at = next;
    }
    return true;
}
