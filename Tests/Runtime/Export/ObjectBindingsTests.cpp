/*
 * Exercises the bindings behind VuruzEngine.Object: names, text form, instance ids, hide flags,
 * cloning, destruction, lookup by type and keeping objects across loads. Objects are created
 * natively through the fixture, handed to the calls as wrappers, and then inspected on the native
 * side. A recurring case is the wrapper that has outlived its native object, whose cached pointer
 * is null; instance calls refuse it, while text conversion and destruction accept it. RaisedBy
 * turns a raised managed exception into a value the tests can compare.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/SceneManager/SceneManagerHooks.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"

namespace
{
// Copies the characters into a std::string before the temporary conversion result goes away.
// Building it from c_str() means the text ends at the first zero character.
std::string Text(ScriptingStringPtr string)
{
    return ScriptingStringToCppString(string).c_str();
}

class ObjectBindingsTest : public BehaviourFixture
{
protected:
    // A wrapper whose native game object has been destroyed.
    ScriptingObjectPtr DestroyedWrapper(const char* name = "Gone")
    {
        GameObject& gameObject = NewGameObject(name);
        // The wrapper must be created while the object is alive; after the destruction there would
        // be no native object to make one from.
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&gameObject);
        DestroyObjectChecked(&gameObject, false);
        return wrapper;
    }
};

TEST_F(ObjectBindingsTest, InstanceCallsOnANullOrDestroyedObjectRaiseAnEmptyNullReference)
{
    ScriptingObjectPtr destroyed = DestroyedWrapper();
    ASSERT_NE(nullptr, destroyed);
    // Confirms the precondition of the table: the managed object is still there but its native
    // pointer is gone. Without it the second receiver would not test the destroyed case.
    ASSERT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(destroyed));
    const struct
    {
        const char* call;
        std::function<void(ScriptingObjectPtr)> invoke;
    } cases[] = {
        {"GetName", [](ScriptingObjectPtr o) { InternalCalls::Object_GetName(o); }},
        {"SetName", [](ScriptingObjectPtr o) { InternalCalls::Object_SetName(o, scripting_string_new("x")); }},
        {"set_hideFlags", [](ScriptingObjectPtr o) { InternalCalls::Object_set_hideFlags(o, 1); }},
        {"Internal_CloneSingle", [](ScriptingObjectPtr o) { InternalCalls::Object_Internal_CloneSingle(o); }},
        {"DontDestroyOnLoad", [](ScriptingObjectPtr o) { InternalCalls::Object_DontDestroyOnLoad(o); }},
    };
    // Five calls with two receivers make ten combinations, and the trace names the call and the
    // receiver of a failing one.
    for (const auto& c : cases)
        for (ScriptingObjectPtr receiver : {static_cast<ScriptingObjectPtr>(nullptr), destroyed})
        {
            SCOPED_TRACE(testing::Message() << c.call << (receiver == nullptr ? " on null" : " on destroyed"));
            RaisedException exception = RaisedBy([&] { c.invoke(receiver); });
            ASSERT_TRUE(exception.Raised());
            EXPECT_EQ("System.NullReferenceException", exception.klass);
            EXPECT_EQ("", exception.message);
        }
}

TEST_F(ObjectBindingsTest, ToStringGivesNullForNullAndDestroyedObjectsAndNameWithTypeOtherwise)
{
    GameObject& live = NewGameObject("Hero");
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&live);
    EXPECT_EQ("Hero (VuruzEngine.GameObject)", Text(InternalCalls::Object_ToString(wrapper)));
    // A component has no name of its own here: the transform reports its game object's name with
    // its own type.
    EXPECT_EQ("Hero (VuruzEngine.Transform)",
              Text(InternalCalls::Object_ToString(GetOrCreateScriptingWrapper(live.GetTransformPtr()))));
    // Both forms of a missing object produce the text "null" and raise nothing, in contrast to the
    // instance calls tested above.
    EXPECT_EQ("null", Text(InternalCalls::Object_ToString(nullptr)));
    EXPECT_EQ("null", Text(InternalCalls::Object_ToString(DestroyedWrapper())));
}

TEST_F(ObjectBindingsTest, NamesCrossAsUtf8AndANullNameIsEmpty)
{
    GameObject& gameObject = NewGameObject("Before");
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&gameObject);
    // The first name contains a two-byte and a three-byte UTF-8 sequence, so any conversion that
    // treats bytes as characters would change it.
    const char* const names[] = {"Zo\xC3\xAB \xE2\x98\x85", "", "plain"};
    for (const char* name : names)
    {
        InternalCalls::Object_SetName(wrapper, scripting_string_new(name));
        // Checking the native name as well as the getter matters, because errors that cancel out
        // in a set and get pair would otherwise go unseen.
        EXPECT_STREQ(name, gameObject.GetName());
        EXPECT_EQ(name, Text(InternalCalls::Object_GetName(wrapper)));
    }
    // The name is still "plain" from the last round of the loop, so an empty result proves that
    // null overwrites the name and is not ignored.
    InternalCalls::Object_SetName(wrapper, nullptr);
    EXPECT_STREQ("", gameObject.GetName());
}

TEST_F(ObjectBindingsTest, AnInstanceIdGivesTheSameWrapperWhileTheObjectLivesAndNullAfter)
{
    GameObject& gameObject = NewGameObject("Found");
    // The id is saved now because the object cannot be asked for it once it has been destroyed.
    const int32_t id = gameObject.GetInstanceID();
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&gameObject);
    EXPECT_EQ(wrapper, InternalCalls::Object_FindObjectFromInstanceID(id));
    EXPECT_EQ(nullptr, InternalCalls::Object_FindObjectFromInstanceID(0));
    DestroyObjectChecked(&gameObject, false);
    EXPECT_EQ(nullptr, InternalCalls::Object_FindObjectFromInstanceID(id));
}

TEST_F(ObjectBindingsTest, TheInstanceIdOffsetLocatesTheIdInsideEveryNativeObject)
{
    const int32_t offset = InternalCalls::Object_GetOffsetOfInstanceIDInCPlusPlusObject();
    GameObject& gameObject = NewGameObject("Measured");
    // One offset has to serve for different native classes, so it is tried on a game object and on
    // a transform. The casts to Object* matter, since the offset is added to the address of that
    // base.
    for (Object* object : {static_cast<Object*>(&gameObject), static_cast<Object*>(gameObject.GetTransformPtr())})
    {
        int32_t stored = 0;
        std::memcpy(&stored, reinterpret_cast<const char*>(object) + offset, sizeof(stored));
        EXPECT_EQ(object->GetInstanceID(), stored);
    }
}

TEST_F(ObjectBindingsTest, DestroyTakesNullAndDestroyedObjectsAndDestroysALiveOneAtTheEndOfTheFrame)
{
    ScriptingObjectPtr destroyed = DestroyedWrapper();
    // Destroying something that is null or already gone is quietly accepted in both the delayed
    // and the immediate form.
    EXPECT_FALSE(RaisedBy([&] { InternalCalls::Object_Destroy(nullptr, 0.0f); }).Raised());
    EXPECT_FALSE(RaisedBy([&] { InternalCalls::Object_Destroy(destroyed, 0.0f); }).Raised());
    EXPECT_FALSE(RaisedBy([&] { InternalCalls::Object_DestroyImmediate(nullptr, 0); }).Raised());
    EXPECT_FALSE(RaisedBy([&] { InternalCalls::Object_DestroyImmediate(destroyed, 1); }).Raised());

    GameObject& later = NewGameObject("Later");
    ScriptingObjectPtr laterWrapper = GetOrCreateScriptingWrapper(&later);
    InternalCalls::Object_Destroy(laterWrapper, 0.0f);
    // With a delay of zero the object still outlives the call and disappears only once the frame
    // has run, so code later in the same frame can go on using it.
    EXPECT_NE(nullptr, GetCachedPtrFromScriptingWrapper(laterWrapper));
    Frame();
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(laterWrapper));

    GameObject& now = NewGameObject("Now");
    ScriptingObjectPtr nowWrapper = GetOrCreateScriptingWrapper(&now);
    InternalCalls::Object_DestroyImmediate(nowWrapper, 0);
    // No Frame call comes before this check: the immediate form has to clear the wrapper's pointer
    // before it returns.
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(nowWrapper));
}

TEST_F(ObjectBindingsTest, KeepingAnObjectAcrossLoadsGoesToTheSceneManagerOrSaysThereIsNone)
{
    GameObject& gameObject = NewGameObject("Kept");
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&gameObject);
    {
        CapturedLogRecords log;
        // Resets the record of messages that are posted once, so an earlier posting of this
        // warning cannot leave the log empty.
        ClearPostedOnceMessages();
        InternalCalls::Object_DontDestroyOnLoad(wrapper);
        ASSERT_EQ(1u, log.Records().size());
        EXPECT_EQ(kLogModeScriptingWarning, log.Records()[0].mode);
        EXPECT_EQ(gameObject.GetInstanceID(), log.Records()[0].instanceID);
    }
    // The hook is a lambda without captures, so it reports the object through a static, which it
    // can reach without capturing anything.
    static Object* s_Kept = nullptr;
    SceneManagerHooks keeping = {};
    keeping.dontDestroyOnLoad = [](Object& object) { s_Kept = &object; };
    SetSceneManagerHooks(keeping);
    CapturedLogRecords log;
    InternalCalls::Object_DontDestroyOnLoad(wrapper);
    // The hooks are shared by the whole program, so they are emptied again before the checks; a
    // hook left in place would change what later tests see.
    SetSceneManagerHooks(SceneManagerHooks{});
    EXPECT_EQ(&gameObject, s_Kept);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(ObjectBindingsTest, ClonesComeBackAsWrappersOfTheCopyAtTheGivenPose)
{
    GameObject& source = NewGameObject("Crate");
    GameObject& parent = NewGameObject("Shelf");
    ScriptingObjectPtr sourceWrapper = GetOrCreateScriptingWrapper(&source);
    ScriptingObjectPtr parentTransform = GetOrCreateScriptingWrapper(parent.GetTransformPtr());
    const float position[3] = {1.0f, 2.0f, 3.0f};
    const float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Each row pairs one way of cloning with the parent the copy should end up under and whether a
    // pose was passed. A null parent means the copy stands at the root.
    const struct
    {
        const char* form;
        std::function<ScriptingObjectPtr()> clone;
        Transform* parent;
        bool posed;
    } cases[] = {
        {"single", [&] { return InternalCalls::Object_Internal_CloneSingle(sourceWrapper); }, nullptr, false},
        {"with parent",
         [&] { return InternalCalls::Object_Internal_CloneSingleWithParent(sourceWrapper, parentTransform, 1); },
         static_cast<Transform*>(parent.GetTransformPtr()), false},
        {"at pose",
         [&]
         {
             // The call takes non-const pointers, hence the casts. The arrays are const and shared
             // between rows, so this relies on the pose only being read.
             return InternalCalls::Object_Internal_InstantiateSingle_Injected(
                 sourceWrapper, const_cast<float*>(position), const_cast<float*>(rotation));
         },
         nullptr, true},
        {"at pose with parent",
         [&]
         {
             return InternalCalls::Object_Internal_InstantiateSingleWithParent_Injected(
                 sourceWrapper, parentTransform, const_cast<float*>(position), const_cast<float*>(rotation));
         },
         static_cast<Transform*>(parent.GetTransformPtr()), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.form);
        ScriptingObjectPtr clone = c.clone();
        GameObject* copy = static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(clone));
        ASSERT_NE(nullptr, copy);
        // The copy was not made by NewGameObject, so its id is added to the fixture's list by
        // hand.
        m_GameObjects.push_back(copy->GetInstanceID());
        EXPECT_NE(&source, copy);
        EXPECT_STREQ("Crate(Clone)", copy->GetName());
        // The returned wrapper must be the one registered for the copy; a second wrapper for one
        // native object would break reference equality in scripts.
        EXPECT_EQ(clone, GetOrCreateScriptingWrapper(copy));
        Transform& transform = *static_cast<Transform*>(copy->GetTransformPtr());
        EXPECT_EQ(c.parent, transform.GetParent());
        if (c.posed)
        {
            const Vector3f placed = transform.GetPosition();
            EXPECT_EQ(1.0f, placed.x);
            EXPECT_EQ(2.0f, placed.y);
            EXPECT_EQ(3.0f, placed.z);
        }
    }
}
} // namespace

namespace
{
// Other objects may exist while this runs, so the test does not count the results. It only demands
// that the active object appears and that the deactivated one does not.
TEST_F(ObjectBindingsTest, FindingObjectsOfATypeKeepsOnlyLiveSceneObjects)
{
    GameObject& shown = NewGameObject("Shown");
    GameObject& hidden = NewGameObject("Hidden");
    hidden.SetActive(false);
    ScriptingArrayPtr found =
        InternalCalls::Object_FindObjectsOfType(scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_GameObject)));
    ASSERT_NE(nullptr, found);
    bool sawShown = false;
    for (int64_t i = 0; i < scripting_array_length(found); ++i)
    {
        // The array holds references to wrappers, so each element is read as a managed reference
        // and followed to its native object before comparing addresses.
        Object* object = GetCachedPtrFromScriptingWrapper(
            *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(found, sizeof(ScriptingObjectPtr), i)));
        sawShown = sawShown || object == &shown;
        EXPECT_NE(&hidden, object);
    }
    EXPECT_TRUE(sawShown);
}

TEST_F(ObjectBindingsTest, HideFlagsReachTheObject)
{
    GameObject& gameObject = NewGameObject("Flagged");
    InternalCalls::Object_set_hideFlags(GetOrCreateScriptingWrapper(&gameObject), 4);
    EXPECT_EQ(4, gameObject.GetHideFlags());
    // Going from 4 back to 0 shows that the call replaces the flags; merging new bits into the old
    // ones would leave 4.
    InternalCalls::Object_set_hideFlags(GetOrCreateScriptingWrapper(&gameObject), 0);
    EXPECT_EQ(0, gameObject.GetHideFlags());
}
} // namespace
