#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/UTF8.h"

ScriptingObjectPtr scripting_object_new(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return GarbageCollector::AllocateObject(klass);
}

ScriptingObjectPtr scripting_object_new_and_construct(ScriptingClassPtr klass, ScriptingExceptionPtr* exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    ScriptingObject* object = scripting_object_new(klass);
    if (object == nullptr)
        return nullptr;
    // A class that declares none has the implicit one, which only runs its base's.
    const ScriptingMethod* constructor =
        scripting_class_get_method_from_name_ex(klass, ".ctor", 0, kMethodFilterInstanceOnly, nullptr);
    if (constructor != nullptr)
        scripting_method_invoke(constructor, object, nullptr, exception);
    return object;
}

ScriptingClassPtr scripting_object_get_class(ScriptingObjectPtr object)
{
    return object->klass;
}

void* scripting_object_unbox(ScriptingObjectPtr object)
{
    return ScriptingObjectUnbox(object);
}

ScriptingObjectPtr scripting_value_box(ScriptingClassPtr klass, const void* value)
{
    if (klass == nullptr)
        return nullptr;
    if (!klass->IsValueType())
        return *static_cast<ScriptingObject* const*>(value);
    ScriptingObject* boxed = GarbageCollector::AllocateObject(klass);
    if (boxed == nullptr)
        RaiseOutOfMemory();
    std::memcpy(ScriptingObjectUnbox(boxed), value, klass->nativeSize);
    return boxed;
}

static ScriptingString* AllocateString(size_t unitCount)
{
    if (unitCount > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2 - 32))
        RaiseOutOfMemory();
    // The units are followed by one zero unit, as the managed side expects.
    size_t size = offsetof(ScriptingString, firstChar) + (unitCount + 1) * sizeof(uint16_t);
    // Every caller writes all the units: only the header and the closing unit are set here.
    ScriptingObject* object = GarbageCollector::AllocatePointerFreeUncleared(VO2ROD_CLASS(System_String), size);
    if (object == nullptr)
        RaiseOutOfMemory();
    object->monitor = nullptr;
    ScriptingString* string = reinterpret_cast<ScriptingString*>(object);
    string->length = static_cast<int32_t>(unitCount);
    ScriptingStringChars(string)[unitCount] = 0;
    return string;
}

ScriptingStringPtr scripting_string_new_utf16(const uint16_t* units, size_t unitCount)
{
    ScriptingString* string = AllocateString(unitCount);
    if (unitCount != 0)
        std::memcpy(ScriptingStringChars(string), units, unitCount * sizeof(uint16_t));
    return string;
}

// Eight ASCII bytes to eight units.
inline void WidenEightASCII(const uint8_t* bytes, uint16_t* out)
{
#if defined(__SSE2__)
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(eight, _mm_setzero_si128()));
#else
    for (size_t k = 0; k < 8; ++k)
        out[k] = bytes[k];
#endif
}

// One sequence the common forms below do not cover: four-byte forms, ill-formed bytes, a truncated
// end. False for a truncated last sequence, which is dropped. Out of line, so that the common loop
// keeps its values in registers.
template <bool kWrite>
__attribute__((noinline)) static bool DecodeIrregularUTF8(const uint8_t* bytes, size_t length, size_t& i,
                                                          uint16_t* out, size_t& count)
{
    uint16_t discard[2];
    const uint8_t lead = bytes[i];
    const int extra = lead < 0x80 ? 0 : lead < 0xC0 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : -1;
    uint16_t* target = kWrite ? out + count : discard;
    if (extra < 0)
    {
        target[0] = 0xFFFD;
        ++count;
        ++i;
        return true;
    }
    if (i + extra >= length && extra != 0)
        return false;
    if (!IsLegalUTF8Sequence(bytes + i, extra + 1))
    {
        target[0] = 0xFFFD;
        ++count;
        ++i;
        return true;
    }
    uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        code = (code << 6) | (bytes[i + k] & 0x3F);
    i += extra + 1;
    if (code >= 0x10000)
    {
        code -= 0x10000;
        target[0] = static_cast<uint16_t>(0xD800 + (code >> 10));
        target[1] = static_cast<uint16_t>(0xDC00 + (code & 0x3FF));
        count += 2;
    }
    else
    {
        target[0] = static_cast<uint16_t>(code);
        ++count;
    }
    return true;
}

// Characters beyond U+FFFF become surrogate pairs; an ill-formed byte becomes U+FFFD and a truncated
// last sequence is dropped. Without output it only counts. kRoomy: the output has room for eight
// units more than there are bytes, so eight units may be stored where fewer are kept.
template <bool kWrite, bool kRoomy = false>
static size_t DecodeUTF8Units(const uint8_t* bytes, size_t length, uint16_t* out)
{
    size_t count = 0;
    size_t i = 0;
    while (i < length)
    {
        if (bytes[i] < 0x80)
        {
            // Plain ASCII needs no legality test; runs of eight widen without a test per byte, and
            // the ASCII bytes before a non-ASCII one in the word are taken in one step.
            while (i + 8 <= length)
            {
                uint64_t word;
                std::memcpy(&word, bytes + i, sizeof(word));
                const uint64_t high = word & 0x8080808080808080ull;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                if (kWrite && (kRoomy || high == 0))
                    WidenEightASCII(bytes + i, out + count);
                if (high != 0)
                {
                    const size_t ascii = static_cast<size_t>(__builtin_ctzll(high)) >> 3;
                    if (kWrite && !kRoomy)
                        for (size_t k = 0; k < ascii; ++k)
                            out[count + k] = bytes[i + k];
                    count += ascii;
                    i += ascii;
                    break;
                }
#else
                if (high != 0)
                    break;
                if (kWrite)
                    WidenEightASCII(bytes + i, out + count);
#endif
                count += 8;
                i += 8;
            }
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            // A short ASCII tail widens as one word: the text's last eight bytes, shifted down to it.
            if (kRoomy && i + 8 > length && i < length && length >= 8)
            {
                uint64_t word;
                std::memcpy(&word, bytes + length - 8, sizeof(word));
                word >>= 8 * (8 - (length - i));
                if ((word & 0x8080808080808080ull) == 0)
                {
                    uint8_t tail[8];
                    std::memcpy(tail, &word, sizeof(tail));
                    WidenEightASCII(tail, out + count);
                    count += length - i;
                    break;
                }
            }
#endif
            // The bytes before the next non-ASCII one, or the short tail.
            for (; i < length && bytes[i] < 0x80; ++i, ++count)
                if (kWrite)
                    out[count] = bytes[i];
            if (i >= length)
                break;
        }
        const uint32_t lead = bytes[i];
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // A run of three-byte forms (most of the game's non-Latin text), or of two-byte ones, each
        // form checked with one masked compare; whatever breaks the run is taken below.
        if ((lead & 0xF0) == 0xE0)
        {
            const size_t start = i;
            while (i + 4 <= length)
            {
                uint32_t word;
                std::memcpy(&word, bytes + i, sizeof(word));
                const uint32_t unit = ((word & 0x0F) << 12) | ((word >> 2) & 0x0FC0) | ((word >> 16) & 0x3F);
                if ((word & 0x00C0C0F0u) != 0x008080E0u || unit < 0x800 || (unit & 0xF800) == 0xD800)
                    break;
                if (kWrite)
                    out[count] = static_cast<uint16_t>(unit);
                ++count;
                i += 3;
            }
            if (i != start)
                continue;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            const size_t start = i;
            while (i + 2 <= length)
            {
                uint16_t pair;
                std::memcpy(&pair, bytes + i, sizeof(pair));
                const uint32_t unit = ((pair & 0x1Fu) << 6) | ((pair >> 8) & 0x3Fu);
                if ((pair & 0xC0E0u) != 0x80C0u || unit < 0x80)
                    break;
                if (kWrite)
                    out[count] = static_cast<uint16_t>(unit);
                ++count;
                i += 2;
            }
            if (i != start)
                continue;
        }
#endif
        // Three- and two-byte forms, checked in place: continuation bytes, no overlong form, no
        // surrogate. Three first: most of the game's non-Latin text is in them.
        if (lead >= 0xE0 && lead < 0xF0)
        {
            if (i + 2 < length)
            {
                const uint32_t second = bytes[i + 1];
                const uint32_t third = bytes[i + 2];
                const uint32_t unit = ((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F);
                if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80 && unit >= 0x800 &&
                    (unit < 0xD800 || unit > 0xDFFF))
                {
                    if (kWrite)
                        out[count] = static_cast<uint16_t>(unit);
                    ++count;
                    i += 3;
                    continue;
                }
            }
        }
        else if (lead >= 0xC2 && lead < 0xE0 && i + 1 < length && (bytes[i + 1] & 0xC0) == 0x80)
        {
            if (kWrite)
                out[count] = static_cast<uint16_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            ++count;
            i += 2;
            continue;
        }
        // Through copies: the loop's own position and count stay in registers.
        size_t at = i;
        size_t produced = count;
        if (!DecodeIrregularUTF8<kWrite>(bytes, length, at, out, produced))
            break;
        i = at;
        count = produced;
    }
    return count;
}

// The test for output is made once per text, not once per character.
static size_t DecodeUTF8(const uint8_t* bytes, size_t length, uint16_t* out)
{
    return out != nullptr ? DecodeUTF8Units<true>(bytes, length, out) : DecodeUTF8Units<false>(bytes, length, nullptr);
}

// Into a buffer of at least `length` + 8 units.
static size_t DecodeUTF8IntoRoomyBuffer(const uint8_t* bytes, size_t length, uint16_t* out)
{
    return DecodeUTF8Units<true, true>(bytes, length, out);
}

static bool IsAllASCII(const uint8_t* bytes, size_t length)
{
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
    {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof(word));
        if ((word & 0x8080808080808080ull) != 0)
            return false;
    }
    uint8_t high = 0;
    for (; i < length; ++i)
        high |= bytes[i];
    return (high & 0x80) == 0;
}

ScriptingStringPtr scripting_string_new_len(const char* utf8, size_t byteLength)
{
    if (utf8 == nullptr)
        return nullptr;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(utf8);
    // All ASCII: one unit per byte, widened straight into the string.
    if (IsAllASCII(bytes, byteLength))
    {
        ScriptingString* string = AllocateString(byteLength);
        uint16_t* chars = ScriptingStringChars(string);
        size_t i = 0;
        for (; i + 8 <= byteLength; i += 8)
            WidenEightASCII(bytes + i, chars + i);
        for (; i < byteLength; ++i)
            chars[i] = bytes[i];
        return string;
    }
    // A short text decodes once into the stack (it never gives more units than bytes); a longer one is
    // counted first, then decoded straight into the string, so no scratch buffer grows with it.
    constexpr size_t kStackUnits = 512;
    if (byteLength <= kStackUnits)
    {
        // Whole words are widened past the last unit kept.
        uint16_t units[kStackUnits + 8];
        return scripting_string_new_utf16(units, DecodeUTF8IntoRoomyBuffer(bytes, byteLength, units));
    }
    ScriptingString* string = AllocateString(DecodeUTF8(bytes, byteLength, nullptr));
    DecodeUTF8(bytes, byteLength, ScriptingStringChars(string));
    return string;
}

ScriptingStringPtr scripting_string_new(const char* utf8)
{
    return utf8 != nullptr ? scripting_string_new_len(utf8, std::strlen(utf8)) : nullptr;
}

uint16_t* scripting_string_chars(ScriptingStringPtr string)
{
    return ScriptingStringChars(string);
}

int32_t scripting_string_length(ScriptingStringPtr string)
{
    return string->length;
}

std::string scripting_string_to_utf8(ScriptingStringPtr string)
{
    if (string == nullptr || string->length <= 0)
        return std::string();
    const size_t unitCount = static_cast<size_t>(string->length);
    // Four bytes per unit bounds the output; short texts stay off the heap.
    const size_t scratchSize = 4 * unitCount;
    const size_t kStackScratch = 1999;
    char stackScratch[kStackScratch];
    char* scratch = scratchSize <= kStackScratch ? stackScratch : new char[scratchSize];
    size_t written = 0;
    ConvertUTF16toUTF8(ScriptingStringChars(string), unitCount, scratch, written);
    std::string result(scratch, written < scratchSize ? written : scratchSize);
    if (scratch != stackScratch)
        delete[] scratch;
    return result;
}

ScriptingArrayPtr scripting_array_new(ScriptingClassPtr elementClass, uint32_t, uintptr_t length)
{
    ScriptingClass* arrayClass = ClassRegistry::Get().GetArrayClass(elementClass, 1);
    if (arrayClass == nullptr)
        return nullptr;
    const size_t elementSize = arrayClass->elementSize;
    if (elementSize != 0 && length > (std::numeric_limits<size_t>::max() - kScriptingArrayHeaderSize) / elementSize)
        RaiseOutOfMemory();
    size_t size = kScriptingArrayHeaderSize + length * elementSize;
    ScriptingObject* object = GarbageCollector::AllocateSized(arrayClass, size, arrayClass->hasReferences);
    if (object == nullptr)
        RaiseOutOfMemory();
    ScriptingArray* array = reinterpret_cast<ScriptingArray*>(object);
    array->length = length;
    return array;
}

uint32_t scripting_array_length_u32(ScriptingArrayPtr array)
{
    return static_cast<uint32_t>(array->length);
}

int32_t scripting_array_length32(ScriptingArrayPtr array)
{
    return array != nullptr ? static_cast<int32_t>(array->length) : 0;
}

int64_t scripting_array_length(ScriptingArrayPtr array)
{
    return array != nullptr ? static_cast<int64_t>(array->length) : 0;
}

void* scripting_array_element_address(ScriptingArrayPtr array, uint32_t elementSize, uintptr_t index)
{
    return ScriptingArrayElements(array) + index * elementSize;
}
