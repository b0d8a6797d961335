/*
 * Tests the native implementation of managed strings, the string builder, composite formatting and
 * the equality of boxed values. Most tests walk a table: UTF-8 literals become managed strings
 * through Managed, the function under test runs, and Text turns the result back for comparison.
 * Expected failures go through RaisedBy, which yields the name of the raised exception class, or
 * an empty string when nothing was raised. A small byte enum with two named values, registered
 * here, serves the formatting and equality tests, and iconv acts as an independent reference for
 * UTF-16 to UTF-8 conversion.
 */
#include <gtest/gtest.h>
#include <iconv.h>
#include <cmath>
#include <limits>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/CorlibStringBuilder.h"
#include "Tests/Platform/VO2ROD/CorlibTestSupport.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
// An enum of the test image with a byte base type and two named values.
struct VuruzTests_Mood
{
    uint8_t value__;
};
// Static storage for the named values, kept as raw bytes of the enum's base type although the
// registration gives both fields the type Mood.
struct VuruzTests_Mood_StaticFields
{
    uint8_t Calm;
    uint8_t Angry;
};

// Declared ahead because the registration below takes its address, while the body uses the statics
// of the registered class.
void Mood_cctor();
} // namespace

VO2ROD_ENUM_BEGIN(VuruzTests_Mood, VUZ_TEST_IMAGE, "VuruzTests", "Mood", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Byte");
    VO2ROD_FIELD(value__, "System.Byte", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzTests_Mood_StaticFields, Calm, "VuruzTests.Mood",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzTests_Mood_StaticFields, Angry, "VuruzTests.Mood",
                        kFieldAttrPublic | kFieldAttrLiteral);
    // The literals get their numbers from this constructor, not from the field registrations.
    builder.ClassConstructor(&Mood_cctor);
VO2ROD_CLASS_END()

namespace
{
void Mood_cctor()
{
    // The tests rely on these numbers: a boxed 2 must print as "Angry", and 9 must stay without a
    // name.
    VO2ROD_STATICS(VuruzTests_Mood)->Calm = 1;
    VO2ROD_STATICS(VuruzTests_Mood)->Angry = 2;
}

class CorlibString : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

// Converts with the system library so that the runtime's own encoder is not checked against
// itself. The byte order is named explicitly, which keeps iconv from looking for a byte order mark
// and matches char16_t in memory on a little-endian machine.
std::string IconvUTF8(const std::u16string& units)
{
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    EXPECT_NE(reinterpret_cast<iconv_t>(-1), cd);
    std::string in(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    // Four bytes per unit is ample: a lone unit needs at most three in UTF-8 and a surrogate pair
    // needs four for its two units. For 500 units the buffer holds 2016 bytes.
    std::string out(units.size() * 4 + 16, '\0');
    char* inPtr = &in[0];
    size_t inLeft = in.size();
    char* outPtr = &out[0];
    size_t outLeft = out.size();
    EXPECT_NE(static_cast<size_t>(-1), iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft));
    iconv_close(cd);
    // iconv lowers outLeft by what it wrote, so the difference is the length of the converted
    // text.
    out.resize(out.size() - outLeft);
    return out;
}

ScriptingClass* Corlib(const char* name)
{
    return scripting_class_from_name(scripting_get_corlib(), "System", name);
}
} // namespace

TEST_F(CorlibString, CompositeFormatting)
{
    ScriptingClass* int32 = Corlib("Int32");
    ScriptingClass* int64 = Corlib("Int64");
    ScriptingClass* uint32 = Corlib("UInt32");
    ScriptingClass* dbl = Corlib("Double");
    ScriptingClass* sgl = Corlib("Single");
    ScriptingObject* mood = Boxed(VO2ROD_CLASS(VuruzTests_Mood), uint8_t(2));
    ScriptingObject* unnamedMood = Boxed(VO2ROD_CLASS(VuruzTests_Mood), uint8_t(9));
    struct Case
    {
        const char* format;
        std::vector<ScriptingObject*> args;
        const char* expected;
    };
    // The format is applied first and the width afterwards: 10 under "{0,4:X2}" becomes "0A", then
    // "  0A". A width never cuts, so 12345 in width 2 stays whole. Negative hex takes the size of
    // its type, eight digits for Int32 and sixteen for Int64. Doubles show 15 significant digits
    // by default, so 0.1 + 0.2 prints "0.3", while R prints enough digits to restore the exact
    // value. Custom formats may hold sections for positive, negative and zero.
    const Case cases[] = {
        {"{0}", {Boxed(int32, 42)}, "42"},
        {"[{0,5}]", {Boxed(int32, 42)}, "[   42]"},
        {"[{0,-5}]", {Boxed(int32, 42)}, "[42   ]"},
        {"[{0,2}]", {Boxed(int32, 12345)}, "[12345]"},
        {"{0:X}", {Boxed(int32, 255)}, "FF"},
        {"{0:x8}", {Boxed(int32, 255)}, "000000ff"},
        {"{0:X}", {Boxed(int32, -1)}, "FFFFFFFF"},
        {"{0:X}", {Boxed(int64, int64_t(-2))}, "FFFFFFFFFFFFFFFE"},
        {"[{0,4:X2}]", {Boxed(int32, 10)}, "[  0A]"},
        {"{0:D5}", {Boxed(int32, -42)}, "-00042"},
        {"{0}", {Boxed(int64, std::numeric_limits<int64_t>::min())}, "-9223372036854775808"},
        {"{0}", {Boxed(uint32, 4000000000u)}, "4000000000"},
        {"{0:N0}", {Boxed(int32, 1234567)}, "1,234,567"},
        {"{0:N2}", {Boxed(dbl, 1234567.891)}, "1,234,567.89"},
        {"{0:F3}", {Boxed(dbl, 3.14159)}, "3.142"},
        {"{0:F0}", {Boxed(dbl, 2.5)}, "2"},
        {"{0}", {Boxed(dbl, 3.14159)}, "3.14159"},
        {"{0}", {Boxed(dbl, 0.1 + 0.2)}, "0.3"},
        {"{0:R}", {Boxed(dbl, 0.1 + 0.2)}, "0.30000000000000004"},
        {"{0}", {Boxed(sgl, 0.1f)}, "0.1"},
        {"{0}", {Boxed(dbl, 1e20)}, "1E+20"},
        {"{0}", {Boxed(dbl, 0.0001)}, "0.0001"},
        {"{0}", {Boxed(dbl, 0.00001)}, "1E-05"},
        {"{0}", {Boxed(dbl, 123456789012345678.0)}, "1.23456789012346E+17"},
        {"{0}", {Boxed(dbl, -1.5)}, "-1.5"},
        {"{0}", {Boxed(dbl, std::nan(""))}, "NaN"},
        {"{0}", {Boxed(dbl, -std::numeric_limits<double>::infinity())}, "-Infinity"},
        {"{0:E2}", {Boxed(dbl, 12345.678)}, "1.23E+004"},
        {"{0:G20}", {Boxed(dbl, 0.1)}, "0.10000000000000000555"}, // longer than any fixed scratch
        {"{0:e}", {Boxed(dbl, 0.5)}, "5.000000e-001"},
        {"{0:P1}", {Boxed(dbl, 0.256)}, "25.6 %"},
        {"{0:0.00}", {Boxed(dbl, 3.14159)}, "3.14"},
        {"{0:#,##0}", {Boxed(int32, 1234567)}, "1,234,567"},
        {"{0:0.#}", {Boxed(dbl, 2.0)}, "2"},
        {"{0:00}", {Boxed(int32, 7)}, "07"},
        {"{0:#.##}", {Boxed(dbl, 0.5)}, ".5"},
        {"{0:0%}", {Boxed(dbl, 0.25)}, "25%"},
        {"{0:0.0}", {Boxed(int32, -5)}, "-5.0"},
        {"{0:'$'0.00;('$'0.00)}", {Boxed(dbl, -1.5)}, "($1.50)"},
        {"{0:0;-0;zero}", {Boxed(int32, 0)}, "zero"},
        {"{{{0}}}", {Boxed(int32, 7)}, "{7}"},
        {"{0} {1} {0}", {&Managed("a")->object, &Managed("b")->object}, "a b a"},
        {"<{0}>", {nullptr}, "<>"},
        {"{0}", {Boxed(Corlib("Boolean"), true)}, "True"},
        {"{0}", {Boxed(Corlib("Char"), uint16_t(u'c'))}, "c"},
        {"{0} {0:D} {0:X}", {mood}, "Angry 2 02"},
        {"{0}", {unnamedMood}, "9"},
        {"{0}", {&Managed("caf\xC3\xA9")->object}, "caf\xC3\xA9"},
        {"{0}", {scripting_object_new(VO2ROD_CLASS(VuruzTests_Thrower))}, "VuruzTests.Thrower"},
    };
    for (const Case& c : cases)
    {
        // The array holds object references, hence the pointer-sized elements; a null element is a
        // valid argument and formats as empty text.
        ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(void*), c.args.size());
        for (size_t i = 0; i < c.args.size(); ++i)
            *static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(void*), i)) = c.args[i];
        // Assigned inside the lambda, so it stays empty when formatting raises.
        std::string got;
        std::string raised = RaisedBy([&] { got = Text(String_Format(Managed(c.format), args)); });
        EXPECT_EQ("", raised) << c.format;
        EXPECT_EQ(c.expected, got) << c.format;
    }

    // Each text breaks a different rule, among them a missing closing brace, a lone closing brace,
    // an index that is no number, a comma without a width and a format letter Int32 does not know.
    // "{1}" is well formed but fails because only argument 0 is supplied.
    const char* malformed[] = {"{0", "{1}", "}", "{a}", "{0,}", "{0:Q}", "x{0{0}}"};
    for (const char* format : malformed)
        EXPECT_EQ("System.FormatException", RaisedBy([&] { String_Format1(Managed(format), Boxed(int32, 1)); }))
            << format;
    // A null format is reported as a null argument, not as a malformed format.
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([&] { String_Format1(nullptr, nullptr); }));
}

TEST_F(CorlibString, SplitTrimReplace)
{
    struct SplitCase
    {
        const char* text;
        const char* separators; // null: white space
        // 0 keeps empty parts and 1 drops them. An empty text therefore gives one empty part with
        // 0 and no parts at all with 1.
        int32_t options;
        std::vector<std::string> parts;
    };
    // Every character of the separator text splits by itself, so ",;" cuts "a;b,c" into three
    // parts. Separators at either end leave an empty part there, as the final newline does in the
    // white space row.
    const SplitCase splits[] = {
        {"a,b,,c", ",", 0, {"a", "b", "", "c"}},
        {"a,b,,c", ",", 1, {"a", "b", "c"}},
        {",a,", ",", 0, {"", "a", ""}},
        {"a;b,c", ",;", 0, {"a", "b", "c"}},
        {"a b\tc\n", nullptr, 0, {"a", "b", "c", ""}},
        {"", ",", 0, {""}},
        {"", ",", 1, {}},
        {"abc", ",", 0, {"abc"}},
    };
    for (const SplitCase& c : splits)
    {
        // Null must reach String_Split as a null array, since that is what selects white space.
        ScriptingArray* separators = c.separators != nullptr ? CharArray(c.separators) : nullptr;
        EXPECT_EQ(c.parts, StringArrayTexts(String_Split(Managed(c.text), separators, c.options))) << c.text;
    }

    struct TrimCase
    {
        const char* text;
        const char* chars; // null: white space
        int sides;         // 3 both, 1 start, 2 end
        const char* expected;
    };
    // The characters form a set, not a prefix or suffix: "xy" removes "yx" from the end of
    // "xyhiyx" just as it removes "xy" from its start. Trimming stops at the first character
    // outside the set, so the space within "h i" survives.
    const TrimCase trims[] = {
        {"  hi \t\n", nullptr, 3, "hi"},
        {"\xE3\x80\x80hi\xC2\xA0", nullptr, 3, "hi"}, // ideographic and no-break spaces
        {"xxhixx", "x", 3, "hi"},
        {"xyhiyx", "xy", 1, "hiyx"},
        {"xyhiyx", "xy", 2, "xyhi"},
        {"   ", nullptr, 3, ""},
        {"h i", nullptr, 3, "h i"},
    };
    for (const TrimCase& c : trims)
    {
        ScriptingArray* chars = c.chars != nullptr ? CharArray(c.chars) : nullptr;
        ScriptingString* text = Managed(c.text);
        ScriptingString* trimmed = c.sides == 3 ? String_TrimChars(text, chars)
                                   : c.sides == 1 ? String_TrimStart(text, chars)
                                                  : String_TrimEnd(text, chars);
        EXPECT_EQ(c.expected, Text(trimmed)) << c.text;
    }

    struct ReplaceCase
    {
        const char* text;
        const char* oldValue;
        const char* newValue;
        const char* expected;
    };
    // Replacement text is not searched again, and a null new value deletes matches just as an
    // empty one does. In the last row the surrogate pairs around the match must come through
    // whole.
    const ReplaceCase replaces[] = {
        {"aaa", "a", "bb", "bbbbbb"},
        {"aaaa", "aa", "b", "bb"}, // left to right, no overlap
        {"abcabc", "bc", "", "aa"},
        {"abcabc", "bc", nullptr, "aa"},
        {"abc", "x", "y", "abc"},
        {"\xF0\x9F\x98\x80-\xF0\x9F\x98\x80", "-", "+", "\xF0\x9F\x98\x80+\xF0\x9F\x98\x80"},
    };
    for (const ReplaceCase& c : replaces)
        EXPECT_EQ(c.expected, Text(String_Replace(Managed(c.text), Managed(c.oldValue),
                                                  c.newValue != nullptr ? Managed(c.newValue) : nullptr)))
            << c.text;
    // An empty search text is an invalid argument, while a null one gets the more specific null
    // exception.
    EXPECT_EQ("System.ArgumentException", RaisedBy([] { String_Replace(Managed("a"), Managed(""), Managed("b")); }));
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([] { String_Replace(Managed("a"), nullptr, Managed("b")); }));
}

TEST_F(CorlibString, SearchesSlicesAndOrdinalComparisons)
{
    ScriptingString* text = Managed("hello world");
    struct IndexCase
    {
        const char* needle;
        int32_t start;
        int32_t expected;
    };
    // The text has 11 units. A start equal to the length is allowed and finds nothing, as in the
    // "d" row, and an empty needle matches at the start itself. Searching "o" from 5 passes over
    // the one at 4 and returns 7.
    const IndexCase indices[] = {{"o", 0, 4}, {"o", 5, 7}, {"world", 0, 6}, {"", 3, 3}, {"xyz", 0, -1}, {"d", 11, -1}};
    for (const IndexCase& c : indices)
        EXPECT_EQ(c.expected, String_IndexOfFrom(text, Managed(c.needle), c.start)) << c.needle;
    EXPECT_EQ(9, String_LastIndexOfChar(text, u'l'));
    EXPECT_TRUE(String_StartsWith(text, Managed("hello")));
    EXPECT_FALSE(String_StartsWith(text, Managed("Hello"))) << "ordinal";
    EXPECT_TRUE(String_EndsWith(text, Managed("world")));
    EXPECT_TRUE(String_Contains(text, Managed("lo w")));
    EXPECT_EQ("lo w", Text(String_Substring2(text, 3, 4)));
    EXPECT_EQ("world", Text(String_Substring(text, 6)));
    // A start equal to the length is valid and leaves an empty string.
    EXPECT_EQ("", Text(String_Substring(text, 11)));

    // Out-of-range slices raise instead of reading past the units; start + length must not wrap.
    const std::pair<int32_t, int32_t> badSlices[] = {{-1, 1}, {12, 0}, {3, 9}, {1, std::numeric_limits<int32_t>::max()}, {0, -1}};
    // Start 12 fails even with length 0, and 3 + 9 = 12 runs one past the end. For the pair with
    // the largest length, a 32-bit sum would wrap to a negative number and pass a plain comparison
    // with 11.
    for (const auto& slice : badSlices)
        EXPECT_EQ("System.ArgumentOutOfRangeException",
                  RaisedBy([&] { String_Substring2(text, slice.first, slice.second); }))
            << slice.first << "," << slice.second;
    // Reading a character is stricter than slicing: 11 is a valid slice start but no character
    // stands there.
    EXPECT_EQ("System.IndexOutOfRangeException", RaisedBy([&] { String_get_Chars(text, 11); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { String_IndexOfCharFrom(text, u'h', 12); }));
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { String_Trim(nullptr); }));

    struct CompareCase
    {
        const char* a;
        const char* b;
        int expected;
    };
    // Results are exactly -1, 0 or 1 rather than a difference of units. The order follows unit
    // values: "B" (0x42) comes before "a" (0x61), and the accented letter (0xE9) after "z" (0x7A).
    // A prefix sorts before the longer text.
    const CompareCase compares[] = {{"a", "b", -1}, {"b", "a", 1}, {"abc", "abc", 0}, {"ab", "abc", -1},
                                    {"B", "a", -1}, {"\xC3\xA9", "z", 1}};
    for (const CompareCase& c : compares)
        EXPECT_EQ(c.expected, String_CompareOrdinal(Managed(c.a), Managed(c.b))) << c.a << " " << c.b;
    // Null sorts before every string, even the empty one.
    EXPECT_EQ(-1, String_CompareOrdinal(nullptr, Managed("")));
    EXPECT_TRUE(StringEquals(Managed("same"), Managed("same")));
    EXPECT_EQ(StringHash(Managed("same")), StringHash(Managed("same")));
    EXPECT_TRUE(VirtualEquals(&Managed("same")->object, &Managed("same")->object)) << "String overrides Equals";
}

TEST_F(CorlibString, BuiltTextWithSurrogatePairsConvertsLikeIconv)
{
    // 500 units assembled by StringBuilder, Concat and Substring, with pairs at every seam.
    const std::u16string pattern = u"a\u00E9\u20AC\U0001F600\u4E2D\U00010000z";
    System_Text_StringBuilder* builder = StringBuilder_New(4);
    std::u16string expected;
    // Each pattern is 9 units, because two of its seven characters take a surrogate pair. The loop
    // ends at 55 * 9 = 495, as one more pattern would make 504 and pass the limit of 496.
    while (expected.size() + pattern.size() <= 496)
    {
        StringBuilder_Append(builder, StringFromUTF16(pattern));
        expected += pattern;
    }
    ScriptingString* tail = String_Concat2(StringFromUTF16(u"\U0001F601"), StringFromUTF16(u"xy!?"));
    // Cut so that the text ends on a whole pair: 9 units per pattern, 55 patterns, then 5 more.
    ASSERT_EQ(495u, expected.size());
    // The tail has 6 units, a pair and four ASCII characters. Taking 5 keeps the pair and drops
    // only the "?", which brings the total to 495 + 5 = 500.
    ScriptingString* piece = String_Substring2(tail, 0, 5);
    StringBuilder_Append(builder, piece);
    expected += StringToUTF16(piece);
    ScriptingString* built = StringBuilder_ToString(builder);
    ASSERT_EQ(500, built->length);
    // Units are compared before the UTF-8 form, so a failure shows whether building or encoding
    // went wrong.
    EXPECT_EQ(expected, StringToUTF16(built));
    EXPECT_EQ(IconvUTF8(expected), Text(built));

    // The text starts with "a" and an accented letter. The pair goes in between them and the "a"
    // is then removed, so the first three units are the pair and the accented letter.
    StringBuilder_Insert(builder, 1, Managed("\xF0\x9F\x98\x80"));
    StringBuilder_Remove(builder, 0, 1);
    EXPECT_EQ(u"\U0001F600\u00E9", StringToUTF16(String_Substring2(StringBuilder_ToString(builder), 0, 3)));
    // Position plus count would wrap in 32 bits here, so the range check must hold without relying
    // on that sum.
    EXPECT_EQ("System.ArgumentOutOfRangeException",
              RaisedBy([&] { StringBuilder_Remove(builder, 10, std::numeric_limits<int32_t>::max()); }));
    // The same builder is used again, so the final text also proves that nothing of the earlier
    // content remains.
    StringBuilder_Clear(builder);
    StringBuilder_AppendInt32(builder, -12);
    StringBuilder_AppendChar(builder, u'/');
    StringBuilder_AppendObject(builder, Boxed(Corlib("Double"), 0.5));
    EXPECT_EQ("-12/0.5", Text(StringBuilder_ToString(builder)));
}

TEST_F(CorlibString, NaNEqualsNaNAndPrimitiveEqualityIsByClassAndValue)
{
    ScriptingClass* dbl = Corlib("Double");
    ScriptingClass* sgl = Corlib("Single");
    ScriptingClass* int32 = Corlib("Int32");
    // Negation flips the sign bit, giving a NaN whose bits differ from std::nan(""). Comparing
    // bits would call the two unequal, and so would the == operator.
    const double otherNaN = -std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        ScriptingObject* a;
        ScriptingObject* b;
        bool equal;
    };
    // Class is compared as well as value: Mood 1 and Byte 1 have the same storage yet are unequal,
    // and so are 1.0 as Double and as Single. Structs without a shared box compare by content, so
    // {1, 2} equals another {1, 2} but not {1, 3}.
    const Case cases[] = {
        {Boxed(dbl, std::nan("")), Boxed(dbl, otherNaN), true},
        {Boxed(sgl, std::nanf("")), Boxed(sgl, std::nanf("1")), true},
        {Boxed(dbl, 0.0), Boxed(dbl, -0.0), true},
        {Boxed(dbl, 1.0), Boxed(dbl, 1.0), true},
        {Boxed(dbl, 1.0), Boxed(sgl, 1.0f), false}, // another class
        {Boxed(int32, 5), Boxed(int32, 5), true},
        {Boxed(int32, 5), Boxed(Corlib("Int64"), int64_t(5)), false},
        {Boxed(VO2ROD_CLASS(VuruzTests_Mood), uint8_t(1)), Boxed(VO2ROD_CLASS(VuruzTests_Mood), uint8_t(1)), true},
        {Boxed(VO2ROD_CLASS(VuruzTests_Mood), uint8_t(1)), Boxed(Corlib("Byte"), uint8_t(1)), false},
        {Boxed(VO2ROD_CLASS(VuruzTests_Vector2), VuruzTests_Vector2{1, 2}),
         Boxed(VO2ROD_CLASS(VuruzTests_Vector2), VuruzTests_Vector2{1, 2}), true},
        {Boxed(VO2ROD_CLASS(VuruzTests_Vector2), VuruzTests_Vector2{1, 2}),
         Boxed(VO2ROD_CLASS(VuruzTests_Vector2), VuruzTests_Vector2{1, 3}), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.equal, VirtualEquals(c.a, c.b)) << c.a->klass->fullName << " " << c.b->klass->fullName;
        // The operands are swapped to check that equality is symmetric.
        EXPECT_EQ(c.equal, ObjectStaticEquals(c.b, c.a));
        // Equal objects must share a hash code, or hashed collections would lose them; this covers
        // 0.0 with -0.0 and the differing NaNs. Unequal objects may collide, so their hashes are
        // not compared.
        if (c.equal)
        {
            EXPECT_EQ(VirtualGetHashCode(c.a), VirtualGetHashCode(c.b)) << c.a->klass->fullName;
        }
    }
    // Through the method record, as managed callers reach it.
    ScriptingObject* nan = Boxed(dbl, std::nan(""));
    ScriptingObject* other = Boxed(dbl, otherNaN);
    // Looks up Equals on System.Object and resolves it against the boxed value, which is how a
    // virtual call finds the override for Double.
    const ScriptingMethod* equals = scripting_object_get_virtual_method(
        nan, scripting_class_get_method_from_name(VO2ROD_CLASS(System_Object), "Equals", 1));
    void* args[] = {other};
    ScriptingObject* exception = nullptr;
    // A value type's method takes the address of the unboxed value as its instance, whereas the
    // argument stays a boxed object because the parameter type is System.Object.
    ScriptingObject* result = scripting_method_invoke(equals, scripting_object_unbox(nan), args, &exception);
    // Must hold before the result is unboxed below.
    ASSERT_EQ(nullptr, exception);
    EXPECT_TRUE(*static_cast<bool*>(scripting_object_unbox(result)));
    EXPECT_EQ("Angry", Text(VirtualToString(Boxed(VO2ROD_CLASS(VuruzTests_Mood), uint8_t(2)))));
}
