/*
 * Gives managed code the text encodings: UTF-8 and ASCII are handled here or by the runtime's
 * string functions, and every other name goes through iconv. Encoding_GetEncoding turns a name
 * into an encoding object whose m_Kind then selects the branch in Encoding_GetStringBytes and
 * Encoding_GetBytes. The two built-in objects are shared statics created by the class constructor,
 * so C++ code reaches them through Statics(), which runs that constructor first. Converted
 * encodings keep only their name and open a fresh Converter for each call, with UTF-16LE as the
 * managed side of the conversion.
 */
#include "Platform/VO2ROD/CorlibEncoding.h"
#include <cerrno>
#include <iconv.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibMemoryStream.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
const uint16_t kReplacementCharacter = 0xFFFD;

// For the converted kind webName is more than a label: WebName() hands it back to iconv_open on
// each later conversion, so it must be a name iconv accepts.
System_Text_Encoding* NewEncoding(const char* webName, int32_t kind)
{
    auto* encoding =
        reinterpret_cast<System_Text_Encoding*>(scripting_object_new(VO2ROD_CLASS(System_Text_Encoding)));
    encoding->m_WebName = scripting_string_new(webName);
    encoding->m_Kind = kind;
    return encoding;
}

// Takes the statics directly, because Statics() would request the very class initialisation that
// is running here.
void Encoding_cctor()
{
    System_Text_Encoding_StaticFields* statics = VO2ROD_STATICS(System_Text_Encoding);
    statics->s_UTF8 = NewEncoding("utf-8", kEncodingKindUTF8);
    statics->s_ASCII = NewEncoding("us-ascii", kEncodingKindASCII);
}

System_Text_Encoding_StaticFields* Statics()
{
    // Native callers can arrive before managed code has touched the class; without this call
    // s_UTF8 and s_ASCII could still be null.
    scripting_runtime_class_init(VO2ROD_CLASS(System_Text_Encoding));
    return VO2ROD_STATICS(System_Text_Encoding);
}

std::string LowerASCII(std::string text)
{
    // Only A to Z change, whatever the locale, so "UTF-8" becomes "utf-8" and the bytes of
    // non-ASCII characters pass through untouched.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One conversion, opened for the call: iconv descriptors carry shift state and are not shared.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_Descriptor(iconv_open(to, from)) {}
    ~Converter()
    {
        if (IsOpen())
            iconv_close(m_Descriptor);
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not as null.
    bool IsOpen() const { return m_Descriptor != reinterpret_cast<iconv_t>(-1); }

    // Converts everything; an invalid or cut input unit is skipped and replaced.
    template <typename Unit>
    void Run(const char* input, size_t inputSize, size_t inputUnit, std::vector<Unit>& out, Unit replacement)
    {
        // A first guess counted in output units. The extra 16 keep the buffer non-empty for empty
        // input, so the doubling below can make progress from any size.
        out.resize(inputSize + 16);
        char* in = const_cast<char*>(input);
        size_t inLeft = inputSize;
        size_t used = 0;
        while (true)
        {
            // Worked out afresh on each pass, since a resize may have moved the storage.
            char* target = reinterpret_cast<char*>(out.data() + used);
            size_t targetLeft = (out.size() - used) * sizeof(Unit);
            size_t result = inLeft != 0 ? iconv(m_Descriptor, &in, &inLeft, &target, &targetLeft)
                                        : iconv(m_Descriptor, nullptr, nullptr, &target, &targetLeft);
            // iconv lowers targetLeft by the bytes it wrote, even when it stops with an error, so
            // output produced before the stop is kept.
            used = out.size() - targetLeft / sizeof(Unit);
            if (result != static_cast<size_t>(-1))
            {
                if (inLeft == 0)
                    break;
                continue;
            }
            if (errno == E2BIG)
            {
                // iconv has already advanced in and inLeft past what it converted, so the next
                // pass resumes there with more room and repeats nothing.
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL: one input unit is dropped for one replacement.
            if (used == out.size())
                out.resize(out.size() * 2);
            out[used++] = replacement;
            // Capped at what remains, so the unsigned inLeft cannot wrap below zero.
            const size_t skip = inLeft < inputUnit ? inLeft : inputUnit;
            in += skip;
            inLeft -= skip;
            if (inLeft == 0)
                break;
        }
        out.resize(used);
    }

private:
    iconv_t m_Descriptor;
};

// URL and header text is mostly ASCII, where UTF-8 is a plain widening or narrowing.
bool AllASCII(const uint8_t* bytes, size_t count)
{
    // ORing all values together leaves a bit at 0x80 or above if any value had one: 0x41 | 0xC3 is
    // 0xC3, which fails the test. An empty input leaves 0 and counts as ASCII.
    uint8_t high = 0;
    for (size_t i = 0; i < count; ++i)
        high |= bytes[i];
    return high < 0x80;
}

bool AllASCII(const uint16_t* units, size_t count)
{
    // The accumulator is as wide as the units, so 0x0141 is not mistaken for the "A" in its low
    // byte.
    uint16_t high = 0;
    for (size_t i = 0; i < count; ++i)
        high |= units[i];
    return high < 0x80;
}

// Returns a copy; callers pass its c_str() straight into the Converter constructor, and the
// temporary lives until iconv_open has returned.
std::string WebName(System_Text_Encoding* self)
{
    return scripting_string_to_utf8(self->m_WebName);
}
} // namespace

System_Text_Encoding* Encoding_get_UTF8()
{
    return Statics()->s_UTF8;
}

System_Text_Encoding* Encoding_get_ASCII()
{
    return Statics()->s_ASCII;
}

// The built-in names and their short aliases yield the shared objects, while any other name iconv
// can open yields a new object on each call, so converted encodings cannot be compared by pointer.
System_Text_Encoding* Encoding_GetEncoding(ScriptingString* name)
{
    if (name == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("name"));
    const std::string lower = LowerASCII(scripting_string_to_utf8(name));
    if (lower == "utf-8" || lower == "utf8")
        return Encoding_get_UTF8();
    if (lower == "us-ascii" || lower == "ascii")
        return Encoding_get_ASCII();
    // An empty name is stopped first, because iconv would take it as the charset of the current
    // locale. The Converter is only a probe, closed again as soon as the condition has been
    // evaluated.
    if (!lower.empty() && Converter("UTF-16LE", lower.c_str()).IsOpen())
        return NewEncoding(lower.c_str(), kEncodingKindConverted);
    // Quotes the name as the caller spelled it, not the lower-cased copy.
    const std::string message = "'" + scripting_string_to_utf8(name) +
                                "' is not a supported encoding name. For information on defining a custom encoding, "
                                "see the documentation for the Encoding.RegisterProvider method.";
    RaiseArgumentException(message.c_str(), "name");
}

ScriptingString* Encoding_get_WebName(System_Text_Encoding* self)
{
    return self->m_WebName;
}

// Works on raw bytes so that native callers need no managed array; Encoding_GetString is a thin
// wrapper over it.
ScriptingString* Encoding_GetStringBytes(System_Text_Encoding* self, const uint8_t* bytes, size_t count)
{
    switch (self->m_Kind)
    {
    case kEncodingKindUTF8:
        // Only text with a byte of 0x80 or above needs real UTF-8 decoding, which the runtime's
        // string constructor does.
        if (!AllASCII(bytes, count))
            return scripting_string_new_len(reinterpret_cast<const char*>(bytes), count);
        [[fallthrough]]; // ASCII decodes the same under both
    case kEncodingKindASCII:
    {
        std::u16string units(count, u'\0');
        // One unit per byte: 0x41 gives "A", while 0xE9 under ASCII gives U+FFFD. Bytes arriving
        // from the UTF-8 case have passed AllASCII, so none of them is replaced.
        for (size_t i = 0; i < count; ++i)
            units[i] = bytes[i] < 0x80 ? bytes[i] : kReplacementCharacter;
        return StringFromUTF16(units);
    }
    default:
    {
        Converter converter("UTF-16LE", WebName(self).c_str());
        std::vector<uint16_t> units;
        // The input unit is one byte, so decoding resumes at the very next byte after a bad one.
        converter.Run(reinterpret_cast<const char*>(bytes), count, 1, units, kReplacementCharacter);
        return scripting_string_new_utf16(units.data(), units.size());
    }
    }
}

ScriptingString* Encoding_GetString(System_Text_Encoding* self, ScriptingArray* bytes)
{
    if (bytes == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("bytes"));
    return Encoding_GetStringBytes(self, reinterpret_cast<const uint8_t*>(ScriptingArrayElements(bytes)),
                                   static_cast<size_t>(bytes->length));
}

// Mirrors Encoding_GetStringBytes with the same three branches, and returns a new array each time.
ScriptingArray* Encoding_GetBytes(System_Text_Encoding* self, ScriptingString* text)
{
    if (text == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("s"));
    switch (self->m_Kind)
    {
    case kEncodingKindUTF8:
    {
        const uint16_t* units = ScriptingStringChars(text);
        const size_t count = static_cast<size_t>(text->length);
        if (AllASCII(units, count))
        {
            // With one byte per unit the final size is known, so the managed array is filled in
            // place without an intermediate buffer.
            ScriptingArray* bytes = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, count);
            uint8_t* out = reinterpret_cast<uint8_t*>(ScriptingArrayElements(bytes));
            for (size_t i = 0; i < count; ++i)
                out[i] = static_cast<uint8_t>(units[i]);
            return bytes;
        }
        const std::string utf8 = scripting_string_to_utf8(text);
        return NewByteArray(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
    }
    case kEncodingKindASCII:
    {
        const uint16_t* units = ScriptingStringChars(text);
        std::vector<uint8_t> bytes(static_cast<size_t>(text->length));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = units[i] < 0x80 ? static_cast<uint8_t>(units[i]) : '?';
        return NewByteArray(bytes.data(), bytes.size());
    }
    default:
    {
        Converter converter(WebName(self).c_str(), "UTF-16LE");
        std::vector<uint8_t> bytes;
        // The string length counts UTF-16 units and iconv wants bytes, so five units are passed as
        // ten bytes. A failed unit is likewise skipped two bytes at a time, which keeps the input
        // aligned.
        converter.Run(reinterpret_cast<const char*>(ScriptingStringChars(text)),
                      static_cast<size_t>(text->length) * 2, 2, bytes, static_cast<uint8_t>('?'));
        return NewByteArray(bytes.data(), bytes.size());
    }
    }
}

// Describes the class to the runtime; type and parameter names are given as text and have to agree
// with the C++ signatures. Encoding_GetStringBytes is not listed, so it stays a native-only entry
// point.
VO2ROD_CLASS_BEGIN(System_Text_Encoding, VO2ROD_CORLIB, "System.Text", "Encoding", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_WebName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Kind, "System.Int32", kFieldAttrPrivate);
    const uint32_t statics = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(System_Text_Encoding_StaticFields, s_UTF8, "System.Text.Encoding", statics);
    VO2ROD_STATIC_FIELD(System_Text_Encoding_StaticFields, s_ASCII, "System.Text.Encoding", statics);
    const uint32_t getter = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_UTF8", Encoding_get_UTF8, "System.Text.Encoding", "", getter);
    VO2ROD_METHOD("get_ASCII", Encoding_get_ASCII, "System.Text.Encoding", "", getter);
    VO2ROD_METHOD("GetEncoding", Encoding_GetEncoding, "System.Text.Encoding", "System.String",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("get_WebName", Encoding_get_WebName, "System.String", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetString", Encoding_GetString, "System.String", "System.Byte[]",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetBytes", Encoding_GetBytes, "System.Byte[]", "System.String",
                  kMethodAttrPublic | kMethodAttrVirtual);
    // Fills s_UTF8 and s_ASCII; both getters depend on it.
    builder.ClassConstructor(&Encoding_cctor);
VO2ROD_CLASS_END()
