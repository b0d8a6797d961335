/*
 * Defines three managed classes with native bodies and looks their methods up as reflection does.
 * A lookup goes from the type object through a name and binding flags to a method info, whose
 * custom attributes are then created by running the attribute's constructor. The tests check which
 * class declares the method found, what happens with two matches, and whether an override takes
 * over the attributes of the method it overrides.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibReflection.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

// As compiled managed code would declare them:
//   sealed class MarkAttribute : Attribute { public int total; public MarkAttribute(params int[] n); }
//   class Nest { public virtual void Open(); [Mark(3, 4)] public virtual void Speak();
//       protected void Warm(); private void Hide(); public static void Count();
//       public void Turn(); public void Turn(int steps); }
//   class Burrow : Nest { public override void Speak(); [Mark] private void Dig(); }

#define VUZ_LOOKUP_NS "VuruzTests.Lookup"

namespace
{
struct LookupTests_MarkAttribute
{
    // The base comes first in each of these structs, so a pointer to the object is also a pointer
    // to its base and the casts below hold.
    System_Object base;
    int32_t total;
};
struct LookupTests_Nest
{
    ScriptingObject header;
};
struct LookupTests_Burrow
{
    LookupTests_Nest base;
};

void Mark_ctor(LookupTests_MarkAttribute* self, ScriptingArray* numbers)
{
    // The total encodes both the number of arguments and their sum: {3, 4} gives 200 + 7 = 207,
    // where a single 7 would give 107. The array is read without a null test, so an attribute
    // without arguments has to pass an empty array, which gives 0.
    self->total = 100 * static_cast<int32_t>(numbers->length);
    for (uintptr_t i = 0; i < numbers->length; ++i)
        self->total += reinterpret_cast<int32_t*>(ScriptingArrayElements(numbers))[i];
}

// Lookups do not run the methods, so empty bodies are enough; their parameters still follow the
// declared signatures, with the object first for instance methods.
void Nothing(ScriptingObject*)
{
}

void NothingStatic()
{
}

void Steps(ScriptingObject*, int32_t)
{
}
} // namespace

VO2ROD_CLASS_BEGIN(LookupTests_MarkAttribute, VUZ_TEST_IMAGE, VUZ_LOOKUP_NS, "MarkAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(total, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", Mark_ctor, "System.Void", "System.Int32[]", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(LookupTests_Nest, VUZ_TEST_IMAGE, VUZ_LOOKUP_NS, "Nest", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Open", Nothing, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Speak", Nothing, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    // Applies to the method declared just before it, so this line has to stay directly below
    // Speak.
    builder.MethodAttribute(VUZ_LOOKUP_NS ".MarkAttribute", {3, 4});
    VO2ROD_METHOD("Warm", Nothing, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("Hide", Nothing, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Count", NothingStatic, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    // The two Turn methods differ only in their parameters, which a lookup by name and flags can't
    // tell apart.
    VO2ROD_METHOD("Turn", Nothing, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Turn", Steps, "System.Void", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(LookupTests_Burrow, VUZ_TEST_IMAGE, VUZ_LOOKUP_NS, "Burrow", VO2ROD_DEF(LookupTests_Nest),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Speak", Nothing, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Dig", Nothing, "System.Void", "", kMethodAttrPrivate);
    // An empty argument list still attaches an attribute; it belongs to Dig, while the Speak of
    // this class has none of its own.
    builder.MethodAttribute(VUZ_LOOKUP_NS ".MarkAttribute", {});
VO2ROD_CLASS_END()

namespace
{
// Static is left out on purpose of the name: with these flags Count is not found.
constexpr int32_t kInstanceAnyAccess = kBindingInstance | kBindingPublic | kBindingNonPublic;

class MethodLookup : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }

    static System_Reflection_MethodInfo* Find(ScriptingClass* klass, const char* name, int32_t flags)
    {
        // The name is matched by case unless kBindingIgnoreCase is among the flags.
        return Type_GetMethod(scripting_class_get_type_object(klass), scripting_string_new(name), flags);
    }
    // The totals of the Mark attributes GetCustomAttributes makes, in its order.
    static std::vector<int32_t> MarkTotals(System_Reflection_MethodInfo* method, bool inherit)
    {
        std::vector<int32_t> totals;
        // The result is used without a null test: a method without attributes has to give an empty
        // array.
        ScriptingArray* attributes = MethodInfo_GetCustomAttributes(method, inherit);
        for (uintptr_t i = 0; i < attributes->length; ++i)
        {
            ScriptingObject* attribute = reinterpret_cast<ScriptingObject**>(ScriptingArrayElements(attributes))[i];
            EXPECT_EQ(VO2ROD_CLASS(LookupTests_MarkAttribute), attribute->klass);
            totals.push_back(reinterpret_cast<LookupTests_MarkAttribute*>(attribute)->total);
        }
        return totals;
    }
};
} // namespace

TEST_F(MethodLookup, FlagsSelectInstanceMethodsByAccessAndInheritedPrivateOnesStayHidden)
{
    ScriptingClass* nest = VO2ROD_CLASS(LookupTests_Nest);
    ScriptingClass* burrow = VO2ROD_CLASS(LookupTests_Burrow);
    const struct
    {
        ScriptingClass* type;
        const char* name;
        int32_t flags;
        // The class whose own declaration should be found, which for an inherited method is not
        // the class searched. Speak is declared by both, and the search from Burrow has to stop at
        // Burrow's.
        ScriptingClass* declaring; // null: not found
    } cases[] = {
        {burrow, "Open", kInstanceAnyAccess, nest},
        {burrow, "Warm", kInstanceAnyAccess, nest},
        {burrow, "Dig", kInstanceAnyAccess, burrow},
        {burrow, "Speak", kInstanceAnyAccess, burrow},
        {nest, "Hide", kInstanceAnyAccess, nest},
        {burrow, "Hide", kInstanceAnyAccess, nullptr},
        {burrow, "Count", kInstanceAnyAccess, nullptr},
        {burrow, "Count", kBindingStatic | kBindingPublic, nest},
        {burrow, "Missing", kInstanceAnyAccess, nullptr},
        {burrow, "Open", kInstanceAnyAccess | kBindingDeclaredOnly, nullptr},
        {burrow, "Open", kBindingInstance | kBindingNonPublic, nullptr},
        {burrow, "Dig", kBindingInstance | kBindingPublic, nullptr},
        {burrow, "open", kInstanceAnyAccess, nullptr},
        {burrow, "open", kInstanceAnyAccess | kBindingIgnoreCase, nest},
    };
    for (const auto& c : cases)
    {
        // Puts the name and flags into each failure message, since the same name occurs with
        // several flag sets.
        SCOPED_TRACE(std::string(c.name) + " flags " + std::to_string(c.flags));
        System_Reflection_MethodInfo* found = Find(c.type, c.name, c.flags);
        if (c.declaring == nullptr)
        {
            EXPECT_EQ(nullptr, found);
            continue;
        }
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(c.declaring, found->m_Method->klass);
        // The name reported is the declared one, not the one asked for: "open" finds "Open". The
        // test on the first letter covers just that name, so another lower-case entry that is
        // found would need its own spelling here.
        EXPECT_STREQ(c.name[0] == 'o' ? "Open" : c.name, found->m_Method->name);
    }
}

TEST_F(MethodLookup, TwoSignaturesOfOneNameAreAnAmbiguousMatch)
{
    try
    {
        Find(VO2ROD_CLASS(LookupTests_Burrow), "Turn", kInstanceAnyAccess);
        // Reached only if the lookup returns; FAIL leaves the test by returning, not by throwing,
        // so the handler below does not see it.
        FAIL() << "no exception";
    }
    catch (const ManagedException& thrown)
    {
        EXPECT_EQ("System.Reflection.AmbiguousMatchException", scripting_object_get_class(thrown.GetException())->fullName);
    }
}

// Attributes are made with their arguments: Mark(3, 4) totals 207, Mark() 0.
TEST_F(MethodLookup, CustomAttributesCarryTheirArgumentsAndInheritFromWhatAnOverrideOverrides)
{
    System_Reflection_MethodInfo* speak = Find(VO2ROD_CLASS(LookupTests_Burrow), "Speak", kInstanceAnyAccess);
    ASSERT_NE(nullptr, speak);
    // Without inheritance only the override's own attributes count, and it has none. With it, the
    // search goes on to Nest's Speak and finds Mark(3, 4).
    EXPECT_EQ(std::vector<int32_t>{}, MarkTotals(speak, false));
    EXPECT_EQ(std::vector<int32_t>{207}, MarkTotals(speak, true));
    System_Reflection_MethodInfo* dig = Find(VO2ROD_CLASS(LookupTests_Burrow), "Dig", kInstanceAnyAccess);
    ASSERT_NE(nullptr, dig);
    // One element of value 0 differs from an empty list: the attribute was created, from no
    // arguments.
    EXPECT_EQ(std::vector<int32_t>{0}, MarkTotals(dig, true));
}
