#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VZ_WIDE_UTF8_DECODE 1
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

#if defined(VZ_WIDE_UTF8_DECODE)
#define VZ_WIDE_UTF8_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2,popcnt")))

static bool HasWideUTF8Decode()
{
    // A string made by a static constructor may ask before the processor's features are read.
    static const bool s_Wide = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
    }();
    return s_Wide;
}

// Up to 64 bytes of text a step. Every byte's unit is formed as if it led a one-, two- or three-byte
// form; the forms are checked on bit masks of the byte classes, and the units of the leading bytes
// are packed together. Bytes past the text are never read: they count as zeros.
namespace
{
// The lowest n bits of 64.
VZ_WIDE_UTF8_TARGET inline uint64_t FirstBits(size_t n)
{
    return _bzhi_u64(~0ull, static_cast<uint32_t>(n < 64 ? n : 64));
}

// What is left of `rest` bytes past the first `skip`.
inline size_t BytesPast(size_t rest, size_t skip)
{
    return rest > skip ? rest - skip : 0;
}

struct UTF8Step
{
    __m512i first;  // the step's bytes
    __m512i second; // the byte after each
    __m512i third;  // and the one after that
    uint64_t lead2;
    uint64_t lead3;
    uint64_t starts;  // the characters the step keeps: none past the text
    uint32_t carried; // the continuation bytes of the step's last form that lie in the next step
    bool regular;     // only well-formed one-, two- and three-byte forms
};

VZ_WIDE_UTF8_TARGET inline void LoadUTF8Step(const uint8_t* bytes, size_t rest, UTF8Step& step)
{
    step.first = _mm512_maskz_loadu_epi8(FirstBits(rest), bytes);
    step.second = _mm512_maskz_loadu_epi8(FirstBits(BytesPast(rest, 1)), bytes + 1);
    step.third = _mm512_maskz_loadu_epi8(FirstBits(BytesPast(rest, 2)), bytes + 2);
}

// A form's continuation bytes are checked where it starts, even past the step, so that a step that
// fails leaves every character before it whole. carriedIn: what the step before handed on.
VZ_WIDE_UTF8_TARGET inline void CheckUTF8Step(size_t rest, uint32_t carriedIn, UTF8Step& step)
{
    const __m512i first = step.first;
    const uint64_t ascii = _mm512_cmplt_epu8_mask(first, _mm512_set1_epi8(static_cast<char>(0x80)));
    const uint64_t toC0 = _mm512_cmplt_epu8_mask(first, _mm512_set1_epi8(static_cast<char>(0xC0)));
    const uint64_t toC2 = _mm512_cmplt_epu8_mask(first, _mm512_set1_epi8(static_cast<char>(0xC2)));
    const uint64_t toE0 = _mm512_cmplt_epu8_mask(first, _mm512_set1_epi8(static_cast<char>(0xE0)));
    const uint64_t toF0 = _mm512_cmplt_epu8_mask(first, _mm512_set1_epi8(static_cast<char>(0xF0)));
    const uint64_t continuation = toC0 & ~ascii;
    const uint64_t lead2 = toE0 & ~toC2;
    const uint64_t lead3 = toF0 & ~toE0;
    const uint64_t other = ~toF0 | (toC2 & ~toC0);
    const __m512i highTwo = _mm512_set1_epi8(static_cast<char>(0xC0));
    const __m512i continues = _mm512_set1_epi8(static_cast<char>(0x80));
    const uint64_t next = _mm512_cmpeq_epi8_mask(_mm512_and_si512(step.second, highTwo), continues);
    const uint64_t nextButOne = _mm512_cmpeq_epi8_mask(_mm512_and_si512(step.third, highTwo), continues);
    // Overlong three-byte forms, and encoded surrogates.
    const __m512i boundA0 = _mm512_set1_epi8(static_cast<char>(0xA0));
    const uint64_t overlong = _mm512_cmpeq_epi8_mask(first, _mm512_set1_epi8(static_cast<char>(0xE0))) &
                              _mm512_cmplt_epu8_mask(step.second, boundA0);
    const uint64_t surrogate = _mm512_cmpeq_epi8_mask(first, _mm512_set1_epi8(static_cast<char>(0xED))) &
                               _mm512_cmpge_epu8_mask(step.second, boundA0);
    const uint64_t broken = (lead2 & ~next) | (lead3 & ~(next & nextButOne));
    const uint64_t expected = (lead2 | lead3) << 1 | lead3 << 2 | carriedIn;
    step.regular = (other | broken | overlong | surrogate | (continuation ^ expected)) == 0;
    step.lead2 = lead2;
    step.lead3 = lead3;
    step.starts = (ascii | lead2 | lead3) & FirstBits(rest);
    step.carried = static_cast<uint32_t>((lead2 | lead3) >> 63 | lead3 >> 62);
}

// Bytes 0 to 31 of the step, or (high) 32 to 63, one to a unit.
VZ_WIDE_UTF8_TARGET inline __m512i WidenStepHalf(__m512i bytes, bool high)
{
    alignas(64) static const uint16_t kUnitBytes[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    __m512i picked = _mm512_load_si512(kUnitBytes);
    if (high)
        picked = _mm512_add_epi16(picked, _mm512_set1_epi16(32));
    // The unit's upper byte is zero.
    return _mm512_maskz_permutexvar_epi8(0x5555555555555555ull, picked, bytes);
}

// The packed units of the characters of a checked step that start in its first or (high) second
// 32 bytes.
VZ_WIDE_UTF8_TARGET inline __m512i UTF8StepUnits(const UTF8Step& step, bool high)
{
    const __m512i low6 = _mm512_set1_epi16(0x3F);
    const __m512i b0 = WidenStepHalf(step.first, high);
    const __m512i b1 = _mm512_and_si512(WidenStepHalf(step.second, high), low6);
    const __m512i b2 = _mm512_and_si512(WidenStepHalf(step.third, high), low6);
    const __m512i unit2 = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, _mm512_set1_epi16(0x1F)), 6), b1);
    const __m512i unit3 = _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(b0, 12), _mm512_slli_epi16(b1, 6)), b2);
    const int shift = high ? 32 : 0;
    const __mmask32 lead2 = static_cast<__mmask32>(step.lead2 >> shift);
    const __mmask32 lead3 = static_cast<__mmask32>(step.lead3 >> shift);
    const __m512i units = _mm512_mask_blend_epi16(lead3, _mm512_mask_blend_epi16(lead2, b0, unit2), unit3);
    return _mm512_maskz_compress_epi16(static_cast<__mmask32>(step.starts >> shift), units);
}
} // namespace

// A text of at most 64 bytes straight into its string; null when it holds any other form.
VZ_WIDE_UTF8_TARGET static ScriptingString* NewStringFromShortUTF8(const uint8_t* bytes, size_t length)
{
    UTF8Step step;
    LoadUTF8Step(bytes, length, step);
    CheckUTF8Step(length, 0, step);
    if (!step.regular)
        return nullptr;
    const size_t count = static_cast<size_t>(_mm_popcnt_u64(step.starts));
    ScriptingString* string = AllocateString(count);
    uint16_t* chars = ScriptingStringChars(string);
    // No vector register lives through the allocation: the bytes are read again.
    LoadUTF8Step(bytes, length, step);
    const size_t lowCount = static_cast<size_t>(_mm_popcnt_u32(static_cast<uint32_t>(step.starts)));
    _mm512_mask_storeu_epi16(chars, static_cast<__mmask32>(FirstBits(lowCount)), UTF8StepUnits(step, false));
    if (count != lowCount)
        _mm512_mask_storeu_epi16(chars + lowCount, static_cast<__mmask32>(FirstBits(count - lowCount)),
                                 UTF8StepUnits(step, true));
    return string;
}

// Into a buffer with room for 64 units more than there are bytes. Stops before the first step that
// holds any other form, with `at` on the start of a character, for the one-at-a-time decoding.
VZ_WIDE_UTF8_TARGET static size_t DecodeUTF8Wide(const uint8_t* bytes, size_t length, uint16_t* out, size_t& at)
{
    size_t count = 0;
    uint32_t carried = 0;
    size_t i = 0;
    for (; i < length; i += 64)
    {
        UTF8Step step;
        LoadUTF8Step(bytes + i, length - i, step);
        CheckUTF8Step(length - i, carried, step);
        if (!step.regular)
            break;
        carried = step.carried;
        const size_t lowCount = static_cast<size_t>(_mm_popcnt_u32(static_cast<uint32_t>(step.starts)));
        _mm512_storeu_si512(out + count, UTF8StepUnits(step, false));
        _mm512_storeu_si512(out + count + lowCount, UTF8StepUnits(step, true));
        count += static_cast<size_t>(_mm_popcnt_u64(step.starts));
    }
    // Past the continuation bytes the last step's form took from this one.
    at = i < length ? i + static_cast<size_t>(_mm_popcnt_u32(carried)) : length;
    return count;
}
#endif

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
#if defined(VZ_WIDE_UTF8_DECODE)
    constexpr size_t kShortText = 64;
    if (byteLength <= kShortText && HasWideUTF8Decode())
        if (ScriptingString* string = NewStringFromShortUTF8(bytes, byteLength))
            return string;
#endif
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
        // Whole words, and the wide decoding's whole steps, are stored past the last unit kept.
        uint16_t units[kStackUnits + 64];
        size_t count = 0;
        size_t done = 0;
#if defined(VZ_WIDE_UTF8_DECODE)
        // A short text the wide decoding did not take holds a form it leaves to the one-at-a-time one.
        if (byteLength > kShortText && HasWideUTF8Decode())
            count = DecodeUTF8Wide(bytes, byteLength, units, done);
#endif
        if (done < byteLength)
            count += DecodeUTF8IntoRoomyBuffer(bytes + done, byteLength - done, units + count);
        return scripting_string_new_utf16(units, count);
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
