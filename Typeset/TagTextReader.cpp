#include "Typeset/TagTextReader.h"
#include "Typeset/TextUtilities.h"

namespace
{
enum ValueState
{
    kReadingName = 0,
    kReadingValue = 1,
    kAfterValue = 2,
};

inline uint32_t NameStep(uint32_t hash, int32_t code)
{
    return (hash << 3) - hash + static_cast<uint32_t>(code);
}

inline uint32_t ValueStep(uint32_t hash, int32_t code)
{
    return ((hash << 5) + hash) ^ static_cast<uint32_t>(code);
}

// A set of ASCII units as a 128-bit mask: one test per unit instead of a chain of compares.
struct UnitSet
{
    uint64_t bits[2];
    bool Has(int32_t unit) const
    {
        const uint32_t u = static_cast<uint32_t>(unit);
        return u < 128 && ((bits[u >> 6] >> (u & 63)) & 1) != 0;
    }
};

constexpr UnitSet Units(const char* units, size_t count, UnitSet set = {{0, 0}})
{
    for (size_t k = 0; k < count; ++k)
        set.bits[static_cast<uint8_t>(units[k]) >> 6] |= uint64_t(1) << (static_cast<uint8_t>(units[k]) & 63);
    return set;
}

// What ends a name, and the inside of a value of each type (0 and the tag's own marks end all).
constexpr UnitSet kNameEnd = Units("><= \0", 5);
constexpr UnitSet kNumberEnd = Units("><\0pe% ", 7);
constexpr UnitSet kStringEnd = Units("><\0\"", 4);
constexpr UnitSet kColorEnd = Units("><\0 ", 4);

inline bool IsDigit(uint16_t unit)
{
    return unit >= '0' && unit <= '9';
}

inline int32_t NameHashAdd(int32_t hash, int32_t code)
{
    return static_cast<int32_t>(NameStep(static_cast<uint32_t>(hash), code));
}

inline int32_t ValueHashAdd(int32_t hash, int32_t code)
{
    return static_cast<int32_t>(ValueStep(static_cast<uint32_t>(hash), code));
}

inline uint8_t HexPair(const uint16_t* text, int32_t at)
{
    return static_cast<uint8_t>(TagTextReader_HexToInt(text[at]) * 16 + TagTextReader_HexToInt(text[at + 1]));
}

inline uint8_t HexSingle(const uint16_t* text, int32_t at)
{
    return static_cast<uint8_t>(TagTextReader_HexToInt(text[at]) * 17);
}

VuruzEngine_Color32 Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    VuruzEngine_Color32 color = {r, g, b, a};
    return color;
}

const VuruzEngine_Color32 kOpaqueWhite = {255, 255, 255, 255};

// The "#" colour forms by the number of units they take, digits from `at` (just after the "#").
VuruzEngine_Color32 ColorOfForm(const uint16_t* text, int32_t at, int32_t units)
{
    switch (units)
    {
        case 4: return Rgba(HexSingle(text, at), HexSingle(text, at + 1), HexSingle(text, at + 2), 255);
        case 5: return Rgba(HexSingle(text, at), HexSingle(text, at + 1), HexSingle(text, at + 2), HexSingle(text, at + 3));
        case 7: return Rgba(HexPair(text, at), HexPair(text, at + 2), HexPair(text, at + 4), 255);
        case 9: return Rgba(HexPair(text, at), HexPair(text, at + 2), HexPair(text, at + 4), HexPair(text, at + 6));
        default: return kOpaqueWhite;
    }
}
} // namespace

namespace
{
// The whole reader: names, values of each type, units, and the records they make, going on from
// the unit that ended the first name (hashed so far as firstNameHash). Kept out of line so that the bare
// names of the fast path below pay nothing for its state.
__attribute__((noinline)) bool ScanAttributes(const int32_t* codes, int32_t start, int32_t last, int32_t from,
                                              int32_t firstNameHash, uint16_t* tagText,
                                              Typeset_TagAttribute* attributes, int32_t attributeCount,
                                              TagScanResult* result)
{
    // The record being read lives in locals and is stored when the next one starts or the tag ends;
    // a record past the last may only stay empty.
    int32_t record = 0;
    int32_t nameHash = firstNameHash;
    int32_t valueType = kTagValueNone;
    int32_t valueStart = 0;
    int32_t valueLength = 0;
    int32_t valueHash = 0;
    auto store = [&]() {
        if (record < attributeCount)
            attributes[record] = Typeset_TagAttribute{nameHash, valueType, valueStart, valueLength, valueHash};
    };
    auto nextRecord = [&]() {
        store();
        nameHash = valueType = valueStart = valueLength = valueHash = 0;
        record += 1;
    };

    int32_t state = kReadingName;
    int32_t type = kTagValueNone;
    int32_t units = kPixels;
    bool nameDone = false;
    int32_t i = from;
    for (;; ++i)
    {
        // Names are most of a tag's units: hashed in a loop of their own up to the unit that ends
        // them.
        if (state == kReadingName && record < attributeCount)
        {
            uint32_t hash = static_cast<uint32_t>(nameHash);
            for (; i < last; ++i)
            {
                const int32_t unit = codes[i];
                if (kNameEnd.Has(unit))
                    break;
                tagText[i - start] = static_cast<uint16_t>(unit);
                hash = NameStep(hash, unit);
            }
            nameHash = static_cast<int32_t>(hash);
        }
        // Likewise the inside of a value, up to the unit that ends its type.
        else if (state == kReadingValue && type != kTagValueNone && record < attributeCount)
        {
            const UnitSet& end = type == kNumericalValue ? kNumberEnd
                                 : type == kStringValue  ? kStringEnd
                                                            : kColorEnd;
            for (; i < last; ++i)
            {
                const int32_t unit = codes[i];
                if (end.Has(unit))
                    break;
                tagText[i - start] = static_cast<uint16_t>(unit);
                if (type == kStringValue)
                    valueHash = ValueHashAdd(valueHash, unit);
                valueLength += 1;
            }
        }
        if (i >= last)
            return false;
        const int32_t code = codes[i];
        if (code == '>')
            break;
        if (code == 0 || code == '<')
            return false;
        const int32_t n = i - start;
        tagText[n] = static_cast<uint16_t>(code);

        if (state == kReadingValue)
        {
            if (record >= attributeCount)
                return false;
            if (type == kTagValueNone)
            {
                if (code == '+' || code == '-' || code == '.' || (code >= '0' && code <= '9'))
                {
                    type = valueType = kNumericalValue;
                    valueStart = n;
                    valueLength += 1;
                }
                else if (code == '#')
                {
                    type = valueType = kColorValue;
                    valueStart = n;
                    valueLength += 1;
                }
                else if (code == '"')
                {
                    type = valueType = kStringValue;
                    valueStart = n + 1;
                }
                else
                {
                    type = valueType = kStringValue;
                    valueStart = n;
                    valueHash = ValueHashAdd(valueHash, code);
                    valueLength += 1;
                }
            }
            else if (type == kNumericalValue)
            {
                if (code == 'p' || code == 'e' || code == '%' || code == ' ')
                {
                    nextRecord();
                    type = kTagValueNone;
                    state = kAfterValue;
                    if (code == 'e')
                        units = kFontUnits;
                    else if (code == '%')
                        units = kPercentage;
                }
                else
                    valueLength += 1;
            }
            else if (type == kStringValue)
            {
                if (code == '"')
                {
                    nextRecord();
                    type = kTagValueNone;
                    state = kAfterValue;
                }
                else
                {
                    valueHash = ValueHashAdd(valueHash, code);
                    valueLength += 1;
                }
            }
            else if (code == ' ')
            {
                nextRecord();
                type = kTagValueNone;
                state = kAfterValue;
            }
            else
                valueLength += 1;
        }

        if (code == '=')
            state = kReadingValue;
        if (state == kAfterValue)
        {
            if (code == ' ')
                state = kReadingName;
        }
        else if (state == kReadingName)
        {
            if (code == ' ')
            {
                if (nameDone)
                    return false;
                nameDone = true;
                nextRecord();
                type = kTagValueNone;
            }
            else
            {
                if (record >= attributeCount)
                    return false;
                nameHash = NameHashAdd(nameHash, code);
            }
        }
    }
    store();
    // The record after the tag's last gets no name, so that a short tag never reads names left by a
    // longer one: readers go through the records in order and stop at the first without a name.
    if (record + 1 < attributeCount)
        attributes[record + 1].nameHashCode = 0;
    const int32_t n = i - start;
    tagText[n] = 0;
    result->length = n;
    result->units = units;
    return true;
}
} // namespace

bool TagTextReader_Scan(const int32_t* codes, int32_t codeCount, int32_t start, uint16_t* tagText,
                        int32_t tagTextCapacity, Typeset_TagAttribute* attributes, int32_t attributeCount,
                        TagScanResult* result)
{
    if (attributeCount <= 0 || tagTextCapacity <= 0 || start < 0)
        return false;
    // Most tags are a bare name ("b", "/color", "#F00A"): one record with no value, read here; any
    // other ending goes on in the whole reader. A full tag text fails before its ">" is seen, so the
    // terminating 0 always fits.
    const int32_t last = codeCount - start < tagTextCapacity ? codeCount : start + tagTextCapacity;
    uint32_t hash = 0;
    int32_t i = start;
    for (; i < last; ++i)
    {
        const int32_t unit = codes[i];
        if (kNameEnd.Has(unit))
            break;
        tagText[i - start] = static_cast<uint16_t>(unit);
        hash = NameStep(hash, unit);
    }
    if (i >= last || codes[i] != '>')
        return ScanAttributes(codes, start, last, i, static_cast<int32_t>(hash), tagText, attributes, attributeCount,
                              result);
    attributes[0] = Typeset_TagAttribute{static_cast<int32_t>(hash), kTagValueNone, 0, 0, 0};
    if (attributeCount > 1)
        attributes[1].nameHashCode = 0;
    const int32_t n = i - start;
    tagText[n] = 0;
    result->length = n;
    result->units = kPixels;
    return true;
}

float TagTextReader_ConvertToFloat(const uint16_t* text, int32_t textLength, int32_t start, int32_t length,
                                   int32_t* lastIndex)
{
    if (start == 0)
    {
        *lastIndex = 0;
        return -9999.0f;
    }
    if (start < 0 || start > textLength)
    {
        *lastIndex = start;
        return 0.0f;
    }
    const int32_t end = start + (length < 0 ? 0 : (length > textLength - start ? textLength - start : length));
    int32_t i = start;
    float sign = 1.0f;
    if (i < end && (text[i] == '+' || text[i] == '-'))
    {
        sign = text[i] == '-' ? -1.0f : 1.0f;
        i += 1;
    }
    float value = 0.0f;
    bool fraction = false;
    float multiplier = 0.1f;
    for (; i < end; ++i)
    {
        const uint16_t unit = text[i];
        if (IsDigit(unit))
        {
            const float digit = static_cast<float>(unit - '0');
            if (!fraction)
                value = value * 10.0f + digit * sign;
            else
            {
                value = value + digit * multiplier * sign;
                multiplier *= 0.1f;
            }
        }
        else if (unit == '.')
        {
            fraction = true;
            multiplier = 0.1f;
        }
        else if (unit == ',')
        {
            *lastIndex = i + 1 < end && text[i + 1] == ' ' ? i + 1 : i;
            return value;
        }
    }
    *lastIndex = end;
    return value;
}

int32_t TagTextReader_GetAttributeParameters(const uint16_t* text, int32_t textLength, int32_t start, int32_t length,
                                             float* parameters, int32_t capacity)
{
    if (start < 0 || start > textLength)
        return 0;
    if (length > textLength - start)
        length = textLength - start;
    if (length <= 0)
        return 0;
    int32_t count = 0;
    for (;;)
    {
        if (count == capacity)
            return -1;
        int32_t last = 0;
        parameters[count] = TagTextReader_ConvertToFloat(text, textLength, start, length, &last);
        count += 1;
        if (last >= start + length)
            return count;
        length = length - (last - start) - 1;
        start = last + 1;
    }
}

int32_t TagTextReader_HexToInt(uint16_t unit)
{
    return TYP_TextUtilities_HexDigitToInt(unit);
}

VuruzEngine_Color32 TagTextReader_HexCharsToColor(const uint16_t* text, int32_t textLength, int32_t tagLength)
{
    if (tagLength > textLength)
        return kOpaqueWhite;
    switch (tagLength)
    {
        case 4:
        case 5:
        case 7:
        case 9: return ColorOfForm(text, 1, tagLength);
        // A five-letter name, "=" and "#" before the digits.
        case 10:
        case 11:
        case 13:
        case 15: return ColorOfForm(text, 7, tagLength - 6);
        default: return kOpaqueWhite;
    }
}

VuruzEngine_Color32 TagTextReader_HexCharsToColor(const uint16_t* text, int32_t textLength, int32_t start,
                                                  int32_t length)
{
    if ((length != 7 && length != 9) || start < 0 || start > textLength - length)
        return kOpaqueWhite;
    return ColorOfForm(text, start + 1, length);
}

bool TagTextReader_TruncateToInt32(float value, int32_t* result)
{
    if (!(value >= -2147483648.0f && value < 2147483648.0f))
        return false;
    *result = static_cast<int32_t>(value);
    return true;
}
