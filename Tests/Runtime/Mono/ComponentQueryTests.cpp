/*
 * Exercises the native component search, GetComponentsImplementation, and its shortcut
 * GetComponentFastPath on small hierarchies that the tests build. A test makes objects with
 * NewGameObject and AddScript, describes a search with one of the query builders, runs it, and
 * maps the returned wrappers back to native pointers to compare them. The fixture records the game
 * objects so that TearDown can destroy them in reverse, before the mono manager goes. The search
 * reports exceptions through a slot, while the fast path raises into managed code, so a small
 * managed class is registered here to call it. The last test walks a transform's children through
 * its managed enumerator, on internal calls also defined here.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ComponentQuery.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/InternalCallRegistration.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The list the component-list binding hands in: List<Component>.
VO2ROD_MANAGED_TYPE(VuruzEngine_Component*, "VuruzEngine.Component", VuruzEngine_Component);

namespace
{
// A managed caller of the fast path, so that a raised exception has an invocation to land in.
struct QueryTests_Calls
{
    // The class has no fields of its own, so the object header is its whole layout.
    ScriptingObject header;
};
// The managed signature carries just the type, so the game object to search travels through this
// static. It must be set before FastPath is invoked, because the call dereferences it.
GameObject* s_FastPathTarget = nullptr;
// Runs beneath a managed invocation. An exception that the fast path raises passes through here
// into that invocation and is not returned.
ScriptingObject* QueryCalls_FastPath(ScriptingObject* type)
{
    return GetComponentFastPath(*s_FastPathTarget, type);
}

// The transform calls the managed enumerator walks with, as the bindings will provide them.
Transform& NativeTransform(ScriptingObject* self)
{
    // Dereferences the cached pointer directly, so the wrapper must still have its native
    // transform behind it.
    return *static_cast<Transform*>(GetCachedPtrFromScriptingWrapper(self));
}
int32_t TransformCall_get_childCount(ScriptingObject* self)
{
    return static_cast<int32_t>(NativeTransform(self).GetChildrenCount());
}
ScriptingObject* TransformCall_GetChild(ScriptingObject* self, int32_t index)
{
    // Makes the child's wrapper if there is none yet, so children that managed code has not
    // touched can be enumerated too. The index must lie between 0 and the child count minus 1: the
    // cast would turn a negative one into a huge size.
    return GetOrCreateScriptingWrapper(&NativeTransform(self).GetChild(static_cast<size_t>(index)));
}
} // namespace

// The signature strings, return type first and then the parameter, have to agree with
// QueryCalls_FastPath. The method is static, so the native function receives no self argument.
VO2ROD_CLASS_BEGIN(QueryTests_Calls, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "QueryCalls", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("FastPath", QueryCalls_FastPath, "VuruzEngine.Component", "System.Type",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
// Native pointers in result order. A null entry is meaningful: it marks an element that has no
// wrapper.
typedef std::vector<Object*> Objects;

class ComponentQueryTest : public ::testing::Test
{
protected:
    void SetUp() override { PrepareBehaviourTestScripting(); }
    void TearDown() override
    {
        // Children were made after their parents: leaves go first.
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            DestroyObjectChecked(*it, false);
        // Goes last, so that the manager is still in place while the behaviours above are
        // destroyed.
        DestroyTestMonoManager();
    }

    // Makes an object with a Transform, optionally under a parent, and records it for TearDown.
    // The parent has to come from an earlier call, which is what keeps parents ahead of their
    // children in the record.
    GameObject& NewGameObject(const char* name, GameObject* parent = nullptr, bool active = true)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        if (parent != nullptr)
            TransformOf(gameObject).SetParent(&TransformOf(*parent), false);
        // Clears the object's own flag. A child made with active true under an inactive parent
        // keeps its own flag set and is inactive through the hierarchy alone, a difference that
        // several tests rely on.
        if (!active)
            gameObject.SetActive(false);
        m_GameObjects.push_back(&gameObject);
        return gameObject;
    }
    static Transform& TransformOf(GameObject& gameObject)
    {
        // The cast holds because NewGameObject gives each object a plain Transform.
        return *static_cast<Transform*>(gameObject.GetTransformPtr());
    }
    // A behaviour with its managed instance; a null class leaves it without a script.
    static MonoBehaviour* AddScript(GameObject& gameObject, ScriptingClassPtr klass)
    {
        core::string error;
        Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(component);
        // Appending puts the behaviour at the end of the component list, so the order of AddScript
        // calls is the order in which a search meets the scripts, after the transform.
        gameObject.AppendComponentPair(*behaviour);
        if (klass != nullptr)
        {
            EXPECT_TRUE(SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, klass, nullptr));
        }
        return behaviour;
    }

    // Starts from an empty query, so whatever is not set here keeps its default: no recursion, no
    // single mode, no result list. A null class gives a null type, which the search answers with
    // an exception.
    static ComponentQuery Query(GameObject& gameObject, ScriptingClassPtr klass)
    {
        ComponentQuery query = {};
        query.gameObject = &gameObject;
        query.type = klass != nullptr ? scripting_class_get_type_object(klass) : nullptr;
        // Asks for an array whose element class is the queried class. With false the array is a
        // Component array whatever was asked.
        query.typedResult = true;
        return query;
    }
    // The query as GetComponentInChildren and GetComponentInParent make it.
    static ComponentQuery InChildren(GameObject& gameObject, ScriptingClassPtr klass, bool includeInactive)
    {
        ComponentQuery query = Query(gameObject, klass);
        query.recursive = true;
        // A single query returns the wrapper of the first match itself and not an array, which is
        // the form Run expects.
        query.single = true;
        query.includeInactive = includeInactive;
        query.direction = ComponentQuery::kChildren;
        return query;
    }
    // Keeps the settings of the child search, recursion included, and changes the direction alone.
    static ComponentQuery InParent(GameObject& gameObject, ScriptingClassPtr klass, bool includeInactive)
    {
        ComponentQuery query = InChildren(gameObject, klass, includeInactive);
        query.direction = ComponentQuery::kParents;
        return query;
    }

    // For single queries that should succeed: the result is read as one component wrapper, and an
    // exception in the slot fails the test. A search without a match ends up as null here.
    static Object* Run(const ComponentQuery& query)
    {
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = GetComponentsImplementation(query, &exception);
        EXPECT_EQ(nullptr, exception);
        return GetCachedPtrFromScriptingWrapper(result);
    }
    // The natives behind the wrappers of the first count elements; null for a null element.
    static Objects NativesOf(ScriptingArray* array, size_t count)
    {
        Objects natives;
        // The elements are object references, so the stride is the size of one reference. The
        // count must not exceed the array's length.
        for (size_t i = 0; i < count; ++i)
            natives.push_back(GetCachedPtrFromScriptingWrapper(*static_cast<ScriptingObjectPtr*>(
                scripting_array_element_address(array, sizeof(ScriptingObjectPtr), i))));
        return natives;
    }
    static std::string ClassName(ScriptingObjectPtr object)
    {
        // Takes the class of the object itself, so a subclass of the expected exception would give
        // another name. The result has the form "System.ArgumentException".
        ScriptingClassPtr klass = scripting_object_get_class(object);
        return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
    }
    static std::string Message(ScriptingExceptionPtr exception)
    {
        // The cast requires an object that derives from System.Exception. The temporary string
        // lives until its characters have been copied into the returned one.
        return ScriptingStringToCppString(reinterpret_cast<System_Exception*>(exception)->_message).c_str();
    }

    // In creation order, which TearDown walks backwards.
    std::vector<GameObject*> m_GameObjects;
};

// The scripts are placed so that the result tells which object was searched. Without inactive
// objects Derived is not found, because it sits on the child, while Base and the Transform are
// still found on the inactive root.
TEST_F(ComponentQueryTest, InChildrenOfAnInactiveRootSearchesTheRootButNotItsChildren)
{
    GameObject& root = NewGameObject("Root", nullptr, false);
    MonoBehaviour* onRoot = AddScript(root, VO2ROD_CLASS(BehaviourTests_Base));
    // Active itself, inactive in the hierarchy.
    GameObject& child = NewGameObject("Child", &root);
    MonoBehaviour* onChild = AddScript(child, VO2ROD_CLASS(BehaviourTests_Derived));
    // Both states are needed: they show that the search judges the child by the hierarchy and not
    // by its own flag.
    ASSERT_TRUE(child.IsSelfActive());
    ASSERT_FALSE(child.IsActive());
    const struct
    {
        ScriptingClassPtr klass;
        bool includeInactive;
        Object* expected;
    } cases[] = {
        {VO2ROD_CLASS(BehaviourTests_Base), false, onRoot},
        {VO2ROD_CLASS(BehaviourTests_Derived), false, nullptr},
        {VO2ROD_CLASS(BehaviourTests_Derived), true, onChild},
        // The root comes first, although the child's Derived is a Base too.
        {VO2ROD_CLASS(BehaviourTests_Base), true, onRoot},
        {VO2ROD_CLASS(VuruzEngine_Transform), false, root.GetTransformPtr()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << scripting_class_get_name(c.klass) << ", include inactive "
                                        << c.includeInactive);
        EXPECT_EQ(c.expected, Run(InChildren(root, c.klass, c.includeInactive)));
    }
}

// The root's children are visited in the order Off, On, Later. Without inactive objects Off is
// dropped together with UnderOff, although UnderOff is active itself, and On's subtree is finished
// before Later, so the script on UnderOn wins. With inactive objects Off's subtree comes first and
// the script on UnderOff wins.
TEST_F(ComponentQueryTest, InChildrenSkipsAnInactiveChildWithItsSubtreeAndGoesDepthFirst)
{
    GameObject& root = NewGameObject("Root");
    GameObject& off = NewGameObject("Off", &root, false);
    GameObject& underOff = NewGameObject("UnderOff", &off);
    MonoBehaviour* hidden = AddScript(underOff, VO2ROD_CLASS(BehaviourTests_Derived));
    GameObject& on = NewGameObject("On", &root);
    GameObject& underOn = NewGameObject("UnderOn", &on);
    MonoBehaviour* deep = AddScript(underOn, VO2ROD_CLASS(BehaviourTests_Derived));
    GameObject& later = NewGameObject("Later", &root);
    // A breadth-first search would return this script, because Later lies one level nearer the
    // root than UnderOn.
    AddScript(later, VO2ROD_CLASS(BehaviourTests_Derived));

    EXPECT_EQ(deep, Run(InChildren(root, VO2ROD_CLASS(BehaviourTests_Derived), false)));
    EXPECT_EQ(hidden, Run(InChildren(root, VO2ROD_CLASS(BehaviourTests_Derived), true)));
}

TEST_F(ComponentQueryTest, InParentSearchesOnlyActiveObjectsUnlessAskedAndStopsAtTheFirstMatch)
{
    GameObject& top = NewGameObject("Top");
    AddScript(top, VO2ROD_CLASS(BehaviourTests_Base));
    // Two levels above Leaf, so finding it shows that the walk goes on past the first parent.
    MonoBehaviour* topInventory = AddScript(top, VO2ROD_CLASS(BehaviourTests_Inventory));
    GameObject& middle = NewGameObject("Middle", &top);
    // A Derived is a Base too, so a Base search that starts at Leaf or Middle ends here and does
    // not reach the Base on Top.
    MonoBehaviour* onMiddle = AddScript(middle, VO2ROD_CLASS(BehaviourTests_Derived));
    // Inactive itself under active parents. A search without inactive objects passes over it and
    // carries on upwards, so Derived gives Middle's script; with them it gives Leaf's own.
    GameObject& leaf = NewGameObject("Leaf", &middle, false);
    MonoBehaviour* onLeaf = AddScript(leaf, VO2ROD_CLASS(BehaviourTests_Derived));
    GameObject& offTop = NewGameObject("OffTop", nullptr, false);
    AddScript(offTop, VO2ROD_CLASS(BehaviourTests_Base));
    // Active itself under an inactive parent. The start gets no exemption here, unlike the
    // inactive root of a child search: OffLeaf and OffTop both hold a Base and neither is found.
    GameObject& offLeaf = NewGameObject("OffLeaf", &offTop);
    AddScript(offLeaf, VO2ROD_CLASS(BehaviourTests_Base));

    const struct
    {
        GameObject* start;
        ScriptingClassPtr klass;
        bool includeInactive;
        // A plain integer, so that a case can pass a direction outside the two named ones.
        int32_t direction;
        Object* expected;
    } cases[] = {
        {&leaf, VO2ROD_CLASS(BehaviourTests_Derived), false, ComponentQuery::kParents, onMiddle},
        {&leaf, VO2ROD_CLASS(BehaviourTests_Derived), true, ComponentQuery::kParents, onLeaf},
        {&leaf, VO2ROD_CLASS(BehaviourTests_Base), false, ComponentQuery::kParents, onMiddle},
        {&middle, VO2ROD_CLASS(BehaviourTests_Base), false, ComponentQuery::kParents, onMiddle},
        {&leaf, VO2ROD_CLASS(BehaviourTests_Inventory), false, ComponentQuery::kParents, topInventory},
        {&leaf, VO2ROD_CLASS(BehaviourTests_Enemy), true, ComponentQuery::kParents, nullptr},
        {&top, VO2ROD_CLASS(BehaviourTests_Derived), false, ComponentQuery::kParents, nullptr},
        // The whole chain is inactive.
        {&offLeaf, VO2ROD_CLASS(BehaviourTests_Base), false, ComponentQuery::kParents, nullptr},
        // Neither children nor parents.
        {&middle, VO2ROD_CLASS(BehaviourTests_Derived), true, 2, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start->GetName() << " " << scripting_class_get_name(c.klass)
                                        << ", include inactive " << c.includeInactive << ", direction "
                                        << c.direction);
        ComponentQuery query = InParent(*c.start, c.klass, c.includeInactive);
        // Replaces what InParent set. With direction 2 the search finds nothing, although Middle
        // itself holds a Derived.
        query.direction = c.direction;
        EXPECT_EQ(c.expected, Run(query));
    }
}

// What each kind of asked class matches on one game object, in component-list order.
TEST_F(ComponentQueryTest, EachKindOfClassMatchesItsComponentsInListOrder)
{
    GameObject& gameObject = NewGameObject("Player");
    // The transform is made along with the object and so heads the component list.
    Object* transform = gameObject.GetTransformPtr();
    MonoBehaviour* base = AddScript(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    MonoBehaviour* derived = AddScript(gameObject, VO2ROD_CLASS(BehaviourTests_Derived));
    MonoBehaviour* inventory = AddScript(gameObject, VO2ROD_CLASS(BehaviourTests_Inventory));
    // No script, so no managed instance and no wrapper: an engine type still matches it.
    MonoBehaviour* scriptless = AddScript(gameObject, nullptr);
    // The null wrappers expected below depend on this.
    ASSERT_EQ(nullptr, scriptless->GetInstance());

    // The kind decides what can match. MonoBehaviour is of the native kind, so it takes in the
    // behaviour without a script. Base is of the script kind and needs a managed class to compare,
    // so that behaviour drops out. The interface cuts across both and finds the transform as well
    // as the inventory script.
    const struct
    {
        ScriptingClassPtr klass;
        ComponentQueryKind kind;
        // The native matches in list order. Just the first is used below, for single mode and the
        // fast path.
        std::vector<Object*> components;
        // What the array should hold: one element for each match, with null where the match has no
        // wrapper. A match without a wrapper therefore still counts towards the length.
        Objects wrapped;
    } cases[] = {
        {VO2ROD_CLASS(VuruzEngine_Component),
         kComponentQueryNative,
         {transform, base, derived, inventory, scriptless},
         {transform, base, derived, inventory, nullptr}},
        {VO2ROD_CLASS(VuruzEngine_Transform), kComponentQueryNative, {transform}, {transform}},
        {VO2ROD_CLASS(VuruzEngine_MonoBehaviour),
         kComponentQueryNative,
         {base, derived, inventory, scriptless},
         {base, derived, inventory, nullptr}},
        {VO2ROD_CLASS(BehaviourTests_Base), kComponentQueryScript, {base, derived}, {base, derived}},
        {VO2ROD_CLASS(BehaviourTests_Derived), kComponentQueryScript, {derived}, {derived}},
        {VO2ROD_CLASS(System_Collections_IEnumerable),
         kComponentQueryInterface,
         {transform, inventory},
         {transform, inventory}},
        {VO2ROD_CLASS(BehaviourTests_Plain), kComponentQueryScript, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(scripting_class_get_name(c.klass));
        EXPECT_EQ(c.kind, ClassifyComponentQueryType(c.klass).kind);
        ComponentQuery query = Query(gameObject, c.klass);
        query.typedResult = false;
        ScriptingExceptionPtr exception = nullptr;
        ScriptingArray* array = reinterpret_cast<ScriptingArray*>(GetComponentsImplementation(query, &exception));
        ASSERT_EQ(nullptr, exception);
        ASSERT_NE(nullptr, array);
        EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_Component),
                  scripting_class_get_element_class(scripting_object_get_class(&array->object)));
        // Stops on a wrong length, because NativesOf would otherwise read past the end of a
        // shorter array.
        ASSERT_EQ(c.wrapped.size(), static_cast<size_t>(scripting_array_length(array)));
        EXPECT_EQ(c.wrapped, NativesOf(array, c.wrapped.size()));

        // The same search again, now typed: the element class becomes the queried class, even when
        // that is an interface.
        query.typedResult = true;
        array = reinterpret_cast<ScriptingArray*>(GetComponentsImplementation(query, &exception));
        EXPECT_EQ(c.klass, scripting_class_get_element_class(scripting_object_get_class(&array->object)));

        // Single mode and the fast path give the first match, of the native kind without the search.
        query.single = true;
        // Null for Plain, which matches nothing.
        Object* first = c.components.empty() ? nullptr : c.components[0];
        EXPECT_EQ(first, Run(query));
        EXPECT_EQ(first, GetCachedPtrFromScriptingWrapper(
                             GetComponentFastPath(gameObject, scripting_class_get_type_object(c.klass))));
    }
}

// Many matches, on one object and over a subtree, come back whole and in order.
TEST_F(ComponentQueryTest, ManyMatchesComeBackInListOrder)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child", &root);
    Objects expected;
    // The root's thirteen scripts come first and the child's thirteen after them, the order in
    // which a search from the root meets them.
    for (GameObject* gameObject : {&root, &child})
        for (int i = 0; i < 13; ++i)
            expected.push_back(AddScript(*gameObject, VO2ROD_CLASS(BehaviourTests_Base)));
    for (const bool recursive : {false, true})
    {
        ComponentQuery query = Query(root, VO2ROD_CLASS(BehaviourTests_Base));
        query.recursive = recursive;
        query.includeInactive = true;
        // Set in both rounds. Without recursion neither this nor the inactive flag brings the
        // child into the search.
        query.direction = ComponentQuery::kChildren;
        // The recursive round expects all 26 scripts, the other one the root's 13, which are the
        // first half of the expected list.
        const size_t count = recursive ? expected.size() : expected.size() / 2;
        ScriptingExceptionPtr exception = nullptr;
        ScriptingArray* array = reinterpret_cast<ScriptingArray*>(GetComponentsImplementation(query, &exception));
        ASSERT_EQ(nullptr, exception);
        ASSERT_EQ(count, static_cast<size_t>(scripting_array_length(array))) << recursive;
        EXPECT_EQ(Objects(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(count)),
                  NativesOf(array, count))
            << recursive;
    }
}

TEST_F(ComponentQueryTest, FillingAListReusesALongEnoughArrayClearsTheRestAndBumpsTheVersion)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* base = AddScript(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    MonoBehaviour* derived = AddScript(gameObject, VO2ROD_CLASS(BehaviourTests_Derived));
    // The list is filled with a live wrapper, because the clearing of the unused slots could not
    // be seen if they held null from the start.
    ScriptingObjectPtr transformWrapper = GetOrCreateScriptingWrapper(gameObject.GetTransformPtr());
    ASSERT_NE(nullptr, transformWrapper);

    ManagedList<VuruzEngine_Component*>* list = List_New<VuruzEngine_Component*>(5);
    for (int i = 0; i < 5; ++i)
        List_Add(list, reinterpret_cast<VuruzEngine_Component*>(transformWrapper));
    // Read after the five adds, so that the fills below are counted from here.
    const int32_t version = list->_version;
    // Taken once the list is full, to show later that the fills write into this same array.
    ScriptingArray* items = list->_items;

    // As GetComponentsForListInternal asks.
    ComponentQuery query = Query(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    query.includeInactive = true;
    query.typedResult = false;
    // With a result list the matches go into the list and the function itself returns null.
    query.resultList = reinterpret_cast<ScriptingObjectPtr>(list);
    // Filling twice shows that a fill replaces the contents and does not append: the size is 2
    // both times, while the version rises by one with each fill.
    for (int32_t fill = 1; fill <= 2; ++fill)
    {
        ScriptingExceptionPtr exception = nullptr;
        EXPECT_EQ(nullptr, GetComponentsImplementation(query, &exception));
        EXPECT_EQ(nullptr, exception);
        EXPECT_EQ(items, list->_items);
        EXPECT_EQ(2, list->_size);
        EXPECT_EQ(version + fill, list->_version);
        // The extra parentheses keep the commas within the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Objects{base, derived, nullptr, nullptr, nullptr}), NativesOf(list->_items, 5));
        // NativesOf looks through the wrappers. This reads the references themselves, so slots 2
        // to 4 are known to hold no object any more.
        for (int i = 2; i < 5; ++i)
            EXPECT_EQ(nullptr, *static_cast<ScriptingObjectPtr*>(
                                   scripting_array_element_address(list->_items, sizeof(ScriptingObjectPtr), i)));
    }

    // A shorter array is replaced by one of exactly the results' length.
    ManagedList<VuruzEngine_Component*>* small = List_New<VuruzEngine_Component*>(1);
    // Asking for Component gives three matches, the transform and both scripts, which do not fit
    // the array of one.
    query.type = scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Component));
    query.resultList = reinterpret_cast<ScriptingObjectPtr>(small);
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(nullptr, GetComponentsImplementation(query, &exception));
    ASSERT_EQ(3, scripting_array_length(small->_items));
    // The new array needs the list's own element class, Component, because managed code goes on
    // using it as the storage of a List<Component>.
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_Component),
              scripting_class_get_element_class(scripting_object_get_class(&small->_items->object)));
    EXPECT_EQ(3, small->_size);
    // One fill of a new list makes one version step, even when the array is replaced.
    EXPECT_EQ(1, small->_version);
    EXPECT_EQ((Objects{gameObject.GetTransformPtr(), base, derived}), NativesOf(small->_items, 3));
}

TEST_F(ComponentQueryTest, ANullTypeAndAnUnfinishedHierarchyAreManagedExceptionsInTheSlot)
{
    GameObject& root = NewGameObject("Root");
    MonoBehaviour* onRoot = AddScript(root, VO2ROD_CLASS(BehaviourTests_Base));
    GameObject& child = NewGameObject("Child", &root);
    AddScript(child, VO2ROD_CLASS(BehaviourTests_Derived));
    // A transform that loading has linked in before its game object.
    core::string error;
    Transform* loose = static_cast<Transform*>(CreateComponentOfType(&TypeRecords::Transform, &error));
    ASSERT_NE(nullptr, loose) << error.c_str();
    // Linked in at the front, so a search of the children meets it before Child. It has no game
    // object, which is what the search has to notice.
    TransformOf(root).GetChildrenInternal().insert(TransformOf(root).GetChildrenInternal().begin(), loose);

    // Compared character by character with the raised message, so its spelling must stay in step
    // with the text that the search raises.
    const char* const kUnfinished =
        "Accessing game object transform hiearchy before loading of scene has completed. This is not allowed.";
    const struct
    {
        ComponentQuery query;
        const char* exceptionClass;
        const char* message;
        Object* found;
    } cases[] = {
        {InChildren(root, nullptr, true), "System.ArgumentException", "Type cannot be null.", nullptr},
        {Query(root, nullptr), "System.ArgumentException", "Type cannot be null.", nullptr},
        {InChildren(root, VO2ROD_CLASS(BehaviourTests_Derived), true), "System.InvalidOperationException", kUnfinished,
         nullptr},
        // A single search that matches before it meets the transform never sees it.
        {InChildren(root, VO2ROD_CLASS(BehaviourTests_Base), true), nullptr, nullptr, onRoot},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message != nullptr ? c.message : "found");
        // A fresh slot for each case, so an exception from one case cannot be taken for the next
        // one's.
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = GetComponentsImplementation(c.query, &exception);
        EXPECT_EQ(c.found, GetCachedPtrFromScriptingWrapper(result));
        // A case without an exception class is one that succeeds, and its slot has to stay null.
        if (c.exceptionClass == nullptr)
        {
            EXPECT_EQ(nullptr, exception);
            continue;
        }
        ASSERT_NE(nullptr, exception);
        EXPECT_EQ(c.exceptionClass, ClassName(exception));
        EXPECT_EQ(c.message, Message(exception));
    }

    // A list is left alone when the search fails.
    ManagedList<VuruzEngine_Component*>* list = List_New<VuruzEngine_Component*>(0);
    // Not a single query, so it has to go through the children to collect its matches and runs
    // into the loose transform there.
    ComponentQuery query = Query(root, VO2ROD_CLASS(BehaviourTests_Derived));
    query.recursive = true;
    query.resultList = reinterpret_cast<ScriptingObjectPtr>(list);
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(nullptr, GetComponentsImplementation(query, &exception));
    EXPECT_NE(nullptr, exception);
    EXPECT_EQ(0, list->_size);
    EXPECT_EQ(0, list->_version);

    // Unlinked before TearDown, so that Root is not destroyed with a child that has no game
    // object. The loose transform is not in the fixture's record and therefore needs its own
    // destruction.
    TransformOf(root).GetChildrenInternal().erase(TransformOf(root).GetChildrenInternal().begin());
    DestroyObjectChecked(loose, false);
}

// GetComponentFastPath takes no exception slot, so each case goes through an invocation of the
// managed FastPath method, and the invocation reports what was raised.
TEST_F(ComponentQueryTest, TheFastPathRaisesANullTypeIntoTheManagedCaller)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* base = AddScript(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    s_FastPathTarget = &gameObject;
    const struct
    {
        ScriptingClassPtr klass;
        Object* expected;
        const char* message;
    } cases[] = {
        {nullptr, nullptr, "Type cannot be null."},
        {VO2ROD_CLASS(BehaviourTests_Base), base, nullptr},
        {VO2ROD_CLASS(VuruzEngine_Transform), gameObject.GetTransformPtr(), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.klass != nullptr ? scripting_class_get_name(c.klass) : "null");
        ScriptingInvocation invocation(VO2ROD_CLASS(QueryTests_Calls), "FastPath");
        invocation.AddObject(c.klass != nullptr ? scripting_class_get_type_object(c.klass) : nullptr);
        // The null case raises on purpose and should leave nothing in the log.
        invocation.SetLogException(false);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        // An invocation that ended in an exception yields no component, so the null case expects
        // null here as well.
        EXPECT_EQ(c.expected, GetCachedPtrFromScriptingWrapper(result));
        if (c.message == nullptr)
        {
            EXPECT_EQ(nullptr, exception);
            continue;
        }
        ASSERT_NE(nullptr, exception);
        EXPECT_EQ("System.ArgumentException", ClassName(exception));
        EXPECT_EQ(c.message, Message(exception));
    }
}

// The engine component of the interface queries: a transform enumerates its children.
TEST_F(ComponentQueryTest, AManagedTransformEnumeratesItsChildrenThroughItsCalls)
{
    // Both names are registered before the enumerator is first used, because its managed code
    // reaches the native children through these calls.
    scripting_add_internal_call("VuruzEngine.Transform::get_childCount",
                                reinterpret_cast<const void*>(&TransformCall_get_childCount));
    scripting_add_internal_call("VuruzEngine.Transform::GetChild", reinterpret_cast<const void*>(&TransformCall_GetChild));
    GameObject& root = NewGameObject("Root");
    GameObject& first = NewGameObject("First", &root);
    GameObject& second = NewGameObject("Second", &root);
    ScriptingObjectPtr transform = GetOrCreateScriptingWrapper(root.GetTransformPtr());
    ASSERT_NE(nullptr, transform);

    // Looks the method up on the interface and then takes the object's own implementation, because
    // the interface method has no body to run. It suits methods without parameters: the count is 0
    // and no arguments are passed.
    auto call = [](ScriptingObjectPtr self, ScriptingClassPtr declaring, const char* name)
    {
        ScriptingMethodPtr method = scripting_object_get_virtual_method(
            self, scripting_class_get_method_from_name(declaring, name, 0));
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = scripting_method_invoke(method, self, nullptr, &exception);
        EXPECT_EQ(nullptr, exception);
        return result;
    };
    ScriptingObjectPtr enumerator = call(transform, VO2ROD_CLASS(System_Collections_IEnumerable), "GetEnumerator");
    ASSERT_NE(nullptr, enumerator);
    ScriptingClassPtr iEnumerator = VO2ROD_CLASS(System_Collections_IEnumerator);
    // The second pass shows that Reset puts the enumerator back before the first child.
    for (int pass = 0; pass < 2; ++pass)
    {
        Objects children;
        for (;;)
        {
            ScriptingObjectPtr moved = call(enumerator, iEnumerator, "MoveNext");
            // MoveNext returns a boxed bool. A null result, such as a failed call leaves, ends the
            // loop as well, so a failure cannot make it endless.
            if (moved == nullptr || !*static_cast<bool*>(scripting_object_unbox(moved)))
                break;
            // Read after a successful MoveNext, when the enumerator stands on a child.
            children.push_back(GetCachedPtrFromScriptingWrapper(call(enumerator, iEnumerator, "get_Current")));
        }
        EXPECT_EQ((Objects{first.GetTransformPtr(), second.GetTransformPtr()}), children);
        call(enumerator, iEnumerator, "Reset");
    }
}
} // namespace
