/*
 * Exercises the managed GameObject constructor and the lookups a Component passes on to its game
 * object. Construct runs the constructor, catches what it raises and hands the native object to
 * the fixture for cleanup, so tests can inspect a half-built object too. Lookup results are
 * compared as managed wrappers, while names and component counts are read from the native object
 * behind the wrapper.
 */
#include <gtest/gtest.h>
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
class GameObjectApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // A failed assertion returns from SetUp here, so the base fixture is not set up on top of
        // a runtime that did not start.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
    }
    static ScriptingObjectPtr TypeOf(ScriptingClassPtr klass) { return scripting_class_get_type_object(klass); }
    static ScriptingArray* Types(std::initializer_list<ScriptingClassPtr> classes)
    {
        // Elements are references to System.Type objects, hence the pointer size; the order of the
        // list is kept, which the array order test relies on.
        ScriptingArray* array =
            scripting_array_new(VO2ROD_CLASS(System_Type), sizeof(ScriptingObject*), classes.size());
        uintptr_t index = 0;
        for (ScriptingClassPtr klass : classes)
            *static_cast<ScriptingObject**>(scripting_array_element_address(array, sizeof(ScriptingObject*), index++)) =
                TypeOf(klass);
        return array;
    }
    // A new managed game object, its native object kept for the fixture to destroy.
    VuruzEngine_GameObject* Construct(ScriptingString* name, ScriptingArray* components, RaisedException* raised)
    {
        // Allocation alone runs no constructor. The call below does that on the same object, so
        // self stays usable for the caller even when the constructor raises.
        auto* self = reinterpret_cast<VuruzEngine_GameObject*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject)));
        *raised = RaisedBy([&] { GameObject_ctor(self, name, components); });
        // Checked after a raise as well, because the native object may exist by then. The instance
        // ID is stored, not the pointer.
        if (Object* native = GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(self)))
            m_GameObjects.push_back(native->GetInstanceID());
        return self;
    }
};

TEST_F(GameObjectApiTest, TheArrayConstructorAddsTheComponentsInArrayOrder)
{
    RaisedException raised;
    VuruzEngine_GameObject* self = Construct(
        scripting_string_new("Built"), Types({VO2ROD_CLASS(BehaviourTests_Listener), VO2ROD_CLASS(BehaviourTests_Base)}),
        &raised);
    EXPECT_FALSE(raised.Raised());
    auto* gameObject = static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(self)));
    ASSERT_NE(nullptr, gameObject);
    EXPECT_STREQ("Built", gameObject->GetName());
    // A new game object already has one component, so two added scripts make three and sit at
    // indices 1 and 2. The assertion also guards those two reads.
    ASSERT_EQ(3u, gameObject->GetComponentCount());
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Listener),
              static_cast<MonoBehaviour&>(gameObject->GetComponentAtIndex(1)).GetClass());
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Base), static_cast<MonoBehaviour&>(gameObject->GetComponentAtIndex(2)).GetClass());
    EXPECT_EQ(self, GameObject_get_gameObject(self));
}

TEST_F(GameObjectApiTest, ANullTypeArrayRaisesOnceTheGameObjectExists)
{
    RaisedException raised;
    VuruzEngine_GameObject* self = Construct(scripting_string_new("Half"), nullptr, &raised);
    // The name is set and the count is still 1 below, so the exception comes after the native
    // object was made and before a script was added.
    EXPECT_EQ("System.NullReferenceException", raised.klass);
    auto* gameObject = static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(self)));
    ASSERT_NE(nullptr, gameObject);
    EXPECT_STREQ("Half", gameObject->GetName());
    EXPECT_EQ(1u, gameObject->GetComponentCount());
}

TEST_F(GameObjectApiTest, AComponentForwardsItsLookupsAndMessagesToItsGameObject)
{
    GameObject& gameObject = NewGameObject("Host");
    MonoBehaviour* runner = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    // Drops the calls recorded while the script was loaded, so the last comparison sees Ping
    // alone.
    TakeCalls();
    auto* component = reinterpret_cast<VuruzEngine_Component*>(runner->GetInstance());
    // The wrapper is fetched once and compared by identity: each lookup must return this very
    // object, not another wrapper over the same transform.
    ScriptingObject* transform = GetOrCreateScriptingWrapper(gameObject.GetTransformPtr());
    EXPECT_EQ(transform, Component_GetComponent(component, TypeOf(VO2ROD_CLASS(VuruzEngine_Transform))));
    // The parent and child searches both start at the component's own game object, so Host alone
    // is enough to satisfy them.
    EXPECT_EQ(transform, Component_GetComponentInParent(component, TypeOf(VO2ROD_CLASS(VuruzEngine_Transform))));
    EXPECT_EQ(runner->GetInstance(),
              Component_GetComponentInChildren(component, TypeOf(VO2ROD_CLASS(BehaviourTests_Runner)), false));
    EXPECT_EQ(transform, Component_get_transform(component));
    Component_SendMessage(component, scripting_string_new("Ping"), 1);
    EXPECT_EQ(Calls{"Ping"}, TakeCalls());
}

TEST_F(GameObjectApiTest, AComponentWithoutAGameObjectRaisesInItsLookups)
{
    core::string error;
    // Created without a game object, a state the lookups cannot serve because they go through that
    // object.
    Vuruz::Component* loose = CreateComponentOfType(&TypeRecords::Transform, &error);
    ASSERT_NE(nullptr, loose) << error.c_str();
    auto* component = reinterpret_cast<VuruzEngine_Component*>(GetOrCreateScriptingWrapper(loose));
    ScriptingObjectPtr type = TypeOf(VO2ROD_CLASS(VuruzEngine_Transform));
    // The property itself reports the missing object as null; only the lookups that go on to use
    // it raise.
    EXPECT_EQ(nullptr, Component_get_gameObject(component));
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] { Component_GetComponent(component, type); }).klass);
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([&] { Component_GetComponentInChildren(component, type, true); }).klass);
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] { Component_GetComponentInParent(component, type); }).klass);
    // No game object holds this component, so the fixture's cleanup would not reach it and the
    // test destroys it.
    DestroyObjectChecked(loose, false);
}
} // namespace
