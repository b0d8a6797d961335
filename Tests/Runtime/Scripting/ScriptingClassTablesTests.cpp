#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Scripting/AnimationScriptingClasses.h"
#include "Runtime/Scripting/AudioScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/GameCenterScriptingClasses.h"
#include "Runtime/Scripting/IMGUIScriptingClasses.h"
#include "Runtime/Scripting/Physics2DScriptingClasses.h"
#include "Runtime/Scripting/PhysicsScriptingClasses.h"
#include "Runtime/Scripting/TextRenderingScriptingClasses.h"
#include "Runtime/Scripting/UIScriptingClasses.h"
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.h"
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.h"
#include "Runtime/Scripting/XRScriptingClasses.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
const char kOmittedMethodError[] =
    "Unable to find method " VUZ_OMITTED_CORE_METHOD " in [VuruzEngine.CoreModule.dll]" VUZ_OMITTED_CORE_NAMESPACE
    "." VUZ_OMITTED_CORE_CLASS;

std::vector<std::string> LookupErrors(TestLogRecorder& log)
{
    std::vector<std::string> errors;
    for (const std::string& message : log.Messages())
    {
        if (message.rfind("Unable to find", 0) == 0)
            errors.push_back(message);
    }
    return errors;
}

// Four reader threads work in frames that this thread runs: late in each frame it calls replaceTables
// while the readers read, then ends the frame. A reader may still be on its reads of a frame after that
// frame has ended (as a loading thread may), never after the next end: this thread waits for it
// before ending the next frame. readWhole takes the current table, holds it across a yield and
// answers whether every look at it found it whole; last is the reader's own state between reads.
// Returns the reads that answered false.
int CountBrokenReadsOverFrames(int frames, const std::function<void()>& replaceTables,
                               const std::function<bool(uintptr_t& last)>& readWhole)
{
    constexpr int kReaders = 4;
    constexpr int kReadsPerFrame = 16;
    std::atomic<int> frame{0};
    std::atomic<bool> stop{false};
    std::atomic<int> broken{0};
    std::atomic<int> finished[kReaders];
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r)
    {
        finished[r] = 0;
        readers.emplace_back(
            [&, r]
            {
                int seen = 0;
                uintptr_t last = 0;
                for (;;)
                {
                    const int current = frame.load(std::memory_order_acquire);
                    if (current == seen)
                    {
                        if (stop.load(std::memory_order_acquire))
                            return;
                        std::this_thread::yield();
                        continue;
                    }
                    seen = current;
                    for (int i = 0; i < kReadsPerFrame; ++i)
                        if (!readWhole(last))
                            ++broken;
                    finished[r].store(current, std::memory_order_release);
                }
            });
    }
    for (int f = 1; f <= frames; ++f)
    {
        frame.store(f, std::memory_order_release);
        for (std::atomic<int>& done : finished)
            while (done.load(std::memory_order_acquire) < f - 1)
                std::this_thread::yield();
        // Right before the end of frame, so that readers are still on the tables it replaces.
        replaceTables();
        ScriptingClassTablesEndOfFrame();
    }
    stop.store(true, std::memory_order_release);
    for (std::thread& reader : readers)
        reader.join();
    return broken.load();
}

// Rows that hold null, and rows whose handle is not the class or method the row names.
struct RowCheck
{
    std::vector<std::string> missing;
    std::vector<std::string> wrong;
};

std::string FullName(const char* namespaze, const char* classPath)
{
    return std::string(namespaze) + "." + classPath;
}

void CheckClass(RowCheck& check, const char* member, ScriptingClassPtr klass, const char* namespaze,
                const char* classPath)
{
    if (klass == nullptr)
        check.missing.push_back(member);
    else if (scripting_class_get_full_name(klass) != FullName(namespaze, classPath))
        check.wrong.push_back(std::string(member) + " is " + scripting_class_get_full_name(klass));
}

void CheckMethod(RowCheck& check, const char* member, ScriptingMethodPtr method, const char* namespaze,
                 const char* classPath, const char* name)
{
    if (method == nullptr)
        check.missing.push_back(member);
    else if (std::strcmp(scripting_method_get_name(method), name) != 0 ||
             scripting_class_get_full_name(scripting_method_get_class(method)) != FullName(namespaze, classPath))
        check.wrong.push_back(std::string(member) + " is " +
                              scripting_class_get_full_name(scripting_method_get_class(method)) +
                              "::" + scripting_method_get_name(method));
}

#define SCRIPTING_CLASS(member, kind, namespaze, klass) CheckClass(check, #member, table.member, namespaze, klass);
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method)                                                       \
    CheckMethod(check, #member, table.member, namespaze, klass, method);
#define SCRIPTING_CLASS_TABLE(module, assembly, visibility) RowCheck Check##module##Rows();
#include "Runtime/Scripting/ScriptingClassTables.inc"
#undef SCRIPTING_CLASS_TABLE
#define CHECK_ROWS_OF(module)                                                                                          \
    RowCheck Check##module##Rows()                                                                                     \
    {                                                                                                                  \
        RowCheck check;                                                                                                \
        const module##ScriptingClasses& table = Get##module##ScriptingClasses();
#define CHECK_ROWS_END()                                                                                               \
    return check;                                                                                                      \
    }
CHECK_ROWS_OF(Core)
#include "Runtime/Scripting/CoreScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(Audio)
#include "Runtime/Scripting/AudioScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(UI)
#include "Runtime/Scripting/UIScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(IMGUI)
#include "Runtime/Scripting/IMGUIScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(Physics)
#include "Runtime/Scripting/PhysicsScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(TextRendering)
#include "Runtime/Scripting/TextRenderingScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(VuruzWebRequest)
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(GameCenter)
#include "Runtime/Scripting/GameCenterScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(Physics2D)
#include "Runtime/Scripting/Physics2DScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(VuruzAnalytics)
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(Animation)
#include "Runtime/Scripting/AnimationScriptingClasses.inc"
CHECK_ROWS_END()
CHECK_ROWS_OF(XR)
#include "Runtime/Scripting/XRScriptingClasses.inc"
CHECK_ROWS_END()
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD

struct ModuleCase
{
    const char* module;
    void (*fill)();
    RowCheck (*check)();
};

#define SCRIPTING_CLASS_TABLE(module, assembly, visibility)                                                            \
    {#module, &Fill##module##ScriptingClasses, &Check##module##Rows},
const ModuleCase kModuleCases[] = {
#include "Runtime/Scripting/ScriptingClassTables.inc"
};
#undef SCRIPTING_CLASS_TABLE

// A manager over the stand-in modules: every row resolves, but for the one Core method left out.
class StandInTables : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // Before the manager's load builds the tables.
        m_Omitted.reset(new OmittedCoreMethodHidden());
        const StandInAssemblyList list = GetStandInAssemblyList();
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
    }
    void TearDown() override
    {
        m_Omitted.reset();
        DestroyTestMonoManager();
    }

    std::unique_ptr<OmittedCoreMethodHidden> m_Omitted;
};

TEST_F(StandInTables, EveryRowHoldsTheClassOrMethodItNames)
{
    for (const ModuleCase& c : kModuleCases)
    {
        SCOPED_TRACE(c.module);
        TestLogRecorder log;
        c.fill();
        const bool core = std::strcmp(c.module, "Core") == 0;
        EXPECT_EQ(core ? std::vector<std::string>{kOmittedMethodError} : std::vector<std::string>{}, LookupErrors(log));
        const RowCheck check = c.check();
        EXPECT_EQ(core ? std::vector<std::string>{"memoryProfiler_PrepareMetadata"} : std::vector<std::string>{}, check.missing);
        EXPECT_EQ(std::vector<std::string>{}, check.wrong);
    }
}

TEST_F(StandInTables, CoreTableMissingOneMethodReportsOnlyItAndTwoAccessorCallsGiveOneTable)
{
    CleanupCoreScriptingClasses();
    TestLogRecorder log;
    const CoreScriptingClasses& first = GetCoreScriptingClasses();
    const uint32_t rebuilds = ScriptingClassesRebuildCallbacks.GetCount();
    const uint32_t cleanups = ScriptingClassesCleanupCallbacks.GetCount();
    const CoreScriptingClasses& second = GetCoreScriptingClasses();

    EXPECT_EQ(&first, &second);
    EXPECT_EQ(std::vector<std::string>{kOmittedMethodError}, LookupErrors(log));
    // The rows around the missing one were still resolved.
    EXPECT_EQ(nullptr, first.memoryProfiler_PrepareMetadata);
    EXPECT_NE(nullptr, first.scriptableObject);
    EXPECT_NE(nullptr, first.memoryProfiler_FinalizeSnapshot);
    EXPECT_TRUE(ScriptingClassesRebuildCallbacks.IsRegistered(&FillCoreScriptingClasses));
    EXPECT_TRUE(ScriptingClassesCleanupCallbacks.IsRegistered(&CleanupCoreScriptingClasses));
    EXPECT_EQ(rebuilds, ScriptingClassesRebuildCallbacks.GetCount());
    EXPECT_EQ(cleanups, ScriptingClassesCleanupCallbacks.GetCount());
}

// A rebuild publishes its table only once filled: until then every thread, the filling one too (a log
// callback reached from a look-up error), keeps the old, complete table.
TEST_F(StandInTables, DuringARebuildEveryThreadKeepsTheOldCompleteTable)
{
    const CoreScriptingClasses* old = &GetCoreScriptingClasses();
    const CoreScriptingClasses* seenHere = nullptr;
    const CoreScriptingClasses* seenElsewhere = nullptr;
    bool completeHere = false;
    bool completeElsewhere = false;
    TestLogRecorder log;
    log.SetHook(
        [&](const std::string& message)
        {
            if (message != kOmittedMethodError)
                return;
            seenHere = &GetCoreScriptingClasses();
            completeHere = seenHere->yieldInstruction != nullptr;
            std::thread other(
                [&]
                {
                    seenElsewhere = &GetCoreScriptingClasses();
                    completeElsewhere = seenElsewhere->yieldInstruction != nullptr;
                });
            other.join();
        });
    FillCoreScriptingClasses();
    log.SetHook(nullptr);

    EXPECT_EQ(old, seenHere);
    EXPECT_EQ(old, seenElsewhere);
    EXPECT_TRUE(completeHere);
    EXPECT_TRUE(completeElsewhere);
    EXPECT_NE(old, &GetCoreScriptingClasses());
    EXPECT_EQ(std::vector<std::string>{kOmittedMethodError}, LookupErrors(log));
}

// During the first build the filling thread's own requests get the block being filled instead of
// starting a second build; another thread waits for the finished table instead of seeing a
// half-filled one or building a second.
TEST_F(StandInTables, DuringTheFirstBuildTheFillingThreadGetsItsBlockAndAnotherThreadWaits)
{
    CleanupCoreScriptingClasses();
    const CoreScriptingClasses* seenHere = nullptr;
    bool partialHere = false;
    const CoreScriptingClasses* seenElsewhere = nullptr;
    bool completeElsewhere = false;
    std::atomic<bool> asking{false};
    std::thread other;
    TestLogRecorder log;
    log.SetHook(
        [&](const std::string& message)
        {
            if (message != kOmittedMethodError || other.joinable())
                return;
            seenHere = &GetCoreScriptingClasses();
            // The rows before the missing one are resolved, the last one not yet.
            partialHere = seenHere->playableAsset != nullptr && seenHere->yieldInstruction == nullptr;
            other = std::thread(
                [&]
                {
                    asking = true;
                    seenElsewhere = &GetCoreScriptingClasses();
                    completeElsewhere = seenElsewhere->yieldInstruction != nullptr;
                });
            while (!asking)
                std::this_thread::yield();
        });
    const CoreScriptingClasses* built = &GetCoreScriptingClasses();
    other.join();
    log.SetHook(nullptr);

    EXPECT_EQ(built, seenHere);
    EXPECT_TRUE(partialHere);
    EXPECT_EQ(built, seenElsewhere);
    EXPECT_TRUE(completeElsewhere);
    EXPECT_EQ(std::vector<std::string>{kOmittedMethodError}, LookupErrors(log));
}

// The rebuild pass while four threads read the Core table through its accessor: every table a reader
// gets holds every row as the first build resolved it, and none is freed under it.
TEST_F(StandInTables, FourThreadsReadingCoreRowsThroughRebuildPassesGetWholeTables)
{
    const CoreScriptingClasses expected = GetCoreScriptingClasses();
    TestLogRecorder log;
    const int broken = CountBrokenReadsOverFrames(
        12, [] { RebuildScriptingClassTables(); },
        [&](uintptr_t&)
        {
            const CoreScriptingClasses& table = GetCoreScriptingClasses();
            const bool whole = std::memcmp(&table, &expected, sizeof(expected)) == 0;
            std::this_thread::yield();
            return whole && std::memcmp(&table, &expected, sizeof(expected)) == 0;
        });
    EXPECT_EQ(0, broken);
}

// A manager that loads only the core stand-in module: the other modules' assemblies are absent.
class TablesWithoutModules : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.CoreModule.dll"}, {0}));
    }
    void TearDown() override { DestroyTestMonoManager(); }
};

TEST_F(TablesWithoutModules, MissingRowsStayNullAndOnlyRequiredOnesAreReported)
{
    struct Case
    {
        void (*fill)();
        RowCheck (*check)();
        size_t rows;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        // Required classes report the type; optional ones (ContactPoint, RaycastHit) say nothing.
        {&FillPhysicsScriptingClasses,
         &CheckPhysicsRows,
         9,
         {"Unable to find type [VuruzEngine.PhysicsModule.dll]VuruzEngine.BoxCollider",
          "Unable to find type [VuruzEngine.PhysicsModule.dll]VuruzEngine.CapsuleCollider",
          "Unable to find type [VuruzEngine.PhysicsModule.dll]VuruzEngine.Collider",
          "Unable to find type [VuruzEngine.PhysicsModule.dll]VuruzEngine.Collision",
          "Unable to find type [VuruzEngine.PhysicsModule.dll]VuruzEngine.ControllerColliderHit",
          "Unable to find type [VuruzEngine.PhysicsModule.dll]VuruzEngine.MeshCollider",
          "Unable to find type [VuruzEngine.PhysicsModule.dll]VuruzEngine.SphereCollider"}},
        // A required method whose class is missing reports the method alone; optional methods and
        // the optional class say nothing.
        {&FillVuruzWebRequestScriptingClasses,
         &CheckVuruzWebRequestRows,
         7,
         {"Unable to find method ValidateCertificateNative in "
          "[VuruzEngine.VuruzWebRequestModule.dll]VuruzEngine.Networking.CertificateHandler",
          "Unable to find method RedirectTo in "
          "[VuruzEngine.VuruzWebRequestModule.dll]VuruzEngineInternal.WebRequestUtils"}},
    };
    for (const Case& c : cases)
    {
        TestLogRecorder log;
        c.fill();
        EXPECT_EQ(c.errors, log.Messages());
        EXPECT_EQ(c.rows, c.check().missing.size());
    }
}

TEST_F(TablesWithoutModules, OptionalCoreRowsOfMissingClassesAreSilent)
{
    TestLogRecorder log;
    FillCoreScriptingClasses();
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    EXPECT_EQ(nullptr, core.permission);
    EXPECT_EQ(nullptr, core.profilerMarker);
    EXPECT_EQ(nullptr, core.profilerMarker_AutoScope);
    for (const std::string& message : log.Messages())
    {
        EXPECT_EQ(std::string::npos, message.find("Android")) << message;
        EXPECT_EQ(std::string::npos, message.find("ProfilerMarker")) << message;
    }
}

TEST_F(TablesWithoutModules, CleanupFreesEveryTableAndARebuildBuildsThoseBuiltBefore)
{
    GetPhysicsScriptingClasses();
    const uint32_t rebuilds = ScriptingClassesRebuildCallbacks.GetCount();
    CleanupScriptingClassTables();
    {
        // Absent after the clean-up: the accessor builds it again, reporting its rows again.
        TestLogRecorder log;
        GetPhysicsScriptingClasses();
        EXPECT_EQ(7u, log.Messages().size());
    }
    CleanupScriptingClassTables();
    {
        // The rebuild pass builds it although it was absent; the accessor then finds it current.
        TestLogRecorder log;
        RebuildScriptingClassTables();
        const size_t reported = log.Messages().size();
        GetPhysicsScriptingClasses();
        EXPECT_LE(7u, reported);
        EXPECT_EQ(reported, log.Messages().size());
    }
    EXPECT_EQ(rebuilds, ScriptingClassesRebuildCallbacks.GetCount());
}

// The slot alone, over a recording allocator behind "ScriptManager".
class RecordingAllocator : public BaseAllocator
{
public:
    explicit RecordingAllocator(BaseAllocator* previous) : BaseAllocator("Recording"), m_Previous(previous) {}
    void* Allocate(size_t size, size_t alignment) override
    {
        void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
        // Garbage, so that only an explicit zero fill reads as null.
        std::memset(p, 0xAB, size);
        m_Live.insert(p);
        m_Allocations.push_back({size, alignment});
        return p;
    }
    void* Reallocate(void*, size_t, size_t) override { return nullptr; }
    void Deallocate(void* p) override
    {
        if (m_Live.erase(p) == 0)
            return m_Previous->Deallocate(p);
        if (m_OnFree)
            m_OnFree(p);
        std::free(p);
    }
    bool Contains(const void* p) const override { return m_Live.count(const_cast<void*>(p)) != 0; }
    size_t GetPtrSize(const void*) const override { return 0; }

    struct Allocation
    {
        size_t size;
        size_t alignment;
    };
    BaseAllocator* m_Previous;
    std::set<void*> m_Live;
    std::vector<Allocation> m_Allocations;
    std::function<void(void*)> m_OnFree;
};

struct ThreeRows
{
    void* rows[3];
};

void FillTestTable();
void CleanupTestTable();
ScriptingClassTableSlot s_TestSlot(&FillTestTable, &CleanupTestTable);
std::function<void(ThreeRows&)> s_BeforeRowsResolved;
std::atomic<int> s_TestBuilds{0};

void FillTestTable()
{
    ++s_TestBuilds;
    ScriptingClassTableFill fill(s_TestSlot, sizeof(ThreeRows));
    ThreeRows& table = *static_cast<ThreeRows*>(fill.GetBlock());
    if (s_BeforeRowsResolved)
        s_BeforeRowsResolved(table);
    for (void*& row : table.rows)
        row = &table;
}

void CleanupTestTable()
{
    s_TestSlot.Cleanup();
}

class ScriptingClassTableSlotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MemoryManager& manager = GetMemoryManager();
        if (!manager.IsInitialized())
            manager.ThreadInitialize(1 << 20);
        ASSERT_TRUE(manager.IsActive());
        m_Previous = manager.GetAllocator(kMemScriptManager);
        m_Recording = new RecordingAllocator(m_Previous);
        manager.SetLabelAllocator(kMemScriptManager, m_Recording);
    }
    void TearDown() override
    {
        s_BeforeRowsResolved = nullptr;
        // Retired blocks of this allocator go before it does, past the test's own records.
        m_Recording->m_OnFree = nullptr;
        CleanupScriptingClassTables();
        GetMemoryManager().SetLabelAllocator(kMemScriptManager, m_Previous);
        delete m_Recording;
    }

    // Records from here on every block the allocator frees, then builds count tables one after the
    // other; returns them in build order.
    std::vector<void*> BuildTablesRecordingFrees(int count)
    {
        m_Recording->m_OnFree = [this](void* p) { m_Freed.push_back(p); };
        std::vector<void*> built;
        for (int i = 0; i < count; ++i)
        {
            FillTestTable();
            built.push_back(s_TestSlot.GetCurrent());
        }
        return built;
    }

    BaseAllocator* m_Previous = nullptr;
    RecordingAllocator* m_Recording = nullptr;
    std::vector<void*> m_Freed;
};

TEST_F(ScriptingClassTableSlotTest, ABlockIsZeroedAndPublishedOnlyOnceFilledAndTheOldOneRetired)
{
    FillTestTable();
    void* first = s_TestSlot.GetCurrent();
    ASSERT_NE(nullptr, first);

    std::vector<void*> rowsBeforeResolving;
    void* currentWhileFilling = nullptr;
    s_BeforeRowsResolved = [&](ThreeRows& table)
    {
        rowsBeforeResolving.assign(table.rows, table.rows + 3);
        currentWhileFilling = s_TestSlot.GetCurrent();
    };
    std::vector<std::pair<void*, void*>> freedWithCurrent;
    m_Recording->m_OnFree = [&](void* p) { freedWithCurrent.push_back({p, s_TestSlot.GetCurrent()}); };
    FillTestTable();
    void* second = s_TestSlot.GetCurrent();

    EXPECT_EQ((std::vector<void*>{nullptr, nullptr, nullptr}), rowsBeforeResolving);
    EXPECT_EQ(first, currentWhileFilling);
    // A reader may still be on the old block: it outlives the fill, up to the second end of frame.
    EXPECT_EQ((std::vector<std::pair<void*, void*>>{}), freedWithCurrent);
    ScriptingClassTablesEndOfFrame();
    EXPECT_EQ((std::vector<std::pair<void*, void*>>{}), freedWithCurrent);
    ScriptingClassTablesEndOfFrame();
    EXPECT_EQ((std::vector<std::pair<void*, void*>>{{first, second}}), freedWithCurrent);
    ASSERT_EQ(2u, m_Recording->m_Allocations.size());
    for (const RecordingAllocator::Allocation& allocation : m_Recording->m_Allocations)
    {
        EXPECT_EQ(sizeof(ThreeRows), allocation.size);
        EXPECT_EQ(0u, allocation.alignment % 8);
    }

    CleanupTestTable();
    EXPECT_EQ(nullptr, s_TestSlot.GetCurrent());
    EXPECT_EQ((std::vector<std::pair<void*, void*>>{{first, second}, {second, nullptr}}), freedWithCurrent);
}

TEST_F(ScriptingClassTableSlotTest, AnAbsentTableIsBuiltOnceForTwoThreads)
{
    s_TestBuilds = 0;
    void* seenElsewhere = nullptr;
    std::atomic<bool> asking{false};
    std::thread other;
    s_BeforeRowsResolved = [&](ThreeRows&)
    {
        if (other.joinable())
            return;
        other = std::thread(
            [&]
            {
                asking = true;
                seenElsewhere = s_TestSlot.GetOrBuild();
            });
        while (!asking)
            std::this_thread::yield();
    };
    void* built = s_TestSlot.GetOrBuild();
    other.join();

    EXPECT_EQ(1, s_TestBuilds.load());
    EXPECT_EQ(built, seenElsewhere);
    EXPECT_EQ(built, static_cast<ThreeRows*>(seenElsewhere)->rows[2]);
}

TEST_F(ScriptingClassTableSlotTest, ARetiredTableIsFreedAtTheSecondEndOfFrameAfterItsReplacement)
{
    const std::vector<void*> built = BuildTablesRecordingFrees(2);
    ScriptingClassTablesEndOfFrame();
    // Retired between two ends of frame: it waits for two of its own.
    FillTestTable();
    EXPECT_EQ(std::vector<void*>{}, m_Freed);
    ScriptingClassTablesEndOfFrame();
    EXPECT_EQ(std::vector<void*>{built[0]}, m_Freed);
    ScriptingClassTablesEndOfFrame();
    EXPECT_EQ(built, m_Freed);
    ScriptingClassTablesEndOfFrame();
    EXPECT_EQ(built, m_Freed);
}

TEST_F(ScriptingClassTableSlotTest, TheCleanupPassFreesRetiredTablesWithTheCurrentOne)
{
    const std::vector<void*> built = BuildTablesRecordingFrees(3);
    CleanupScriptingClassTables();
    EXPECT_EQ(std::set<void*>(built.begin(), built.end()), std::set<void*>(m_Freed.begin(), m_Freed.end()));
    EXPECT_EQ(3u, m_Freed.size());
    EXPECT_EQ(nullptr, s_TestSlot.GetCurrent());
    // Nothing is left for a later end of frame to free twice.
    ScriptingClassTablesEndOfFrame();
    ScriptingClassTablesEndOfFrame();
    EXPECT_EQ(3u, m_Freed.size());
}

// Rows that carry the number of the build that wrote them, written slowly so that a block published
// before it is filled would be seen half-written.
struct GenerationRows
{
    uintptr_t rows[32];
};

void FillGenerationTable();
void CleanupGenerationTable();
ScriptingClassTableSlot s_GenerationSlot(&FillGenerationTable, &CleanupGenerationTable);
uintptr_t s_Generation = 0;

void FillGenerationTable()
{
    ScriptingClassTableFill fill(s_GenerationSlot, sizeof(GenerationRows));
    GenerationRows& table = *static_cast<GenerationRows*>(fill.GetBlock());
    ++s_Generation;
    for (uintptr_t& row : table.rows)
    {
        row = s_Generation;
        std::this_thread::yield();
    }
}

void CleanupGenerationTable()
{
    s_GenerationSlot.Cleanup();
}

// Blocks come from the recording allocator, which frees into the C heap at once, so a read of a block
// freed too early is a use after free that the address sanitizer reports.
TEST_F(ScriptingClassTableSlotTest, FourReadersSeeWholeTablesOfOneBuildThatNeverGoBackWhileTablesAreRebuilt)
{
    FillGenerationTable();
    const uintptr_t firstGeneration = s_Generation;
    const int broken = CountBrokenReadsOverFrames(
        400,
        []
        {
            FillGenerationTable();
            FillGenerationTable();
        },
        [](uintptr_t& last)
        {
            const GenerationRows& table = *static_cast<const GenerationRows*>(s_GenerationSlot.GetCurrent());
            bool whole = true;
            for (int look = 0; look < 8; ++look)
            {
                const uintptr_t generation = table.rows[0];
                whole = whole && generation != 0 && generation >= last;
                for (uintptr_t row : table.rows)
                    whole = whole && row == generation;
                last = generation;
                std::this_thread::yield();
            }
            return whole;
        });
    EXPECT_EQ(0, broken);
    EXPECT_EQ(firstGeneration + 800, s_Generation);
}
} // namespace
