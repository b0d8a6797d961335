/*
 * Checks that the annotation attributes keep what their constructors are given, and that equality,
 * hashing and text conversion work through virtual dispatch as well as by direct call. Attributes
 * are mostly made by New, which only allocates, after which the test calls the constructor
 * function itself. The small enumeration registered here gives the enum constructor of the type
 * inference attribute a real member to turn into a name.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/AnnotationAttributes.h"

namespace
{
// A rule enumeration for the enum constructor of TypeInferenceAttribute.
struct AnnotationTests_Rule
{
    // The instance field that holds an enumeration's number; .NET metadata fixes the name value__.
    int32_t value__;
};
struct AnnotationTests_Rule_StaticFields
{
    // The enumeration's members, kept as static storage that Rule_cctor fills.
    int32_t TypeOfFirstArgument;
    int32_t TypeReferencedBySecondArgument;
};

// Declared ahead because the class definition takes its address, while its body uses the class
// being defined.
void Rule_cctor();
} // namespace

VO2ROD_ENUM_BEGIN(AnnotationTests_Rule, VUZ_TEST_IMAGE, "VuruzTests", "Rule", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(AnnotationTests_Rule_StaticFields, TypeOfFirstArgument, "VuruzTests.Rule",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(AnnotationTests_Rule_StaticFields, TypeReferencedBySecondArgument, "VuruzTests.Rule",
                        kFieldAttrPublic | kFieldAttrLiteral);
    // Without this constructor both members would read 0 and could not be told apart.
    builder.ClassConstructor(&Rule_cctor);
VO2ROD_CLASS_END()

namespace
{
void Rule_cctor()
{
    VO2ROD_STATICS(AnnotationTests_Rule)->TypeOfFirstArgument = 0;
    VO2ROD_STATICS(AnnotationTests_Rule)->TypeReferencedBySecondArgument = 1;
}
} // namespace

namespace
{
// S has to be the layout of klass, as the cast is not checked. No constructor runs, so the fields
// stay zero until the caller runs one.
template <typename S>
S* New(ScriptingClass* klass)
{
    return reinterpret_cast<S*>(scripting_object_new(klass));
}

// A null text stays a null value, apart from the empty text. Each call makes a new string object,
// so two results can only be equal through their text, not through a shared reference.
VuruzEngine_ParameterDefaultAttribute* DefaultOf(const char* text)
{
    VuruzEngine_ParameterDefaultAttribute* attribute =
        New<VuruzEngine_ParameterDefaultAttribute>(VO2ROD_CLASS(VuruzEngine_ParameterDefaultAttribute));
    ParameterDefaultAttribute_ctor(attribute, text != nullptr ? scripting_string_new(text) : nullptr);
    return attribute;
}
} // namespace

TEST(AnnotationAttributes, ParameterDefaultEqualityFollowsTheValue)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    // Null stands on either side because Equals runs on the left attribute, where a null value
    // must not be followed. The empty text is a value of its own and differs from null.
    const Case cases[] = {
        {nullptr, nullptr, true}, {"3", "3", true},      {"3", "4", false},
        {"3", nullptr, false},    {nullptr, "3", false}, {"", nullptr, false},
    };
    for (const Case& c : cases)
    {
        VuruzEngine_ParameterDefaultAttribute* a = DefaultOf(c.a);
        VuruzEngine_ParameterDefaultAttribute* b = DefaultOf(c.b);
        const std::string what = std::string(c.a != nullptr ? c.a : "null") + " / " + (c.b != nullptr ? c.b : "null");
        EXPECT_EQ(c.equal, ParameterDefaultAttribute_Equals(a, &b->base.header)) << what;
        // The static form reaches Equals through the object's virtual method, so this also covers
        // how the override is registered.
        EXPECT_EQ(c.equal, ObjectStaticEquals(&a->base.header, &b->base.header)) << what;
        // Equal attributes must hash alike, the null-valued ones included.
        if (c.equal)
        {
            EXPECT_EQ(VirtualGetHashCode(&a->base.header), VirtualGetHashCode(&b->base.header)) << what;
        }
    }
    // The text itself is the value; another kind of object is never equal.
    VuruzEngine_ParameterDefaultAttribute* three = DefaultOf("3");
    EXPECT_EQ("3", scripting_string_to_utf8(
                       reinterpret_cast<ScriptingString*>(ParameterDefaultAttribute_get_Value(three))));
    // The other object here is the string 3 itself: the same text, but not an attribute.
    EXPECT_FALSE(ParameterDefaultAttribute_Equals(three, ParameterDefaultAttribute_get_Value(three)));
    // An attribute whose value is null is still an object, so it does not equal a null reference.
    EXPECT_FALSE(ParameterDefaultAttribute_Equals(DefaultOf(nullptr), nullptr));
}

TEST(AnnotationAttributes, ConstructorsStoreTheirArgumentsAndDefaults)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // Reflection makes attribute objects through their parameterless constructor.
    ScriptingObject* exception = nullptr;
    VuruzEngine_FieldSpacingAttribute* spacing = reinterpret_cast<VuruzEngine_FieldSpacingAttribute*>(
        scripting_object_new_and_construct(VO2ROD_CLASS(VuruzEngine_FieldSpacingAttribute), &exception));
    ASSERT_EQ(nullptr, exception);
    // The 8 has to come from the parameterless constructor, as allocation alone would leave 0.
    EXPECT_EQ(8.0f, spacing->amount);
    // Running a constructor on an existing object simply stores over the field.
    FieldSpacingAttribute_ctor(spacing, 2.5f);
    EXPECT_EQ(2.5f, spacing->amount);

    VuruzEngine_ComponentMenuPathAttribute* menu =
        New<VuruzEngine_ComponentMenuPathAttribute>(VO2ROD_CLASS(VuruzEngine_ComponentMenuPathAttribute));
    ComponentMenuPathAttribute_ctor(menu, scripting_string_new("UI/Button"));
    EXPECT_EQ(0, menu->order);
    // Replaces the order 0 of the shorter constructor on the same object, so that 0 has to be
    // checked before this call.
    ComponentMenuPathAttribute_ctor(menu, scripting_string_new("UI/Button"), 30);
    EXPECT_EQ("UI/Button", scripting_string_to_utf8(menu->menuPath));
    EXPECT_EQ(30, menu->order);

    VuruzEngine_MultilineFieldAttribute* lines =
        New<VuruzEngine_MultilineFieldAttribute>(VO2ROD_CLASS(VuruzEngine_MultilineFieldAttribute));
    // Two different numbers, so swapped arguments would show.
    MultilineFieldAttribute_ctor(lines, 3, 10);
    EXPECT_EQ(3, lines->minimum);
    EXPECT_EQ(10, lines->maximum);

    // The field attributes share one base, which the engine and the game look for.
    for (ScriptingClass* klass : {VO2ROD_CLASS(VuruzEngine_FieldHintAttribute), VO2ROD_CLASS(VuruzEngine_MultilineFieldAttribute),
                                  VO2ROD_CLASS(VuruzEngine_FieldSpacingAttribute)})
    {
        EXPECT_TRUE(scripting_class_is_subclass_of(klass, VO2ROD_CLASS(VuruzEngine_FieldDrawerAttribute))) << klass->name;
        EXPECT_TRUE(scripting_class_is_subclass_of(klass, VO2ROD_CLASS(System_Attribute))) << klass->name;
    }
}

TEST(AnnotationAttributes, TypeInferenceRuleFromTextOrEnumeration)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_TypeInferenceAttribute* attribute =
        New<VuruzEngine_TypeInferenceAttribute>(VO2ROD_CLASS(VuruzEngine_TypeInferenceAttribute));
    // 1 is the number Rule_cctor gives TypeReferencedBySecondArgument, hence the text expected
    // below. Boxing copies the number, so the box does not depend on this local.
    const AnnotationTests_Rule rule = {1};
    TypeInferenceAttribute_ctor(attribute, scripting_value_box(VO2ROD_CLASS(AnnotationTests_Rule), &rule));
    EXPECT_EQ("TypeReferencedBySecondArgument", scripting_string_to_utf8(VirtualToString(&attribute->base.header)));
    // A string picks the other overload, which keeps the text as it is, even though no member of
    // the enumeration has that name.
    TypeInferenceAttribute_ctor(attribute, scripting_string_new("ArrayOfTypeReferencedByFirstArgument"));
    EXPECT_EQ("ArrayOfTypeReferencedByFirstArgument", scripting_string_to_utf8(TypeInferenceAttribute_ToString(attribute)));
}
