/*
 * Checks how a native object answers whether it is of a given managed class: a behaviour goes by
 * its script class and that class's bases, another object by the class that matches its native
 * type. A null object or a null class gives false.
 */
#include <gtest/gtest.h>
#include "Runtime/Misc/ObjectClassQueries.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
class ObjectClassQueriesTest : public BehaviourFixture
{
};
} // namespace

TEST_F(ObjectClassQueriesTest, ABehaviourAnswersWithItsScriptClassAndItsBases)
{
    GameObject& gameObject = NewGameObject("Scripted");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Derived));
    ASSERT_NE(nullptr, behaviour);

    const struct
    {
        ScriptingClassPtr klass;
        bool expected;
    } cases[] = {
        {VO2ROD_CLASS(BehaviourTests_Derived), true},
        {VO2ROD_CLASS(BehaviourTests_Base), true},
        {VO2ROD_CLASS(VuruzEngine_MonoBehaviour), true},
        {VO2ROD_CLASS(BehaviourTests_Plain), false},
        {nullptr, false},
    };
    // The message names the class that failed; the null case needs its own text because there is
    // no class to ask for a name.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsObjectOfManagedClass(behaviour, c.klass))
            << (c.klass != nullptr ? scripting_class_get_name(c.klass) : "null");
    EXPECT_FALSE(IsObjectOfManagedClass(nullptr, VO2ROD_CLASS(BehaviourTests_Derived)));
}

TEST_F(ObjectClassQueriesTest, OtherObjectsAnswerWithTheClassOfTheirNativeType)
{
    GameObject& gameObject = NewGameObject("Plain");
    EXPECT_TRUE(IsObjectOfManagedClass(&gameObject, VO2ROD_CLASS(VuruzEngine_GameObject)));
    EXPECT_TRUE(IsObjectOfManagedClass(&gameObject, VO2ROD_CLASS(VuruzEngine_Object)));
    // A game object holds components but is not one, so sharing the Object base is not enough.
    EXPECT_FALSE(IsObjectOfManagedClass(&gameObject, VO2ROD_CLASS(VuruzEngine_Component)));
}
