/*
 * Registers three attribute classes and a chain of target classes in the test image, Puppy
 * deriving from Dog and Dog from Animal, then asks which attributes each target carries. The
 * single test queries them first through the native CollectClassAttributes and then through the
 * managed IsDefined and GetCustomAttribute, so both routes are held to the same inheritance rule.
 * Results depend on the attributes attached in the class definitions and on the usage declared for
 * SealingAttribute, so a change to either means recomputing the expected lists.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "Tests/Platform/VO2ROD/CorlibTestSupport.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

// Attribute classes of the test image: Marked is inherited (the default), Sealing is not, and
// Tagged, derived from Sealing without a usage of its own, takes Sealing's.
namespace
{
struct VuruzTests_MarkedAttribute
{
    System_Object base;
};
struct VuruzTests_SealingAttribute
{
    System_Object base;
};
struct VuruzTests_TaggedAttribute
{
    System_Object base;
};
struct VuruzTests_Animal
{
    ScriptingObject header;
};
struct VuruzTests_Dog
{
    ScriptingObject header;
};
struct VuruzTests_Puppy
{
    ScriptingObject header;
};
} // namespace

VO2ROD_CLASS_BEGIN(VuruzTests_MarkedAttribute, VUZ_TEST_IMAGE, "VuruzTests", "MarkedAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_SealingAttribute, VUZ_TEST_IMAGE, "VuruzTests", "SealingAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzTests_SealingAttribute, kAttributeTargetsClass, false, false);

// Deriving from Sealing also makes Tagged match a lookup filtered by Sealing, which the Animal
// case relies on.
VO2ROD_CLASS_BEGIN(VuruzTests_TaggedAttribute, VUZ_TEST_IMAGE, "VuruzTests", "TaggedAttribute",
                   VO2ROD_DEF(VuruzTests_SealingAttribute), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Animal, VUZ_TEST_IMAGE, "VuruzTests", "Animal", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Attribute("VuruzTests.MarkedAttribute");
    // The order of these calls is the order in which the lookup is expected to report them.
    builder.Attribute("VuruzTests.SealingAttribute");
    builder.Attribute("VuruzTests.TaggedAttribute");
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Dog, VUZ_TEST_IMAGE, "VuruzTests", "Dog", VO2ROD_DEF(VuruzTests_Animal), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Puppy, VUZ_TEST_IMAGE, "VuruzTests", "Puppy", VO2ROD_DEF(VuruzTests_Dog), kTypeAttrPublic)
    builder.Attribute("VuruzTests.SealingAttribute");
// Puppy repeats Sealing itself. A single Sealing in its results therefore means that its own was
// found and Animal's was not inherited.
VO2ROD_CLASS_END()

namespace
{
class CorlibAttributes : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

// Keeps order and duplicates, so comparing the result also checks the order of the lookup and that
// nothing is reported twice.
std::vector<std::string> Names(const std::vector<ScriptingClass*>& classes)
{
    std::vector<std::string> names;
    for (ScriptingClass* klass : classes)
        names.push_back(klass->name);
    return names;
}
} // namespace

TEST_F(CorlibAttributes, InheritedLookupFollowsTheAttributeUsage)
{
    ScriptingClass* attribute = VO2ROD_CLASS(System_Attribute);
    struct Case
    {
        ScriptingClass* klass;
        ScriptingClass* filter;
        bool inherit;
        std::vector<std::string> found;
    };
    // Own attributes come first, then those of the bases. For Puppy with inherit, its own Sealing
    // is listed, Dog adds nothing, and of Animal's three only Marked passes down, giving Sealing,
    // Marked. A filter also accepts classes derived from it, so Sealing on Animal finds Tagged
    // too.
    const Case cases[] = {
        {VO2ROD_CLASS(VuruzTests_Animal), attribute, false, {"MarkedAttribute", "SealingAttribute", "TaggedAttribute"}},
        {VO2ROD_CLASS(VuruzTests_Dog), attribute, false, {}},
        {VO2ROD_CLASS(VuruzTests_Dog), attribute, true, {"MarkedAttribute"}},
        {VO2ROD_CLASS(VuruzTests_Puppy), attribute, true, {"SealingAttribute", "MarkedAttribute"}},
        {VO2ROD_CLASS(VuruzTests_Puppy), VO2ROD_CLASS(VuruzTests_SealingAttribute), true, {"SealingAttribute"}},
        {VO2ROD_CLASS(VuruzTests_Animal), VO2ROD_CLASS(VuruzTests_SealingAttribute), false,
         {"SealingAttribute", "TaggedAttribute"}},
        {VO2ROD_CLASS(VuruzTests_Dog), VO2ROD_CLASS(VuruzTests_MarkedAttribute), true, {"MarkedAttribute"}},
    };
    for (const Case& c : cases)
    {
        std::vector<ScriptingClass*> found;
        CollectClassAttributes(c.klass, c.filter, c.inherit, found);
        EXPECT_EQ(c.found, Names(found)) << c.klass->name << " " << c.filter->name << " " << c.inherit;
    }
    EXPECT_FALSE(AttributeUsageOf(VO2ROD_CLASS(VuruzTests_TaggedAttribute)).inherited) << "usage comes from the base";
    EXPECT_TRUE(AttributeUsageOf(VO2ROD_CLASS(VuruzTests_MarkedAttribute)).inherited);

    // The managed entry points take Type objects and make attribute instances.
    ScriptingObject* dog = scripting_class_get_type_object(VO2ROD_CLASS(VuruzTests_Dog));
    ScriptingObject* marked = scripting_class_get_type_object(VO2ROD_CLASS(VuruzTests_MarkedAttribute));
    ScriptingObject* sealing = scripting_class_get_type_object(VO2ROD_CLASS(VuruzTests_SealingAttribute));
    // The count 3 picks the overload taking the target type, the attribute type and the inherit
    // flag.
    const ScriptingMethod* isDefined = scripting_class_get_method_from_name(attribute, "IsDefined", 3);
    const ScriptingMethod* get = scripting_class_get_method_from_name(attribute, "GetCustomAttribute", 3);
    struct Call
    {
        ScriptingObject* type;
        bool inherit;
        bool defined;
    };
    // Dog has no attributes of its own, so a hit can only come from Animal: Marked with inherit
    // on. Sealing stays undefined even then.
    const Call calls[] = {{marked, true, true}, {marked, false, false}, {sealing, true, false}};
    for (const Call& c : calls)
    {
        // The argument array holds non-const pointers and c is const, so the flag is copied. A
        // bool is passed by its address, the type objects as themselves.
        bool inherit = c.inherit;
        void* args[] = {dog, c.type, &inherit};
        ScriptingObject* exception = nullptr;
        ScriptingObject* result = scripting_method_invoke(isDefined, nullptr, args, &exception);
        ASSERT_EQ(nullptr, exception);
        EXPECT_EQ(c.defined, *static_cast<bool*>(scripting_object_unbox(result)));
        // When nothing is defined the call returns null without raising, so the class is read from
        // the instance only if there is one.
        ScriptingObject* instance = scripting_method_invoke(get, nullptr, args, &exception);
        ASSERT_EQ(nullptr, exception);
        EXPECT_EQ(c.defined ? scripting_class_from_type_object(c.type) : nullptr,
                  instance != nullptr ? instance->klass : nullptr);
    }
    // Only attribute types may be asked for.
    bool inherit = true;
    // Dog's own type stands in the attribute position, and Dog does not derive from
    // System_Attribute.
    void* args[] = {dog, dog, &inherit};
    ScriptingObject* exception = nullptr;
    scripting_method_invoke(isDefined, nullptr, args, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.ArgumentException", exception->klass->fullName);
}
