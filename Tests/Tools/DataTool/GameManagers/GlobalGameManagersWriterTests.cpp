/*
 * Writes manager files with the tool's writer, loads them through the runtime's start-up phases
 * and compares the managers found in the context slots with the values set before writing. The
 * fixture rebuilds the class registry, empties the slots and installs a persistent manager around
 * each test, while stub classes take over three type records by way of their hooks. Each writer
 * lives in an inner scope, so its own managers are gone before a load and cannot be mistaken for
 * loaded ones. The last test starts the tool as a separate process and judges it by its exit
 * status and its file.
 */
#include "Tools/DataTool/GameManagers/GlobalGameManagersWriter.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentGlobalManagerLoader.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Utilities/Version.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

namespace
{
// The managers file is read through the file system and the read manager, as after the runtime start.
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

// The managers the engine phase reads that this build has no class for yet.
template <Vuruz::Type& Record> class StubManager : public GlobalGameManager
{
public:
    StubManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    // The record comes from the template argument, so an instance reports the real class name
    // although its C++ type is a stub. The slot name check after the engine phase relies on this.
    const Vuruz::Type* GetType() const override { return &Record; }
};

// The class's own hooks while the stub is in; a program that has the class gets them back.
template <Vuruz::Type& Record> NativeClassHooks& OwnHooks()
{
    // Each record instantiates its own function and so its own static, which keeps the saved hooks
    // of the three classes apart.
    static NativeClassHooks hooks = {};
    return hooks;
}

// Calls must come in pairs, true and then false. A second true in a row would save the stub's
// hooks as the class's own, and a false without an earlier true would write back the zeroed
// initial hooks.
template <Vuruz::Type& Record> void SetStubHooks(bool installed)
{
    if (!installed)
    {
        SetNativeClassHooks(Record, OwnHooks<Record>());
        return;
    }
    // Saved before the next statement overwrites them; the other way round, the stub's own hooks
    // would be saved and later put back.
    OwnHooks<Record>() = GetNativeClassHooks(Record);
    SetNativeClassHooks(Record, NativeClassHooks{&NativeObjectFactory<StubManager<Record>>,
                                                 static_cast<int32_t>(sizeof(StubManager<Record>)), nullptr, nullptr,
                                                 nullptr});
}

// Installing and removing run through the same list, so a record added here is also given back in
// TearDown.
void SetAllStubHooks(bool installed)
{
    SetStubHooks<TypeRecords::GraphicsSettings>(installed);
    SetStubHooks<TypeRecords::QualitySettings>(installed);
    SetStubHooks<TypeRecords::RuntimeInitializeOnLoadManager>(installed);
}

class GlobalGameManagersWriterTest : public ::testing::Test
{
protected:
    // The order matters: the stub hooks go in ahead of class registration, the types are
    // initialised before the manager context and the player settings, and the loader comes last
    // because it needs the persistent manager.
    void SetUp() override
    {
        RunStaticInitializers();
        SetAllStubHooks(true);
        // Drops what an earlier test in the same process left behind. Between two tests of this
        // fixture the cleanup therefore runs twice, and in the first one it runs before the
        // fixture has initialised anything.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        InitializeManagerContext();
        PlayerSettings::InitializeClass();
        ClearSlots();
        // Owned by the fixture. The loader receives it by reference, so it has to stay alive until
        // the loader is uninstalled.
        m_Manager = new PathNamePersistentManager(kMemManager);
        InstallPersistentGlobalManagerLoader(*m_Manager);
    }
    // The loader goes first because it refers to m_Manager. The objects are deleted while their
    // types are still registered, then the slots are cleared so that none keeps a pointer to a
    // deleted manager, and the class hooks are restored before the object unit is cleaned up.
    void TearDown() override
    {
        UninstallPersistentGlobalManagerLoader();
        DeleteAllObjects();
        ClearSlots();
        delete m_Manager;
        SetAllStubHooks(false);
        CleanupObjectUnit();
    }
    // The slots outlive a single test. A pointer left over from the one before would satisfy the
    // non-null checks without anything having been loaded.
    static void ClearSlots()
    {
        for (int32_t slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            SetManagerPtrInContext(slot, nullptr);
    }

    std::string ManagerFile() const { return m_Folder / "globalgamemanagers"; }

    TemporaryFolder m_Folder;
    PersistentManager* m_Manager = nullptr;
};

// A file that cannot be opened gives an empty vector, not an error, so callers that compare
// contents must rule out the empty case themselves.
std::vector<char> ReadFileBytes(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}
} // namespace

// The engine phase of start-up finds every manager it needs in the written file, with the values
// set before writing.
TEST_F(GlobalGameManagersWriterTest, EnginePhaseLoadsTheWrittenManagers)
{
    {
        GlobalGameManagersWriter writer;
        PlayerSettings& player = writer.GetPlayerSettings();
        player.productName = "Picture Puzzles";
        player.companyName = "Vuruz";
        player.m_ActiveColorSpace = 1;
        // Deliberately too large: the loaded settings are expected to hold 1000, so the test also
        // covers the limit on this value.
        player.targetPixelDensity = 5000;
        player.m_StackTraceTypes[2] = 0;
        BuildSettings& build = writer.GetBuildSettings();
        build.scenes = {"Assets/Scenes/Boot.vuruz", "Assets/Scenes/Menu.vuruz"};
        // The loaded list must hold exactly this one entry, which also shows that the writer puts
        // in none of its own.
        build.m_GraphicsAPIs.push_back(11);
        std::string error;
        ASSERT_TRUE(writer.WriteFile(ManagerFile(), &error)) << error;
    }
    // The writer is destroyed by now and its settings with it, so whatever the checks below find
    // was loaded from the file.
    EXPECT_EQ(nullptr, GetPlayerSettingsPtr());

    // An empty result means success; a failure comes back as message text, which the assertion
    // then prints.
    EXPECT_STREQ("", LoadGlobalManagersForEngine(ManagerFile().c_str()).c_str());
    ASSERT_NE(nullptr, GetPlayerSettingsPtr());
    const PlayerSettings& player = GetPlayerSettings();
    EXPECT_EQ("Picture Puzzles", player.GetProductName());
    EXPECT_EQ("Vuruz", player.companyName);
    EXPECT_EQ(1, GetActiveColorSpace());
    EXPECT_EQ(1000, player.targetPixelDensity);
    EXPECT_EQ(0, player.m_StackTraceTypes[2]);
    // Not set above, so this is a default that has to survive the trip through the file.
    EXPECT_EQ("public.app-category.games", player.macAppStoreCategory);

    ASSERT_NE(nullptr, GetBuildSettingsPtr());
    const BuildSettings& build = GetBuildSettings();
    // Menu is the second scene, hence index 1. It must be found by bare name, by a lower-case path
    // without the Assets folder and extension, and by its full path.
    EXPECT_EQ(1, build.GetSceneIndex("Menu"));
    EXPECT_EQ(1, build.GetSceneIndex("scenes/menu"));
    EXPECT_EQ(1, build.GetSceneIndex("Assets/Scenes/Menu.vuruz"));
    EXPECT_EQ(core::string("level1"), build.GetLevelFileNameAt(1));
    ASSERT_EQ(1u, build.m_GraphicsAPIs.size());
    EXPECT_EQ(11, build.m_GraphicsAPIs[0]);
    // The test never sets the version, so the writer side has to supply it.
    EXPECT_EQ(core::string(GetVuruzVersionText()), build.m_Version);

    // Three of these four slots hold stubs, which have no fields of their own to compare, so the
    // check is that the slot is filled and that the type name fits it.
    for (int32_t slot : {ManagerContext::kInputManager, ManagerContext::kGraphicsSettings,
                         ManagerContext::kQualitySettings, ManagerContext::kRuntimeInitializeOnLoadManager})
    {
        ASSERT_NE(nullptr, GetManagerFromContext(slot)) << slot;
        EXPECT_STREQ(GetManagerContextSlotClassName(slot), GetManagerFromContext(slot)->GetType()->GetName());
    }
    // The input manager's axes are stored, keys by name, and read back as codes.
    std::vector<InputAxis>& axes = GetInputManager().GetAxes();
    // No axis is set up in this test; the count and the names are those the writer's input manager
    // starts with, and index 17 is the last one.
    ASSERT_EQ(18u, axes.size());
    EXPECT_EQ("Horizontal", std::string(axes[0].GetName().c_str()));
    EXPECT_EQ(KeyCodeFromName("right"), axes[0].positiveButton);
    EXPECT_EQ(KeyCodeFromName("a"), axes[0].altNegativeButton);
    EXPECT_EQ("Cancel", std::string(axes[17].GetName().c_str()));
    EXPECT_EQ(KeyCodeFromName("joystick button 1"), axes[17].altPositiveButton);
}

// The later phase fills the other slots: the tag manager, the clock, the delayed calls and the
// scripting manager.
TEST_F(GlobalGameManagersWriterTest, GraphicsPhaseFindsTheRemainingManagers)
{
    {
        GlobalGameManagersWriter writer;
        dynamic_array<core::string> tags(kMemTempAlloc);
        tags.push_back(core::string("Piece"));
        writer.GetTagManager().RegisterStoredTags(tags);
        writer.GetTimeManager().SetFixedTimestep(0.025f);
        std::string error;
        ASSERT_TRUE(writer.WriteFile(ManagerFile(), &error)) << error;
    }
    // Bit n of the mask selects slot n, so this asks for everything except the scripting manager.
    // Its slot is expected to stay null below.
    const uint32_t withoutScripting = ~(1u << ManagerContext::kMonoManager);
    // The second file is never written, so the phase ends with this message. The managers from the
    // first file are in their slots all the same, and those are what the test is about.
    EXPECT_EQ(
        "PreloadData is missing. It should always be there.",
        LoadGlobalManagersForGraphics(ManagerFile().c_str(), (m_Folder / "absent.assets").c_str(), withoutScripting));
    // The cast gives null for an empty slot and for an object of another class, so the assertion
    // below covers both.
    const TagManager* tags = dynamic_cast<TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
    ASSERT_NE(nullptr, tags);
    EXPECT_EQ(20000, tags->StringToTag("Piece"));
    ASSERT_NE(nullptr, GetTimeManagerPtr());
    // Exact comparison is intended: the float is stored and read back bit for bit.
    EXPECT_EQ(0.025f, GetTimeManager().GetFixedTimestep());
    EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kMonoManager));
    const Object* calls = GetManagerFromContext(ManagerContext::kDelayedCallManager);
    ASSERT_NE(nullptr, calls);
    EXPECT_STREQ("DelayedCallManager", calls->GetType()->GetName());
}

// A program that links the shader name map writes it into its slot, and the graphics phase loads it
// there with its names and the preload switch.
TEST_F(GlobalGameManagersWriterTest, ShaderNameMapLoadsIntoItsSlot)
{
    {
        GlobalGameManagersWriter writer;
        ScriptMapper* names = dynamic_cast<ScriptMapper*>(writer.GetScriptMapper());
        // Fails both when the writer offers no name map and when the object is of another class.
        ASSERT_NE(nullptr, names);
        names->m_PreloadShaders = true;
        names->AddShader(0, "Legacy Shaders/Diffuse");
        std::string error;
        ASSERT_TRUE(writer.WriteFile(ManagerFile(), &error)) << error;
    }
    EXPECT_EQ(nullptr, GetScriptMapper());
    // Only the bit of the name map's slot is set here, unlike the nearly full mask of the previous
    // test.
    EXPECT_EQ("PreloadData is missing. It should always be there.",
              LoadGlobalManagersForGraphics(ManagerFile().c_str(), (m_Folder / "absent.assets").c_str(),
                                            1u << ManagerContext::kScriptMapper));
    const ScriptMapper* loaded = GetScriptMapper();
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->m_PreloadShaders);
    ASSERT_EQ(1u, loaded->m_Shaders.m_ObjectToName.size());
    // The map is kept in both directions, and the load has to bring back the object-to-name side
    // as well as the name-to-object side.
    EXPECT_EQ(core::string("Legacy Shaders/Diffuse"), loaded->m_Shaders.m_ObjectToName.begin()->second);
    EXPECT_EQ(1u, loaded->m_Shaders.m_NameToObject.count(core::string("Legacy Shaders/Diffuse")));
}

// The same settings give the same bytes: fixtures written at test time are reproducible.
TEST_F(GlobalGameManagersWriterTest, WritingIsDeterministic)
{
    std::vector<std::vector<char>> files;
    // Two separate writers and two file names, so neither state left in a writer nor the path may
    // show up in the bytes.
    for (const char* name : {"first", "second"})
    {
        GlobalGameManagersWriter writer;
        writer.GetPlayerSettings().productName = "Same";
        std::string error;
        ASSERT_TRUE(writer.WriteFile(m_Folder / name, &error)) << error;
        files.push_back(ReadFileBytes(m_Folder / name));
    }
    // Two unreadable files would also compare equal, so an empty result is ruled out first.
    ASSERT_FALSE(files[0].empty());
    EXPECT_EQ(files[0], files[1]);
}

// A file cut short is refused as a whole: start-up reports the first manager it cannot load.
TEST_F(GlobalGameManagersWriterTest, TruncatedFileFailsTheEnginePhase)
{
    {
        GlobalGameManagersWriter writer;
        std::string error;
        ASSERT_TRUE(writer.WriteFile(ManagerFile(), &error)) << error;
    }
    const std::vector<char> bytes = ReadFileBytes(ManagerFile());
    // The cuts run from an empty file to one that lacks just its final byte. The last length needs
    // a file that is not empty, since the unsigned subtraction would wrap at zero.
    for (size_t length : {size_t(0), size_t(19), bytes.size() / 2, bytes.size() - 1})
    {
        SCOPED_TRACE(length);
        const std::string path = m_Folder / ("cut" + std::to_string(length));
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the load opens the path.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(length));
        const std::string result = LoadGlobalManagersForEngine(path.c_str()).c_str();
        // Position 0 means that the message starts with these words; an empty result gives npos
        // and fails.
        EXPECT_EQ(0u, result.find("Failed to load ")) << result;
    }
}

// The program writes the same file for a folder a test or a build boots from.
TEST_F(GlobalGameManagersWriterTest, ProgramWritesTheManagersWithTheListedScenes)
{
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " globalgamemanagers " + ManagerFile() +
                                " Assets/Scenes/Boot.vuruz Assets/Scenes/Menu.vuruz > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The exit status only has a meaning after a normal exit, so a program ended by a signal must
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));

    EXPECT_STREQ("", LoadGlobalManagersForEngine(ManagerFile().c_str()).c_str());
    ASSERT_NE(nullptr, GetBuildSettingsPtr());
    // Scene indices follow the order of the arguments: Boot is 0 and Menu is 1.
    EXPECT_EQ(1, GetBuildSettings().GetSceneIndex("Menu"));
    EXPECT_EQ(0, GetBuildSettings().GetSceneIndex("scenes/boot"));
    ASSERT_NE(nullptr, GetPlayerSettingsPtr());
    EXPECT_EQ("1.0", GetPlayerSettings().bundleVersion);

    // The parent folder does not exist, and the program has to report that through exit status 1.
    const std::string missingFolder = m_Folder / "absent/globalgamemanagers";
    const int failed = std::system(
        (std::string(VURUZ_DATATOOL_PROGRAM) + " globalgamemanagers " + missingFolder + " > /dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(failed));
    EXPECT_EQ(1, WEXITSTATUS(failed));
}
