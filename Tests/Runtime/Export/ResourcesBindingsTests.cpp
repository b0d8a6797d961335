/*
 * Tests the script-facing resource calls against an in-memory store that stands in for the
 * resource manager. The fixture points a static at its own store and installs hooks that reach the
 * store through it, so each load ends in a path query whose result and side effects the store
 * records. Tests fill the entries, load by path and managed type, and compare the result with the
 * wrapper of the expected native object. One test also swaps the persistent manager's hooks, so
 * that an id with no live object can be read on demand, and restores them itself.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Misc/ResourceManagerHooks.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
// A resource store of (stored path, instance id) entries, kept as the resource manager keeps them.
struct FakeResources
{
    std::vector<std::pair<std::string, int32_t>> entries;
    std::vector<std::string> askedPaths;
    std::vector<int32_t> preloaded;
    // Dependency loads and object reads, in the order they happen.
    std::vector<std::string> events;
    // The hook lambdas capture nothing, so this pointer is their only way to the running test's
    // store. It is set only between SetUp and TearDown, and the hooks must not stay installed
    // longer than that.
    static FakeResources* s_Current;

    static ResourceManagerHooks Hooks()
    {
        ResourceManagerHooks hooks = {};
        // Appends the id of every matching entry in stored order, duplicates included. The
        // comparison is exact, so a path in another case or with backslashes matches only if the
        // binding has normalised it first.
        hooks.getPathRange = [](const core::string& path, std::vector<int32_t>& ids)
        {
            // Recorded before the search, so a test sees the path as it arrived even when nothing
            // matches.
            s_Current->askedPaths.push_back(path.c_str());
            for (const auto& entry : s_Current->entries)
                if (entry.first == path.c_str())
                    ids.push_back(entry.second);
        };
        hooks.preloadDependencies = [](int32_t id)
        {
            s_Current->preloaded.push_back(id);
            s_Current->events.push_back("dependencies");
        };
        return hooks;
    }
};
FakeResources* FakeResources::s_Current = nullptr;

ScriptingObjectPtr TypeOf(ScriptingClass* klass)
{
    return scripting_class_get_type_object(klass);
}

class ResourcesBindingsTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // The store is published before the hooks are installed, so no hook can run while the
        // pointer is still null. TearDown undoes the two steps in the opposite order.
        FakeResources::s_Current = &m_Resources;
        SetResourceManagerHooks(FakeResources::Hooks());
    }
    void TearDown() override
    {
        SetResourceManagerHooks(ResourceManagerHooks{});
        FakeResources::s_Current = nullptr;
        BehaviourFixture::TearDown();
    }
    static ScriptingObjectPtr Load(const char* path, ScriptingClass* klass)
    {
        return InternalCalls::Resources_Load(scripting_string_new(path), TypeOf(klass));
    }

    FakeResources m_Resources;
};

TEST_F(ResourcesBindingsTest, PathsWithBackslashesOrOtherCaseFindTheStoredResource)
{
    GameObject& prefab = NewGameObject("Prefab");
    m_Resources.entries = {{"dir/file", prefab.GetInstanceID()}};
    ScriptingObjectPtr expected = GetOrCreateScriptingWrapper(&prefab);
    // Each spelling has to reach the hook as "dir/file". For "Dir\\FILE", which is Dir\FILE once
    // the escape is read, that takes both the slash change and the lower-casing.
    for (const char* path : {"dir/file", "Dir\\FILE", "DIR/File", "dir\\file"})
    {
        SCOPED_TRACE(path);
        // Cleared for each spelling, so the comparison with a one-element list also proves that a
        // load asks exactly once.
        m_Resources.askedPaths.clear();
        EXPECT_EQ(expected, Load(path, VO2ROD_CLASS(VuruzEngine_GameObject)));
        EXPECT_EQ(std::vector<std::string>{"dir/file"}, m_Resources.askedPaths);
    }
    EXPECT_EQ(nullptr, Load("dir/other", VO2ROD_CLASS(VuruzEngine_GameObject)));
}

TEST_F(ResourcesBindingsTest, TheFirstFittingEntryWinsAndPrefabsAnswerForTheirComponents)
{
    GameObject& prefab = NewGameObject("Prefab");
    GameObject& stale = NewGameObject("Stale");
    // The id is copied while the object is alive, because the reference dangles after the
    // destruction below.
    const int32_t staleID = stale.GetInstanceID();
    DestroyObjectChecked(&stale, false);
    // Both entries share one path and the dead one comes first, so the lookup has to go past it to
    // find the prefab.
    m_Resources.entries = {{"items/sword", staleID}, {"items/sword", prefab.GetInstanceID()}};

    // An entry without an object is skipped, and its dependencies are not loaded.
    EXPECT_EQ(GetOrCreateScriptingWrapper(&prefab), Load("items/sword", VO2ROD_CLASS(VuruzEngine_Object)));
    EXPECT_EQ(std::vector<int32_t>{prefab.GetInstanceID()}, m_Resources.preloaded);

    // The entry is a game object, so a request for a Transform is answered with the prefab's own
    // transform. A type that the prefab neither is nor holds gives null.
    EXPECT_EQ(GetOrCreateScriptingWrapper(prefab.GetTransformPtr()),
              Load("items/sword", VO2ROD_CLASS(VuruzEngine_Transform)));
    EXPECT_EQ(nullptr, Load("items/sword", VO2ROD_CLASS(VuruzEngine_ScriptableObject)));
}

namespace
{
// A stored object not yet read: loadable, and read (into the given game object) on first use.
constexpr int32_t kStoredID = 2000000000;
// Borrowed, not owned: the test sets it before its load and resets it to null afterwards.
GameObject* s_StoredObject = nullptr;
PersistentManagerHooks StoredObjectHooks()
{
    PersistentManagerHooks hooks = {};
    hooks.isInstanceIDLoadable = [](int32_t id) { return id == kStoredID; };
    hooks.readObject = [](int32_t id, int32_t) -> Object*
    {
        if (id != kStoredID)
            return nullptr;
        // Goes into the same list as the "dependencies" entries, which is what makes the order
        // across the two hook sets visible.
        FakeResources::s_Current->events.push_back("read");
        return s_StoredObject;
    };
    return hooks;
}
} // namespace

// A stored resource's dependencies load before the resource is read: read first, its references would
// resolve to objects not loaded yet.
TEST_F(ResourcesBindingsTest, AStoredResourceIsReadAfterItsDependencies)
{
    GameObject& prefab = NewGameObject("Prefab");
    s_StoredObject = &prefab;
    // Saved and put back around the one load, ahead of the checks. The ASSERT below returns early
    // on failure and would otherwise leave these hooks installed for later tests.
    const PersistentManagerHooks previous = GetPersistentManagerHooks();
    SetPersistentManagerHooks(StoredObjectHooks());
    m_Resources.entries = {{"stored", kStoredID}};
    const ScriptingObjectPtr loaded = Load("stored", VO2ROD_CLASS(VuruzEngine_GameObject));
    SetPersistentManagerHooks(previous);
    s_StoredObject = nullptr;
    EXPECT_EQ(GetOrCreateScriptingWrapper(&prefab), loaded);
    // Must be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(m_Resources.events.empty());
    EXPECT_EQ("dependencies", m_Resources.events.front());
    EXPECT_NE(m_Resources.events.end(), std::find(m_Resources.events.begin(), m_Resources.events.end(), "read"));
}

TEST_F(ResourcesBindingsTest, ANullTypeIsRefusedByName)
{
    // The two calls name their type argument differently, "systemTypeInstance" here and "type"
    // below, so the exception's parameter is compared as well as its class.
    RaisedException load = RaisedBy([] { InternalCalls::Resources_Load(scripting_string_new("a"), nullptr); });
    EXPECT_EQ("System.ArgumentNullException", load.klass);
    EXPECT_EQ("systemTypeInstance", load.parameter);
    RaisedException builtin =
        RaisedBy([] { InternalCalls::Resources_GetBuiltinResource(nullptr, scripting_string_new("a")); });
    EXPECT_EQ("System.ArgumentNullException", builtin.klass);
    EXPECT_EQ("type", builtin.parameter);
    // Without a built-in store there is no built-in resource.
    EXPECT_EQ(nullptr, InternalCalls::Resources_GetBuiltinResource(TypeOf(VO2ROD_CLASS(VuruzEngine_Object)),
                                                                   scripting_string_new("a")));
}

TEST_F(ResourcesBindingsTest, WithoutAResourceManagerNothingIsFound)
{
    GameObject& prefab = NewGameObject("Prefab");
    m_Resources.entries = {{"dir/file", prefab.GetInstanceID()}};
    // The store still holds a matching entry, so the null result can only come from the empty
    // hooks.
    SetResourceManagerHooks(ResourceManagerHooks{});
    EXPECT_EQ(nullptr, Load("dir/file", VO2ROD_CLASS(VuruzEngine_Object)));
}
} // namespace
