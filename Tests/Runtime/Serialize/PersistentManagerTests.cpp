/*
 * Checks how the Remapper gives out instance IDs, then how the persistent manager loads objects
 * from files, and last how creation and destruction treat the global hooks. Most tests write a
 * small file into a temporary folder, ask the manager for the instance ID of a path and local ID,
 * dereference that ID and compare the value. Bulk and threaded loads add a stage: objects that
 * have been read wait in a queue until they are integrated, and only then are they found by ID.
 * The fixture destroys the IDs noted in m_Loaded before it deletes the manager.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdarg>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// One test compares this with the whole list of logged messages, so it must match the logged text
// character for character.
const char* const kRecursionMessage =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# "
    "classes may not load objects either. See stacktrace.)";
const char* const kOverflowMessage =
    "The highest instance ID in the Remapper has overflown. The application will now exit.";

// Keeps the order of logging, so comparing the result with a list also checks that nothing else
// was logged.
std::vector<std::string> Messages(const LogRecorder& log)
{
    std::vector<std::string> messages;
    for (const LogRecorder::Entry& entry : log.entries)
        messages.push_back(entry.message);
    return messages;
}

TEST(Remapper, AllocatesEvenIDsFromTwoAndMapsARangeArithmetically)
{
    Remapper remapper;
    // Asking twice for the same file and local ID gives the same answer, and a file index of -1
    // gives 0, the null ID.
    EXPECT_EQ(2, remapper.FileAndLocalIDToID({0, 7}));
    EXPECT_EQ(4, remapper.FileAndLocalIDToID({1, 7}));
    EXPECT_EQ(2, remapper.FileAndLocalIDToID({0, 7}));
    EXPECT_EQ(0, remapper.FileAndLocalIDToID({-1, 7}));

    // With 8 as the highest ID, the range starts at 10 and gives local ID n the ID 10 + 2n: 5 ends
    // it at 20 and 3 maps to 16. On the way back 17 also yields 3, as (17 - 10) / 2 rounds down.
    remapper.SetHighestInstanceIDForTesting(8);
    ASSERT_TRUE(remapper.SetupRemappingRange(3, 5));
    EXPECT_EQ(10, remapper.GetRangeBase());
    EXPECT_EQ(20, remapper.GetRangeEnd());
    EXPECT_EQ(16, remapper.FileAndLocalIDToID({3, 3}));
    SerializedObjectIdentifier back;
    ASSERT_TRUE(remapper.IDToFileAndLocalID(17, back));
    EXPECT_EQ((SerializedObjectIdentifier{3, 3}), back);
    remapper.ClearRemappingRange();
    // Range IDs are computed and not recorded one by one, so once the range is cleared 16 leads
    // nowhere and the result is reset to {-1, 0}.
    EXPECT_FALSE(remapper.IDToFileAndLocalID(16, back));
    EXPECT_EQ((SerializedObjectIdentifier{-1, 0}), back);
}

TEST(Remapper, ExhaustionRefusesTheIDWithAnErrorInsteadOfEndingTheProcess)
{
    // IDs grow by 2, and 2147483646 is the largest even int32_t. The next step would overflow, so
    // the answer is 0 with an error in the log; where IDs remain, ModeOf gives -1 because the
    // message is absent.
    const struct
    {
        int32_t highest;
        int32_t expected;
    } cases[] = {{2147483642, 2147483644}, {2147483644, 2147483646}, {2147483646, 0}};
    for (const auto& c : cases)
    {
        Remapper remapper;
        remapper.SetHighestInstanceIDForTesting(c.highest);
        LogRecorder log;
        EXPECT_EQ(c.expected, remapper.FileAndLocalIDToID({0, 1})) << c.highest;
        EXPECT_EQ(c.expected == 0 ? kLogModeError : -1, log.ModeOf(kOverflowMessage)) << c.highest;
    }

    // A range that would pass the largest ID, or take IDs of negative local ids, is refused whole.
    const struct
    {
        int32_t highest;
        int64_t largest;
        bool accepted;
    } ranges[] = {{2147483600, 20, true}, {2147483600, 30, false}, {0, 4294967296LL, false}, {0, -1, false}};
    // From 2147483600 the range starts at 2147483602. Local ID 20 ends it at 2147483642, which
    // fits, while 30 would need 2147483662. 4294967296 must be checked at 64 bits, since cutting
    // it to 32 would leave an innocent 0.
    for (const auto& r : ranges)
    {
        Remapper remapper;
        remapper.SetHighestInstanceIDForTesting(r.highest);
        LogRecorder log;
        EXPECT_EQ(r.accepted, remapper.SetupRemappingRange(0, r.largest)) << r.largest;
        EXPECT_EQ(r.accepted, remapper.IsRangeActive());
        EXPECT_EQ(r.accepted ? -1 : kLogModeError, log.ModeOf(kOverflowMessage));
        if (!r.accepted)
        {
            // A refused range must use up no IDs, so the counter stays where it was.
            EXPECT_EQ(r.highest, remapper.GetHighestInstanceID());
        }
    }
}

// Gives each test a new manager and folder. The folder is a member, so it outlives TearDown and
// the files are still there while the manager is being deleted.
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartObjectUnitWithStubClasses();
        m_Manager = new PathNamePersistentManager(kMemManager);
    }
    // Integration comes first so that objects still waiting in the queue become live and can be
    // destroyed by ID. That has to happen before the manager goes, and the object unit is shut
    // down last. The ID list may hold duplicates or IDs that never loaded.
    void TearDown() override
    {
        m_Manager->IntegrateAllThreadedObjects();
        for (int32_t id : m_Loaded)
            DestroyObjectFromInstanceID(id, false);
        delete m_Manager;
        // Deleting the manager must also take its read hook out, or a later dereference would call
        // into a destroyed object.
        EXPECT_EQ(nullptr, GetPersistentManagerHooks().readObject);
        CleanupObjectUnit();
    }

    core::string File(const char* name) const { return core::string((m_Folder.Path() + "/" + name).c_str()); }
    // Notes the ID before the lookup, so TearDown covers the object even if the test stops early.
    // The cast is unchecked: use this for StoredValueObject IDs or where null is expected.
    StoredValueObject* Deref(int32_t id)
    {
        m_Loaded.push_back(id);
        return static_cast<StoredValueObject*>(InstanceIDToObject(id));
    }

    TemporaryFolder m_Folder;
    PersistentManager* m_Manager = nullptr;
    std::vector<int32_t> m_Loaded;
};

TEST_F(PersistentManagerTest, StreamNamesIgnoreCaseAndKeepTheFirstSpelling)
{
    // The second argument decides whether an unknown name is added. With false the call is a pure
    // lookup and gives -1 for a name it does not know.
    const int32_t first = m_Manager->InsertPathName("Library/VURUZ Default Resources", true);
    EXPECT_EQ(first, m_Manager->InsertPathName("library/vuruz default resources", false));
    EXPECT_EQ(first, m_Manager->PathToStreamID("LIBRARY/VURUZ DEFAULT RESOURCES", 1));
    EXPECT_EQ("Library/VURUZ Default Resources", m_Manager->StreamIDToPath(first));
    EXPECT_EQ(-1, m_Manager->InsertPathName("other", false));
    // The failed lookup above took no stream number, so the new name gets the next one.
    EXPECT_EQ(first + 1, m_Manager->InsertPathName("other", true));
}

// A file named from the working folder and by its absolute path is one stream, so its objects get one
// set of instance IDs.
TEST_F(PersistentManagerTest, AFileNamedRelativelyAndAbsolutelyIsOneStream)
{
    WriteStoredValueFile(File("assets"), {{1, 10}});
    // The working folder belongs to the whole process, so the previous one is kept and put back at
    // the end of the test.
    const core::string previous = SetCurrentDirectory(core::string(m_Folder.Path().c_str()));
    const int32_t relative = m_Manager->InsertPathName("assets", true);
    const int32_t relativeID = m_Manager->GetInstanceIDFromPathAndLocalID("assets", 1);
    EXPECT_EQ(relative, m_Manager->InsertPathName(File("assets"), false));
    EXPECT_EQ(relativeID, m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1));
    EXPECT_EQ(10, Deref(relativeID)->value);
    // Asked again after the load, because opening the file must not change which stream either
    // name leads to.
    EXPECT_EQ(relativeID, m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1));
    // Names with a scheme are no working-folder files.
    EXPECT_EQ(-1, m_Manager->InsertPathName("archive:/assets", false));
    SetCurrentDirectory(previous);
}

TEST_F(PersistentManagerTest, PathRemapsMatchWithoutCaseAndAnEmptyTargetRemovesThem)
{
    m_Manager->SetPathRemap("Data/Level0", "/elsewhere/level0");
    EXPECT_EQ("/elsewhere/level0", m_Manager->RemapToAbsolutePath("data/LEVEL0"));
    // The key is spelled differently from the one that was set, so the removal too has to ignore
    // case.
    m_Manager->SetPathRemap("data/level0", "");
    EXPECT_NE("/elsewhere/level0", m_Manager->RemapToAbsolutePath("data/level0"));
}

TEST_F(PersistentManagerTest, LoadStreamRefusesMissingFilesQuietlyAndLoadedStreamsWithAnError)
{
    WriteStoredValueFile(File("a"), {{1, 10}});
    LogRecorder log;
    // A missing file makes the load fail without a log entry, yet the stream name stays
    // registered, as the lookup on the next line shows.
    EXPECT_FALSE(m_Manager->LoadStream("missing", File("missing"), 0));
    EXPECT_NE(-1, m_Manager->InsertPathName("missing", false));
    EXPECT_TRUE(log.entries.empty());

    // The stream name and the path on disk are separate arguments, so a file can be loaded under a
    // name that is no file path.
    EXPECT_TRUE(m_Manager->LoadStream("archive:/a", File("a"), 0));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("archive:/a"));
    EXPECT_FALSE(m_Manager->LoadStream("archive:/a", File("a"), 0));
    EXPECT_EQ(std::vector<std::string>{"Tryng to load a stream which is already loaded."}, Messages(log));
    EXPECT_EQ(kLogModeError, log.ModeOf("Tryng"));
    m_Manager->UnloadStream("archive:/a", true);
    EXPECT_FALSE(m_Manager->IsStreamLoaded("archive:/a"));
    EXPECT_FALSE(m_Manager->IsStreamOpen("archive:/a"));
}

// The print hook is a plain function pointer that cannot carry state, so the captured text goes
// into a global, which the test empties before use.
std::string s_Console;
bool CaptureConsole(LogType, const char* format, va_list args)
{
    char buffer[256];
    vsnprintf(buffer, sizeof(buffer), format, args);
    s_Console += buffer;
    return false;
}

TEST_F(PersistentManagerTest, UnloadUnusedStreamsKeepsExplicitFilesAndFilesWithDestroyedRecords)
{
    // The three files stand for three reasons to be open: loaded explicitly, holding a record of a
    // destroyed object, and merely opened on demand. Just the last may be closed.
    WriteStoredValueFile(File("explicit"), {{1, 1}});
    WriteStoredValueFile(File("destroyed"), {{1, 2}, {2, 3}});
    WriteStoredValueFile(File("plain"), {{1, 4}});
    ASSERT_TRUE(m_Manager->LoadStream(File("explicit"), File("explicit"), 0));
    ASSERT_NE(nullptr, m_Manager->GetSerializedFile(File("plain")));
    const int32_t destroyedID = m_Manager->GetInstanceIDFromPathAndLocalID(File("destroyed"), 2);
    m_Manager->MakeObjectUnpersistent(destroyedID, 1);
    dynamic_array<int64_t> loadable;
    m_Manager->GetLoadableLocalIDs(File("destroyed"), loadable);
    // Local ID 2 is still in the file, but its destroyed record keeps it out of the loadable list.
    EXPECT_EQ((std::vector<int64_t>{1}), std::vector<int64_t>(loadable.begin(), loadable.end()));

    s_Console.clear();
    // Installed around the single call, so no other output ends up in the captured text.
    SetPrintHook(&CaptureConsole);
    m_Manager->UnloadUnusedStreams();
    SetPrintHook(nullptr);
    // Three streams are open beforehand; closing one leaves two, and both numbers appear in the
    // message.
    EXPECT_EQ("Unloading 1 Unused Serialized files (Serialized files now loaded: 2)\n", s_Console);
    EXPECT_FALSE(m_Manager->IsStreamOpen(File("plain")));
    EXPECT_TRUE(m_Manager->IsStreamOpen(File("destroyed")));
    // A closed stream reopens on demand.
    EXPECT_EQ(4, Deref(m_Manager->GetInstanceIDFromPathAndLocalID(File("plain"), 1))->value);
}

TEST_F(PersistentManagerTest, UnloadingAClosedStreamStillFreesItsDestroyedRecordsWhenAsked)
{
    WriteStoredValueFile(File("assets"), {{1, 1}, {2, 2}});
    // Marks local ID 2 as destroyed, which hides it from the loadable IDs until that record is
    // dropped.
    m_Manager->MakeObjectUnpersistent(m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 2), 1);
    // Closed, with its record kept; then unloaded for good.
    m_Manager->UnloadStream(File("assets"), false);
    ASSERT_FALSE(m_Manager->IsStreamOpen(File("assets")));
    // The stream is closed by now, and the call must still drop the record instead of returning
    // early. Local ID 2 is then loadable again, so the list goes back to {1, 2}.
    m_Manager->UnloadStream(File("assets"), true);
    dynamic_array<int64_t> loadable;
    m_Manager->GetLoadableLocalIDs(File("assets"), loadable);
    EXPECT_EQ((std::vector<int64_t>{1, 2}), std::vector<int64_t>(loadable.begin(), loadable.end()));
}

TEST_F(PersistentManagerTest, DereferenceLoadsObjectsOfAVersion17File)
{
    WriteStoredValueFile(File("assets"), {{1, 100}, {2, 200}, {3, 300}});
    const int32_t ids[] = {m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1),
                           m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 2),
                           m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 3)};
    // The manager is new and these are its first requests, so the IDs start at 2 and rise by 2.
    EXPECT_EQ(2, ids[0]);
    EXPECT_EQ(4, ids[1]);
    EXPECT_EQ(6, ids[2]);
    const int32_t values[] = {100, 200, 300};
    for (int i = 0; i < 3; ++i)
    {
        StoredValueObject* object = Deref(ids[i]);
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(values[i], object->value);
        EXPECT_TRUE(object->IsPersistent());
        EXPECT_EQ(object, InstanceIDToObjectMap::find(ids[i]));
    }
    // One wake for each object, although each was looked up again in the map after its load.
    ASSERT_EQ(3u, AwakeLog().size());
    EXPECT_EQ(kAwakeFromLoadDidLoad, AwakeLog()[0].mode);
    EXPECT_EQ(0u, m_Manager->GetQueuedObjectCount());
    // An ID is given for local ID 9 without checking that the file contains it; the miss shows up
    // as null on dereferencing.
    EXPECT_EQ(nullptr, Deref(m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 9)));
}

TEST_F(PersistentManagerTest, DereferenceLoadsTheSameValuesFromFilesWithTreesInBothByteOrders)
{
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const core::string path = File(bigEndian ? "big" : "little");
        SerializedFileWriter writer(17, bigEndian, true);
        // 70000 and 123456789 need more than two bytes and -5 needs its sign, so a skipped or
        // partial byte swap would change them.
        const int32_t values[] = {-5, 70000, 123456789};
        for (int i = 0; i < 3; ++i)
        {
            // The writer transfers the object into the file during AddLiveObject, so a temporary
            // on the stack is enough.
            StoredValueObject object(kMemTempAlloc, kCreateObjectDefault);
            object.value = values[i];
            ASSERT_TRUE(writer.AddLiveObject(i + 1, object));
        }
        ASSERT_TRUE(writer.WriteFile(path.c_str()));
        for (int i = 0; i < 3; ++i)
        {
            StoredValueObject* object = Deref(m_Manager->GetInstanceIDFromPathAndLocalID(path, i + 1));
            ASSERT_NE(nullptr, object);
            EXPECT_EQ(values[i], object->value);
        }
    }
}

// A data-tool file told its own name stores its references as the manager maps them: into the file
// itself and into its externals; a reference into a file it does not list is null.
TEST_F(PersistentManagerTest, ReferencesOfAWrittenFileResolveAfterItIsLoaded)
{
    const core::string path = File("written");
    const core::string other = File("other");
    WriteStoredValueFile(other, {{5, 55}});
    ReferenceHolderObject holder(kMemTempAlloc, kCreateObjectDefault);
    // These IDs are taken before the file at path has been written: the manager maps a path and
    // local ID to an instance ID without opening anything.
    holder.references[0].SetInstanceID(m_Manager->GetInstanceIDFromPathAndLocalID(path, 2));
    holder.references[1].SetInstanceID(m_Manager->GetInstanceIDFromPathAndLocalID(other, 5));
    holder.references[2].SetInstanceID(m_Manager->GetInstanceIDFromPathAndLocalID(File("unlisted"), 5));
    StoredValueObject target(kMemTempAlloc, kCreateObjectDefault);
    target.value = 22;
    {
        // The writer lives in a scope of its own, so it is gone before the file is loaded.
        SerializedFileWriter writer(17, false, true);
        writer.pathName = path.c_str();
        ExternalEntry external;
        external.path = other.c_str();
        writer.externals.push_back(external);
        ASSERT_TRUE(writer.AddLiveObject(1, holder));
        ASSERT_TRUE(writer.AddLiveObject(2, target));
        ASSERT_TRUE(writer.WriteFile(path.c_str()));
    }

    // The holder is not a StoredValueObject, so Deref does not fit, and its ID is noted for
    // TearDown by hand.
    const int32_t holderID = m_Manager->GetInstanceIDFromPathAndLocalID(path, 1);
    m_Loaded.push_back(holderID);
    const ReferenceHolderObject* loaded = static_cast<ReferenceHolderObject*>(InstanceIDToObject(holderID));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(0, loaded->references[2].GetInstanceID());
    ASSERT_EQ(holder.references[0], loaded->references[0]);
    ASSERT_EQ(holder.references[1], loaded->references[1]);
    EXPECT_EQ(22, Deref(loaded->references[0].GetInstanceID())->value);
    EXPECT_EQ(55, Deref(loaded->references[1].GetInstanceID())->value);
    // Once written, references are null again.
    EXPECT_EQ(0, m_Manager->FileReferenceFromInstanceID(holder.references[0].GetInstanceID()).localIdentifierInFile);
}

TEST_F(PersistentManagerTest, ABulkLoadGivesNoIDForQueuedOrLiveObjectsAndStillReadsTheQueuedOnes)
{
    WriteStoredValueFile(File("assets"), {{1, 10}, {2, 20}, {3, 30}});
    const int32_t queuedID = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 2);
    const int32_t liveID = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 3);
    StoredValueObject* live = Deref(liveID);
    ASSERT_NE(nullptr, live);
    // Differs from the stored 30, so a bulk load that read the live object again would be noticed
    // at the end.
    live->value = 77;
    // Produced ahead of its read: in the queue with its defaults.
    Object* preallocated = m_Manager->PreallocateObject(queuedID);
    ASSERT_NE(nullptr, preallocated);
    ASSERT_EQ(1u, m_Manager->GetQueuedObjectCount());

    dynamic_array<int32_t> ids;
    // LoadFileCompletely returns true on failure, hence ASSERT_FALSE. Integration afterwards moves
    // what was read out of the queue.
    ASSERT_FALSE(m_Manager->LoadFileCompletely(File("assets"), nullptr, &ids, -1, 0, nullptr));
    m_Manager->IntegrateAllThreadedObjects();
    const int32_t firstID = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1);
    m_Loaded.assign({firstID, queuedID, liveID});
    // The skipped objects leave a 0 in their place, so positions still line up with the local IDs
    // 1, 2 and 3.
    EXPECT_EQ((std::vector<int32_t>{firstID, 0, 0}), std::vector<int32_t>(ids.begin(), ids.end()));
    EXPECT_EQ(0u, m_Manager->GetQueuedObjectCount());
    EXPECT_EQ(10, Deref(firstID)->value);
    // The object produced earlier is the one that received the data; a second object under the
    // same ID would have a different address.
    EXPECT_EQ(preallocated, Deref(queuedID));
    EXPECT_EQ(20, Deref(queuedID)->value);
    EXPECT_EQ(77, Deref(liveID)->value);
}

TEST_F(PersistentManagerTest, LoadedObjectsAreRepairedBeforeAnyOfThemWakes)
{
    WriteStoredValueFile(File("assets"), {{1, 10}, {2, 20}, {3, 30}});
    ASSERT_FALSE(m_Manager->LoadFileCompletelyAndIntegrate(File("assets")));
    ASSERT_EQ(3u, ConsistencyLog().size());
    for (const ConsistencyRecord& record : ConsistencyLog())
    {
        m_Loaded.push_back(record.instanceID);
        // Each of the three repairs has to see an empty awake log. If repair and wake alternated
        // object by object, the second record would show 1.
        EXPECT_EQ(0u, record.wakesBefore);
        // The callbacks word carries this bit while repairs run, and it must be back to 0 once the
        // load has returned.
        EXPECT_NE(0u, record.disallowedCallbacks & kWarnOnSendMessage);
    }
    EXPECT_EQ(3u, AwakeLog().size());
    EXPECT_EQ(0u, GetDisallowedCallbacks());

    // A single dereferenced object: repaired, then woken.
    WriteStoredValueFile(File("single"), {{1, 40}});
    // Emptied so that the counts below belong to the second file alone.
    ConsistencyLog().clear();
    AwakeLog().clear();
    ASSERT_NE(nullptr, Deref(m_Manager->GetInstanceIDFromPathAndLocalID(File("single"), 1)));
    ASSERT_EQ(1u, ConsistencyLog().size());
    EXPECT_EQ(0u, ConsistencyLog()[0].wakesBefore);
    EXPECT_EQ(1u, AwakeLog().size());
}

TEST_F(PersistentManagerTest, DereferenceDuringAReadIsRefusedAndTheOuterReadContinues)
{
    WriteStoredValueFile(File("assets"), {{1, StoredValueObject::kDereferenceMarker}, {2, 7}});
    const int32_t outer = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1);
    // Has to be set before the outer object is loaded: its TransferFields uses this ID in the
    // middle of the read, as soon as it sees the marker value.
    StoredValueObject::s_DereferenceDuringRead = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 2);
    LogRecorder log;
    StoredValueObject* object = Deref(outer);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(nullptr, object->dereferenced);
    EXPECT_EQ(std::vector<std::string>{kRecursionMessage}, Messages(log));
    EXPECT_EQ(kLogModeError, log.ModeOf("Recursive"));
    // The refusal leaves no lasting trace: outside a read the same ID loads normally.
    EXPECT_EQ(7, Deref(StoredValueObject::s_DereferenceDuringRead)->value);
}

TEST_F(PersistentManagerTest, LoadFileCompletelyAsRangeGivesContiguousIDsThatEndWithTheCall)
{
    WriteStoredValueFile(File("level0"), {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}});
    // Puts the range base at 10, so local IDs 1 to 5 become 12, 14, 16, 18 and 20.
    m_Manager->GetRemapper().SetHighestInstanceIDForTesting(8);
    dynamic_array<int32_t> ids;
    float progress = -1;
    LoadProgress record = {&progress, 1.0f, 0.0f, 0.0f, nullptr, 0};
    ASSERT_FALSE(m_Manager->LoadFileCompletely(File("level0"), nullptr, &ids, -1, kLoadFileAsRange, &record));
    EXPECT_EQ((std::vector<int32_t>{12, 14, 16, 18, 20}), std::vector<int32_t>(ids.begin(), ids.end()));
    EXPECT_EQ(1.0f, progress);
    EXPECT_EQ(20, m_Manager->GetRemapper().GetHighestInstanceID());
    // The range lasts only as long as the call. The objects keep their IDs, but no path back to
    // the file remains, which is why the object is not persistent at the end.
    EXPECT_FALSE(m_Manager->GetRemapper().IsRangeActive());
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(m_Manager->GetRemapper().IDToFileAndLocalID(16, identifier));

    // Read but waiting in the queue until integration.
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(16));
    ASSERT_NE(nullptr, m_Manager->FindCompletedQueuedObject(16));
    m_Manager->IntegrateAllThreadedObjects();
    m_Loaded.assign(ids.begin(), ids.end());
    StoredValueObject* object = static_cast<StoredValueObject*>(InstanceIDToObjectMap::find(16));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(13, object->value);
    EXPECT_FALSE(object->IsPersistent());
}

TEST_F(PersistentManagerTest, ProgressIsOneForAnEmptyTotalElseTheScaledShare)
{
    WriteStoredValueFile(File("assets"), {{1, 1}, {2, 2}});
    const struct
    {
        float total;
        float expected;
    } cases[] = {{0.0f, 1.0f}, {4.0f, 0.25f}};
    const int64_t localIDs[] = {1};
    for (const auto& c : cases)
    {
        float progress = -1;
        // For a total of 4 the expected 0.25 is 0.5 × (1 + 1) / 4: the scale times the count
        // already in the record plus the one object asked for, divided by the total. A total of 0
        // must not be divided by, so it reports 1.
        LoadProgress record = {&progress, 0.5f, c.total, 1.0f, nullptr, 0};
        dynamic_array<int32_t> ids;
        ASSERT_FALSE(m_Manager->LoadFileCompletely(File("assets"), localIDs, &ids, 1, 0, &record));
        m_Loaded.insert(m_Loaded.end(), ids.begin(), ids.end());
        EXPECT_EQ(c.expected, progress) << c.total;
    }
}

TEST_F(PersistentManagerTest, LoadFileCompletelyOfAFileWhoseIDsWouldOverflowIsRefused)
{
    WriteStoredValueFile(File("level1"), {{1, 1}, {2, 2}});
    // One even ID, 2147483646, is left, while the file needs two. As a range, local ID 2 would
    // need 2147483650; taken singly, the second object would get none.
    m_Manager->GetRemapper().SetHighestInstanceIDForTesting(2147483644);
    LogRecorder log;
    dynamic_array<int32_t> ids;
    EXPECT_TRUE(m_Manager->LoadFileCompletely(File("level1"), nullptr, &ids, -1, kLoadFileAsRange, nullptr));
    EXPECT_TRUE(m_Manager->LoadFileCompletely(File("level1"), nullptr, &ids, -1, 0, nullptr));
    EXPECT_EQ(kLogModeError, log.ModeOf(kOverflowMessage));
    // The load is refused as a whole, so even the object for which an ID was left must not remain
    // in the queue.
    EXPECT_EQ(0u, m_Manager->GetQueuedObjectCount());
}

TEST_F(PersistentManagerTest, StoredReferencesResolveThroughTheFileExternals)
{
    WriteStoredValueFile(File("main"), {{1, 1}}, {File("first"), File("second")});
    // Opening the file is what registers its externals as streams, so the pure lookup of the
    // second one succeeds afterwards.
    ASSERT_NE(nullptr, m_Manager->GetSerializedFile(File("main")));
    const int32_t mainStream = m_Manager->InsertPathName(File("main"), false);
    const int32_t secondStream = m_Manager->InsertPathName(File("second"), false);
    ASSERT_NE(-1, secondStream);
    // With two externals the valid file indices are 0 to 2, so 3 gives the null ID, as does a
    // local ID of 0. Index 2 leads to the second external and index 0 back to the file itself.
    EXPECT_EQ(0, m_Manager->InstanceIDFromFileReference(mainStream, {3, 5}));
    EXPECT_EQ(0, m_Manager->InstanceIDFromFileReference(mainStream, {2, 0}));
    const int32_t id = m_Manager->InstanceIDFromFileReference(mainStream, {2, 5});
    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(m_Manager->GetRemapper().IDToFileAndLocalID(id, identifier));
    EXPECT_EQ((SerializedObjectIdentifier{secondStream, 5}), identifier);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndLocalID(File("main"), 1),
              m_Manager->InstanceIDFromFileReference(mainStream, {0, 1}));
}

TEST_F(PersistentManagerTest, ReloadFromDiskRefusesObjectsThatAreNotStored)
{
    LogRecorder log;
    // Produced at run time and tied to no file, so there is nothing to reload it from.
    Object* runtime = Produce(nullptr, StoredValueObject::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    m_Loaded.push_back(runtime->GetInstanceID());
    EXPECT_FALSE(m_Manager->ReloadFromDisk(*runtime));
    EXPECT_EQ(kLogModeError, log.ModeOf("Trying to reload asset from disk that is not stored on disk"));

    WriteStoredValueFile(File("assets"), {{1, 5}});
    StoredValueObject* stored = Deref(m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1));
    // Moves the live value away from the stored 5, so that the reload has something to undo in the
    // same object.
    stored->value = 99;
    EXPECT_TRUE(m_Manager->ReloadFromDisk(*stored));
    EXPECT_EQ(5, stored->value);
}

TEST_F(PersistentManagerTest, EagerLoadProducesReferencedObjectsAndReadsThemInTheSameCall)
{
    // Object 1 holds the marker that makes its read resolve the reference {0, 2}. Only local ID 1
    // is requested, so object 2 can enter the queue through that reference alone.
    WriteStoredValueFile(File("level2"), {{1, StoredValueObject::kReferenceMarker}, {2, 42}});
    const int64_t first[] = {1};
    dynamic_array<int32_t> ids;
    ASSERT_FALSE(m_Manager->LoadFileCompletely(File("level2"), first, &ids, 1, kLoadFileProduceEagerly, nullptr));
    // Eager production applies to the one call and has to be off again when it returns.
    EXPECT_FALSE(m_Manager->GetProduceEagerly());
    const int32_t referenced = m_Manager->GetInstanceIDFromPathAndLocalID(File("level2"), 2);
    QueuedObject* queued = m_Manager->FindCompletedQueuedObject(referenced);
    ASSERT_NE(nullptr, queued);
    EXPECT_TRUE(queued->readRequested);
    EXPECT_EQ(42, static_cast<StoredValueObject*>(queued->object)->value);

    // The same read without eager production leaves the referenced object alone.
    m_Manager->IntegrateAllThreadedObjects();
    m_Loaded.push_back(ids[0]);
    m_Loaded.push_back(referenced);
    EXPECT_EQ(referenced, Deref(ids[0])->referencedID);
    WriteStoredValueFile(File("level3"), {{1, StoredValueObject::kReferenceMarker}, {2, 43}});
    ASSERT_FALSE(m_Manager->LoadFileCompletely(File("level3"), first, &ids, 1, 0, nullptr));
    m_Loaded.push_back(ids[0]);
    // Only object 1 of the second file is queued: its reference was resolved to an ID, but nothing
    // was produced for it.
    EXPECT_EQ(1u, m_Manager->GetQueuedObjectCount());
}

// At the end, what the loading thread read and what was produced ahead of a read, both never
// integrated, are destroyed with the queue; a later dereference reads the object again.
TEST_F(PersistentManagerTest, ObjectsQueuedButNeverIntegratedAreDestroyedWithTheQueue)
{
    WriteStoredValueFile(File("assets"), {{1, 10}, {2, 20}});
    const int32_t read = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1);
    const int32_t preallocated = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 2);
    m_Manager->LoadObjectsThreaded(&read, 1, nullptr, true);
    ASSERT_NE(nullptr, m_Manager->PreallocateObject(preallocated));
    ASSERT_EQ(2u, m_Manager->GetQueuedObjectCount());
    // The counter is never reset between tests, so the check compares the difference and not the
    // total.
    const int32_t destroyedBefore = StoredValueObject::s_Destroyed;
    m_Manager->DestroyThreadedObjects();
    EXPECT_EQ(0u, m_Manager->GetQueuedObjectCount());
    EXPECT_EQ(destroyedBefore + 2, StoredValueObject::s_Destroyed);
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(read));
    // Destroying the queue does not touch the ID mapping, so the same ID leads back to the file
    // and is read anew.
    EXPECT_EQ(10, Deref(read)->value);
}

TEST_F(PersistentManagerTest, ThreadedLoadsSkipLiveObjectsAndIntegrateThroughALoadOperation)
{
    WriteStoredValueFile(File("assets"), {{1, 1}, {2, 2}, {3, 3}});
    const int32_t live = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1);
    // Differs from the stored 1, so a threaded load that read the live object again would be
    // caught.
    Deref(live)->value = 50;
    const int32_t ids[] = {m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 3), live,
                           m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 2)};
    m_Loaded.assign(ids, ids + 3);
    m_Manager->LoadObjectsThreaded(ids, 3, nullptr, true);
    EXPECT_EQ(50, Deref(live)->value);
    dynamic_array<int32_t> collected;
    m_Manager->CollectThreadedObjects(collected);
    // One class, so one awake queue, whose order is the queue's own: compare as a set.
    std::vector<int32_t> sorted(collected.begin(), collected.end());
    std::sort(sorted.begin(), sorted.end());
    // The IDs follow the order of the requests above: the live object got 2, local ID 3 got 4 and
    // local ID 2 got 6. Ascending order is therefore ids[0], ids[2].
    EXPECT_EQ((std::vector<int32_t>{ids[0], ids[2]}), sorted);

    // Drops the wake of the live object, so the count below covers the two threaded ones.
    AwakeLog().clear();
    AwakeQueue queue(kMemTempAlloc);
    // Hands the objects over from the manager's queue to the awake queue. They are registered
    // first and woken second, so each can be found by its ID when the wakes begin.
    m_Manager->ExtractThreadedObjects(collected.data(), collected.size(), queue);
    EXPECT_EQ(0u, m_Manager->GetQueuedObjectCount());
    queue.RegisterAll();
    queue.AwakeAll(kAwakeFromLoadDidLoad);
    EXPECT_EQ(2u, AwakeLog().size());
    EXPECT_EQ(3, static_cast<StoredValueObject*>(InstanceIDToObjectMap::find(ids[0]))->value);
}

// Main integrates what a bulk load has finished while the load goes on: an ID listed twice is live
// by its second turn, and the load must not make a second object under it.
TEST_F(PersistentManagerTest, AThreadedLoadMakesNoSecondObjectForAnIDIntegratedDuringIt)
{
    WriteStoredValueFile(File("assets"), {{1, 7}});
    const int32_t id = m_Manager->GetInstanceIDFromPathAndLocalID(File("assets"), 1);
    m_Loaded.push_back(id);
    struct Integrator
    {
        PersistentManager* manager;
        std::vector<Object*> read;
    };
    Integrator integrator = {m_Manager, {}};
    // The callback is a plain function pointer, so the lambda captures nothing and gets its state
    // through userData.
    const LoadProgress::AfterLoadCallback integrate = {[](Object& object, void* userData) {
                                                           Integrator& self = *static_cast<Integrator*>(userData);
                                                           self.read.push_back(&object);
                                                           // Asking for the object from inside the callback
                                                           // integrates it on the spot, before the load has
                                                           // reached the second entry with the same ID.
                                                           self.manager->ReadObject(object.GetInstanceID());
                                                       },
                                                       &integrator};
    LoadProgress progress = {nullptr, 1.0f, 2.0f, 0.0f, &integrate, 1};
    const int32_t ids[] = {id, id};
    m_Manager->LoadObjectsThreaded(ids, 2, &progress, false);
    // One callback for two list entries shows that the second turn was skipped, and the map must
    // hold that same object.
    ASSERT_EQ(1u, integrator.read.size());
    EXPECT_EQ(integrator.read.front(), InstanceIDToObjectMap::find(id));
    EXPECT_EQ(0u, m_Manager->GetQueuedObjectCount());
    EXPECT_EQ(7, Deref(id)->value);
}

TEST_F(PersistentManagerTest, ObjectsOfUnregisteredClassesAreNotProduced)
{
    SerializedFileWriter writer(17, false, false);
    SerializedTypeEntry type;
    // No class is registered under this ID, so the manager finds no type to produce. One error is
    // logged and the dereference gives null.
    type.classID = 900999;
    writer.AddObject(1, writer.AddType(type), {});
    ASSERT_TRUE(writer.WriteFile(File("unknown").c_str()));
    LogRecorder log;
    EXPECT_EQ(nullptr, Deref(m_Manager->GetInstanceIDFromPathAndLocalID(File("unknown"), 1)));
    EXPECT_EQ(std::vector<std::string>{"Could not produce class with NULL type."}, Messages(log));
}

struct RebuildCall
{
    int32_t scriptID;
    Object* owner;
    ScriptingClass* scriptClass;
    Object* script;
};
std::vector<RebuildCall> s_Rebuilds;
// An arbitrary non-null address that is compared but never dereferenced.
ScriptingClass* const kFakeClass = reinterpret_cast<ScriptingClass*>(0x1000);

// The rebuild hook is a plain function, so the calls are collected in a global list, which the
// test empties before loading.
void RecordRebuild(SerializableManagedRef& reference, Object& owner, ScriptingClass* scriptClass, ScriptingObjectPtr,
                   Object* script)
{
    s_Rebuilds.push_back({reference.GetScriptInstanceID(), &owner, scriptClass, script});
}
ScriptingClass* FakeClassOf(Object&)
{
    return kFakeClass;
}

TEST_F(PersistentManagerTest, ProducedScriptHostsGetTheirScriptAndARebuiltInstance)
{
    WriteStoredValueFile(File("scripts"), {{1, kScriptHostMarker}, {9, kMonoScriptMarker}});
    SerializableManagedRef::SetRebuildMonoInstanceFunction(&RecordRebuild);
    SetScriptClassOfScriptFunction(&FakeClassOf);
    s_Rebuilds.clear();
    // The script is listed ahead of its host, so ids[0] is the script and ids[1] the host, and the
    // script has already been produced when the host asks for it.
    const int64_t scriptFirst[] = {9, 1};
    dynamic_array<int32_t> ids;
    ASSERT_FALSE(m_Manager->LoadFileCompletely(File("scripts"), scriptFirst, &ids, 2, 0, nullptr));
    m_Loaded.assign(ids.begin(), ids.end());
    // Both hooks are cleared before the checks below, since a failed ASSERT would leave the test
    // with them still installed.
    SerializableManagedRef::SetRebuildMonoInstanceFunction(nullptr);
    SetScriptClassOfScriptFunction(nullptr);

    ASSERT_EQ(1u, s_Rebuilds.size());
    EXPECT_EQ(ids[0], s_Rebuilds[0].scriptID);
    // Nothing has been integrated yet, so both objects are looked up in the queue and not in the
    // global map.
    EXPECT_EQ(m_Manager->FindQueuedObject(ids[1])->object, s_Rebuilds[0].owner);
    EXPECT_EQ(m_Manager->FindQueuedObject(ids[0])->object, s_Rebuilds[0].script);
    EXPECT_EQ(kFakeClass, s_Rebuilds[0].scriptClass);
}

TEST_F(PersistentManagerTest, MainThreadDereferenceDuringAPreloadThreadBulkLoadSeesOneCopy)
{
    std::vector<std::pair<int64_t, int32_t>> objects;
    for (int64_t i = 1; i <= 50; ++i)
        objects.push_back({i, static_cast<int32_t>(i * 10)});
    WriteStoredValueFile(File("bulk"), objects);
    // The ID is fixed before the thread starts, so both threads work with the same mapping for
    // this object.
    const int32_t last = m_Manager->GetInstanceIDFromPathAndLocalID(File("bulk"), 50);
    std::thread preload([&] { m_Manager->LoadFileCompletely(File("bulk"), nullptr, nullptr, -1, 0, nullptr); });
    // Depending on timing, the object has been read by the other thread already or is loaded by
    // this call; both ways must end in a single object.
    StoredValueObject* seen = Deref(last);
    // Joined before the first ASSERT, because leaving the test with a joinable std::thread would
    // terminate the process.
    preload.join();
    m_Manager->IntegrateAllThreadedObjects();
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ(500, seen->value);
    for (int64_t i = 1; i <= 50; ++i)
    {
        const int32_t id = m_Manager->GetInstanceIDFromPathAndLocalID(File("bulk"), i);
        m_Loaded.push_back(id);
        StoredValueObject* object = static_cast<StoredValueObject*>(InstanceIDToObjectMap::find(id));
        ASSERT_NE(nullptr, object) << i;
        EXPECT_EQ(i * 10, object->value);
    }
    // Integrating the remaining objects must not have replaced the copy that the dereference
    // returned earlier.
    EXPECT_EQ(seen, InstanceIDToObjectMap::find(last));
}

TEST(PersistentManagerLifetime, CreationInstallsTheObjectModelHooksAndDestructionClearsThem)
{
    // In a child process: destruction empties the conversion table for the rest of the process. The
    // child runs the program afresh: a forked one inherits the heap locks that the read manager's
    // thread may hold at the fork, and the leak check at its exit waited on them for ever.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 0 if the hook and the manager pointer were both set
    // after creation and both null after destruction, otherwise 1.
    EXPECT_EXIT(
        {
            CreatePersistentManager();
            const bool installed =
                GetPersistentManagerHooks().readObject != nullptr && GetPersistentManagerPtr() != nullptr;
            DestroyPersistentManager();
            const bool cleared =
                GetPersistentManagerHooks().readObject == nullptr && GetPersistentManagerPtr() == nullptr;
            std::exit(installed && cleared ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
