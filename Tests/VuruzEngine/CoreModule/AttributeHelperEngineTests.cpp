/*
 * Declares small script classes with chosen marks and base classes, asks the attribute helper
 * engine about them and checks the types and modes it returns. Marks are added by the class
 * builder, while required components are registered during static initialisation, before a test
 * runs. The queries are found by name and invoked through the runtime, so the managed method table
 * is covered along with the logic. Answers come back as type objects, arrays of them or a boxed
 * integer, and the fixture's helpers turn the types into short names that the tables can list.
 */
#include "VuruzEngine/CoreModule/AttributeHelperEngine.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/ExecutionAttributes.h"

// Script classes without fields.
#define ATTRIBUTE_TEST_STRUCT(Token)                                                                                   \
    struct Token                                                                                                       \
    {                                                                                                                  \
        VuruzEngine_MonoBehaviour base;                                                                                \
    };                                                                                                                 \
    VO2ROD_DECLARE_CLASS(Token)
// Each struct embeds only the MonoBehaviour part, even where the class declared further down
// derives from another test class. That holds as long as none of them adds a field; a field in a
// base would have to appear in the structs below it too.
ATTRIBUTE_TEST_STRUCT(AttributeTests_Single);
ATTRIBUTE_TEST_STRUCT(AttributeTests_SingleChild);
ATTRIBUTE_TEST_STRUCT(AttributeTests_SingleAgain);
ATTRIBUTE_TEST_STRUCT(AttributeTests_Plain);
ATTRIBUTE_TEST_STRUCT(AttributeTests_NeedsOne);
ATTRIBUTE_TEST_STRUCT(AttributeTests_NeedsOneBelow);
ATTRIBUTE_TEST_STRUCT(AttributeTests_NeedsTwice);
ATTRIBUTE_TEST_STRUCT(AttributeTests_NeedsMore);
ATTRIBUTE_TEST_STRUCT(AttributeTests_Always);
ATTRIBUTE_TEST_STRUCT(AttributeTests_EditBelowAlways);
ATTRIBUTE_TEST_STRUCT(AttributeTests_BelowAlways);
ATTRIBUTE_TEST_STRUCT(AttributeTests_EditThenAlways);

// The trailing arguments are pasted as statements between the begin and end macros, so each needs
// its own semicolon. A class without marks still writes the comma and leaves that argument empty.
// The parent must be a token that has a class definition.
#define ATTRIBUTE_TEST_CLASS(Token, name, Parent, ...)                                                                 \
    VO2ROD_CLASS_BEGIN(Token, VUZ_BEHAVIOUR_TEST_IMAGE, "AttributeTests", name, VO2ROD_DEF(Parent), kTypeAttrPublic)   \
    __VA_ARGS__                                                                                                        \
    VO2ROD_CLASS_END()

// Single carries the mark, SingleChild inherits it, SingleAgain below them carries it once more.
ATTRIBUTE_TEST_CLASS(AttributeTests_Single, "Single", VuruzEngine_MonoBehaviour,
                     builder.Attribute("VuruzEngine.DisallowMultipleInclusion");)
ATTRIBUTE_TEST_CLASS(AttributeTests_SingleChild, "SingleChild", AttributeTests_Single, )
ATTRIBUTE_TEST_CLASS(AttributeTests_SingleAgain, "SingleAgain", AttributeTests_SingleChild,
                     builder.Attribute("VuruzEngine.DisallowMultipleInclusion");)
ATTRIBUTE_TEST_CLASS(AttributeTests_Plain, "Plain", VuruzEngine_MonoBehaviour, )
ATTRIBUTE_TEST_CLASS(AttributeTests_NeedsOne, "NeedsOne", VuruzEngine_MonoBehaviour, )
ATTRIBUTE_TEST_CLASS(AttributeTests_NeedsOneBelow, "NeedsOneBelow", AttributeTests_Plain, )
ATTRIBUTE_TEST_CLASS(AttributeTests_NeedsTwice, "NeedsTwice", VuruzEngine_MonoBehaviour, )
ATTRIBUTE_TEST_CLASS(AttributeTests_NeedsMore, "NeedsMore", AttributeTests_NeedsOne, )
ATTRIBUTE_TEST_CLASS(AttributeTests_Always, "Always", VuruzEngine_MonoBehaviour,
                     builder.Attribute("VuruzEngine.ExecuteAlways");)
ATTRIBUTE_TEST_CLASS(AttributeTests_EditBelowAlways, "EditBelowAlways", AttributeTests_Always,
                     builder.Attribute("VuruzEngine.ExecuteInEditMode");)
ATTRIBUTE_TEST_CLASS(AttributeTests_BelowAlways, "BelowAlways", AttributeTests_Always, )
ATTRIBUTE_TEST_CLASS(AttributeTests_EditThenAlways, "EditThenAlways", VuruzEngine_MonoBehaviour,
                     builder.Attribute("VuruzEngine.ExecuteInEditMode");
                     builder.Attribute("VuruzEngine.ExecuteAlways");)

namespace
{
// One name is given and two places are left out. They show up as null entries when NeedsOne is
// queried.
const RequiredComponents kTransformOnly[] = {RequiredComponents("VuruzEngine.Transform")};
// The second entry leaves its middle place null, so the two attributes together hold three names
// and three nulls. The nulls must not reach the merged list.
const RequiredComponents kTwoAttributes[] = {
    RequiredComponents("VuruzEngine.Transform"),
    RequiredComponents("AttributeTests.Plain", nullptr, "AttributeTests.Always")};
// The first name resolves to a class and the second does not, which shows that a failed look-up
// drops the entry and does not fail the query.
const RequiredComponents kListener[] = {RequiredComponents("Game.Listener", "No.Such.Class")};
// The comma expression makes the four declarations in order while this static is initialised, and
// its value is the final true. Statics of one file are initialised from top to bottom, so this
// must stay below the arrays it passes. The last argument of each call is the array's length and
// has to be changed together with the array.
const bool s_Declared = (DeclareRequiredComponents(VO2ROD_DEF(AttributeTests_NeedsOne), kTransformOnly, 1),
                         DeclareRequiredComponents(VO2ROD_DEF(AttributeTests_NeedsOneBelow), kTransformOnly, 1),
                         DeclareRequiredComponents(VO2ROD_DEF(AttributeTests_NeedsTwice), kTwoAttributes, 2),
                         DeclareRequiredComponents(VO2ROD_DEF(AttributeTests_NeedsMore), kListener, 1), true);

class AttributeHelperEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }

    // Finds a one-argument query of the helper engine by name and invokes it without a target
    // object. The class travels as its type object, and a null klass becomes a null argument,
    // which lets the tables cover that input too. A managed exception is collected and reported as
    // a failure of the calling test.
    static ScriptingObjectPtr Ask(const char* query, ScriptingClassPtr klass)
    {
        ScriptingMethodPtr method =
            scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_AttributeHelperEngine), query, 1);
        EXPECT_NE(nullptr, method) << query;
        ScriptingInvocation invocation(method);
        invocation.AddObject(klass != nullptr ? scripting_class_get_type_object(klass) : nullptr);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        EXPECT_EQ(nullptr, exception) << query;
        return result;
    }
    // Goes from the type object back to the class and gives its name without the namespace, so
    // VuruzEngine.Transform reads as "Transform". A null type becomes the word "null", which keeps
    // null answers comparable in the tables.
    static std::string Name(ScriptingObjectPtr type)
    {
        return type != nullptr ? scripting_class_get_name(scripting_class_from_reflection_type(type)) : "null";
    }
    // The class names of the array, "null" for a null entry; "no array" for none.
    static std::vector<std::string> RequiredOf(ScriptingClassPtr klass)
    {
        ScriptingArrayPtr types = reinterpret_cast<ScriptingArrayPtr>(Ask("GetRequiredComponents", klass));
        // A class without requirements must answer null and not an empty array. The marker keeps
        // the two apart, since an empty array would give an empty list of names.
        if (types == nullptr)
            return {"no array"};
        std::vector<std::string> names;
        for (uint32_t i = 0; i < scripting_array_length_u32(types); ++i)
            names.push_back(Name(*GetScriptingArrayObjectElementPtr(types, i)));
        return names;
    }
};

TEST_F(AttributeHelperEngineTest, TheMarkedClassClosestToMonoBehaviourDisallowsMultipleInclusion)
{
    // SingleAgain carries the mark itself and still answers Single: of the two marks on its chain
    // the one nearer to MonoBehaviour wins, not the first one met on the way up. An unmarked chain
    // and a null class both answer null.
    const struct
    {
        ScriptingClassPtr klass;
        const char* expected;
    } cases[] = {
        {VO2ROD_CLASS(AttributeTests_Single), "Single"},
        {VO2ROD_CLASS(AttributeTests_SingleChild), "Single"},
        {VO2ROD_CLASS(AttributeTests_SingleAgain), "Single"},
        {VO2ROD_CLASS(AttributeTests_Plain), "null"},
        {nullptr, "null"},
    };
    for (const auto& c : cases)
    {
        // The rows share one check, so the trace is what tells which class a failure belongs to.
        SCOPED_TRACE(c.klass != nullptr ? scripting_class_get_name(c.klass) : "null class");
        EXPECT_EQ(c.expected, Name(Ask("GetParentTypeDisallowingMultipleInclusion", c.klass)));
    }
}

TEST_F(AttributeHelperEngineTest, RequiredComponentsKeepTheirNullsOnlyForASingleAttributeRightBelowMonoBehaviour)
{
    // The expected lists rest on the declarations made by this static's initialiser, so there is
    // no point in going on without them.
    ASSERT_TRUE(s_Declared);
    // NeedsOne sits right below MonoBehaviour with a single attribute and gets its three places
    // back as they are: Transform, null, null. NeedsOneBelow has the same attribute but derives
    // from Plain, so its types are collected along the chain without nulls and only Transform
    // remains. NeedsTwice has two attributes, which is also collected: six places shrink to three
    // names.
    const struct
    {
        ScriptingClassPtr klass;
        std::vector<std::string> expected;
    } cases[] = {
        {VO2ROD_CLASS(AttributeTests_NeedsOne), {"Transform", "null", "null"}},
        {VO2ROD_CLASS(AttributeTests_NeedsOneBelow), {"Transform"}},
        {VO2ROD_CLASS(AttributeTests_NeedsTwice), {"Transform", "Plain", "Always"}},
        // The derived class's types come before its base's; an unknown name gives no type.
        {VO2ROD_CLASS(AttributeTests_NeedsMore), {"Listener", "Transform"}},
        {VO2ROD_CLASS(AttributeTests_Plain), {"no array"}},
        {nullptr, {"no array"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.klass != nullptr ? scripting_class_get_name(c.klass) : "null class");
        // Whole lists are compared, so the order and the number of entries count as well as the
        // names.
        EXPECT_EQ(c.expected, RequiredOf(c.klass));
    }
}

TEST_F(AttributeHelperEngineTest, TheExecuteModeIsTheFirstFoundUpTheClassChain)
{
    // ownMode is what the class itself declares and chainMode what the query answers after looking
    // up the chain. ExecuteInEditMode reads as 1, ExecuteAlways as 2 and no mark as 0. BelowAlways
    // shows the difference: 0 on its own, 2 through its base.
    const struct
    {
        ScriptingClassPtr klass;
        int32_t ownMode;
        int32_t chainMode;
    } cases[] = {
        {VO2ROD_CLASS(AttributeTests_Always), 2, 2},
        // The derived class is asked first.
        {VO2ROD_CLASS(AttributeTests_EditBelowAlways), 1, 1},
        {VO2ROD_CLASS(AttributeTests_BelowAlways), 0, 2},
        // Within one class the first attribute listed decides.
        {VO2ROD_CLASS(AttributeTests_EditThenAlways), 1, 1},
        {VO2ROD_CLASS(AttributeTests_Plain), 0, 0},
        {VO2ROD_CLASS(VuruzEngine_MonoBehaviour), 0, 0},
        {nullptr, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.klass != nullptr ? scripting_class_get_name(c.klass) : "null class");
        // The null row is meant for the query alone, which must answer 0 for it.
        if (c.klass != nullptr)
        {
            EXPECT_EQ(c.ownMode, ExecuteModeOf(c.klass));
        }
        // The integer answer comes back boxed, so even mode 0 is an object. A null means that no
        // value came back, and the ASSERT stops before the unboxing reads through it.
        ScriptingObjectPtr boxed = Ask("CheckIsEditorScript", c.klass);
        ASSERT_NE(nullptr, boxed);
        EXPECT_EQ(c.chainMode, *static_cast<int32_t*>(scripting_object_unbox(boxed)));
    }
}
} // namespace
