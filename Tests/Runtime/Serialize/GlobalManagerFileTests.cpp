/*
 * Writes small manager files with SerializedFileWriter, loads them through the engine and graphics
 * phases, and checks the returned message and the slots of the manager context. Stub classes fill
 * in for six managers, and their hooks have to be set before the fixture registers classes. The
 * context outlives a single load, so the fixture and each round empty it before the next file is
 * read. Both tests repeat their work in little-endian and big-endian files.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Serialize/PersistentGlobalManagerLoader.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

namespace
{
// Stands in for a manager class of the player that is not built yet.
template <Vuruz::Type& Record> class StubManager : public GlobalGameManager
{
public:
    StubManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    // Each instantiation reports the record it was made for, so one template yields six distinct
    // classes.
    const Vuruz::Type* GetType() const override { return &Record; }
};

template <Vuruz::Type& Record> NativeClassHooks StubHooks()
{
    return NativeClassHooks{&NativeObjectFactory<StubManager<Record>>,
                            static_cast<int32_t>(sizeof(StubManager<Record>)), nullptr, nullptr, nullptr};
}

// The managers the engine phase needs, by slot; local identifier = slot + 1.
const struct
{
    int32_t slot;
    // Picks the class that is written, and is also the class the loaded object is checked against.
    const Vuruz::Type* record;
} kEngineManagers[] = {
    {ManagerContext::kPlayerSettings, &TypeRecords::PlayerSettings},
    {ManagerContext::kInputManager, &TypeRecords::InputManager},
    {ManagerContext::kGraphicsSettings, &TypeRecords::GraphicsSettings},
    {ManagerContext::kBuildSettings, &TypeRecords::BuildSettings},
    {ManagerContext::kQualitySettings, &TypeRecords::QualitySettings},
    {ManagerContext::kRuntimeInitializeOnLoadManager, &TypeRecords::RuntimeInitializeOnLoadManager},
};

// The number in the message is the slot, not the local identifier: a missing BuildSettings is
// reported as #10 although it is stored under 11. The text has to match exactly, including the
// \r\n breaks.
std::string FailureText(const char* className, int slot)
{
    return std::string("Failed to load ") + className + " (internal index #" + std::to_string(slot) +
           ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support "
           "versions.";
}

// The type records are shared by the whole process, so passing false puts empty hooks back and
// later tests do not meet the stubs.
void SetStubHooks(bool installed)
{
    SetNativeClassHooks(TypeRecords::PlayerSettings,
                        installed ? StubHooks<TypeRecords::PlayerSettings>() : NativeClassHooks{});
    SetNativeClassHooks(TypeRecords::InputManager,
                        installed ? StubHooks<TypeRecords::InputManager>() : NativeClassHooks{});
    SetNativeClassHooks(TypeRecords::GraphicsSettings,
                        installed ? StubHooks<TypeRecords::GraphicsSettings>() : NativeClassHooks{});
    SetNativeClassHooks(TypeRecords::BuildSettings,
                        installed ? StubHooks<TypeRecords::BuildSettings>() : NativeClassHooks{});
    SetNativeClassHooks(TypeRecords::QualitySettings,
                        installed ? StubHooks<TypeRecords::QualitySettings>() : NativeClassHooks{});
    SetNativeClassHooks(TypeRecords::RuntimeInitializeOnLoadManager,
                        installed ? StubHooks<TypeRecords::RuntimeInitializeOnLoadManager>() : NativeClassHooks{});
}

// The engine's class list with stubs for the missing managers, a persistent manager, and the
// manager loaders reading through it.
class GlobalManagerFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        // Goes before RegisterNativeClassesByModule, so that the stub hooks are already on the
        // records when the classes are registered.
        SetStubHooks(true);
        // Drops whatever object state an earlier test left, so the unit below starts afresh.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        InitializeManagerContext();
        // The tests read a null slot as "not loaded", so no pointer from before may remain.
        ClearSlots();
        // Not the process-wide one: destroying that would empty the type conversions for good.
        m_Manager = new PathNamePersistentManager(kMemManager);
        InstallPersistentGlobalManagerLoader(*m_Manager);
    }
    void TearDown() override
    {
        // The loader reads through m_Manager, so it is uninstalled before that is deleted. The
        // objects go while their class hooks and the object unit are still in place.
        UninstallPersistentGlobalManagerLoader();
        DeleteAllObjects();
        delete m_Manager;
        SetStubHooks(false);
        CleanupObjectUnit();
    }
    static void ClearSlots()
    {
        for (int32_t slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            SetManagerPtrInContext(slot, nullptr);
    }
    // Hides the global function of the same name, hence the :: in the body; without it the call
    // would recurse. Emptying the slots afterwards keeps them from pointing at destroyed managers
    // in the next round.
    static void DeleteAllObjects()
    {
        ::DeleteAllObjects();
        ClearSlots();
    }
    std::string File(const std::string& name) const { return m_Folder.Path() + "/" + name; }

    // Each listed manager stored under its slot's local identifier, through its own transfers.
    static void AddManager(SerializedFileWriter& writer, int64_t localID, const Vuruz::Type* record)
    {
        Object* manager = Produce(record, record, 0, kMemManager, kCreateObjectDefault);
        // A fatal assertion leaves only this function, so the calling test carries on and writes
        // its file without this manager.
        ASSERT_NE(nullptr, manager);
        std::string error;
        EXPECT_TRUE(writer.AddLiveObject(localID, *manager, &error)) << error;
        // The live object is needed only until its data has been handed to the writer.
        DeleteObject(manager);
    }

    TemporaryFolder m_Folder;
    PersistentManager* m_Manager = nullptr;
};
} // namespace

// The engine phase takes the slots in the order 0, 1, 10, 6, 11, 16 and stops at the first
// failure. Without BuildSettings (slot 10) only 0 and 1 are filled, and GraphicsSettings in slot 6
// stays empty although the file holds it.
TEST_F(GlobalManagerFileTest, EnginePhaseStopsAtTheFirstMissingOrWrongManager)
{
    const struct
    {
        const char* name;
        // Identifiers start at 1, so 0 leaves no manager out.
        int64_t missingLocalID;
        // Stored under slot 11's identifier instead of its own class, when set.
        const Vuruz::Type* qualitySlotClass;
        // An empty text means that the phase succeeded.
        std::string expected;
        std::vector<int32_t> loadedSlots;
    } cases[] = {
        {"complete", 0, nullptr, "", {0, 1, 10, 6, 11, 16}},
        {"no build settings", 11, nullptr, FailureText("BuildSettings", 10), {0, 1}},
        {"no player settings", 1, nullptr, FailureText("PlayerSettings", 0), {}},
        {"wrong quality settings",
         0,
         &TypeRecords::GraphicsSettings,
         FailureText("QualitySettings", 11),
         {0, 1, 10, 6}},
    };
    for (const bool bigEndian : {false, true})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? ", big-endian" : ""));
            SerializedFileWriter writer(SerializedFileWriter::kNewestFormatVersion, bigEndian);
            for (const auto& manager : kEngineManagers)
            {
                const int64_t localID = manager.slot + 1;
                if (localID == c.missingLocalID)
                    continue;
                const bool replaced = manager.slot == ManagerContext::kQualitySettings && c.qualitySlotClass != nullptr;
                AddManager(writer, localID, replaced ? c.qualitySlotClass : manager.record);
            }
            // One persistent manager reads all eight files of this test, so each case and byte
            // order gets a path of its own.
            const std::string path = File(std::string(c.name) + (bigEndian ? ".big" : ".little"));
            std::string error;
            ASSERT_TRUE(writer.WriteFile(path, &error)) << error;

            EXPECT_EQ(c.expected, LoadGlobalManagersForEngine(path.c_str()).c_str());
            for (const auto& manager : kEngineManagers)
            {
                const bool loaded =
                    std::find(c.loadedSlots.begin(), c.loadedSlots.end(), manager.slot) != c.loadedSlots.end();
                SCOPED_TRACE(manager.record->GetName());
                Object* found = GetManagerFromContext(manager.slot);
                // The refused manager stays where it was loaded; the start-up stops anyway.
                const bool refused = c.qualitySlotClass != nullptr && manager.slot == ManagerContext::kQualitySettings;
                // Presence and class are checked apart because a refused slot differs in them:
                // slot 11 then holds a GraphicsSettings object, so it is not null, yet it does not
                // derive from QualitySettings.
                EXPECT_EQ(loaded || refused, found != nullptr);
                EXPECT_EQ(loaded, found != nullptr && found->IsDerivedFrom(manager.record));
            }
            // The next round must find empty slots, or a manager left from this file would pass as
            // loaded from the next one.
            DeleteAllObjects();
        }
    }
}

// The graphics phase fills every slot the file has (here the tag manager, read through its own
// transfers in both byte orders); without a preload list in the asset file it reports that.
TEST_F(GlobalManagerFileTest, GraphicsPhaseLoadsTheFilesSlotsAndNeedsThePreloadList)
{
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        TagManager* source = static_cast<TagManager*>(
            Produce(&TypeRecords::TagManager, &TypeRecords::TagManager, 0, kMemManager, kCreateObjectDefault));
        source->ResetFields();
        dynamic_array<core::string> tags(kMemTempAlloc);
        // "Enemy" is the only tag added here; "Player", looked up after loading, is not part of
        // this list.
        tags.push_back(core::string("Enemy"));
        source->RegisterStoredTags(tags);
        source->RegisterDefaultLayer(9, core::string("Water2"));
        SerializedFileWriter writer(SerializedFileWriter::kNewestFormatVersion, bigEndian);
        std::string error;
        ASSERT_TRUE(writer.AddLiveObject(ManagerContext::kTagManager + 1, *source, &error)) << error;
        // With the source gone, the names checked below can come only from the loaded manager.
        DeleteObject(source);
        AddManager(writer, ManagerContext::kQualitySettings + 1, &TypeRecords::QualitySettings);
        const std::string path = File(bigEndian ? "managers.big" : "managers.little");
        ASSERT_TRUE(writer.WriteFile(path, &error)) << error;

        // No file named absent.assets is written, so the phase ends with this message. The
        // managers are in their slots by then, which is why the checks below still find them.
        EXPECT_EQ("PreloadData is missing. It should always be there.",
                  LoadGlobalManagersForGraphics(path.c_str(), File("absent.assets").c_str(), ~0u));
        TagManager* loaded = dynamic_cast<TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
        ASSERT_NE(nullptr, loaded);
        // As the only entry in the stored list, "Enemy" gets 20000, while "Player" keeps the low
        // number 6.
        EXPECT_EQ(20000, loaded->StringToTag("Enemy"));
        EXPECT_EQ(6, loaded->StringToTag("Player"));
        EXPECT_EQ("Water2", loaded->LayerToName(9));
        ASSERT_NE(nullptr, GetManagerFromContext(ManagerContext::kQualitySettings));
        EXPECT_TRUE(GetManagerFromContext(ManagerContext::kQualitySettings)->Is<GlobalGameManager>());
        // The file holds no PlayerSettings. The engine phase would stop with a failure text for
        // it, but this phase leaves the slot empty and goes on.
        EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kPlayerSettings));
        DeleteAllObjects();
    }
}
