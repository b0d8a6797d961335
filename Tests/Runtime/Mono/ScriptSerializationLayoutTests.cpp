#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptSerializationCache.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedTransferer.h"
#include "Tests/Runtime/Mono/SerializationTestClasses.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
// Stand-in transfer functions: each leaves its own mark so that no two fold into one address.
std::atomic<int> s_Ran{0};
void Single(const SerializationCommand&, TransferCommandContext&) { s_Ran += 1; }
void Array(const SerializationCommand&, TransferCommandContext&) { s_Ran += 2; }
void Fixed(const SerializationCommand&, TransferCommandContext&) { s_Ran += 3; }
void Reference(const SerializationCommand&, TransferCommandContext&) { s_Ran += 4; }
void ReferenceArray(const SerializationCommand&, TransferCommandContext&) { s_Ran += 5; }
void Callback(const SerializationCommand&, TransferCommandContext&) { s_Ran += 6; }
void ArrayWrapper(const SerializationCommand&, TransferCommandContext&) { s_Ran += 7; }
void Nested(const SerializationCommand&, TransferCommandContext&) { s_Ran += 8; }
void ArrayOfClass(const SerializationCommand&, TransferCommandContext&) { s_Ran += 9; }

// Looks the function up by address. Anything outside the map, a null pointer included, comes back
// as "?", so an unexpected function shows up in the compared strings.
std::string RoleOf(SerializationCommandFunction function)
{
    static const std::map<SerializationCommandFunction, std::string> roles = {
        {&Single, "single"},      {&Array, "array"},   {&Fixed, "fixed"},
        {&Reference, "ref"},      {&ReferenceArray, "refs"}, {&Callback, "callback"},
        {&ArrayWrapper, "wrap"},  {&Nested, "nested"}, {&ArrayOfClass, "classes"}};
    auto found = roles.find(function);
    return found != roles.end() ? found->second : "?";
}

// "role:field", "/n" for n sub-commands, "[role]" for an array's element function, "+meta" in hex.
std::vector<std::string> Describe(const SerializationCommandList* list)
{
    std::vector<std::string> lines;
    if (list == nullptr)
        return {"<none>"};
    for (const SerializationCommand& command : list->commands)
    {
        // A callback command is told apart by its direction flag alone; its field description is
        // not looked at.
        if (command.function == &Callback)
        {
            lines.push_back(command.beforeSerialize ? "callback:before" : "callback:after");
            continue;
        }
        std::string line = RoleOf(command.function) + ":" + command.desc.name;
        if (command.elementArrayFunction != nullptr)
            line += "[" + RoleOf(command.elementArrayFunction) + "]";
        // Sub-commands follow their parent in the same flat list, so "nested:b/1" is followed by
        // "single:x" from inside b. The count covers deeper levels too: in the cycle test below
        // the first command counts 7, one for each level under it.
        if (command.subCommandCount != 0)
            line += "/" + std::to_string(command.subCommandCount);
        if (command.desc.metaFlags != 0)
        {
            // A 32-bit value prints as at most eight hex digits, so the plus sign, the digits and
            // the terminator take ten of the sixteen bytes.
            char hex[16];
            std::snprintf(hex, sizeof(hex), "+%x", command.desc.metaFlags);
            line += hex;
        }
        lines.push_back(line);
    }
    return lines;
}

// Makes a new table on each call, since the fixture registers one per kind and TearDown destroys
// each of them. A shared table would be destroyed more than once.
ManagedTransferer* MakeTable()
{
    ManagedTransferer* table = CreateManagedTransferer();
    // Of these three, Int32 alone gets a fixed-buffer function. There is no row for Int64, which
    // is why the Int64 buffer in SerTests_Packed yields no command.
    const char* const primitives[] = {"Int32", "Single", "String"};
    for (const char* name : primitives)
        table->entries.push_back({scripting_class_from_name(scripting_get_corlib(), "System", name), &Single, &Array,
                                  std::string(name) == "Int32" ? &Fixed : nullptr, 0, 0});
    table->entries.push_back({scripting_class_from_name(scripting_get_corlib(), "System", "Boolean"), &Single, &Array,
                              &Fixed, kManagedTransferMetaBoolean, 0});
    table->serializationCallback = &Callback;
    table->arrayWrapper = &ArrayWrapper;
    table->nestedClass = &Nested;
    table->arrayOfClass = &ArrayOfClass;
    // Engine objects have this entry of their own beside the rows: it gives "ref" for a single
    // field and "refs" for the elements of an array.
    table->objectReference = {GetCoreScriptingClasses().object, &Reference, &ReferenceArray, nullptr, 0, 1};
    return table;
}

// Positions matter, because m_Replaced[i] is the old table of kTestKinds[i].
// kManagedTransferJsonWrite is not listed, and the tests use it as the kind that has no table.
const uint16_t kTestKinds[] = {kManagedTransferBinaryRead,       kManagedTransferBinaryWrite,
                               kManagedTransferConvertingRead,   kManagedTransferTypeTreeGenerate,
                               kManagedTransferPPtrRemap,        kManagedTransferJsonRead};

// GoogleTest makes a new fixture object for each test, so the vectors start empty and hold just
// what that test has replaced or created.
class ScriptSerializationLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // A class nests when its image is one the manager lists, so the test image has to be among
        // these names. SerTests_Outside comes from an image that is not.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  VUZ_SERIALIZATION_TEST_IMAGE},
                                                 {0, 2, 0}));
        // Registering a table returns the one that was in place, which is kept so that TearDown
        // can restore it.
        for (uint16_t kind : kTestKinds)
            m_Replaced.push_back(RegisterManagedTransferer(kind, MakeTable()));
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_Replaced.size(); ++i)
            DestroyManagedTransferer(RegisterManagedTransferer(kTestKinds[i], m_Replaced[i]));
        for (MonoScriptCache* record : m_Records)
            record->Release();
        // Scripts are kept by instance ID and looked up again, so one that is already gone is
        // skipped and not deleted twice.
        for (int32_t id : m_Scripts)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
        DestroyTestMonoManager();
    }

    // The fixture releases the record in TearDown, so a test can use it until its end and must not
    // release it as well.
    MonoScriptCache* Record(ScriptingClassPtr klass)
    {
        MonoScriptCache* record = CreateMonoScriptCache(klass, nullptr, 0);
        m_Records.push_back(record);
        return record;
    }

    static std::vector<std::string> Build(ScriptingClassPtr klass, uint16_t key)
    {
        ScriptSerializationCache cache;
        uint8_t reported = 0;
        AddScriptSerializationCommandsForKind(key, klass, cache, reported);
        // Describe copies what it needs into strings before the local cache goes away.
        return Describe(cache.FindSerializationCommandsForKind(key));
    }

    std::vector<ManagedTransferer*> m_Replaced;
    std::vector<MonoScriptCache*> m_Records;
    std::vector<int32_t> m_Scripts;
};

// In SerTests_Holder, a gives "single:a"; b and list each open a range that holds x; go is an
// engine object and gives "ref:go"; c is private without SerializeField and is dropped. With
// references only, a goes as well, and both ranges lose x and come out empty, so just go and the
// two callbacks remain.
TEST_F(ScriptSerializationLayoutTest, FieldsBecomeCommandsByTheirKindAndTheReferencesOnlyOption)
{
    using Lines = std::vector<std::string>;
    // Each row pairs a class and a kind with the exact list expected, so order and number are
    // checked along with content.
    const struct
    {
        const char* what;
        ScriptingClassPtr klass;
        uint16_t key;
        // Parents stand before their children. For SerTests_BufferHolder a binary read gives
        // packed two sub-commands, data and count; references only drops count but keeps data, so
        // the number after the slash falls to 1.
        Lines expected;
    } cases[] = {
        {"callbacks around the fields; private only with SerializeField; a nested class and a list of it inline",
         VO2ROD_CLASS(SerTests_Holder), kManagedTransferBinaryRead,
         Lines{"callback:before", "single:a", "nested:b/1", "single:x", "wrap:list[classes]/1", "single:x", "ref:go",
               "callback:after"}},
        {"references only: values without references and the nested ranges that come out empty are left out",
         VO2ROD_CLASS(SerTests_Holder), kManagedTransferPPtrRemap, Lines{"callback:before", "ref:go", "callback:after"}},
        {"static, read-only, not-serialized, delegate, dictionary and dotted fields are dropped; an engine-object "
         "self reference is kept; an enum goes by its underlying type; a class holding itself drops that field; "
         "classes from unlisted images, abstract ones and core-library ones do not nest",
         VO2ROD_CLASS(SerTests_Fields), kManagedTransferBinaryRead,
         Lines{"single:publicInt", "single:privateMarked", "ref:self", "single:mood", "nested:node/1", "single:id"}},
        {"a class marked SerializePrivateVariables keeps its private fields", VO2ROD_CLASS(SerTests_PrivateFields),
         kManagedTransferBinaryRead, Lines{"single:hidden", "single:shown"}},
        {"arrays and lists take the element's array function, arrays of serializable classes their element "
         "commands; an element class that is neither gets none",
         VO2ROD_CLASS(SerTests_Arrays), kManagedTransferBinaryRead,
         Lines{"wrap:numbers[array]", "wrap:inners[classes]/1", "single:x", "wrap:ints[array]", "wrap:objects[refs]",
               "wrap:moods[array]"}},
        {"references only keeps the array of engine objects", VO2ROD_CLASS(SerTests_Arrays), kManagedTransferPPtrRemap,
         Lines{"wrap:objects[refs]"}},
        {"a fixed-size buffer of a row's type is one flagged command; of a type without that row none",
         VO2ROD_CLASS(SerTests_BufferHolder), kManagedTransferBinaryRead,
         Lines{"nested:packed/2", "fixed:data+8000000", "single:count"}},
        {"the references-only test is not applied to fixed-size buffers", VO2ROD_CLASS(SerTests_BufferHolder),
         kManagedTransferPPtrRemap, Lines{"nested:packed/1", "fixed:data+8000000"}},
        {"base-class fields come first", VO2ROD_CLASS(SerTests_DerivedScript), kManagedTransferBinaryRead,
         Lines{"single:baseValue", "single:ownValue"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Build(c.klass, c.key)) << c.what;
}

// Comparing with a one-element list also shows that the other fields dropped from SerTests_Fields
// log nothing. The command list itself is ignored here.
TEST_F(ScriptSerializationLayoutTest, AnEnumWithA64BitUnderlyingTypeIsRefusedWithTheUnsupportedEnumError)
{
    TestLogRecorder log;
    Build(VO2ROD_CLASS(SerTests_Fields), kManagedTransferBinaryRead);
    EXPECT_EQ(std::vector<std::string>{"Unsupported enum type 'SerTests.Wide' used for field 'wide' in class 'Fields'"},
              log.Messages());
}

// CycleHolder.first is depth 0, CycleA.b depth 1, CycleB.a depth 2, and so on in turn. Depth 7 is
// the last one allowed, so the refused field is at depth 8, which is even and therefore CycleB.a.
TEST_F(ScriptSerializationLayoutTest, MutuallyContainingClassesStopAtTheDepthLimitAndReportItOncePerList)
{
    // The refused field belongs to CycleB, and the warning is expected to carry the instance ID of
    // the script made for that class.
    MonoScript* script = CreateMonoScriptForClass(VO2ROD_CLASS(SerTests_CycleB));
    ASSERT_NE(nullptr, script);
    // Noted before the assertions that can leave the test early, so that TearDown still deletes
    // the script.
    m_Scripts.push_back(script->GetInstanceID());

    std::string hierarchy;
    // The message lists the path from the refused field outwards: "8: SerTests::CycleB.a", "7:
    // SerTests::CycleA.b", and so on to depth 0 in the holder.
    for (int depth = 8; depth >= 1; --depth)
        hierarchy += std::to_string(depth) + (depth % 2 == 0 ? ": SerTests::CycleB.a\n" : ": SerTests::CycleA.b\n");
    hierarchy += "0: SerTests::CycleHolder.first\n";
    const std::string expected = "Serialization depth limit 7 exceeded at 'SerTests::CycleB.a'. There may be an object "
                                 "composition cycle in one or more of your serialized classes.\n\nSerialization "
                                 "hierarchy:\n" +
                                 hierarchy;

    TestLogRecorder log;
    MonoScriptCache* record = Record(VO2ROD_CLASS(SerTests_CycleHolder));
    const SerializationCommandList* list = GetScriptSerializationCommands(record, kManagedTransferBinaryRead);
    ASSERT_NE(nullptr, list);
    // Both fields nest eight levels deep; the eighth level's field is the one dropped.
    ASSERT_EQ(16u, list->commands.size());
    // Each of the two fields gives commands for depths 0 to 7, so first takes places 0 to 7 and
    // second starts at 8. Command 0 counts the 7 below it; command 7 has none, because its child
    // was refused.
    EXPECT_EQ(7u, list->commands[0].subCommandCount);
    EXPECT_EQ(0u, list->commands[7].subCommandCount);
    EXPECT_STREQ("second", list->commands[8].desc.name);
    // The field second runs into the limit too, but the flag is already set by then, so it adds no
    // warning of its own.
    EXPECT_EQ(1, list->reported);

    // One cache build logs once, for its first list; the later kinds start out reported.
    std::vector<TestLogRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(expected, entries[0].message);
    EXPECT_EQ(kLogModeScriptingWarning, entries[0].mode);
    EXPECT_EQ(script->GetInstanceID(), entries[0].instanceID);
    ASSERT_NE(nullptr, GetScriptSerializationCommands(record, kManagedTransferBinaryWrite));
    EXPECT_EQ(1u, log.Entries().size());

    // A list built on its own starts clear and reports again; off the main thread without the script's id.
    log.Clear();
    Build(VO2ROD_CLASS(SerTests_CycleHolder), kManagedTransferBinaryRead);
    // Joined at once, so the thread's entry is in the log, behind the main thread's, before the
    // entries are read.
    std::thread([] { Build(VO2ROD_CLASS(SerTests_CycleHolder), kManagedTransferBinaryRead); }).join();
    entries = log.Entries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(expected, entries[0].message);
    EXPECT_EQ(script->GetInstanceID(), entries[0].instanceID);
    EXPECT_EQ(expected, entries[1].message);
    EXPECT_EQ(0, entries[1].instanceID);
}

TEST_F(ScriptSerializationLayoutTest, AListBuiltForAKindAloneIsTheOneTheCacheKeepsForIt)
{
    for (uint16_t kind : kTestKinds)
    {
        SCOPED_TRACE(kind);
        SerializationCommandList alone;
        ASSERT_TRUE(BuildSerializationCommandsForKind(kind, VO2ROD_CLASS(SerTests_Holder), alone));
        EXPECT_EQ(Build(VO2ROD_CLASS(SerTests_Holder), kind), Describe(&alone));
    }
    SerializationCommandList none;
    // Both refusals leave the list empty: the first kind has no table, the second call has no
    // class.
    EXPECT_FALSE(BuildSerializationCommandsForKind(kManagedTransferJsonWrite, VO2ROD_CLASS(SerTests_Holder), none));
    EXPECT_FALSE(BuildSerializationCommandsForKind(kManagedTransferBinaryRead, nullptr, none));
    EXPECT_TRUE(none.commands.empty());

    // A list that starts out reported does not log the depth warning again.
    TestLogRecorder log;
    // The flag in the list is input as well as output. Set to 1 beforehand it silences the build;
    // left clear, it is set by the first warning.
    SerializationCommandList reported;
    reported.reported = 1;
    ASSERT_TRUE(
        BuildSerializationCommandsForKind(kManagedTransferBinaryRead, VO2ROD_CLASS(SerTests_CycleHolder), reported));
    EXPECT_TRUE(log.Entries().empty());
    SerializationCommandList fresh;
    ASSERT_TRUE(
        BuildSerializationCommandsForKind(kManagedTransferBinaryRead, VO2ROD_CLASS(SerTests_CycleHolder), fresh));
    EXPECT_EQ(1u, log.Entries().size());
    EXPECT_EQ(1, fresh.reported);
}

TEST_F(ScriptSerializationLayoutTest, TheCacheHoldsTheStandardKindsInOrderThenTheRegisteredBuilders)
{
    // A static function of a local struct cannot use the test's ordinary locals, so the counter is
    // static. It is reset below because a repeated run in the same process would keep the old
    // value.
    static int s_Calls = 0;
    struct Builders
    {
        static void AddJsonRead(ScriptingClassPtr klass, ScriptSerializationCache& cache, uint8_t& reported)
        {
            ++s_Calls;
            AddScriptSerializationCommandsForKind(kManagedTransferJsonRead, klass, cache, reported);
        }
    };
    s_Calls = 0;
    // Registering the same function twice keeps one entry: the build calls it once, and the second
    // removal finds nothing.
    RegisterScriptSerializationCacheBuilder(&Builders::AddJsonRead);
    RegisterScriptSerializationCacheBuilder(&Builders::AddJsonRead);

    MonoScriptCache* record = Record(VO2ROD_CLASS(SerTests_PrivateFields));
    const SerializationCommandList* json = GetScriptSerializationCommands(record, kManagedTransferJsonRead);
    // Removed right after the build, ahead of the assertion that can leave the test early, because
    // the registration is not tied to this record and would reach later tests.
    EXPECT_TRUE(UnregisterScriptSerializationCacheBuilder(&Builders::AddJsonRead));
    EXPECT_FALSE(UnregisterScriptSerializationCacheBuilder(&Builders::AddJsonRead));
    EXPECT_EQ(1, s_Calls);
    EXPECT_EQ((std::vector<std::string>{"single:hidden", "single:shown"}), Describe(json));

    const ScriptSerializationCache* cache = record->GetSerializationCache();
    ASSERT_NE(nullptr, cache);
    std::vector<int> keys;
    for (int32_t i = 0; i < cache->GetCount(); ++i)
        keys.push_back(cache->GetEntry(i).key);
    // The standard kinds take the first five places, and 9 is the kind added by the registered
    // builder.
    EXPECT_EQ((std::vector<int>{1, 3, 6, 0x0107, 5, 9}), keys);
    // Both key bytes must match: the remapping kind has no list without its option.
    EXPECT_EQ(nullptr, GetScriptSerializationCommands(record, 7));
    // A lookup that finds no list neither rebuilds nor replaces the cache.
    EXPECT_EQ(cache, record->GetSerializationCache());
    EXPECT_EQ(nullptr, GetScriptSerializationCommands(nullptr, kManagedTransferBinaryRead));
}

TEST_F(ScriptSerializationLayoutTest, AFullCacheTakesNoFurtherKind)
{
    ScriptSerializationCache cache;
    uint8_t reported = 0;
    // Repeats of one kind are accepted and each takes a slot, so a single kind is enough to fill
    // the cache.
    for (int i = 0; i < ScriptSerializationCache::kMaxEntries; ++i)
        EXPECT_TRUE(AddScriptSerializationCommandsForKind(kManagedTransferBinaryRead, VO2ROD_CLASS(SerTests_Holder),
                                                          cache, reported));
    EXPECT_FALSE(AddScriptSerializationCommandsForKind(kManagedTransferJsonRead, VO2ROD_CLASS(SerTests_Holder), cache,
                                                       reported));
    EXPECT_EQ(ScriptSerializationCache::kMaxEntries, cache.GetCount());
    EXPECT_EQ(nullptr, cache.FindSerializationCommandsForKind(kManagedTransferJsonRead));
    // A kind without a transfer table gets no list.
    EXPECT_FALSE(AddScriptSerializationCommandsForKind(kManagedTransferJsonWrite, VO2ROD_CLASS(SerTests_Holder), cache,
                                                       reported));
}

// A builder that publishes another cache while the first build is still running, as a second thread
// would: the build that loses the race is dropped and the published cache answers.
TEST_F(ScriptSerializationLayoutTest, ABuildThatLosesThePublishingRaceGivesWayToTheWinner)
{
    // PublishFirst has the fixed builder signature, with no room for a context pointer, so it
    // reaches the record and the winner through statics.
    static MonoScriptCache* s_Target = nullptr;
    static ScriptSerializationCache* s_Winner = nullptr;
    struct Builders
    {
        static void PublishFirst(ScriptingClassPtr klass, ScriptSerializationCache& cache, uint8_t& reported)
        {
            // The winner's own build runs the builders too.
            static bool s_Building = false;
            // The inner build calls this function again before s_Winner is assigned, so s_Building
            // is what stops the recursion. s_Winner stops a later build from publishing a second
            // time.
            if (s_Winner != nullptr || s_Building)
                return;
            s_Building = true;
            uint8_t own = 0;
            s_Winner = BuildScriptSerializationCache(klass, own);
            s_Building = false;
            // This runs inside the first build, when the record has no cache yet, so the install
            // must succeed. The outer build's own cache then comes too late.
            EXPECT_TRUE(s_Target->InstallSerializationCache(s_Winner));
            (void)cache;
            (void)reported;
        }
    };
    // Both statics are set before the builder is registered, since PublishFirst reads them as soon
    // as a build runs. A winner left over from an earlier run would make it return at once.
    s_Target = Record(VO2ROD_CLASS(SerTests_Holder));
    s_Winner = nullptr;
    RegisterScriptSerializationCacheBuilder(&Builders::PublishFirst);
    const SerializationCommandList* list = GetScriptSerializationCommands(s_Target, kManagedTransferBinaryRead);
    UnregisterScriptSerializationCacheBuilder(&Builders::PublishFirst);

    ASSERT_NE(nullptr, s_Winner);
    EXPECT_EQ(s_Winner, s_Target->GetSerializationCache());
    // Pointers are compared because the losing cache would hold a list with equal contents.
    EXPECT_EQ(s_Winner->FindSerializationCommandsForKind(kManagedTransferBinaryRead), list);
}

TEST_F(ScriptSerializationLayoutTest, TwoThreadsAskingForANewClassCacheShareOneInstalledCache)
{
    // A record keeps the cache it was first given, so each round needs a new record. Repeating
    // gives the two threads more chances to overlap.
    for (int round = 0; round < 20; ++round)
    {
        MonoScriptCache* record = Record(VO2ROD_CLASS(SerTests_Arrays));
        std::atomic<int> waiting{2};
        const SerializationCommandList* seen[2] = {nullptr, nullptr};
        auto ask = [&](int index) {
            // The counter starts at 2. The first thread lowers it to 1 and yields in the loop; the
            // second lowers it to 0, and both go on at nearly the same moment.
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            seen[index] = GetScriptSerializationCommands(record, kManagedTransferBinaryWrite);
        };
        std::thread other(ask, 1);
        ask(0);
        // Each thread writes its own slot of seen, and the join makes slot 1 visible here. The
        // lambda refers to this round's locals, so the thread must end before the round does.
        other.join();
        ASSERT_NE(nullptr, seen[0]);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(record->GetSerializationCache()->FindSerializationCommandsForKind(kManagedTransferBinaryWrite),
                  seen[0]);
    }
}
} // namespace
