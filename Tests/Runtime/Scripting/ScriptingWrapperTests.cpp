/*
 * Exercises the link between native engine objects and their managed wrappers, from making and
 * binding a wrapper to destroying, unloading and finding objects through the scripting calls. The
 * fixture brings up the scripting runtime and a default manager, and Make produces native objects
 * and remembers their instance ids. A test then passes such an object to the function it checks
 * and compares the wrapper, the cached pointer or the id that comes back. Where a refusal is
 * expected, a TestLogRecorder created just before the call holds the messages to compare. TearDown
 * deletes what is still alive by id, so a test may destroy its own objects.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Scripting/ScriptingObjectRules.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// Script classes of the wrapper tests: a behaviour script named like a native non-behaviour type,
// and a plain managed class outside the engine object hierarchy.
struct WrapperTests_GameObjectScript
{
    // The base sits first, so an instance begins with the engine behaviour's layout and can be
    // used through a pointer to its base.
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(WrapperTests_GameObjectScript);
struct WrapperTests_Plain
{
    // The object header has to stay first: ARecordGetsOneManagedObjectPointingBackAtIt casts a
    // ScriptingObject pointer to this struct and reads record behind the header.
    ScriptingObject header;
    void* record;
};
VO2ROD_DECLARE_CLASS(WrapperTests_Plain);

// The managed name is "GameObject" in namespace "Game", while the parent is MonoBehaviour. A
// lookup by name alone would give the native GameObject type, which is the trap
// ManagedClassesMapToNativeTypesByNameAndBehaviourKind sets.
VO2ROD_CLASS_BEGIN(WrapperTests_GameObjectScript, "WrapperTests.dll", "Game", "GameObject",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(WrapperTests_Plain, "WrapperTests.dll", "Game", "Plain", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(record, "System.IntPtr", kFieldAttrPublic);
VO2ROD_CLASS_END()

namespace
{
// Shared set-up for the wrapper tests. Objects are tracked by instance id in m_Made rather than by
// pointer, because several tests delete theirs before TearDown runs.
class ScriptingWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the tag manager's registration linked in: it is the test's type without a managed class.
        (void)TagManager::GetStaticType();
        // The runtime comes first, then the manager. A fatal failure in SetUp makes gtest skip the
        // test body, so the tests can rely on both being there.
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
    }
    void TearDown() override
    {
        // Puts the global flag back to edit mode, the state that DestroyOutsidePlayModeIsRefused
        // relies on.
        SetIsPlaying(false);
        // An id whose object the test already destroyed finds nothing and is skipped, so no object
        // is deleted twice. The manager goes last, after the objects made under it.
        for (int32_t id : m_Made)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
        DestroyTestMonoManager();
    }

    // Produces an object of the given runtime type and registers it for TearDown. The static_cast
    // is unchecked, so T must fit the type argument; callers that take the type from a table leave
    // T as Object.
    template <typename T = Object> T& Make(const Vuruz::Type* type)
    {
        Object* object = Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        m_Made.push_back(object->GetInstanceID());
        return *static_cast<T*>(object);
    }
    // Asks the id map instead of the object, so it can be used after a deletion, when a reference
    // would dangle. Read the id before the call that may destroy the object.
    static bool Alive(int32_t id) { return InstanceIDToObjectMap::find(id) != nullptr; }

    std::vector<int32_t> m_Made;
};

std::vector<std::string> Messages(TestLogRecorder& log)
{
    return log.Messages();
}

TEST_F(ScriptingWrapperTest, AWrapperIsMadeOnceAndPointsBackToItsObject)
{
    GameObject& gameObject = Make<GameObject>(&TypeRecords::GameObject);
    // The first call makes the wrapper. The checks below follow the link both ways: wrapper to
    // object through the cached pointer and id, and object to wrapper through its cached scripting
    // object. A second call has to return the same pointer.
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&gameObject);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_GameObject), scripting_object_get_class(wrapper));
    EXPECT_EQ(&gameObject, GetCachedPtrFromScriptingWrapper(wrapper));
    EXPECT_EQ(gameObject.GetInstanceID(), GetInstanceIDFromScriptingWrapper(wrapper));
    EXPECT_EQ(wrapper, GetOrCreateScriptingWrapper(&gameObject));
    EXPECT_EQ(wrapper, gameObject.GetCachedScriptingObject());
}

TEST_F(ScriptingWrapperTest, TheClassIsTheNearestRegisteredOneBelowObject)
{
    // A type with a managed class of its own gets that class. The lookup otherwise climbs the
    // native bases and stops before Object, so TagManager ends with no wrapper rather than a plain
    // Object one.
    const struct
    {
        const Vuruz::Type* type;
        ScriptingClassPtr expected;
    } cases[] = {
        {&TypeRecords::Transform, VO2ROD_CLASS(VuruzEngine_Transform)},
        {&TypeRecords::RectTransform, VO2ROD_CLASS(VuruzEngine_RectTransform)},
        {&TypeRecords::Component, VO2ROD_CLASS(VuruzEngine_Component)},
        // GlobalGameManager, GameManager, Object: nothing below Object has a class.
        {&TypeRecords::TagManager, nullptr},
    };
    for (const auto& c : cases)
    {
        Object& object = Make(c.type);
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&object);
        // Without a wrapper the class counts as nullptr, which spares the class getter a null
        // argument and lets the TagManager row share this comparison.
        EXPECT_EQ(c.expected, wrapper != nullptr ? scripting_object_get_class(wrapper) : nullptr)
            << c.type->GetName() << " " << (wrapper != nullptr ? scripting_class_get_full_name(scripting_object_get_class(wrapper)) : "");
        // A failed lookup must leave nothing cached on the object either.
        EXPECT_EQ(c.expected != nullptr, object.HasCachedScriptingObject()) << c.type->GetName();
    }
    EXPECT_EQ(nullptr, GetOrCreateScriptingWrapper(nullptr));
}

TEST_F(ScriptingWrapperTest, ASecondWrapperIsNotBoundToAWrappedObject)
{
    GameObject& gameObject = Make<GameObject>(&TypeRecords::GameObject);
    // Both managed objects are created by hand and start unbound, so the test alone decides which
    // one is bound first.
    ScriptingObjectPtr first = scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject));
    ScriptingObjectPtr second = scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject));
    EXPECT_EQ(first, BindScriptingWrapper(first, &gameObject));
    // The result is the wrapper the object holds after the call, not the one passed in. Callers
    // must go on with the returned pointer, since the rejected wrapper keeps a null pointer and id
    // 0.
    EXPECT_EQ(first, BindScriptingWrapper(second, &gameObject));
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(second));
    EXPECT_EQ(0, GetInstanceIDFromScriptingWrapper(second));
    EXPECT_EQ(first, GetOrCreateScriptingWrapper(&gameObject));
}

TEST_F(ScriptingWrapperTest, AWrapperOfADestroyedObjectHasNoPointerAndIdZero)
{
    GameObject& gameObject = Make<GameObject>(&TypeRecords::GameObject);
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&gameObject);
    ASSERT_NE(nullptr, GetCachedPtrFromScriptingWrapper(wrapper));
    // From here on gameObject dangles and only the managed side may be read. Deleting the native
    // object clears the wrapper's pointer, so managed code still holding the wrapper sees null and
    // id 0 instead of freed memory.
    DeleteObject(&gameObject);
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(wrapper));
    EXPECT_EQ(0, GetInstanceIDFromScriptingWrapper(wrapper));
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(nullptr));
}

TEST_F(ScriptingWrapperTest, InstanceIDsGiveTheObjectsWrapperUnderEitherLoadingRule)
{
    GameObject& gameObject = Make<GameObject>(&TypeRecords::GameObject);
    const int32_t id = gameObject.GetInstanceID();
    // The object is already loaded, so both flag values must lead to the same wrapper. Id 0 stands
    // for no object and gives null under either.
    for (uint32_t flags : {0u, kTransferFlagNoLoadingOutsideLock})
    {
        EXPECT_EQ(nullptr, GetScriptingWrapperForInstanceID(0, flags));
        ScriptingObjectPtr wrapper = GetScriptingWrapperForInstanceID(id, flags);
        EXPECT_EQ(&gameObject, GetCachedPtrFromScriptingWrapper(wrapper)) << flags;
        // The shim takes the class of the receiving field as its second argument; null there means
        // that no class check is made.
        EXPECT_EQ(wrapper, GetScriptingWrapperForInstanceIDShim(id, nullptr, nullptr, flags));
    }
    EXPECT_EQ(nullptr, GetScriptingWrapperForInstanceIDFast(0));
    // A runtime id nobody holds: no object, nothing loaded.
    EXPECT_EQ(nullptr, GetScriptingWrapperForInstanceID(AllocateRuntimeID(), kTransferFlagNoLoadingOutsideLock));
}

// A stored reference names an object of any class; a field of another class reads null, or the
// field's code would treat one engine object as another (found by FontAssetFuzzer: a font asset's
// material naming another asset).
TEST_F(ScriptingWrapperTest, AReferenceReadForAFieldOfAnotherClassIsNull)
{
    GameObject& gameObject = Make<GameObject>(&TypeRecords::GameObject);
    const int32_t id = gameObject.GetInstanceID();
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&gameObject);
    // The wrapper's class is GameObject. A field of that class or of its base Object accepts it,
    // and so does a read without a class. Transform and MonoBehaviour are not bases of GameObject,
    // so those fields read null although the id is valid.
    const struct
    {
        ScriptingClassPtr field;
        ScriptingObjectPtr expected;
    } cases[] = {
        {VO2ROD_CLASS(VuruzEngine_GameObject), wrapper},
        {VO2ROD_CLASS(VuruzEngine_Object), wrapper},
        {nullptr, wrapper},
        {VO2ROD_CLASS(VuruzEngine_Transform), nullptr},
        {VO2ROD_CLASS(VuruzEngine_MonoBehaviour), nullptr},
    };
    for (uint32_t flags : {0u, kTransferFlagNoLoadingOutsideLock})
        for (const auto& c : cases)
            EXPECT_EQ(c.expected, GetScriptingWrapperForInstanceIDShim(id, c.field, nullptr, flags))
                << (c.field != nullptr ? scripting_class_get_name(c.field) : "no class") << " " << flags;
}

TEST_F(ScriptingWrapperTest, ManagedClassesMapToNativeTypesByNameAndBehaviourKind)
{
    // ScriptableObject and MonoBehaviour share the native type MonoBehaviour, while Behaviour, a
    // base of MonoBehaviour, keeps its own. Plain has no engine class among its bases and maps to
    // null, as does a null class.
    const struct
    {
        ScriptingClassPtr klass;
        const Vuruz::Type* expected;
    } cases[] = {
        {VO2ROD_CLASS(VuruzEngine_ScriptableObject), &TypeRecords::MonoBehaviour},
        {VO2ROD_CLASS(VuruzEngine_MonoBehaviour), &TypeRecords::MonoBehaviour},
        {VO2ROD_CLASS(VuruzEngine_GameObject), &TypeRecords::GameObject},
        {VO2ROD_CLASS(VuruzEngine_Transform), &TypeRecords::Transform},
        {VO2ROD_CLASS(VuruzEngine_Behaviour), &TypeRecords::Behaviour},
        // A script named like a native non-behaviour type is still a behaviour.
        {VO2ROD_CLASS(WrapperTests_GameObjectScript), &TypeRecords::MonoBehaviour},
        {VO2ROD_CLASS(WrapperTests_Plain), nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FindNativeTypeForScriptingClass(c.klass))
            << (c.klass != nullptr ? scripting_class_get_name(c.klass) : "null");
}

TEST_F(ScriptingWrapperTest, ARecordGetsOneManagedObjectPointingBackAtIt)
{
    // The handle plays two parts: its address is the record the managed object points back to, and
    // its content refers to that managed object, which is how the second call finds the first
    // one's result.
    ScriptingGCHandle record;
    EXPECT_EQ(nullptr, ScriptingObjectWithIntPtrField::GetOrCreateScriptingObject(nullptr, VO2ROD_CLASS(WrapperTests_Plain)));
    ScriptingObjectPtr object = ScriptingObjectWithIntPtrField::GetOrCreateScriptingObject(&record, VO2ROD_CLASS(WrapperTests_Plain));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(&record, ScriptingObjectWithIntPtrField::GetPtr(object));
    // Reads the field through the struct layout as well, which shows that the pointer was stored
    // in the managed field and that GetPtr reads the same place.
    EXPECT_EQ(&record, reinterpret_cast<WrapperTests_Plain*>(object)->record);
    EXPECT_EQ(object, ScriptingObjectWithIntPtrField::GetOrCreateScriptingObject(&record, VO2ROD_CLASS(WrapperTests_Plain)));
    // Lets go of the managed object before the local record leaves scope.
    record.Release();
}

TEST_F(ScriptingWrapperTest, DestroyImmediateKeepsAssetsUnlessAllowed)
{
    const std::string refusal =
        "Destroying assets is not allowed unless allowDestroyingAssets is true; the asset was kept.";
    // An object is destroyed if it is not persistent or if allow is set. So {true, false} is the
    // one combination that is kept and logs the refusal.
    const struct
    {
        bool persistent;
        bool allow;
        bool destroyed;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        GameObject& gameObject = Make<GameObject>(&TypeRecords::GameObject);
        const int32_t id = gameObject.GetInstanceID();
        gameObject.SetIsPersistent(c.persistent);
        TestLogRecorder log;
        // Starts as a non-null pointer that is no exception and must not be dereferenced. The null
        // check after the call therefore proves that the out parameter was written, even when the
        // call had nothing to report.
        ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(&gameObject);
        Scripting::DestroyObjectFromScriptingImmediate(&gameObject, c.allow, &exception);
        EXPECT_EQ(nullptr, exception);
        EXPECT_EQ(!c.destroyed, Alive(id)) << c.persistent << c.allow;
        EXPECT_EQ(c.destroyed ? std::vector<std::string>{} : std::vector<std::string>{refusal}, Messages(log));
        // Only the kept object may be touched here; in the other two cases the reference already
        // dangles. Clearing the flag turns it back into an ordinary object for TearDown.
        if (!c.destroyed)
            gameObject.SetIsPersistent(false);
    }
}

TEST_F(ScriptingWrapperTest, DestroyOutsidePlayModeIsRefused)
{
    GameObject& gameObject = Make<GameObject>(&TypeRecords::GameObject);
    TestLogRecorder log;
    // Nothing in this test turns play mode on. The refusal logs the full text below, line break
    // included, and leaves the object in place, so reading its id again afterwards is valid.
    Scripting::DestroyObjectFromScripting(gameObject.GetInstanceID(), 0.0f);
    EXPECT_TRUE(Alive(gameObject.GetInstanceID()));
    EXPECT_EQ(std::vector<std::string>{"Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso "
                                       "think twice if you really want to destroy something in edit mode. Since this "
                                       "will destroy objects permanently."},
              Messages(log));
}

TEST_F(ScriptingWrapperTest, UnloadAssetTakesIndividualAssetsOnly)
{
    const std::string sceneObject = "UnloadAsset can only be used on assets;";
    const std::string wrongKind =
        "UnloadAsset may only be used on individual assets and can not be used on GameObject's / Components or AssetBundles";
    // A null message marks the row that is accepted. The non-persistent GameObject fails on both
    // counts but gets the sceneObject text, so persistence is judged before the kind of object.
    const struct
    {
        const Vuruz::Type* type;
        bool persistent;
        const std::string* message;
    } cases[] = {
        {&TypeRecords::GameObject, false, &sceneObject},
        {&TypeRecords::GameObject, true, &wrongKind},
        {&TypeRecords::Transform, true, &wrongKind},
        {&TypeRecords::TagManager, true, nullptr},
    };
    for (const auto& c : cases)
    {
        Object& object = Make(c.type);
        const int32_t id = object.GetInstanceID();
        object.SetIsPersistent(c.persistent);
        TestLogRecorder log;
        Scripting::UnloadAssetFromScripting(&object);
        // Full entries are taken instead of bare messages because the instance id attached to the
        // error is checked too.
        const std::vector<TestLogRecorder::Entry> entries = log.Entries();
        if (c.message == nullptr)
        {
            EXPECT_TRUE(entries.empty());
            // Accepting the asset destroys it without a word in the log. The loop moves on at
            // once, since object is now a dangling reference.
            EXPECT_FALSE(Alive(id));
            continue;
        }
        // Has to be fatal, because the next lines index entries[0].
        ASSERT_EQ(1u, entries.size()) << c.type->GetName();
        EXPECT_EQ(*c.message, entries[0].message);
        EXPECT_EQ(id, entries[0].instanceID);
        EXPECT_TRUE(Alive(id));
        object.SetIsPersistent(false);
    }
    // Passes by returning: null is accepted and ignored.
    Scripting::UnloadAssetFromScripting(nullptr);
}

TEST_F(ScriptingWrapperTest, FindAllObjectsOfTypeSkipsInactiveAndAssetsInModeOneOnly)
{
    GameObject& active = Make<GameObject>(&TypeRecords::GameObject);
    // Activation is explicit here, while the object called inactive is left as made. The mode-one
    // result thus depends on new game objects starting inactive, and the assertion makes sure that
    // SetActive took effect.
    active.SetActive(true);
    ASSERT_TRUE(active.IsActive());
    GameObject& inactive = Make<GameObject>(&TypeRecords::GameObject);
    GameObject& asset = Make<GameObject>(&TypeRecords::GameObject);
    asset.SetIsPersistent(true);
    ScriptingObjectPtr typeObject = scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_GameObject));

    // Runs one search and turns the managed array into native pointers, so that results can be
    // compared with the objects above. The non-null check is not fatal, hence the repeated null
    // test in the loop condition.
    auto found = [&](int32_t mode)
    {
        std::vector<Object*> objects;
        ScriptingArrayPtr array = FindAllObjectsOfType(typeObject, mode);
        EXPECT_NE(nullptr, array);
        for (int64_t i = 0; array != nullptr && i < scripting_array_length(array); ++i)
        {
            // The call gives the address of the slot, not the element, so the wrapper is read
            // through it.
            ScriptingObjectPtr wrapper =
                *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, sizeof(void*), i));
            objects.push_back(GetCachedPtrFromScriptingWrapper(wrapper));
        }
        return objects;
    };
    // Looks for single objects instead of comparing whole lists, so other live game objects do not
    // disturb the result.
    auto contains = [](const std::vector<Object*>& objects, Object* object)
    { return std::find(objects.begin(), objects.end(), object) != objects.end(); };

    const std::vector<Object*> modeOne = found(kFindActiveSceneObjects);
    EXPECT_TRUE(contains(modeOne, &active));
    EXPECT_FALSE(contains(modeOne, &inactive));
    EXPECT_FALSE(contains(modeOne, &asset));
    const std::vector<Object*> modeTwo = found(kFindAnyObject);
    EXPECT_TRUE(contains(modeTwo, &active));
    EXPECT_TRUE(contains(modeTwo, &inactive));
    EXPECT_TRUE(contains(modeTwo, &asset));
    asset.SetIsPersistent(false);

    TestLogRecorder log;
    // A type the search cannot handle gives null rather than an empty array, and logs why. The
    // message for Plain carries the bare class name, without its namespace.
    EXPECT_EQ(nullptr, FindAllObjectsOfType(scripting_class_get_type_object(VO2ROD_CLASS(WrapperTests_Plain)), 1));
    EXPECT_EQ(nullptr, FindAllObjectsOfType(nullptr, 1));
    EXPECT_EQ((std::vector<std::string>{
                  "FindAllObjectsOfType: The type has to be derived from VuruzEngine.Object. Type is Plain.",
                  "FindAllObjectsOfType: Invalid Type"}),
              Messages(log));
}
} // namespace
