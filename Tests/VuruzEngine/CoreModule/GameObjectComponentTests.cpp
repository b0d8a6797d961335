/*
 * Checks how components are added to and looked up on a game object through the managed entry
 * points. Each test builds a native game object with the fixture, calls through its wrapper or a
 * component's wrapper, and compares the native objects behind the results. The cases are the
 * refusal to add MonoBehaviour itself, the fast path that returns its result through
 * t_ComponentFastPathSlot, and GetComponents filling a managed list.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Runtime/Export/InternalCalls/ComponentFastPathSlot.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Names the managed class behind the element type of the generic list that the last test creates.
VO2ROD_MANAGED_TYPE(VuruzEngine_Component*, "VuruzEngine.Component", VuruzEngine_Component);

namespace
{
class GameObjectComponentTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // The internal calls must be in the table before the runtime starts.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
    }
    static ScriptingObjectPtr TypeOf(ScriptingClassPtr klass) { return scripting_class_get_type_object(klass); }
};

TEST_F(GameObjectComponentTest, AddingMonoBehaviourItselfGivesNullAndTheErrorWhileASubclassIsAdded)
{
    GameObject& gameObject = NewGameObject("Host");
    auto* host = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&gameObject));
    // Capturing starts after the game object and its wrapper exist, so the single record expected
    // below belongs to the refused call.
    CapturedLogRecords log;
    EXPECT_EQ(nullptr, GameObject_AddComponent(host, TypeOf(VO2ROD_CLASS(VuruzEngine_MonoBehaviour))));
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("AddComponent with MonoBehaviour is not allowed. Create a class that derives from MonoBehaviour and add "
              "it instead.",
              log.Records()[0].message);
    // The refusal must leave nothing behind: the count is still that of a fresh game object.
    EXPECT_EQ(1u, gameObject.GetComponentCount());

    VuruzEngine_Component* added = GameObject_AddComponent(host, TypeOf(VO2ROD_CLASS(BehaviourTests_Base)));
    ASSERT_NE(nullptr, added);
    // The wrapper's own class is compared, so an object of the base class would not pass for the
    // subclass.
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Base), scripting_object_get_class(&added->base.header));
    EXPECT_EQ(2u, gameObject.GetComponentCount());
}

TEST_F(GameObjectComponentTest, TheFastPathAnswersThroughTheEngineSlotAndLeavesItEmpty)
{
    GameObject& gameObject = NewGameObject("Fast");
    MonoBehaviour* script = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    auto* self = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&gameObject));
    auto* component = reinterpret_cast<VuruzEngine_Component*>(GetOrCreateScriptingWrapper(script));
    // One built-in component, one script, and one script class that was not added and must give
    // null.
    const struct
    {
        ScriptingClassPtr klass;
        Object* expected;
    } cases[] = {
        {VO2ROD_CLASS(VuruzEngine_Transform), gameObject.GetTransformPtr()},
        {VO2ROD_CLASS(BehaviourTests_Base), script},
        {VO2ROD_CLASS(BehaviourTests_Listener), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(scripting_class_get_name(c.klass));
        EXPECT_EQ(c.expected, GetCachedPtrFromScriptingWrapper(GameObject_GetComponentFastPath(self, TypeOf(c.klass))));
        // Looked at after each of the two calls, not once at the end. Otherwise a result left by
        // the first entry point could be hidden when the second one resets the slot.
        EXPECT_EQ(nullptr, t_ComponentFastPathSlot.result);
        EXPECT_EQ(c.expected,
                  GetCachedPtrFromScriptingWrapper(Component_GetComponentFastPath(component, TypeOf(c.klass))));
        EXPECT_EQ(nullptr, t_ComponentFastPathSlot.result);
    }
}
TEST_F(GameObjectComponentTest, GetComponentsOfAComponentFillsTheListWithItsGameObjectsMatches)
{
    GameObject& gameObject = NewGameObject("Lister");
    MonoBehaviour* first = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    // A script of another class between the two matches shows that the result is filtered and not
    // just a run of neighbours.
    Load(gameObject, VO2ROD_CLASS(BehaviourTests_Listener));
    MonoBehaviour* second = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    // Looked up by name and parameter count: the two parameters are the type and the list to fill.
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Component), "GetComponents", 2);
    ASSERT_NE(nullptr, method);
    ManagedList<VuruzEngine_Component*>* list = List_New<VuruzEngine_Component*>(0);
    ScriptingInvocation invocation(method);
    // The target is the second script, yet the first is expected too, so the search covers the
    // whole game object and not just the component asked.
    invocation.SetTargetObject(GetOrCreateScriptingWrapper(second));
    // Arguments are added in parameter order, type before list.
    invocation.AddObject(TypeOf(VO2ROD_CLASS(BehaviourTests_Base)));
    invocation.AddObject(reinterpret_cast<ScriptingObjectPtr>(list));
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    ASSERT_EQ(nullptr, exception);
    // Must hold before the items are read. They follow the order in which the scripts were loaded,
    // first and then second.
    ASSERT_EQ(2, list->_size);
    EXPECT_EQ(first, GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(List_get_Item(list, 0))));
    EXPECT_EQ(second, GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(List_get_Item(list, 1))));
}
} // namespace
