/*
 * Drives the game object and component internal calls as managed code would, with wrappers, type
 * objects, managed strings and arrays, and checks results, raised exceptions and log records. A
 * typical test builds objects through the fixture, wraps them, calls a binding, then turns the
 * returned wrappers back into native pointers to compare. The tests share global state: the tag
 * manager in the manager context, the behaviour call hook and the fast path slot. Tests that
 * change one of these put it back themselves. The tag searches also need the manager that the
 * fixture installs before the test body runs.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCalls/ComponentFastPathSlot.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"

// The list GetComponentsInternal fills: List<Component>.
VO2ROD_MANAGED_TYPE(VuruzEngine_Component*, "VuruzEngine.Component", VuruzEngine_Component);

namespace
{
// The bindings take a type object where the tests name a class, so the conversion is kept in one
// place.
ScriptingObjectPtr TypeOf(ScriptingClassPtr klass)
{
    return scripting_class_get_type_object(klass);
}

// Failed look-ups pass through here too and are expected to come out null. A comparison with
// nullptr therefore does not tell a null wrapper from a wrapper whose cached native pointer is
// empty.
Object* NativeOf(ScriptingObjectPtr wrapper)
{
    return GetCachedPtrFromScriptingWrapper(wrapper);
}

// Adds a tag manager to the behaviour fixture. The manager lives for one test, so tags do not
// carry over from one test to the next.
class GameObjectBindingsTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // A fatal assertion in the base set-up only leaves that function. Without this check the
        // code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        m_Tags = static_cast<TagManager*>(
            Produce(&TypeRecords::TagManager, &TypeRecords::TagManager, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Tags);
        // The tag tests rest on the names present after this reset: Player has to resolve to tag
        // 6, Untagged and Finish have to be defined, and Nobody must not be.
        m_Tags->ResetFields();
        // Installed only after the reset, so no look-up through the context meets a manager whose
        // fields are not set yet.
        SetManagerPtrInContext(ManagerContext::kTagManager, m_Tags);
    }
    void TearDown() override
    {
        // The base is torn down while the tag manager is still installed, which mirrors the order
        // of the set-up.
        BehaviourFixture::TearDown();
        // Cleared before the delete, so the context does not hold a pointer to a destroyed
        // manager.
        SetManagerPtrInContext(ManagerContext::kTagManager, nullptr);
        DeleteObject(m_Tags);
    }

    // Repeated calls for one object give the same wrapper, which is what allows the tests to
    // compare wrappers by address.
    ScriptingObjectPtr Wrap(GameObject& gameObject) { return GetOrCreateScriptingWrapper(&gameObject); }

    // Null until SetUp has produced the manager. A test that empties the context slot restores it
    // from this pointer.
    TagManager* m_Tags = nullptr;
};

TEST_F(GameObjectBindingsTest, AddingMonoBehaviourItselfIsRefusedWithTheExactError)
{
    GameObject& gameObject = NewGameObject("Host");
    CapturedLogRecords log;
    // The refusal is reported by a null result and a log record; the call is not expected to
    // raise.
    EXPECT_EQ(nullptr, InternalCalls::GameObject_Internal_AddComponentWithType(
                           Wrap(gameObject), TypeOf(VO2ROD_CLASS(VuruzEngine_MonoBehaviour))));
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("AddComponent with MonoBehaviour is not allowed. Create a class that derives from MonoBehaviour and add "
              "it instead.",
              log.Records()[0].message);
    // This refusal is logged as an error, while the invalid types in the next test are logged as
    // scripting warnings.
    EXPECT_EQ(kLogModeError, log.Records()[0].mode);
    // The Transform already counts as one component, so a count of 1 means that nothing was added.
    EXPECT_EQ(1u, gameObject.GetComponentCount());
}

TEST_F(GameObjectBindingsTest, AddingAComponentByTypeFollowsTheClassKind)
{
    GameObject& gameObject = NewGameObject("Host");
    const struct
    {
        const char* what;
        ScriptingObjectPtr type;
        bool added;
        // Holds a text to match exactly, an empty string where any non-empty text will do, or null
        // for the case that succeeds and logs nothing.
        const char* message;
        int32_t mode;
    } cases[] = {
        {"no type", nullptr, false, "AddComponent asking for invalid type", kLogModeScriptingWarning},
        {"not an engine type", TypeOf(VO2ROD_CLASS(System_String)), false,
         "AddComponent asking for \"String\" which is not a Vuruz engine type.", kLogModeScriptingWarning},
        {"a script", TypeOf(VO2ROD_CLASS(BehaviourTests_Base)), true, nullptr, 0},
        {"a refused engine type", TypeOf(VO2ROD_CLASS(VuruzEngine_Transform)), false, "", kLogModeLog},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CapturedLogRecords log;
        // Read again for each case because all cases share one game object. The counts run 1, 1, 1
        // and then 2, since the third case adds a script that stays.
        const size_t before = gameObject.GetComponentCount();
        ScriptingObjectPtr added = InternalCalls::GameObject_Internal_AddComponentWithType(Wrap(gameObject), c.type);
        EXPECT_EQ(c.added, added != nullptr);
        EXPECT_EQ(before + (c.added ? 1 : 0), gameObject.GetComponentCount());
        if (c.added)
        {
            // A new component goes to the end, so the old count is its index. With only the
            // Transform present, before is 1 and the script is found at index 1.
            EXPECT_EQ(&gameObject.GetComponentAtIndex(before), NativeOf(added));
            EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Base), scripting_object_get_class(added));
            EXPECT_TRUE(log.Records().empty()) << (log.Records().empty() ? "" : log.Records()[0].message);
            // Leaves before the message checks, because the message of this case is null and the
            // code below reads its first character.
            continue;
        }
        // Fatal, because the lines below index the first record and would read past the end of an
        // empty list.
        ASSERT_EQ(1u, log.Records().size());
        // The add rules word their own refusals; the binding only posts them.
        if (c.message[0] != '\0')
            EXPECT_EQ(c.message, log.Records()[0].message);
        else
            EXPECT_NE("", log.Records()[0].message);
        EXPECT_EQ(c.mode, log.Records()[0].mode);
        // The record is tied to the game object that was asked, even when the type argument is
        // null.
        EXPECT_EQ(gameObject.GetInstanceID(), log.Records()[0].instanceID);
    }
}

TEST_F(GameObjectBindingsTest, TagSearchesRaiseForEmptyAndUnknownNamesAndFindActiveTaggedObjects)
{
    // A null tag and an empty one raise the same argument exception with the same text. A name
    // that is well formed but undefined raises a different class and is quoted in the message.
    const struct
    {
        ScriptingStringPtr tag;
        const char* exceptionClass;
        const char* message;
    } failures[] = {
        {scripting_string_new(""), "System.ArgumentException", "Tag: tag name is null or empty."},
        {nullptr, "System.ArgumentException", "Tag: tag name is null or empty."},
        {scripting_string_new("Nobody"), "VuruzEngine.VuruzException", "Tag: Nobody is not defined."},
    };
    for (const auto& c : failures)
    {
        SCOPED_TRACE(c.message);
        RaisedException exception = RaisedBy([&] { InternalCalls::GameObject_FindGameObjectsWithTag(c.tag); });
        // Fatal, since the class and message of an exception that was not raised would say
        // nothing.
        ASSERT_TRUE(exception.Raised());
        EXPECT_EQ(c.exceptionClass, exception.klass);
        EXPECT_EQ(c.message, exception.message);
    }

    GameObject& first = NewGameObject("First");
    GameObject& hidden = NewGameObject("Hidden");
    GameObject& second = NewGameObject("Second");
    for (GameObject* gameObject : {&first, &hidden, &second})
    {
        // Tag 6 is the number that the name Player stands for in the search below. The internal
        // setter is followed by the membership update, so that the active lists take the new tag
        // into account before anything is searched.
        gameObject->SetTagInternal(6);
        gameObject->UpdateActiveListMembership();
    }
    // Hidden carries the tag too and sits between the other two in creation order. Leaving it out
    // shows that inactive objects are skipped and that the rest keep their order.
    hidden.SetActive(false);
    ScriptingArrayPtr found = InternalCalls::GameObject_FindGameObjectsWithTag(scripting_string_new("Player"));
    ASSERT_NE(nullptr, found);
    // The array is typed as GameObject, not as a plain object array, so managed code can use it as
    // GameObject[].
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_GameObject),
              scripting_class_get_element_class(scripting_object_get_class(&found->object)));
    ASSERT_EQ(2, scripting_array_length(found));
    // The 8 is the element size in bytes, one 64-bit reference, and the last argument is the
    // index.
    EXPECT_EQ(Wrap(first), *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(found, 8, 0)));
    EXPECT_EQ(Wrap(second), *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(found, 8, 1)));

    // A defined tag that no object carries gives an empty array, neither null nor an exception.
    ScriptingArrayPtr none = InternalCalls::GameObject_FindGameObjectsWithTag(scripting_string_new("Finish"));
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, scripting_array_length(none));
}

TEST_F(GameObjectBindingsTest, UntaggedFindsEveryActiveObjectWithoutATag)
{
    GameObject& first = NewGameObject("First");
    GameObject& tagged = NewGameObject("Tagged");
    GameObject& second = NewGameObject("Second");
    // Created inactive, so it has no tag but still must not be found.
    GameObject& hidden = NewGameObject("Hidden", false);
    GameObject& third = NewGameObject("Third");
    // Gives this object a real tag, which has to take it out of the untagged result.
    tagged.SetTagInternal(6);
    tagged.UpdateActiveListMembership();
    (void)hidden;
    // Five objects exist. One is tagged and one is inactive, which leaves first, second and third.
    ScriptingArrayPtr found = InternalCalls::GameObject_FindGameObjectsWithTag(scripting_string_new("Untagged"));
    ASSERT_NE(nullptr, found);
    // Collected into a vector so that one comparison covers the number, the identity and the order
    // of the results.
    std::vector<ScriptingObjectPtr> wrappers;
    for (int64_t i = 0; i < scripting_array_length(found); ++i)
        wrappers.push_back(*static_cast<ScriptingObjectPtr*>(scripting_array_element_address(found, 8, i)));
    EXPECT_EQ((std::vector<ScriptingObjectPtr>{Wrap(first), Wrap(second), Wrap(third)}), wrappers);
}

TEST_F(GameObjectBindingsTest, ATagSearchWithoutTagManagerRaisesAndReadsNothing)
{
    NewGameObject("Anyone");
    SetManagerPtrInContext(ManagerContext::kTagManager, nullptr);
    RaisedException exception =
        RaisedBy([&] { InternalCalls::GameObject_FindGameObjectsWithTag(scripting_string_new("Player")); });
    // Restored before any assertion, because a fatal failure returns at once and would leave the
    // context without its manager.
    SetManagerPtrInContext(ManagerContext::kTagManager, m_Tags);
    ASSERT_TRUE(exception.Raised());
    EXPECT_EQ("VuruzEngine.VuruzException", exception.klass);
    EXPECT_EQ("Tag: Player cannot be looked up before the tag manager is loaded.", exception.message);
    // An empty name is still the argument's fault first.
    SetManagerPtrInContext(ManagerContext::kTagManager, nullptr);
    RaisedException empty =
        RaisedBy([&] { InternalCalls::GameObject_FindGameObjectsWithTag(scripting_string_new("")); });
    // Both conditions fail in this call, the empty name and the missing manager, and the class
    // checked next shows which of them is tested first.
    SetManagerPtrInContext(ManagerContext::kTagManager, m_Tags);
    EXPECT_EQ("System.ArgumentException", empty.klass);
}

TEST_F(GameObjectBindingsTest, FindByPathGivesTheGameObjectOrNull)
{
    GameObject& root = NewGameObject("Level");
    GameObject& child = NewGameObject("Door");
    static_cast<Transform*>(child.GetTransformPtr())->SetParent(static_cast<Transform*>(root.GetTransformPtr()), false);
    // A leading slash ties the path to a root object, so /Level is found while /Door is not,
    // because Door is a child of Level. A path whose last part is missing gives nothing, even
    // though its first part exists.
    const struct
    {
        const char* path;
        GameObject* expected;
    } cases[] = {
        {"Level/Door", &child}, {"/Level", &root}, {"/Door", nullptr}, {"Level/Window", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        ScriptingObjectPtr found = InternalCalls::GameObject_Find(scripting_string_new(c.path));
        // Compares wrappers and not native pointers, so the call has to hand out the object's
        // existing wrapper.
        EXPECT_EQ(c.expected != nullptr ? Wrap(*c.expected) : nullptr, found);
    }
    // A null path is treated as no match and does not raise.
    EXPECT_EQ(nullptr, InternalCalls::GameObject_Find(nullptr));
}

TEST_F(GameObjectBindingsTest, ComponentsIntoAListReturnNullAndLeaveTheMatchesInTheList)
{
    GameObject& gameObject = NewGameObject("Team");
    MonoBehaviour* base = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    MonoBehaviour* derived = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Derived));
    ManagedList<VuruzEngine_Component*>* list = List_New<VuruzEngine_Component*>(0);
    // The binding takes the list as a plain object reference. The typed pointer is kept to read
    // _size and _items after the call.
    ScriptingObjectPtr listObject = reinterpret_cast<ScriptingObjectPtr>(list);

    // The four numbers are the typed, recursive, includeInactive and reverse flags. Asking for the
    // base class also matches the derived script, so two components are expected, in the order in
    // which they were loaded.
    EXPECT_EQ(nullptr, InternalCalls::GameObject_GetComponentsInternal(
                           Wrap(gameObject), TypeOf(VO2ROD_CLASS(BehaviourTests_Base)), 1, 0, 1, 0, listObject));
    // The count is taken from _size because the backing array of a list can be longer than the
    // number of items in it.
    ASSERT_EQ(2, list->_size);
    EXPECT_EQ(base, NativeOf(*static_cast<ScriptingObjectPtr*>(scripting_array_element_address(list->_items, 8, 0))));
    EXPECT_EQ(derived,
              NativeOf(*static_cast<ScriptingObjectPtr*>(scripting_array_element_address(list->_items, 8, 1))));

    // The component form fills the list from its owner.
    InternalCalls::Component_GetComponentsForListInternal(GetOrCreateScriptingWrapper(derived),
                                                          TypeOf(VO2ROD_CLASS(VuruzEngine_Transform)), listObject);
    // The list held two scripts before this call and holds one item after it, so a fill replaces
    // the old contents and does not append to them.
    ASSERT_EQ(1, list->_size);
    EXPECT_EQ(gameObject.GetTransformPtr(),
              NativeOf(*static_cast<ScriptingObjectPtr*>(scripting_array_element_address(list->_items, 8, 0))));

    // Without a list: a new array of every match.
    ScriptingArrayPtr array = InternalCalls::GameObject_GetComponentsInternal(
        Wrap(gameObject), TypeOf(VO2ROD_CLASS(VuruzEngine_Component)), 0, 0, 1, 0, nullptr);
    ASSERT_NE(nullptr, array);
    // The Transform and the two scripts, as all three derive from Component.
    EXPECT_EQ(3, scripting_array_length(array));
}

TEST_F(GameObjectBindingsTest, TheLookUpsPassTheirScopeAndActivityFlagsToTheQuery)
{
    // root (script a) > child > grandchild (inactive, script c)
    GameObject& root = NewGameObject("Root");
    // Has no script of its own, so whatever a look-up from here returns must have come from above
    // or below.
    GameObject& child = NewGameObject("Child");
    GameObject& grandchild = NewGameObject("Grandchild");
    static_cast<Transform*>(child.GetTransformPtr())->SetParent(static_cast<Transform*>(root.GetTransformPtr()), false);
    static_cast<Transform*>(grandchild.GetTransformPtr())
        ->SetParent(static_cast<Transform*>(child.GetTransformPtr()), false);
    MonoBehaviour* a = Load(root, VO2ROD_CLASS(BehaviourTests_Base));
    MonoBehaviour* c = Load(grandchild, VO2ROD_CLASS(BehaviourTests_Base));
    // Deactivated after its script was loaded, so the component exists and only the activity flag
    // decides whether it is found.
    grandchild.SetActive(false);
    ScriptingObjectPtr base = TypeOf(VO2ROD_CLASS(BehaviourTests_Base));

    const struct
    {
        const char* call;
        // Filled in while the table is built, so all six calls have already run when the loop
        // starts comparing.
        ScriptingObjectPtr result;
        Object* expected;
    } singles[] = {
        {"GetComponent on the root", InternalCalls::GameObject_GetComponent(Wrap(root), base), a},
        {"GetComponent on the child", InternalCalls::GameObject_GetComponent(Wrap(child), base), nullptr},
        {"InChildren, active only", InternalCalls::GameObject_GetComponentInChildren(Wrap(child), base, 0), nullptr},
        {"InChildren, inactive too", InternalCalls::GameObject_GetComponentInChildren(Wrap(child), base, 1), c},
        {"InParent of the child", InternalCalls::GameObject_GetComponentInParent(Wrap(child), base), a},
        {"InParent of the inactive grandchild", InternalCalls::GameObject_GetComponentInParent(Wrap(grandchild), base),
         a},
    };
    // The inactive grandchild holds script c itself, yet its parent look-up gives a. The look-up
    // takes no inactive flag, skips the component on the inactive start object and goes on up to
    // the root.
    for (const auto& single : singles)
    {
        SCOPED_TRACE(single.call);
        EXPECT_EQ(single.expected, NativeOf(single.result));
    }

    const struct
    {
        const char* call;
        GameObject* start;
        ScriptingBool recursive;
        ScriptingBool includeInactive;
        // When set, the walk goes from the start object up through its parents, nearest first.
        // From the grandchild it yields c and then a, while the downward walk from the root yields
        // a and then c.
        ScriptingBool reverse;
        std::vector<Object*> expected;
    } lists[] = {
        {"the object only", &root, 0, 1, 0, {a}},       {"down, active only", &root, 1, 0, 0, {a}},
        {"down, inactive too", &root, 1, 1, 0, {a, c}}, {"up from the grandchild", &grandchild, 1, 1, 1, {c, a}},
        {"up, active only", &grandchild, 1, 0, 1, {a}},
    };
    for (const auto& list : lists)
    {
        SCOPED_TRACE(list.call);
        ScriptingArrayPtr array = InternalCalls::GameObject_GetComponentsInternal(
            Wrap(*list.start), base, 1, list.recursive, list.includeInactive, list.reverse, nullptr);
        ASSERT_NE(nullptr, array);
        // With the typed flag the array has the element class that was asked for.
        EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Base),
                  scripting_class_get_element_class(scripting_object_get_class(&array->object)));
        std::vector<Object*> found;
        for (int64_t i = 0; i < scripting_array_length(array); ++i)
            found.push_back(NativeOf(*static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, 8, i))));
        EXPECT_EQ(list.expected, found);
    }
    // Without the typed flag the array is of Component.
    ScriptingArrayPtr untyped = InternalCalls::GameObject_GetComponentsInternal(Wrap(root), base, 0, 0, 1, 0, nullptr);
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_Component),
              scripting_class_get_element_class(scripting_object_get_class(&untyped->object)));
}

TEST_F(GameObjectBindingsTest, MessagesReachTheScriptsOfTheOwnerAndABroadcastItsChildrenToo)
{
    GameObject& parent = NewGameObject("Parent");
    GameObject& child = NewGameObject("Child");
    static_cast<Transform*>(child.GetTransformPtr())
        ->SetParent(static_cast<Transform*>(parent.GetTransformPtr()), false);
    MonoBehaviour* parentScript = Load(parent, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    MonoBehaviour* childScript = Load(child, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    // Static, so that the hook below can reach it without capturing anything. It outlives the test
    // and therefore has to be cleared before each use.
    static std::vector<Object*> s_Receivers;
    SetBehaviourCallHook(
        [](const char* message, ScriptingObject* self)
        {
            // The scripts may get other callbacks as well; only the message sent by this test
            // counts.
            if (std::string(message) == "Main")
                s_Receivers.push_back(GetCachedPtrFromScriptingWrapper(self));
        });
    ScriptingStringPtr name = scripting_string_new("Main");
    const struct
    {
        const char* call;
        std::function<void()> send;
        // In the order of delivery: a broadcast has to reach the parent before the child.
        std::vector<Object*> receivers;
    } cases[] = {
        {"GameObject.SendMessage",
         [&] { InternalCalls::GameObject_SendMessage(Wrap(parent), name, nullptr, 0); },
         {parentScript}},
        {"Component.SendMessage",
         [&] {
             // Sent through the Transform, which is no script itself, to show that a component
             // passes the message on to the scripts of its owner.
             InternalCalls::Component_SendMessage(GetOrCreateScriptingWrapper(child.GetTransformPtr()), name, nullptr,
                                                  1);
         },
         {childScript}},
        {"BroadcastMessage",
         [&] { InternalCalls::GameObject_BroadcastMessage(Wrap(parent), name, nullptr, 1); },
         {parentScript, childScript}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        s_Receivers.clear();
        c.send();
        EXPECT_EQ(c.receivers, s_Receivers);
    }
    // Removed so that script calls in later tests do not end up in this lambda.
    SetBehaviourCallHook(nullptr);
}

TEST_F(GameObjectBindingsTest, TheFastPathWritesOnlyIntoTheEngineSlot)
{
    GameObject& gameObject = NewGameObject("Fast");
    MonoBehaviour* script = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    ScriptingObjectPtr self = Wrap(gameObject);
    ScriptingObjectPtr component = GetOrCreateScriptingWrapper(script);
    // A recognisable non-null value and not a real wrapper. Finding it afterwards means that the
    // place was not written.
    ScriptingObjectPtr sentinel = reinterpret_cast<ScriptingObjectPtr>(&gameObject);
    const struct
    {
        const char* form;
        // Takes the type to look for and the address to which the result is to be written.
        std::function<void(ScriptingObjectPtr, intptr_t)> call;
    } forms[] = {
        {"GameObject",
         [&](ScriptingObjectPtr type, intptr_t at) { InternalCalls::GameObject_GetComponentFastPath(self, type, at); }},
        {"Component", [&](ScriptingObjectPtr type, intptr_t at)
         { InternalCalls::Component_GetComponentFastPath(component, type, at); }},
    };
    // Hits and misses alternate, so a result left over from one look-up would show in the next.
    // The derived class is a miss because the only script present is of its base class.
    const struct
    {
        ScriptingClassPtr klass;
        Object* expected;
    } lookups[] = {
        {VO2ROD_CLASS(VuruzEngine_Transform), gameObject.GetTransformPtr()},
        {VO2ROD_CLASS(BehaviourTests_Derived), nullptr},
        {VO2ROD_CLASS(BehaviourTests_Base), script},
        {VO2ROD_CLASS(BehaviourTests_Enemy), nullptr},
    };
    for (const auto& form : forms)
    {
        for (const auto& lookup : lookups)
        {
            SCOPED_TRACE(testing::Message() << form.form << " " << scripting_class_get_name(lookup.klass));
            // Filled in advance so that a miss has to write null; a call that left the slot alone
            // would be noticed.
            t_ComponentFastPathSlot.result = sentinel;
            form.call(TypeOf(lookup.klass), GetComponentFastPathSlotAddress());
            EXPECT_EQ(lookup.expected, NativeOf(TakeComponentFastPathResult()));
        }

        // A result field of the caller's own, as the address arithmetic would have it: never written.
        SCOPED_TRACE(form.form);
        // The address of the second element is passed, so a write to that address or to the
        // element just before it would show.
        ScriptingObjectPtr foreign[2] = {sentinel, sentinel};
        t_ComponentFastPathSlot.result = sentinel;
        RaisedException exception = RaisedBy(
            [&] { form.call(TypeOf(VO2ROD_CLASS(VuruzEngine_Transform)), reinterpret_cast<intptr_t>(&foreign[1])); });
        ASSERT_TRUE(exception.Raised());
        EXPECT_EQ("System.ArgumentException", exception.klass);
        EXPECT_EQ(sentinel, foreign[0]);
        EXPECT_EQ(sentinel, foreign[1]);
        EXPECT_EQ(sentinel, t_ComponentFastPathSlot.result);
        // A zero address is refused with an exception too and is not taken to mean the engine
        // slot.
        EXPECT_TRUE(RaisedBy([&] { form.call(TypeOf(VO2ROD_CLASS(VuruzEngine_Transform)), 0); }).Raised());
        // The sentinel is no managed object, so it must not stay in the slot for the next form or
        // a later test.
        t_ComponentFastPathSlot.result = nullptr;
    }
}

TEST_F(GameObjectBindingsTest, ALayerOutsideZeroToThirtyOneIsRefusedWithTheError)
{
    GameObject& gameObject = NewGameObject("Layered");
    ScriptingObjectPtr self = Wrap(gameObject);
    // 31 is the highest layer allowed, and it is also the value that each refused call below has
    // to leave in place.
    InternalCalls::GameObject_set_layer(self, 31);
    EXPECT_EQ(31, InternalCalls::GameObject_get_layer(self));
    // 32 and -1 lie just outside the range. If the value were cut to five bits, 32 would become 0
    // and 1000 would become 8, which the read-back would show; -1 would become 31, which only the
    // log check would show.
    for (int32_t layer : {32, -1, 1000})
    {
        SCOPED_TRACE(layer);
        // Made anew for each value, so the expected count of one record covers a single call.
        CapturedLogRecords log;
        InternalCalls::GameObject_set_layer(self, layer);
        EXPECT_EQ(31, InternalCalls::GameObject_get_layer(self));
        ASSERT_EQ(1u, log.Records().size());
        EXPECT_EQ("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                  log.Records()[0].message);
        EXPECT_EQ(kLogModeError, log.Records()[0].mode);
    }
}

TEST_F(GameObjectBindingsTest, ActivityReadsTheOwnFlagAndTheHierarchy)
{
    GameObject& parent = NewGameObject("Parent");
    GameObject& child = NewGameObject("Child");
    static_cast<Transform*>(child.GetTransformPtr())
        ->SetParent(static_cast<Transform*>(parent.GetTransformPtr()), false);
    InternalCalls::GameObject_SetActive(Wrap(parent), 0);
    EXPECT_EQ(0, InternalCalls::GameObject_get_activeSelf(Wrap(parent)));
    // Switching the parent off leaves the child's own flag alone and changes only its state in the
    // hierarchy.
    EXPECT_EQ(1, InternalCalls::GameObject_get_activeSelf(Wrap(child)));
    EXPECT_EQ(0, InternalCalls::GameObject_get_activeInHierarchy(Wrap(child)));
    // Any non-zero value counts as true: 7 goes in and the getter gives back exactly 1.
    InternalCalls::GameObject_SetActive(Wrap(parent), 7);
    EXPECT_EQ(1, InternalCalls::GameObject_get_activeInHierarchy(Wrap(child)));
}

TEST_F(GameObjectBindingsTest, CreatingAGameObjectBindsTheManagedObjectAndNamesANullNameByDefault)
{
    const struct
    {
        ScriptingStringPtr name;
        // Only a null name gets the default. An empty string is a name of its own and is kept.
        const char* expected;
    } cases[] = {
        {nullptr, "New Game Object"}, {scripting_string_new("Named"), "Named"}, {scripting_string_new(""), ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Allocates the managed object only; the native game object does not exist until the next
        // call binds one to it.
        ScriptingObjectPtr managed = scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject));
        InternalCalls::GameObject_Internal_CreateGameObject(managed, c.name);
        GameObject* created = static_cast<GameObject*>(NativeOf(managed));
        ASSERT_NE(nullptr, created);
        // This object did not come from NewGameObject, so its id is entered in the fixture's list
        // by hand.
        m_GameObjects.push_back(created->GetInstanceID());
        EXPECT_STREQ(c.expected, created->GetName());
        // Checks the link in the other direction: the native object has to lead back to this
        // managed object and not to a second wrapper.
        EXPECT_EQ(managed, Wrap(*created));
        EXPECT_EQ(NativeOf(InternalCalls::GameObject_get_transform(managed)), created->GetTransformPtr());
    }
}

TEST_F(GameObjectBindingsTest, TheSceneOfAGameObjectWithoutASceneManagerIsZero)
{
    GameObject& gameObject = NewGameObject("Sceneless");
    // Starts as a non-zero value, so that a call which wrote nothing could not pass for a handle
    // of zero.
    int32_t handle = 77;
    InternalCalls::GameObject_get_scene_Injected(Wrap(gameObject), &handle);
    EXPECT_EQ(0, handle);
}

TEST_F(GameObjectBindingsTest, AComponentWithoutAGameObjectHasNoTransformAndAnEmptyFastPath)
{
    core::string error;
    Vuruz::Component* loose = CreateComponentOfType(&TypeRecords::MonoBehaviour, &error);
    ASSERT_NE(nullptr, loose) << error.c_str();
    // The component needs a script class before it can have a wrapper of that class. Nothing else
    // attaches one, as no game object loaded it.
    SetScriptFromClass(static_cast<MonoBehaviour*>(loose)->GetManagedReference(), *loose,
                       VO2ROD_CLASS(BehaviourTests_Base), nullptr);
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(loose);
    ASSERT_NE(nullptr, wrapper);

    // The two accessors differ here: the missing game object is reported as null, while the
    // missing transform raises.
    EXPECT_EQ(nullptr, InternalCalls::Component_get_gameObject(wrapper));
    RaisedException exception = RaisedBy([&] { InternalCalls::Component_get_transform(wrapper); });
    ASSERT_TRUE(exception.Raised());
    EXPECT_EQ("VuruzEngine.VuruzException", exception.klass);
    EXPECT_EQ("The component is not attached to any game object!", exception.message);

    // Filled with a valid wrapper, so that a result from an earlier call would be seen if the
    // failing call left it behind.
    t_ComponentFastPathSlot.result = wrapper;
    exception = RaisedBy(
        [&]
        {
            InternalCalls::Component_GetComponentFastPath(wrapper, TypeOf(VO2ROD_CLASS(VuruzEngine_Transform)),
                                                          GetComponentFastPathSlotAddress());
        });
    ASSERT_TRUE(exception.Raised());
    EXPECT_EQ("System.NullReferenceException", exception.klass);
    EXPECT_EQ("", exception.message);
    // This failure empties the slot, whereas the refusal of a foreign address leaves the slot as
    // it was.
    EXPECT_EQ(nullptr, TakeComponentFastPathResult());
    // No game object owns this component, so the test has to destroy it itself.
    DestroyObjectChecked(loose, false);
}
} // namespace
