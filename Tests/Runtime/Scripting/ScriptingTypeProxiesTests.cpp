/*
 * Checks the table of scripting type proxies, which caches for each listed managed type its class
 * and a handle on an empty array, and for GUIContent and the engine object also field offsets. The
 * fixture tests start the runtime, create a MonoManager with a chosen assembly list and compare
 * the table with what the runtime answers when asked directly; destroying the manager must empty
 * the table again. The classes registered at the top give some proxies a real layout or nesting to
 * find. The last two tests use registries of their own and functions that write to s_Calls, so
 * they need no runtime.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include <map>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/GCHandleTable.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingTypeProxies.h"
#include "Runtime/Scripting/ScriptingTypeProxyRegistry.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The immediate-mode GUI's content class with the fields its proxy resolves; a compiled-in class
// takes the place of the module stand-in's empty one. A leading field keeps the offsets apart from
// positions counted after the header.
namespace
{
struct ProxyTests_GUIContent
{
    ScriptingObject header;
    // Where pointers take eight bytes, four bytes of alignment follow this integer, so m_Text
    // starts eight bytes after the header and not directly behind it.
    int32_t m_Padding;
    // A reference field is one pointer whatever its managed type, so ScriptingObject* also serves
    // for the fields registered as System.String.
    ScriptingObject* m_Text;
    ScriptingObject* m_Image;
    ScriptingObject* m_Tooltip;
};
} // namespace

// Image, namespace and name together are the key the proxy looks up; a change to one of them would
// leave the GUIContent proxy empty.
VO2ROD_CLASS_BEGIN(ProxyTests_GUIContent, "VuruzEngine.IMGUIModule.dll", "VuruzEngine", "GUIContent",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Padding, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Text, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Image, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Tooltip, "System.String", kFieldAttrPrivate);
VO2ROD_CLASS_END()

// ParticleSystem/Particle, nested as the particle module declares it; its proxy asks for it by its
// path from ParticleSystem.
namespace
{
struct ProxyTests_ParticleSystem
{
    ScriptingObject header;
};
struct ProxyTests_Particle
{
    ScriptingObject header;
};
} // namespace

VO2ROD_CLASS_BEGIN(ProxyTests_ParticleSystem, "VuruzEngine.ParticleSystemModule.dll", "VuruzEngine", "ParticleSystem",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ProxyTests_Particle, "VuruzEngine.ParticleSystemModule.dll", "", "Particle",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(ProxyTests_ParticleSystem));
// Without the declaring type set above, Particle would be a top-level class and the path
// ParticleSystem/Particle would not lead to it.
VO2ROD_CLASS_END()

namespace
{
// Compares all three parts of the key, as simple names repeat between declaring types. When
// nothing matches it returns the proxy count, one past the last valid index.
size_t FindProxy(const char* namespaze, const char* declaringType, const char* typeName)
{
    for (size_t i = 0; i < GetScriptingTypeProxyCount(); ++i)
    {
        const ScriptingTypeProxyIdentity& identity = GetScriptingTypeProxyIdentity(i);
        if (std::string(identity.namespaze) == namespaze && std::string(identity.declaringType) == declaringType &&
            std::string(identity.typeName) == typeName)
            return i;
    }
    return GetScriptingTypeProxyCount();
}

// The handle table is shared by the whole process, so the number means something only when
// compared with an earlier one.
size_t StrongHandleCount()
{
    return GCHandleTable::Get().GetStrongTargets().size();
}

class ScriptingTypeProxiesTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without the runtime.
    void SetUp() override { ASSERT_TRUE(EnsureScriptingTestRuntime()); }
    // Also runs when an assertion has left the test early. It does nothing if the test already
    // destroyed its manager.
    void TearDown() override { DestroyTestMonoManager(); }
};

TEST_F(ScriptingTypeProxiesTest, TheListRegistersOnceInItsOrderUnderGeneratedNames)
{
    // Engine initialisation runs the list again; the proxies must not register twice.
    RunStaticInitializers();
    const ScriptingTypeProxyRegistry* registry = GetScriptingTypeProxyRegistry();
    ASSERT_NE(nullptr, registry);
    // A second registration of the same list would make the registry twice as long as the list of
    // identities.
    ASSERT_EQ(GetScriptingTypeProxyCount(), registry->size());
    // The registry starts at 128 entries and doubles when full. The 501 proxies counted in the
    // next test pass 128 and 256, so it ends at 512.
    EXPECT_EQ(512u, registry->capacity());
    for (size_t i = 0; i < registry->size(); ++i)
        ASSERT_STREQ(GetScriptingTypeProxyIdentity(i).name, (*registry)[i].name) << i;

    // The samples cover each rule of the generated names: dots become scopes, a declaring type
    // adds a scope of its own, and the backtick of a generic type becomes an underscore, so
    // VuruzEvent`1 ends as VuruzEvent_1Proxy.
    const struct
    {
        const char* namespaze;
        const char* declaringType;
        const char* typeName;
        const char* name;
    } names[] = {
        {"Vuruz.Collections", "", "Allocator", "::Scripting::Vuruz::Collections::AllocatorProxy"},
        {"VuruzEngine.Experimental.PlayerLoop", "EarlyUpdate", "AnalyticsCoreStatsUpdate",
         "::Scripting::VuruzEngine::Experimental::PlayerLoop::EarlyUpdate::AnalyticsCoreStatsUpdateProxy"},
        {"VuruzEngine", "ParticleSystem", "Particle", "::Scripting::VuruzEngine::ParticleSystem::ParticleProxy"},
        {"VuruzEngineInternal.Input", "", "NativeInputSystem", "::Scripting::VuruzEngineInternal::Input::NativeInputSystemProxy"},
        {"VuruzEngine.Events", "", "VuruzEvent`1", "::Scripting::VuruzEngine::Events::VuruzEvent_1Proxy"},
        {"VuruzEngine", "", "GUIContent", "::Scripting::VuruzEngine::GUIContentProxy"},
    };
    for (const auto& entry : names)
    {
        const size_t index = FindProxy(entry.namespaze, entry.declaringType, entry.typeName);
        // Stops the test before an index that means not found is used in the next line.
        ASSERT_LT(index, GetScriptingTypeProxyCount()) << entry.name;
        EXPECT_STREQ(entry.name, GetScriptingTypeProxyIdentity(index).name);
    }
}

// The list against the counts it is written from: per assembly, and the nested, generic and
// one-byte element rows over all of them.
TEST_F(ScriptingTypeProxiesTest, TheListHoldsEachAssemblysTypes)
{
    // The 28 modules add up to 501 proxies. A type added to or removed from the list has to be
    // counted here as well, and in the totals at the end if it is nested, generic or has one-byte
    // elements.
    const std::map<std::string, size_t> expected = {
        {"Terrain", 9},        {"UIElements", 1},     {"Accessibility", 1},    {"Audio", 7},       {"Director", 1},
        {"TextCore", 11},      {"Tilemap", 5},        {"UI", 1},               {"VR", 1},          {"IMGUI", 13},
        {"ParticleSystem", 5}, {"Physics", 10},       {"TextRendering", 6},    {"Grid", 1},        {"VuruzWebRequest", 4},
        {"VFX", 6},            {"Core", 302},         {"GameCenter", 5},       {"Physics2D", 7},   {"AI", 3},
        {"AssetBundle", 4},    {"Cloth", 2},          {"Input", 1},            {"AR", 1},          {"VuruzAnalytics", 5},
        {"Video", 14},         {"Animation", 34},     {"XR", 41},
    };
    std::map<std::string, size_t> counted;
    size_t nested = 0;
    size_t generic = 0;
    size_t oneByte = 0;
    std::vector<std::string> order;
    for (size_t i = 0; i < GetScriptingTypeProxyCount(); ++i)
    {
        const ScriptingTypeProxyIdentity& identity = GetScriptingTypeProxyIdentity(i);
        std::string module = identity.assembly;
        // The cut below works by fixed lengths, so the prefix has to be certain first.
        ASSERT_EQ(0u, module.find("VuruzEngine.")) << module;
        // The prefix "VuruzEngine." has 12 characters and the ending "Module.dll" has 10. For
        // "VuruzEngine.AudioModule.dll", 27 characters long, 5 remain from position 12, which is
        // "Audio".
        module = module.substr(12, module.size() - 12 - std::string("Module.dll").size());
        // A name is added only where the module changes from one proxy to the next. A module split
        // into two runs would be entered twice, and the order would grow longer than the 28
        // expected names.
        if (order.empty() || order.back() != module)
            order.push_back(module);
        ++counted[module];
        // The three tallies are independent, so one type can add to more than one of them.
        nested += identity.declaringType[0] != '\0' ? 1 : 0;
        // Metadata names of generic types carry a backtick followed by the number of type
        // parameters.
        generic += std::string(identity.typeName).find('`') != std::string::npos ? 1 : 0;
        oneByte += identity.elementSize == 1 ? 1 : 0;
    }
    EXPECT_EQ(expected, counted);
    EXPECT_EQ(expected.size(), order.size()) << "each assembly's proxies are listed together";
    EXPECT_EQ(119u, nested);
    EXPECT_EQ(7u, generic);
    EXPECT_EQ(258u, oneByte);
}

// Every proxy holds exactly what the runtime answers for its key, with a strong handle on an empty
// array of that class, or nothing; a second manager without the IMGUI module loses only its types.
TEST_F(ScriptingTypeProxiesTest, EveryProxyHoldsTheRuntimesClassForItsKeyOrNothing)
{
    StandInAssemblyList full = GetStandInAssemblyList();
    // The particle classes registered above are found only if their assembly is in the list. Its
    // type entry is added along with it, because the two vectors are matched by position.
    full.names.push_back("VuruzEngine.ParticleSystemModule.dll");
    full.types.push_back(0);
    StandInAssemblyList withoutIMGUI;
    for (size_t i = 0; i < full.names.size(); ++i)
    {
        // Skipping the whole step drops the name and its type together and keeps the rest aligned.
        if (full.names[i] == "VuruzEngine.IMGUIModule.dll")
            continue;
        withoutIMGUI.names.push_back(full.names[i]);
        withoutIMGUI.types.push_back(full.types[i]);
    }
    // The indexes are looked up once and serve both managers, because the list of identities does
    // not depend on the loaded assemblies.
    const size_t guiContent = FindProxy("VuruzEngine", "", "GUIContent");
    const size_t guiStyle = FindProxy("VuruzEngine", "", "GUIStyle");
    const size_t object = FindProxy("VuruzEngine", "", "Object");
    const size_t monoBehaviour = FindProxy("VuruzEngine", "", "MonoBehaviour");
    const size_t terrain = FindProxy("VuruzEngine", "", "Terrain");
    const size_t particle = FindProxy("VuruzEngine", "ParticleSystem", "Particle");
    // Nested in the core stand-in module's ProfilerMarker.
    const size_t autoScope = FindProxy("Vuruz.Profiling", "ProfilerMarker", "AutoScope");
    // Terrain is missing under both managers, so the first pass also covers a proxy without a
    // class. GUIContent and GUIStyle move from resolved to missing in the second.
    const struct
    {
        const char* label;
        const StandInAssemblyList* list;
        std::vector<size_t> resolved;
        std::vector<size_t> missing;
    } managers[] = {
        {"every stand-in", &full, {guiContent, guiStyle, object, monoBehaviour, particle, autoScope}, {terrain}},
        {"without IMGUI", &withoutIMGUI, {object, monoBehaviour, particle, autoScope}, {guiContent, guiStyle, terrain}},
    };
    for (const auto& manager : managers)
    {
        SCOPED_TRACE(manager.label);
        ASSERT_NE(nullptr, CreateTestMonoManager(manager.list->names, manager.list->types));
        for (size_t i = 0; i < GetScriptingTypeProxyCount(); ++i)
        {
            const ScriptingTypeProxyIdentity& identity = GetScriptingTypeProxyIdentity(i);
            const ScriptingTypeProxyState& state = g_ScriptingTypeProxies[i];
            // A nested type by its path from the outermost type, under that type's namespace.
            const std::string name = identity.declaringType[0] != '\0'
                                         ? std::string(identity.declaringType) + "/" + identity.typeName
                                         : std::string(identity.typeName);
            // This lookup bypasses the proxy table and gives the answer to compare with; null is a
            // valid answer and must then be in the table too.
            ScriptingClassPtr expected = GetScriptingClassByName(identity.assembly, identity.namespaze, name.c_str());
            ASSERT_EQ(expected, state.klass) << identity.name;
            if (expected == nullptr)
            {
                // A handle of -1 means that none is held. There is no array to look at in this
                // case, so the loop moves on.
                ASSERT_EQ(-1, state.arrayHandle.GetHandle()) << identity.name;
                continue;
            }
            ASSERT_EQ(kGCHandleStrong, state.arrayHandle.GetWeakness()) << identity.name;
            ScriptingArrayPtr array = reinterpret_cast<ScriptingArrayPtr>(state.arrayHandle.Resolve());
            ASSERT_NE(nullptr, array) << identity.name;
            // The array must be of the one-dimensional array class of exactly this type; comparing
            // pointers works because the runtime has one such class per element class.
            EXPECT_EQ(scripting_array_class_get(expected, 1), scripting_object_get_class(&array->object))
                << identity.name;
            EXPECT_EQ(0, scripting_array_length(array)) << identity.name;
        }
        for (size_t index : manager.resolved)
            EXPECT_NE(nullptr, g_ScriptingTypeProxies[index].klass) << GetScriptingTypeProxyIdentity(index).name;
        // A class that is merely not null would not be enough: it has to be the nested class
        // registered in this file.
        EXPECT_EQ(VO2ROD_CLASS(ProxyTests_Particle), g_ScriptingTypeProxies[particle].klass);
        // Every nested type resolved is the one nested in its own declaring type: simple names repeat
        // (ClearLines is nested in EarlyUpdate and in FixedUpdate).
        size_t nestedResolved = 0;
        for (size_t i = 0; i < GetScriptingTypeProxyCount(); ++i)
        {
            const ScriptingTypeProxyIdentity& identity = GetScriptingTypeProxyIdentity(i);
            ScriptingClassPtr klass = g_ScriptingTypeProxies[i].klass;
            if (identity.declaringType[0] == '\0' || klass == nullptr)
                continue;
            ++nestedResolved;
            ScriptingClassPtr declaring = scripting_class_get_declaring_type(klass);
            ASSERT_NE(nullptr, declaring) << identity.name;
            EXPECT_STREQ(identity.declaringType, scripting_class_get_name(declaring)) << identity.name;
            EXPECT_STREQ(identity.typeName, scripting_class_get_name(klass)) << identity.name;
        }
        // Keeps the loop above from passing by skipping nearly everything: at least 101 of the 119
        // nested types must have been resolved and checked.
        EXPECT_LT(100u, nestedResolved);
        ScriptingClassPtr scope = g_ScriptingTypeProxies[autoScope].klass;
        ASSERT_NE(nullptr, scope);
        ASSERT_NE(nullptr, scripting_class_get_declaring_type(scope));
        EXPECT_STREQ("ProfilerMarker", scripting_class_get_name(scripting_class_get_declaring_type(scope)));
        for (size_t index : manager.missing)
            EXPECT_EQ(nullptr, g_ScriptingTypeProxies[index].klass) << GetScriptingTypeProxyIdentity(index).name;

        // Every entry has to be empty before the next manager is made; otherwise its checks could
        // succeed on values left by this one.
        DestroyTestMonoManager();
        for (size_t i = 0; i < GetScriptingTypeProxyCount(); ++i)
        {
            ASSERT_EQ(nullptr, g_ScriptingTypeProxies[i].klass) << i;
            ASSERT_EQ(-1, g_ScriptingTypeProxies[i].arrayHandle.GetHandle()) << i;
        }
    }
}

TEST_F(ScriptingTypeProxiesTest, CachedFieldsHoldTheRuntimesOffsetsUntilCleanup)
{
    const StandInAssemblyList list = GetStandInAssemblyList();
    ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
    EXPECT_EQ(VO2ROD_CLASS(ProxyTests_GUIContent), g_ScriptingTypeProxies[kGUIContentProxy].klass);
    // The offsets count from the start of the object, header included, just as offsetof does on
    // the struct.
    EXPECT_EQ(static_cast<int32_t>(offsetof(ProxyTests_GUIContent, m_Text)), g_GUIContentProxyFields[kGUIContentText].offset);
    EXPECT_EQ(static_cast<int32_t>(offsetof(ProxyTests_GUIContent, m_Image)),
              g_GUIContentProxyFields[kGUIContentImage].offset);
    EXPECT_EQ(static_cast<int32_t>(offsetof(ProxyTests_GUIContent, m_Tooltip)),
              g_GUIContentProxyFields[kGUIContentTooltip].offset);
    // Two pointer sizes from the start of the object, which is 16 where pointers take eight bytes.
    EXPECT_EQ(static_cast<int32_t>(2 * sizeof(void*)), g_EngineObjectProxyCachedPtr.offset);
    EXPECT_NE(nullptr, g_ScriptingTypeProxies[kGUIStyleProxy].klass);

    DestroyTestMonoManager();
    // Cleanup has to reset both members; an offset left behind would be used against a class that
    // may be laid out differently under the next manager.
    for (const CachedScriptingField& field : g_GUIContentProxyFields)
    {
        EXPECT_EQ(-1, field.offset);
        EXPECT_EQ(nullptr, field.field);
    }
    EXPECT_EQ(-1, g_EngineObjectProxyCachedPtr.offset);
}

// The after-load may run again on a live manager; its proxies must not keep the earlier handles.
TEST_F(ScriptingTypeProxiesTest, ASecondInitialisePassHoldsOneHandlePerProxy)
{
    const StandInAssemblyList list = GetStandInAssemblyList();
    ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
    const size_t afterFirst = StrongHandleCount();
    // Runs without a cleanup in between. If the pass made new handles and kept the old ones, the
    // count would rise by one for each resolved proxy.
    InitializeScriptingTypeProxies(GetScriptingTypeProxyRegistry());
    EXPECT_EQ(afterFirst, StrongHandleCount());
    EXPECT_NE(nullptr, g_ScriptingTypeProxies[kEngineObjectProxy].klass);
}

// The functions below take no arguments, so they report through this shared log. It outlives each
// test, which is why a test clears it before its first pass.
std::vector<std::string> s_Calls;
void InitializeA()
{
    s_Calls.push_back("init A");
}
void CleanupA()
{
    s_Calls.push_back("cleanup A");
}
void InitializeB()
{
    s_Calls.push_back("init B");
}
void CleanupC()
{
    s_Calls.push_back("cleanup C");
}
void Count()
{
    s_Calls.push_back("count");
}

TEST(ScriptingTypeProxyRegistry, PassesWalkInRegistrationOrderAndSkipMissingFunctions)
{
    // An empty registry must call nothing in either pass, and the initialise pass must also accept
    // a null registry.
    ScriptingTypeProxyRegistry empty;
    s_Calls.clear();
    InitializeScriptingTypeProxies(&empty);
    CleanupScriptingTypeProxies(&empty);
    InitializeScriptingTypeProxies(nullptr);
    EXPECT_TRUE(s_Calls.empty());

    ScriptingTypeProxyRegistry registry;
    // A has both functions, B lacks the cleanup and C lacks the initialiser, so each pass meets
    // one null pointer that it has to step over.
    RegisterScriptingTypeProxy(&registry, "A", &InitializeA, &CleanupA);
    RegisterScriptingTypeProxy(&registry, "B", &InitializeB, nullptr);
    RegisterScriptingTypeProxy(&registry, "C", nullptr, &CleanupC);
    InitializeScriptingTypeProxies(&registry);
    CleanupScriptingTypeProxies(&registry);
    // The cleanup pass also goes forward, A before C, and not in reverse as destructors would.
    EXPECT_EQ((std::vector<std::string>{"init A", "init B", "cleanup A", "cleanup C"}), s_Calls);
}

TEST(ScriptingTypeProxyRegistry, GrowsByDoublingAndKeepsTheOrder)
{
    ScriptingTypeProxyRegistry registry;
    EXPECT_EQ(128u, registry.capacity());
    static const char* const kNames[3] = {"first", "middle", "last"};
    // Each pair of steps sits on a boundary: 128 entries still fit, the 129th doubles the capacity
    // to 256, and the 257th doubles it to 512.
    const struct
    {
        size_t registrations;
        size_t capacity;
    } steps[] = {{128, 128}, {129, 256}, {256, 256}, {257, 512}};
    // Carried over from step to step, so the numbers in the table are totals and not additions.
    size_t done = 0;
    for (const auto& step : steps)
    {
        // Entry 0 is named first, entry 256 last and those between middle. The names at both ends
        // and at 255 then show whether the order survived the two times the storage grew.
        for (; done < step.registrations; ++done)
            RegisterScriptingTypeProxy(&registry, kNames[done == 0 ? 0 : done == 256 ? 2 : 1], &Count, nullptr);
        EXPECT_EQ(step.capacity, registry.capacity()) << step.registrations;
    }
    ASSERT_EQ(257u, registry.size());
    EXPECT_STREQ("first", registry[0].name);
    EXPECT_STREQ("middle", registry[255].name);
    EXPECT_STREQ("last", registry[256].name);
    s_Calls.clear();
    InitializeScriptingTypeProxies(&registry);
    // One call per entry shows that the function pointers came through the growth along with the
    // names.
    EXPECT_EQ(257u, s_Calls.size());
}
} // namespace
