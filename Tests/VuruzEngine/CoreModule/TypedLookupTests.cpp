/*
 * Exercises the templates that look up, add, load, convert and clone engine objects by wrapper
 * type. The tests build native objects, turn them into managed wrappers and compare wrapper
 * pointers, so they rely on one native object answering with the same wrapper each time. Resource
 * loads are steered by the fixture, whose hook resolves a path to instance IDs from a table; a
 * test must fill that table before it loads.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/CorlibList.h"
#include "Runtime/Misc/ResourceManagerHooks.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"

VO2ROD_MANAGED_TYPE(BehaviourTests_Base*, "Game.Base", BehaviourTests_Base);
VO2ROD_MANAGED_TYPE(BehaviourTests_Enemy*, "Game.Enemy", BehaviourTests_Enemy);
VO2ROD_MANAGED_TYPE(VuruzEngine_GameObject*, "VuruzEngine.GameObject", VuruzEngine_GameObject);
VO2ROD_MANAGED_TYPE(VuruzEngine_Transform*, "VuruzEngine.Transform", VuruzEngine_Transform);

namespace
{
// Resources under their stored paths, answered as the resource manager would.
std::vector<std::pair<std::string, int32_t>>* s_Stored = nullptr;

class TypedLookupTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // The hooks below capture nothing, so they reach this test's table through the file-level
        // pointer. It has to be set before a load can run the path hook, which dereferences it
        // unchecked.
        s_Stored = &m_Stored;
        ResourceManagerHooks hooks = {};
        hooks.getPathRange = [](const core::string& path, std::vector<int32_t>& ids)
        {
            // Paths must match exactly. A path stored twice yields both IDs, and an unknown path
            // leaves the list as it came.
            for (const auto& entry : *s_Stored)
                if (entry.first == path.c_str())
                    ids.push_back(entry.second);
        };
        hooks.preloadDependencies = [](int32_t) {};
        SetResourceManagerHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks go first, since the path hook must not run once s_Stored is null.
        SetResourceManagerHooks(ResourceManagerHooks{});
        s_Stored = nullptr;
        BehaviourFixture::TearDown();
    }
    template <typename T>
    static T* Wrapper(Object* object)
    {
        // The cast is unchecked: the caller has to name a T that fits the object's real class, or
        // a base of it.
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(object));
    }

    std::vector<std::pair<std::string, int32_t>> m_Stored;
};

TEST_F(TypedLookupTest, ListFormsReplaceTheListSoNoMatchLeavesItEmpty)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour* script = Load(holder, VO2ROD_CLASS(BehaviourTests_Base));
    GameObject& bare = NewGameObject("Bare");
    auto* bareTransform = Wrapper<VuruzEngine_Component>(bare.GetTransformPtr());

    ManagedList<BehaviourTests_Base*>* list = List_New<BehaviourTests_Base*>(0);
    // Five stale entries tell replacing from appending: a lookup that merely appended nothing
    // would leave the count at 5, not 0.
    for (int i = 0; i < 5; ++i)
        List_Add(list, Wrapper<BehaviourTests_Base>(script));
    Component_GetComponents<BehaviourTests_Base>(bareTransform, list);
    EXPECT_EQ(0, List_get_Count(list));

    // The same list is used again, now against an object with one match, so a count of 1 also
    // shows that nothing is carried over between calls.
    GameObject_GetComponents<BehaviourTests_Base>(Wrapper<VuruzEngine_GameObject>(&holder), list);
    ASSERT_EQ(1, List_get_Count(list));
    EXPECT_EQ(Wrapper<BehaviourTests_Base>(script), List_get_Item(list, 0));
}

TEST_F(TypedLookupTest, GetComponentAnswersTheComponentOrNullThroughTheFastPath)
{
    GameObject& gameObject = NewGameObject("Finder");
    MonoBehaviour* script = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    auto* self = Wrapper<VuruzEngine_GameObject>(&gameObject);
    auto* transform = Wrapper<VuruzEngine_Component>(gameObject.GetTransformPtr());
    EXPECT_EQ(Wrapper<BehaviourTests_Base>(script), GameObject_GetComponent<BehaviourTests_Base>(self));
    // Asking through the Transform searches the game object that owns it, so both routes must give
    // the same wrapper.
    EXPECT_EQ(Wrapper<BehaviourTests_Base>(script), Component_GetComponent<BehaviourTests_Base>(transform));
    // The object does carry a script, but of another class, so the miss must come back as a plain
    // null pointer.
    EXPECT_EQ(nullptr, GameObject_GetComponent<BehaviourTests_Enemy>(self));
    EXPECT_EQ(nullptr, Component_GetComponentInChildren<BehaviourTests_Enemy>(transform));
}

TEST_F(TypedLookupTest, GetOrAddComponentAddsOnlyWhenTheOldOneIsGone)
{
    GameObject& gameObject = NewGameObject("Dropdown");
    MonoBehaviour* script = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    auto* self = Wrapper<VuruzEngine_GameObject>(&gameObject);
    BehaviourTests_Base* old = Wrapper<BehaviourTests_Base>(script);
    EXPECT_EQ(old, GetOrAddComponent<BehaviourTests_Base>(self));
    // The count is the Transform plus the script; a needless add would make it 3.
    EXPECT_EQ(2u, gameObject.GetComponentCount());

    // Destroying the native script leaves the old wrapper as a non-null pointer that the engine's
    // own truth test reports as gone. A lookup that compared raw pointers would hand the dead
    // wrapper back.
    DestroyObjectChecked(script, false);
    ASSERT_FALSE(EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(old)));
    BehaviourTests_Base* added = GetOrAddComponent<BehaviourTests_Base>(self);
    ASSERT_NE(nullptr, added);
    EXPECT_NE(old, added);
    EXPECT_TRUE(EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(added)));
    // One component was destroyed and one added, so the count is 2 again.
    EXPECT_EQ(2u, gameObject.GetComponentCount());
}

TEST_F(TypedLookupTest, LoadOfAnotherTypeUnderThePathIsNull)
{
    GameObject& prefab = NewGameObject("Prefab");
    m_Stored = {{"levels/one", prefab.GetInstanceID()}};
    ScriptingString* path = scripting_string_new("levels/one");
    // The path resolves, but to a game object without such a script, so the type decides the
    // result and not the path alone.
    EXPECT_EQ(nullptr, Resources_Load<BehaviourTests_Base>(path));
    EXPECT_EQ(Wrapper<VuruzEngine_GameObject>(&prefab), Resources_Load<VuruzEngine_GameObject>(path));
    EXPECT_EQ(Wrapper<VuruzEngine_Transform>(prefab.GetTransformPtr()), Resources_Load<VuruzEngine_Transform>(path));
}

TEST_F(TypedLookupTest, ConvertObjectsCopiesInOrderAndRefusesAnElementOfAnotherType)
{
    GameObject& first = NewGameObject("First");
    GameObject& second = NewGameObject("Second");
    EXPECT_EQ(nullptr, Resources_ConvertObjects<VuruzEngine_GameObject>(nullptr));
    ScriptingArray* objects = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Object), sizeof(void*), 2);
    auto** items = static_cast<ScriptingObject**>(scripting_array_element_address(objects, sizeof(void*), 0));
    items[0] = GetOrCreateScriptingWrapper(&first);
    items[1] = GetOrCreateScriptingWrapper(&second);
    ScriptingArray* converted = Resources_ConvertObjects<VuruzEngine_GameObject>(objects);
    ASSERT_EQ(2, scripting_array_length(converted));
    ScriptingClass* arrayClass = scripting_object_get_class(reinterpret_cast<ScriptingObject*>(converted));
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_GameObject), scripting_class_get_element_class(arrayClass));
    auto** out = static_cast<ScriptingObject**>(scripting_array_element_address(converted, sizeof(void*), 0));
    EXPECT_EQ(items[0], out[0]);
    EXPECT_EQ(items[1], out[1]);

    // The first element still converts, so the exception has to come from the second, and its
    // message must name the class found there.
    items[1] = GetOrCreateScriptingWrapper(first.GetTransformPtr());
    const RaisedException raised = RaisedBy([&] { Resources_ConvertObjects<VuruzEngine_GameObject>(objects); });
    EXPECT_EQ("System.InvalidCastException", raised.klass);
    EXPECT_NE(std::string::npos, raised.message.find("VuruzEngine.Transform")) << raised.message;
}

TEST_F(TypedLookupTest, InstantiateOfANullSourceRaisesAndACloneKeepsItsType)
{
    EXPECT_EQ("System.ArgumentException",
              RaisedBy([] { EngineObject_Instantiate<VuruzEngine_GameObject>(nullptr); }).klass);
    GameObject& source = NewGameObject("Source");
    VuruzEngine_GameObject* clone = EngineObject_Instantiate(Wrapper<VuruzEngine_GameObject>(&source));
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(Wrapper<VuruzEngine_GameObject>(&source), clone);
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_GameObject), scripting_object_get_class(&clone->base.header));
    // The clone was not made by NewGameObject, so its ID is recorded here by hand.
    if (Object* native = reinterpret_cast<Object*>(clone->base.m_CachedPtr))
        m_Loose.push_back(native->GetInstanceID());
}
} // namespace
