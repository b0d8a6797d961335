/*
 * Builds a small set of managed types by hand and checks that the runtime's reflection calls
 * report them as declared. The C++ structs give the memory layout, the class blocks register
 * names, flags, fields and methods over those structs, and the tests compare the answers with
 * offsetof, sizeof and the registered flags. The fixture starts the runtime and fetches the
 * classes before each test. Several tests also invoke methods or read fields through what
 * reflection returned, so that a reported offset or method is shown to work on real objects. A
 * change to a struct or a class block therefore usually needs a matching change in the case
 * tables.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

// A small hierarchy of the test image, written as compiled managed code would be:
//   [Serializable] abstract class Creature : INamed { public int health; private string secret;
//       [NonSerialized, Tooltip] public float cache; public readonly int id; private static int population;
//       public abstract string Speak(int times, out float loudness); public virtual string GetName();
//       public static T Pick<T>(T a, T b); public void Feel(ref Mood mood, Creature[] others); }
//   sealed class Dragon : Creature { public double wingspan; public Mood mood; public int[] hoard;
//       public sealed class Egg { public int warmth; } }
//   enum Mood : byte;  struct Scale { public byte kind; public long weight; }
//   class Holder<T> { public int count; public T item; public void Put(T item); }

#define VUZ_REFL_NS "VuruzTests.Reflection"

namespace
{
// The object header comes first, as in the other reference types here, so offsetof already yields
// the offset that reflection reports. With the 16-byte header and 8-byte pointers, health is at
// 16, secret at 24 after padding, cache at 32 and id at 36.
struct ReflTests_Creature
{
    ScriptingObject header;
    int32_t health;
    ScriptingString* secret;
    float cache;
    int32_t id;
};
// Statics live in a block of their own with no object header, so population has offset 0 and is
// not part of a Creature's size.
struct ReflTests_Creature_StaticFields
{
    int32_t population;
};

// A value type's struct holds only the raw value. The header exists only when the value is boxed,
// which is why the field test adds 16 to the offsets of this type and of Scale.
struct ReflTests_Mood
{
    uint8_t value__;
};

// The base is embedded as the first member, so a Dragon pointer can be read as a Creature pointer
// and inherited fields keep their offsets. EnumsAndValueTypes relies on this when it sets health
// on a dragon.
struct ReflTests_Dragon
{
    ReflTests_Creature base;
    double wingspan;
    ReflTests_Mood mood;
    ScriptingArray* hoard;
};

struct ReflTests_Dragon_Egg
{
    ScriptingObject header;
    int32_t warmth;
};

// The 8-byte alignment of weight puts 7 bytes of padding after kind, making the struct 16 bytes;
// the size test uses this to tell padded sizes from summed ones.
struct ReflTests_Scale
{
    uint8_t kind;
    int64_t weight;
};

struct ReflTests_TooltipAttribute
{
    System_Object base;
};

template <typename T>
struct ReflTests_Holder
{
    // Holder_Put receives only the whole instance type, so it takes the element type from this
    // alias.
    typedef T ItemType;
    ScriptingObject header;
    int32_t count;
    T item;
};
typedef ReflTests_Holder<ReflTests_Dragon*> HolderOfDragon;

ScriptingString* Creature_GetName(ReflTests_Creature*)
{
    return scripting_string_new("creature");
}

// Combines its inputs so that one byte proves both arrived: health 5 and an array of 2 give 7. A
// null array counts as length 0, and the cast keeps only the low 8 bits of the sum.
void Creature_Feel(ReflTests_Creature* self, ReflTests_Mood* mood, ScriptingArray* others)
{
    mood->value__ = static_cast<uint8_t>(self->health + (others != nullptr ? static_cast<int>(others->length) : 0));
}

// Returns the second argument, so a caller passing 4 and 9 must get 9; a mix-up in argument order
// would show as 4.
template <typename T>
T Creature_Pick(T, T b)
{
    return b;
}

// The result and the out value both follow from times: 3 gives the text "RRR" and a loudness of
// 30.
ScriptingString* Dragon_Speak(ReflTests_Dragon*, int32_t times, float* loudness)
{
    *loudness = 10.0f * static_cast<float>(times);
    return scripting_string_new(std::string(static_cast<size_t>(times), 'R').c_str());
}

// S is the complete instance struct rather than the element type, and cannot be deduced from the
// item parameter alone. For HolderOfDragon the item is a Dragon pointer, stored in the struct's
// own field.
template <typename S>
void Holder_Put(S* self, typename S::ItemType item)
{
    self->item = item;
    self->count += 1;
}

// Describes one instantiation of the holder. Offsets come from the concrete struct S, while "!0"
// stands for the class's first type argument, so reflection on the Dragon instance reports Dragon
// for both the field and the parameter of Put.
template <typename S>
void DescribeHolder(ClassBuilder& builder)
{
    VO2ROD_FIELD_OF(S, count, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD_OF(S, item, "!0", kFieldAttrPublic);
    VO2ROD_METHOD("Put", Holder_Put<S>, "System.Void", "!0", kMethodAttrPublic);
}
} // namespace

// Dragon has to be declared ahead of the type mapping that follows, which ties the C++ pointer
// type to the managed name.
VO2ROD_DECLARE_CLASS(ReflTests_INamed);
VO2ROD_DECLARE_CLASS(ReflTests_Dragon);
// List<Dragon> of the core library, instantiated here as compiled code using it would.
VO2ROD_MANAGED_TYPE(ReflTests_Dragon*, VUZ_REFL_NS ".Dragon", ReflTests_Dragon);
VO2ROD_DECLARE_CLASS(ReflTests_Creature);
VO2ROD_DECLARE_CLASS(ReflTests_Dragon);
VO2ROD_DECLARE_CLASS(ReflTests_Dragon_Egg);
VO2ROD_DECLARE_CLASS(ReflTests_Mood);
VO2ROD_DECLARE_CLASS(ReflTests_Scale);
VO2ROD_DECLARE_CLASS(ReflTests_TooltipAttribute);
VO2ROD_DECLARE_CLASS(ReflTests_Holder_1);
VO2ROD_DECLARE_CLASS(ReflTests_Holder_Dragon);

VO2ROD_CLASS_BEGIN(ReflTests_TooltipAttribute, VUZ_TEST_IMAGE, VUZ_REFL_NS, "TooltipAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(ReflTests_INamed, VUZ_TEST_IMAGE, VUZ_REFL_NS, "INamed", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("GetName", "System.String", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(ReflTests_Mood, VUZ_TEST_IMAGE, VUZ_REFL_NS, "Mood", kTypeAttrPublic | kTypeAttrSerializable)
    builder.EnumUnderlyingType("System.Byte");
    // The field's type agrees with the underlying type set just before; the tests read the byte
    // type both from this field and from the enum's base type.
    VO2ROD_FIELD(value__, "System.Byte", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(ReflTests_Scale, VUZ_TEST_IMAGE, VUZ_REFL_NS, "Scale", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(kind, "System.Byte", kFieldAttrPublic);
    VO2ROD_FIELD(weight, "System.Int64", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ReflTests_Creature, VUZ_TEST_IMAGE, VUZ_REFL_NS, "Creature", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable)
    builder.Interface(VUZ_REFL_NS ".INamed");
    // The attribute record is separate from the serializable flag in the type attributes. Dragon
    // has the flag but no such record, and the attribute lookup is expected to fail for it.
    builder.Attribute("System.SerializableAttribute");
    VO2ROD_FIELD(health, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(secret, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(cache, "System.Single", kFieldAttrPublic | kFieldAttrNotSerialized);
    // Applies to the field registered just before it, so its position matters: after id it would
    // tag id, and the field table expects the tooltip on cache alone.
    builder.FieldAttribute(VUZ_REFL_NS ".TooltipAttribute");
    VO2ROD_FIELD(id, "System.Int32", kFieldAttrPublic | kFieldAttrInitOnly);
    // The offset is taken within the static struct. Only the private flag is passed here, yet the
    // test expects 0x11, so the static bit is supplied by the macro.
    VO2ROD_STATIC_FIELD(ReflTests_Creature_StaticFields, population, "System.Int32", kFieldAttrPrivate);
    // The "out" prefix survives as a parameter property: the type name reads "System.Single&" like
    // any by-reference type, and only the out query tells it apart.
    VO2ROD_ABSTRACT_METHOD("Speak", "System.String", "System.Int32,out System.Single", kMethodAttrPublic);
    VO2ROD_METHOD("GetName", Creature_GetName, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    // Like the field attribute, this attaches to the preceding entry, here GetName. The method
    // table expects the tooltip on GetName even when it is found through Dragon.
    builder.MethodAttribute(VUZ_REFL_NS ".TooltipAttribute");
    // Registers the open definition with one type parameter and no body. "!!0" refers to the
    // method's own type parameter, as opposed to "!0" for the class's.
    VO2ROD_GENERIC_METHOD("Pick", "!!0", "!!0,!!0", kMethodAttrPublic | kMethodAttrStatic, 1);
    // The two instances spell their signatures differently, this one with concrete names and the
    // next with "!!0". Both are expected to report resolved types, int32 here and Dragon there.
    VO2ROD_GENERIC_METHOD_INSTANCE("Pick", Creature_Pick<int32_t>, "System.Int32", "System.Int32,System.Int32",
                                   kMethodAttrPublic | kMethodAttrStatic, "System.Int32");
    VO2ROD_GENERIC_METHOD_INSTANCE("Pick", Creature_Pick<ReflTests_Dragon*>, "!!0", "!!0,!!0",
                                   kMethodAttrPublic | kMethodAttrStatic, VUZ_REFL_NS ".Dragon");
    // A trailing "&" without "out" makes a plain by-reference parameter, kind 1 in the method
    // table.
    VO2ROD_METHOD("Feel", Creature_Feel, "System.Void", VUZ_REFL_NS ".Mood&," VUZ_REFL_NS ".Creature[]",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ReflTests_Dragon, VUZ_TEST_IMAGE, VUZ_REFL_NS, "Dragon", VO2ROD_DEF(ReflTests_Creature),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable)
    VO2ROD_FIELD(wingspan, "System.Double", kFieldAttrPublic);
    VO2ROD_FIELD(mood, VUZ_REFL_NS ".Mood", kFieldAttrPublic);
    VO2ROD_FIELD(hoard, "System.Int32[]", kFieldAttrPublic);
    // The name and parameter list match the abstract declaration in Creature, and the virtual
    // lookup on a dragon is expected to land on this record.
    VO2ROD_METHOD("Speak", Dragon_Speak, "System.String", "System.Int32,out System.Single",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ReflTests_Dragon_Egg, VUZ_TEST_IMAGE, "", "Egg", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(ReflTests_Dragon));
    VO2ROD_FIELD(warmth, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(ReflTests_Holder_1, ScriptingObject, VUZ_TEST_IMAGE, VUZ_REFL_NS, "Holder`1",
                     VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable, 0u,
                     static_cast<uint32_t>(sizeof(ScriptingObject)))
    builder.GenericDefinition();
    // The definition has the signature only, with null in place of code, so its parameter stays an
    // open type variable. Code exists just for the Dragon instance registered next.
    builder.Method("Put", "System.Void", "!0", kMethodAttrPublic, nullptr, nullptr);
VO2ROD_CLASS_END()

VO2ROD_GENERIC_INSTANCE(ReflTests_Holder_Dragon, HolderOfDragon, VUZ_TEST_IMAGE, VUZ_REFL_NS, "Holder`1",
                        VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable, VUZ_REFL_NS ".Dragon",
                        DescribeHolder)

namespace
{
// Holds the class pointers the tests share. GoogleTest builds a new fixture for each test, so they
// are looked up again every time and a test may not count on values left in them by another.
class Reflection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to run first, since opening the image and resolving the classes both need a started
        // runtime.
        EnsureRuntimeStarted();
        m_Image = scripting_assembly_get_image(scripting_domain_assembly_open(scripting_domain_get(), VUZ_TEST_IMAGE));
        // A fatal failure here ends SetUp and GoogleTest skips the test body, so no test runs with
        // the class pointers still null.
        ASSERT_NE(nullptr, m_Image);
        m_Creature = VO2ROD_CLASS(ReflTests_Creature);
        m_Dragon = VO2ROD_CLASS(ReflTests_Dragon);
        m_Egg = VO2ROD_CLASS(ReflTests_Dragon_Egg);
        m_Mood = VO2ROD_CLASS(ReflTests_Mood);
        m_Holder = VO2ROD_CLASS(ReflTests_Holder_Dragon);
    }

    // The name comes back in a buffer that the caller must release with free, so it is copied
    // before that. A null name turns into "(null)", which makes a comparison fail with readable
    // text, and free accepts null.
    static std::string TypeName(const ScriptingType* type)
    {
        char* name = scripting_type_get_name(type);
        std::string copy = name != nullptr ? name : "(null)";
        std::free(name);
        return copy;
    }

    ScriptingImage* m_Image = nullptr;
    ScriptingClass* m_Creature = nullptr;
    ScriptingClass* m_Dragon = nullptr;
    ScriptingClass* m_Egg = nullptr;
    ScriptingClass* m_Mood = nullptr;
    ScriptingClass* m_Holder = nullptr;
};
} // namespace

TEST_F(Reflection, ClassesAreFoundByNameAndReportTheirDeclaration)
{
    ScriptingClass* object = VO2ROD_CLASS(System_Object);
    struct Case
    {
        const char* namespaze;
        const char* name;
        // Null means that the lookup has to fail; the remaining columns of such a row are not
        // read.
        ScriptingClass* expected;
        const char* fullName;
        ScriptingClass* parent;
        ScriptingClass* declaringType;
        uint32_t flags;
    };
    // Nested types are searched as "Outer/Inner" under the outer type's namespace, so "Egg" alone
    // in that namespace is not found. The last row differs from a valid one only in the case of
    // one letter, so matching is case-sensitive.
    const Case cases[] = {
        {VUZ_REFL_NS, "Creature", m_Creature, VUZ_REFL_NS ".Creature", object, nullptr,
         kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable},
        {VUZ_REFL_NS, "Dragon", m_Dragon, VUZ_REFL_NS ".Dragon", m_Creature, nullptr,
         kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable},
        {VUZ_REFL_NS, "Dragon/Egg", m_Egg, VUZ_REFL_NS ".Dragon/Egg", object, m_Dragon,
         kTypeAttrNestedPublic | kTypeAttrSealed},
        {VUZ_REFL_NS, "Mood", m_Mood, VUZ_REFL_NS ".Mood", VO2ROD_CLASS(System_Enum), nullptr,
         kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable},
        {VUZ_REFL_NS, "Holder`1", VO2ROD_CLASS(ReflTests_Holder_1), VUZ_REFL_NS ".Holder`1", object, nullptr,
         kTypeAttrPublic | kTypeAttrSerializable},
        {VUZ_REFL_NS, "Egg", nullptr, nullptr, nullptr, nullptr, 0},
        // A nested class is also found as the runtime keeps it: no namespace, its simple name.
        {"", "Egg", m_Egg, VUZ_REFL_NS ".Dragon/Egg", object, m_Dragon, kTypeAttrNestedPublic | kTypeAttrSealed},
        {"VuruzTests.reflection", "Dragon", nullptr, nullptr, nullptr, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        ScriptingClass* klass = scripting_class_from_name(m_Image, c.namespaze, c.name);
        EXPECT_EQ(c.expected, klass) << c.namespaze << " " << c.name;
        // Nothing more can be asked about a missing class. This also covers a wrong result that
        // was already reported above, without ending the loop for the other rows.
        if (klass == nullptr || c.expected == nullptr)
            continue;
        EXPECT_STREQ(c.fullName, scripting_class_get_full_name(klass));
        // The full name must lead back to the very same class pointer, including the slash form
        // for the nested type.
        EXPECT_EQ(klass, scripting_class_from_full_name(c.fullName));
        EXPECT_EQ(c.parent, scripting_class_get_parent(klass)) << c.fullName;
        EXPECT_EQ(c.declaringType, scripting_class_get_declaring_type(klass)) << c.fullName;
        EXPECT_EQ(c.flags, scripting_class_get_flags(klass)) << c.fullName;
        EXPECT_EQ(m_Image, scripting_class_get_image(klass));
    }
    EXPECT_STREQ("Egg", scripting_class_get_name(m_Egg));
    EXPECT_STREQ(VUZ_REFL_NS, scripting_class_get_namespace(m_Dragon));
    // The search is confined to the given image: the core library must not return a class
    // registered in the test image.
    EXPECT_EQ(nullptr, scripting_class_from_name(scripting_get_corlib(), VUZ_REFL_NS, "Dragon"));
    // The query names the base class System.Attribute while the record is a SerializableAttribute,
    // so a derived attribute satisfies it.
    EXPECT_TRUE(scripting_class_has_attribute(m_Creature, VO2ROD_CLASS(System_Attribute)));
    EXPECT_FALSE(scripting_class_has_attribute(m_Dragon, VO2ROD_CLASS(System_Attribute))) << "declared on the base";

    std::vector<ScriptingClass*> nested;
    scripting_class_get_nested_types(m_Dragon, nested);
    EXPECT_EQ(std::vector<ScriptingClass*>{m_Egg}, nested);
    std::vector<ScriptingClass*> interfaces;
    scripting_class_get_interfaces(m_Creature, interfaces);
    EXPECT_EQ(std::vector<ScriptingClass*>{VO2ROD_CLASS(ReflTests_INamed)}, interfaces);

    // These names are refused for different reasons: by-reference and out forms, bare type
    // parameters, an instantiation over int that was not registered, and a malformed array suffix.
    // None of them may fall back to a nearby class such as Dragon.
    for (const char* unknown : {"", "VuruzTests.Reflection.Dragon&", "out VuruzTests.Reflection.Dragon", "!0", "!!0",
                                "VuruzTests.Reflection.Holder`1<System.Int32>", "VuruzTests.Reflection.Dragon[x]"})
        EXPECT_EQ(nullptr, scripting_class_from_full_name(unknown)) << unknown;
    EXPECT_EQ(nullptr, scripting_class_from_full_name(nullptr));
}

TEST_F(Reflection, FieldsReportNamesFlagsTypesAndOffsetsWithTheHeader)
{
    ScriptingClass* tooltip = VO2ROD_CLASS(ReflTests_TooltipAttribute);
    ScriptingClass* scale = VO2ROD_CLASS(ReflTests_Scale);
    struct Case
    {
        // The class the search starts from, which may differ from the declaring one: health
        // searched on Dragon is found in Creature and keeps Creature's offset.
        ScriptingClass* searched;
        const char* name;
        ScriptingClass* declaring;
        const char* typeName;
        uint32_t offset;
        uint32_t flags;
        bool tooltip;
    };
    // Added only for value types, whose structs lack a header while reflection counts from the
    // start of the boxed object. The weight field is at 8 in Scale and is reported at 24.
    const uint32_t header = 16;
    // The flags are written as numbers so that the registered constants are checked against fixed
    // values: 0x06 is public and 0x01 private, with 0x10 added for static, 0x20 for init-only and
    // 0x80 for not serialized. Cache is thus 0x06 + 0x80 = 0x86 and id 0x06 + 0x20 = 0x26.
    const Case cases[] = {
        {m_Creature, "health", m_Creature, "System.Int32", offsetof(ReflTests_Creature, health), 0x06, false},
        {m_Creature, "secret", m_Creature, "System.String", offsetof(ReflTests_Creature, secret), 0x01, false},
        {m_Creature, "cache", m_Creature, "System.Single", offsetof(ReflTests_Creature, cache), 0x86, true},
        {m_Creature, "id", m_Creature, "System.Int32", offsetof(ReflTests_Creature, id), 0x26, false},
        {m_Creature, "population", m_Creature, "System.Int32", offsetof(ReflTests_Creature_StaticFields, population),
         0x11, false},
        {m_Dragon, "health", m_Creature, "System.Int32", offsetof(ReflTests_Creature, health), 0x06, false},
        {m_Dragon, "wingspan", m_Dragon, "System.Double", offsetof(ReflTests_Dragon, wingspan), 0x06, false},
        {m_Dragon, "mood", m_Dragon, VUZ_REFL_NS ".Mood", offsetof(ReflTests_Dragon, mood), 0x06, false},
        {m_Dragon, "hoard", m_Dragon, "System.Int32[]", offsetof(ReflTests_Dragon, hoard), 0x06, false},
        {m_Egg, "warmth", m_Egg, "System.Int32", offsetof(ReflTests_Dragon_Egg, warmth), 0x06, false},
        {m_Mood, "value__", m_Mood, "System.Byte", header + 0, 0x06, false},
        {scale, "kind", scale, "System.Byte", header + offsetof(ReflTests_Scale, kind), 0x06, false},
        {scale, "weight", scale, "System.Int64", header + offsetof(ReflTests_Scale, weight), 0x06, false},
        {m_Holder, "item", m_Holder, VUZ_REFL_NS ".Dragon", offsetof(HolderOfDragon, item), 0x06, false},
    };
    for (const Case& c : cases)
    {
        const ScriptingField* field = scripting_class_get_field_from_name(c.searched, c.name);
        ASSERT_NE(nullptr, field) << c.name;
        EXPECT_STREQ(c.name, scripting_field_get_name(field));
        EXPECT_EQ(c.declaring, scripting_field_get_parent(field)) << c.name;
        EXPECT_EQ(c.typeName, TypeName(scripting_field_get_type(field))) << c.name;
        EXPECT_EQ(c.offset, scripting_field_get_offset(field)) << c.name;
        EXPECT_EQ(c.flags, scripting_field_get_flags(field)) << c.name;
        EXPECT_EQ(c.tooltip, scripting_field_has_attribute(nullptr, field, tooltip)) << c.name;
    }
    EXPECT_EQ(nullptr, scripting_class_get_field_from_name(m_Creature, "wingspan")) << "bases are searched, not derived";
    EXPECT_EQ(nullptr, scripting_class_get_field_from_name(m_Creature, nullptr));

    // Declaration order, own fields only.
    std::vector<const ScriptingField*> fields;
    // Static fields are listed along with instance ones, so population appears last, as
    // registered. The loop puts a space after each name, hence the trailing space in the expected
    // text.
    scripting_class_get_fields(m_Creature, fields);
    std::string names;
    for (const ScriptingField* field : fields)
        names += std::string(scripting_field_get_name(field)) + " ";
    EXPECT_EQ("health secret cache id population ", names);

    // A field's offset reads it in an object.
    ReflTests_Dragon* dragon = reinterpret_cast<ReflTests_Dragon*>(scripting_object_new(m_Dragon));
    // 12.5 has an exact binary form, so the value read back can be compared with plain equality.
    dragon->wingspan = 12.5;
    const ScriptingField* wingspan = scripting_class_get_field_from_name(m_Dragon, "wingspan");
    double read = 0;
    // The offset already counts the header, so it is added to the object pointer itself, not to
    // the address after the header.
    std::memcpy(&read, reinterpret_cast<char*>(dragon) + scripting_field_get_offset(wingspan), sizeof(read));
    EXPECT_EQ(12.5, read);

    const ScriptingField* population = scripting_class_get_field_from_name(m_Creature, "population");
    const int32_t stored = 41;
    // The setter and getter take the address of a plain int32 and copy through it. Reading the
    // static struct directly afterwards shows that they work on the same storage. The 41 stays
    // there after the test, which no other test in this file reads.
    scripting_field_static_set_value(population, &stored);
    int32_t loaded = 0;
    scripting_field_static_get_value(population, &loaded);
    EXPECT_EQ(41, loaded);
    EXPECT_EQ(41, static_cast<ReflTests_Creature_StaticFields*>(scripting_class_get_static_fields(m_Creature))->population);
}

TEST_F(Reflection, MethodsReportParametersReturnTypesAndOverrides)
{
    ScriptingClass* tooltip = VO2ROD_CLASS(ReflTests_TooltipAttribute);
    struct Case
    {
        // As with fields, the search climbs to the bases: GetName and Feel are asked of Dragon but
        // belong to Creature, while Speak is found on Dragon itself.
        ScriptingClass* searched;
        const char* name;
        int count;
        ScriptingClass* declaring;
        const char* returnName;
        std::vector<std::string> parameterNames;
        // Runs parallel to parameterNames, so both lists need the same length in each row.
        std::vector<int> parameterKinds; // 0 by value, 1 by reference, 2 out
        bool instance;
        bool tooltip;
    };
    const Case cases[] = {
        {m_Creature, "Speak", 2, m_Creature, "System.String", {"System.Int32", "System.Single&"}, {0, 2}, true, false},
        {m_Dragon, "Speak", 2, m_Dragon, "System.String", {"System.Int32", "System.Single&"}, {0, 2}, true, false},
        {m_Dragon, "GetName", 0, m_Creature, "System.String", {}, {}, true, true},
        {m_Dragon, "Feel", 2, m_Creature, "System.Void", {VUZ_REFL_NS ".Mood&", VUZ_REFL_NS ".Creature[]"}, {1, 0},
         true, false},
        {m_Holder, "Put", 1, m_Holder, "System.Void", {VUZ_REFL_NS ".Dragon"}, {0}, true, false},
        {VO2ROD_CLASS(ReflTests_Holder_1), "Put", 1, VO2ROD_CLASS(ReflTests_Holder_1), "System.Void", {"!0"}, {0},
         true, false},
    };
    for (const Case& c : cases)
    {
        const ScriptingMethod* method = scripting_class_get_method_from_name(c.searched, c.name, c.count);
        ASSERT_NE(nullptr, method) << c.name;
        EXPECT_STREQ(c.name, scripting_method_get_name(method));
        EXPECT_EQ(c.declaring, scripting_method_get_class(method)) << c.name;
        EXPECT_EQ(c.returnName, TypeName(scripting_method_get_return_type(method))) << c.name;
        // Fatal, because the loop below indexes the expected lists and the method's parameters
        // with the same counter.
        ASSERT_EQ(c.parameterNames.size(), scripting_method_get_param_count(method)) << c.name;
        for (uint32_t i = 0; i < c.parameterNames.size(); ++i)
        {
            const ScriptingType* type = scripting_method_get_param_type(method, i);
            EXPECT_EQ(c.parameterNames[i], TypeName(type)) << c.name << " parameter " << i;
            // An out parameter is by reference as well, so kinds 1 and 2 both expect true here and
            // only kind 2 passes the next check.
            EXPECT_EQ(c.parameterKinds[i] != 0, scripting_type_is_byref(type)) << c.name << " parameter " << i;
            EXPECT_EQ(c.parameterKinds[i] == 2, scripting_type_is_out_param(type)) << c.name << " parameter " << i;
        }
        // The index one past the last parameter must give null instead of reading beyond the list.
        EXPECT_EQ(nullptr, scripting_method_get_param_type(method, scripting_method_get_param_count(method)));
        EXPECT_EQ(c.instance, scripting_method_is_instance(method)) << c.name;
        EXPECT_EQ(c.tooltip, scripting_method_has_attribute(method, tooltip)) << c.name;
    }
    // The parameter count is part of the search: Speak takes two, so asking for one finds nothing.
    EXPECT_EQ(nullptr, scripting_class_get_method_from_name(m_Dragon, "Speak", 1));

    // The abstract declaration resolves to the override for a dragon, which fills its out argument.
    ScriptingObject* dragon = scripting_object_new(m_Dragon);
    const ScriptingMethod* speak = scripting_class_get_method_from_name(m_Creature, "Speak", 2);
    EXPECT_EQ(scripting_class_get_method_from_name(m_Dragon, "Speak", 2), scripting_object_get_virtual_method(dragon, speak));
    int32_t times = 3;
    float loudness = 0;
    // Value-type arguments are passed as addresses of their storage, and the out argument uses the
    // same form, so the method writes straight into loudness.
    void* args[] = {&times, &loudness};
    ScriptingExceptionPtr exception = nullptr;
    // The abstract record is passed on purpose; the invoker itself has to dispatch to Dragon's
    // override for the text to come back.
    ScriptingObject* said = scripting_method_invoke(speak, dragon, args, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ("RRR", scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(said)));
    EXPECT_EQ(30.0f, loudness);
    // The interface method reaches the base's implementation.
    const ScriptingMethod* getName = scripting_class_get_method_from_name(VO2ROD_CLASS(ReflTests_INamed), "GetName", 0);
    // Dragon does not override GetName, so the interface slot has to resolve to the record that
    // Creature registered.
    EXPECT_EQ(scripting_class_get_method_from_name(m_Creature, "GetName", 0), scripting_object_get_virtual_method(dragon, getName));
}

TEST_F(Reflection, InheritanceAndAssignability)
{
    ScriptingClass* object = VO2ROD_CLASS(System_Object);
    ScriptingClass* named = VO2ROD_CLASS(ReflTests_INamed);
    ScriptingClass* creatures = scripting_array_class_get(m_Creature, 1);
    ScriptingClass* dragons = scripting_array_class_get(m_Dragon, 1);
    ScriptingClass* dragonMatrix = scripting_array_class_get(m_Dragon, 2);
    ScriptingClass* moods = scripting_array_class_get(m_Mood, 1);
    ScriptingClass* bytes = scripting_array_class_get(VO2ROD_CLASS(System_Byte), 1);
    // The three questions differ: an interface counts for the subclass check but not as a parent,
    // and assignability also covers array conversions.
    struct Case
    {
        ScriptingClass* klass;
        ScriptingClass* other;
        bool subclass;   // klass is other, derives from it or implements it
        bool hasParent;  // other is klass or one of its bases
        bool assignable; // a klass value can be stored as other
    };
    // Arrays of references are covariant, so Dragon[] can be stored as Creature[], but not the
    // reverse, and a two-dimensional array does not fit a one-dimensional one. Mood[] and byte[]
    // stay apart although their elements have the same size. An interface is assignable to object
    // without deriving from it.
    const Case cases[] = {
        {m_Dragon, m_Dragon, true, true, true},
        {m_Dragon, m_Creature, true, true, true},
        {m_Dragon, object, true, true, true},
        {m_Creature, m_Dragon, false, false, false},
        {m_Dragon, named, true, false, true},
        {named, m_Dragon, false, false, false},
        {named, object, false, false, true},
        {m_Egg, m_Dragon, false, false, false},
        {m_Mood, VO2ROD_CLASS(System_Enum), true, true, true},
        {m_Mood, VO2ROD_CLASS(System_Byte), false, false, false},
        {dragons, creatures, false, false, true},
        {creatures, dragons, false, false, false},
        {dragonMatrix, creatures, false, false, false},
        {dragons, VO2ROD_CLASS(System_Array), true, true, true},
        {moods, bytes, false, false, false},
        {m_Holder, VO2ROD_CLASS(ReflTests_Holder_1), false, false, false},
        {m_Dragon, nullptr, false, false, false},
    };
    for (const Case& c : cases)
    {
        // The last row passes null as the other class, so its name cannot be read unconditionally.
        const std::string what = c.klass->fullName + " / " + (c.other != nullptr ? c.other->fullName : "null");
        EXPECT_EQ(c.subclass, scripting_class_is_subclass_of(c.klass, c.other)) << what;
        EXPECT_EQ(c.hasParent, scripting_class_has_parent(c.klass, c.other)) << what;
        // The argument order is reversed from the two calls above: the target type comes first and
        // the source second.
        EXPECT_EQ(c.assignable, scripting_class_is_assignable_from(c.other, c.klass)) << what;
    }
    // The element class of the matrix is Dragon itself, not a one-dimensional Dragon array, since
    // the rank is held separately.
    EXPECT_EQ(m_Dragon, scripting_class_get_element_class(dragonMatrix));
    EXPECT_EQ(2u, scripting_class_get_rank(dragonMatrix));
    EXPECT_EQ(nullptr, scripting_class_get_element_class(m_Dragon));
    // One comma in the brackets means rank 2. The parsed name must give the same pointer as the
    // earlier array request, so array classes are unique per element and rank.
    EXPECT_EQ(dragonMatrix, scripting_class_from_full_name(VUZ_REFL_NS ".Dragon[,]"));
}

TEST_F(Reflection, TypeObjectsCompareByIdentity)
{
    ScriptingClass* dragons = scripting_array_class_get(m_Dragon, 1);
    // Includes the open holder definition next to its Dragon instance, and an array next to its
    // element class, as pairs that could wrongly share a type object.
    ScriptingClass* classes[] = {m_Creature, m_Dragon, m_Egg, m_Mood, m_Holder, VO2ROD_CLASS(ReflTests_Holder_1), dragons};
    std::vector<ScriptingObject*> seen;
    for (ScriptingClass* klass : classes)
    {
        ScriptingObject* type = scripting_class_get_type_object(klass);
        ASSERT_NE(nullptr, type) << klass->fullName;
        EXPECT_EQ(type, scripting_class_get_type_object(klass)) << klass->fullName;
        EXPECT_EQ(klass, scripting_class_from_reflection_type(type)) << klass->fullName;
        EXPECT_EQ(klass, scripting_class_from_type(scripting_class_get_type(klass))) << klass->fullName;
        // Compares with all earlier type objects, so the 7 classes are checked pairwise, 21
        // comparisons in total.
        for (ScriptingObject* other : seen)
            EXPECT_NE(other, type) << klass->fullName;
        seen.push_back(type);
    }
    // GetType of an instance, and a collection in between, give the same object.
    ScriptingObject* dragon = scripting_object_new(m_Dragon);
    scripting_gc_collect();
    // GetType is not registered by Dragon or Creature, so the search has to reach System.Object.
    const ScriptingMethod* getType = scripting_class_get_method_from_name(m_Dragon, "GetType", 0);
    EXPECT_EQ(scripting_class_get_type_object(m_Dragon), scripting_method_invoke(getType, dragon, nullptr, nullptr));
}

TEST_F(Reflection, GenericClassesAndMethods)
{
    ScriptingClass* definition = VO2ROD_CLASS(ReflTests_Holder_1);
    EXPECT_TRUE(scripting_class_is_generic(definition));
    EXPECT_TRUE(scripting_class_is_inflated(m_Holder));
    EXPECT_STREQ("Holder`1", scripting_class_get_name(m_Holder));
    EXPECT_STREQ(VUZ_REFL_NS ".Holder`1<" VUZ_REFL_NS ".Dragon>", scripting_class_get_full_name(m_Holder));
    // The printed name of a closed generic must parse back to the same class, angle brackets
    // included.
    EXPECT_EQ(m_Holder, scripting_class_from_full_name(scripting_class_get_full_name(m_Holder)));
    EXPECT_EQ(definition, scripting_class_get_generic_definition(m_Holder));
    EXPECT_EQ(1u, scripting_class_get_generic_argument_count(m_Holder));
    EXPECT_EQ(m_Dragon, scripting_class_get_generic_argument(m_Holder, 0));
    EXPECT_EQ(nullptr, scripting_class_get_generic_argument(m_Holder, 1));
    EXPECT_EQ(kTypeKindGenericInst, scripting_type_get_type(scripting_class_get_type(m_Holder)));
    // One array serves several requests: its start with count 1 asks for Dragon, one step further
    // asks for Creature, and count 2 is wrong for a definition with a single parameter.
    ScriptingClass* arguments[] = {m_Dragon, m_Creature};
    EXPECT_EQ(m_Holder, scripting_class_get_generic_instance(definition, arguments, 1));
    EXPECT_EQ(nullptr, scripting_class_get_generic_instance(definition, arguments + 1, 1)) << "not compiled in";
    EXPECT_EQ(nullptr, scripting_class_get_generic_instance(definition, arguments, 2));
    EXPECT_EQ(nullptr, scripting_class_get_generic_instance(definition, nullptr, 1));
    std::vector<ScriptingClass*> nested;
    scripting_class_get_nested_types(m_Holder, nested);
    EXPECT_TRUE(nested.empty());
    const ScriptingType* openParameter =
        scripting_method_get_param_type(scripting_class_get_method_from_name(definition, "Put", 1), 0);
    EXPECT_EQ(kTypeKindVar, scripting_type_get_type(openParameter));

    // The core library's List`1 over a class of this image.
    ScriptingClass* list = ListRecords<ReflTests_Dragon*>::ListClass();
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(scripting_class_is_inflated(list));
    EXPECT_EQ("System.Collections.Generic.List`1<" VUZ_REFL_NS ".Dragon>", list->fullName);
    EXPECT_EQ(list, scripting_class_from_full_name(scripting_class_get_full_name(list)));
    EXPECT_EQ(m_Dragon, scripting_class_get_generic_argument(list, 0));
    ScriptingClass* listDefinition = scripting_class_get_generic_definition(list);
    ASSERT_NE(nullptr, listDefinition);
    EXPECT_TRUE(scripting_class_is_generic(listDefinition));
    EXPECT_EQ(list, scripting_class_get_generic_instance(listDefinition, &m_Dragon, 1));
    const ScriptingField* items = scripting_class_get_field_from_name(list, "_items");
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(scripting_array_class_get(m_Dragon, 1), scripting_class_from_type(scripting_field_get_type(items)));
    // The item array reference follows the 16-byte header directly, and _size comes after that
    // 8-byte pointer, at 24.
    EXPECT_EQ(16u, scripting_field_get_offset(items));
    EXPECT_EQ(24u, scripting_field_get_offset(scripting_class_get_field_from_name(list, "_size")));

    // Put through the uniform invoker stores the reference at the reported offset.
    ScriptingObject* holder = scripting_object_new(m_Holder);
    ScriptingObject* dragon = scripting_object_new(m_Dragon);
    // A reference argument is passed as the object pointer itself, whereas value types are passed
    // by address.
    void* putArgs[] = {dragon};
    scripting_method_invoke(scripting_class_get_method_from_name(m_Holder, "Put", 1), holder, putArgs, nullptr);
    const uint32_t itemOffset = scripting_field_get_offset(scripting_class_get_field_from_name(m_Holder, "item"));
    // Reads the slot through the reported offset instead of the C++ struct, so a wrong offset or a
    // Put that stored elsewhere would show.
    EXPECT_EQ(dragon, *reinterpret_cast<ScriptingObject**>(reinterpret_cast<char*>(holder) + itemOffset));

    // Generic methods: the definition has no body; each instantiation is a record of its own.
    // A search by name never yields a definition: it has nothing to invoke.
    EXPECT_EQ(nullptr, scripting_class_get_method_from_name(m_Creature, "Pick", 2));
    const ScriptingMethod* pick = nullptr;
    std::vector<const ScriptingMethod*> declared;
    // Listing the declared methods is how the test gets hold of the definition, since the search
    // by name refuses it.
    scripting_class_collect_methods(m_Creature, declared);
    for (const ScriptingMethod* method : declared)
        if (std::strcmp(scripting_method_get_name(method), "Pick") == 0)
            pick = method;
    ASSERT_NE(nullptr, pick);
    EXPECT_EQ(2u, scripting_method_get_param_count(pick));
    EXPECT_EQ(kTypeKindMVar, scripting_type_get_type(scripting_method_get_param_type(pick, 0)));
    EXPECT_TRUE(scripting_method_is_generic(pick));
    EXPECT_FALSE(scripting_method_is_inflated(pick));
    EXPECT_EQ(kTypeKindMVar, scripting_type_get_type(scripting_method_get_return_type(pick)));
    std::vector<const ScriptingMethod*> methods;
    // Creature registered two instances of Pick, so this fails if they are listed beside the
    // definition.
    scripting_class_collect_methods(m_Creature, methods);
    for (const ScriptingMethod* method : methods)
        EXPECT_FALSE(scripting_method_is_inflated(method)) << "instances are not declared methods";

    ScriptingClass* int32 = VO2ROD_CLASS(System_Int32);
    // The argument list is an array of class pointers, so the address of a single variable serves
    // as a list of length 1.
    const ScriptingMethod* pickInt = scripting_method_get_generic_instance(pick, &int32, 1);
    const ScriptingMethod* pickDragon = scripting_method_get_generic_instance(pick, &m_Dragon, 1);
    ASSERT_NE(nullptr, pickInt);
    ASSERT_NE(nullptr, pickDragon);
    EXPECT_NE(pickInt, pickDragon);
    EXPECT_EQ(nullptr, scripting_method_get_generic_instance(pick, &m_Creature, 1)) << "not compiled in";
    EXPECT_EQ(nullptr, scripting_method_get_generic_instance(pickInt, &int32, 1)) << "not a definition";
    struct Case
    {
        const ScriptingMethod* method;
        ScriptingClass* argument;
        const char* parameterName;
    };
    // Each row names the one type that has to replace "!!0" in the second parameter and in the
    // return type alike.
    const Case cases[] = {{pickInt, int32, "System.Int32"}, {pickDragon, m_Dragon, VUZ_REFL_NS ".Dragon"}};
    for (const Case& c : cases)
    {
        EXPECT_TRUE(scripting_method_is_inflated(c.method));
        EXPECT_FALSE(scripting_method_is_generic(c.method));
        // Both instances must lead back to the definition they were requested from, and further
        // down their class is still Creature, not one of the type arguments.
        EXPECT_EQ(pick, scripting_method_get_generic_definition(c.method));
        EXPECT_EQ(1u, scripting_method_get_generic_argument_count(c.method));
        EXPECT_EQ(c.argument, scripting_method_get_generic_argument(c.method, 0));
        EXPECT_EQ(c.parameterName, TypeName(scripting_method_get_param_type(c.method, 1)));
        EXPECT_EQ(c.parameterName, TypeName(scripting_method_get_return_type(c.method)));
        EXPECT_EQ(m_Creature, scripting_method_get_class(c.method));
    }
    int32_t a = 4, b = 9;
    void* intArgs[] = {&a, &b};
    // Pick is static, so the instance is null. The int result comes back boxed, which is why it is
    // unboxed before it is compared with b.
    ScriptingObject* boxed = scripting_method_invoke(pickInt, nullptr, intArgs, nullptr);
    ASSERT_NE(nullptr, boxed);
    EXPECT_EQ(int32, scripting_object_get_class(boxed));
    EXPECT_EQ(9, *static_cast<int32_t*>(scripting_object_unbox(boxed)));
    ScriptingObject* other = scripting_object_new(m_Dragon);
    void* dragonArgs[] = {dragon, other};
    // For the Dragon instance the arguments are object pointers and the result is the same object
    // as passed in, with no boxing in between.
    EXPECT_EQ(other, scripting_method_invoke(pickDragon, nullptr, dragonArgs, nullptr));
    ScriptingExceptionPtr exception = nullptr;
    // A definition has no code to run, so the invoker must report an exception through the slot
    // and return null.
    EXPECT_EQ(nullptr, scripting_method_invoke(pick, nullptr, intArgs, &exception));
    EXPECT_NE(nullptr, exception) << "the open definition cannot run";
}

TEST_F(Reflection, EnumsAndValueTypes)
{
    ScriptingClass* scale = VO2ROD_CLASS(ReflTests_Scale);
    struct Case
    {
        ScriptingClass* klass;
        bool valueType;
        bool isEnum;
        // The size of a variable of the type, against the size of a heap object in the next
        // column. For a class such as Dragon the variable is just a pointer.
        uint32_t valueSize;
        uint32_t instanceSize;
        int32_t typeKind;
    };
    // The boxed size is the header plus the value without rounding up, so a 1-byte type takes 17.
    // Scale takes 16 + 16 = 32. Mood reports the general value type kind although its storage is a
    // byte; only System.Byte itself reports the U1 kind.
    const Case cases[] = {
        {m_Mood, true, true, 1, 17, kTypeKindValueType},
        {scale, true, false, sizeof(ReflTests_Scale), 16 + sizeof(ReflTests_Scale), kTypeKindValueType},
        {VO2ROD_CLASS(System_Byte), true, false, 1, 17, kTypeKindU1},
        {m_Dragon, false, false, sizeof(void*), sizeof(ReflTests_Dragon), kTypeKindClass},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.valueType, scripting_class_is_valuetype(c.klass)) << c.klass->fullName;
        EXPECT_EQ(c.isEnum, scripting_class_is_enum(c.klass)) << c.klass->fullName;
        EXPECT_EQ(c.valueSize, scripting_class_value_size(c.klass)) << c.klass->fullName;
        EXPECT_EQ(c.instanceSize, scripting_class_instance_size(c.klass)) << c.klass->fullName;
        EXPECT_EQ(c.typeKind, scripting_type_get_type(scripting_class_get_type(c.klass))) << c.klass->fullName;
    }
    const ScriptingType* base = scripting_class_enum_basetype(m_Mood);
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(kTypeKindU1, scripting_type_get_type(base));
    EXPECT_EQ(VO2ROD_CLASS(System_Byte), scripting_class_from_type(base));
    // A value type that is not an enum has no underlying type, so the answer is null.
    EXPECT_EQ(nullptr, scripting_class_enum_basetype(scale));

    // A by-reference enum argument is written through.
    ReflTests_Creature* dragon = reinterpret_cast<ReflTests_Creature*>(scripting_object_new(m_Dragon));
    dragon->health = 5;
    ReflTests_Mood mood = {0};
    // The elements stay unset because Feel looks only at the length.
    ScriptingArray* others = scripting_array_new(m_Creature, sizeof(void*), 2);
    // The enum's own address is passed for the by-reference parameter, while the array goes in as
    // a plain reference.
    void* args[] = {&mood, others};
    scripting_method_invoke(scripting_class_get_method_from_name(m_Dragon, "Feel", 2), dragon, args, nullptr);
    // Health 5 plus 2 array elements gives 7, replacing the initial 0 in the caller's variable.
    EXPECT_EQ(7, mood.value__);
}

TEST_F(Reflection, NewAndConstructRunsTheParameterlessConstructor)
{
    // Starts with an arbitrary non-null pointer that is never dereferenced here, so the later null
    // check proves that the call clears the slot on success.
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(this);
    ScriptingObject* dragon = scripting_object_new_and_construct(m_Dragon, &exception);
    ASSERT_NE(nullptr, dragon);
    EXPECT_EQ(m_Dragon, scripting_object_get_class(dragon));
    EXPECT_EQ(nullptr, exception);
    // A null class must produce a null object instead of a crash.
    EXPECT_EQ(nullptr, scripting_object_new_and_construct(nullptr, &exception));
}
