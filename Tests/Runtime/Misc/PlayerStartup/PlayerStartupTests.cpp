/*
 * Tests player start-up and shutdown from the outside. Tests that bring the engine up do it in a
 * child process, since it changes state for the whole process; the child redirects its console to
 * a file, records events, prints them at the end and exits with a code that stands for the body's
 * result. The parent then compares the code and the text. The data folder is filled beforehand by
 * the data tool, and single tests damage or omit parts of it. Two tests run in the test process
 * itself and so have to leave it as they found it.
 */
#include "Runtime/Misc/PlayerStartup.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fixtures/Text/OccurrenceCount.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
// The managers the engine phase reads whose classes this build does not have yet.
template <Vuruz::Type& Record> class StubManager : public GlobalGameManager
{
public:
    StubManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    // The record is a template argument, so each stub is a class of its own and reports the type
    // it stands in for.
    const Vuruz::Type* GetType() const override { return &Record; }
};

template <Vuruz::Type& Record> void SetStubHooks()
{
    // The hooks carry a factory and the object size, which is enough to create the stub; the three
    // remaining hooks stay null.
    SetNativeClassHooks(Record,
                        NativeClassHooks{&NativeObjectFactory<StubManager<Record>>,
                                         static_cast<int32_t>(sizeof(StubManager<Record>)), nullptr, nullptr, nullptr});
}

// Has to run before the managers file is loaded, so that these two types can be created. RunChild
// calls it after RuntimeInitialize and before the body.
void InstallStubManagers()
{
    SetStubHooks<TypeRecords::GraphicsSettings>();
    SetStubHooks<TypeRecords::RuntimeInitializeOnLoadManager>();
}

// What the child did, in order; printed at the end so the parent can compare it.
std::vector<std::string> s_Events;

// Takes literals here, but copies the text, so the pointer need not outlive the call.
void Event(const char* text)
{
    s_Events.push_back(text);
}

// The prefix separates these lines from the engine's own output in the same file. As they are
// printed in one go, consecutive events are also consecutive lines, which lets a test search for a
// whole block.
void PrintEvents()
{
    for (const std::string& event : s_Events)
        std::printf("event: %s\n", event.c_str());
}

// Replaces the services with recorders and never puts the old ones back, which is fine only
// because it runs in a child that exits afterwards. The lambdas capture nothing; they reach the
// event list through the global.
void RecordShutdownSteps()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.playerQuit.Register([] { Event("player quit"); });
    callbacks.beforeEngineCleanup.Register([] { Event("before unload"); });
    callbacks.engineCleanupObjectsDestroyed.Register([] { Event("after unload"); });
    callbacks.afterEngineCleanup.Register([] { Event("final shutdown"); });
    PlayerStartupServices& services = GetPlayerStartupServices();
    services.stopAudio = [] { Event("stop audio"); };
    services.stopPreloadManager = [] { Event("stop preloading"); };
    services.unloadAllScenes = [] { Event("unload scenes"); };
    services.destroyPreloadManager = [] { Event("destroy preload manager"); };
    services.releaseInputDevices = [] { Event("release input devices"); };
    services.startBatchDeleteThread = [] { Event("start batch delete"); };
    services.stopBatchDeleteThread = [] { Event("stop batch delete"); };
    services.releaseScreenManager = [] { Event("release screen manager"); };
}

// Returns an empty string when the file can't be opened, so a missing console file shows up as
// missing text. Reading through stream buffer iterators keeps white space and line ends as they
// are, which the copy of the managers file needs.
std::string ReadFile(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

class PlayerStartupTest : public ::testing::Test
{
protected:
    // Creates only the data folder itself, empty; what goes into it is up to each test.
    void SetUp() override { ASSERT_EQ(0, mkdir((m_Folder / "Data").c_str(), 0755)); }

    std::string DataPath() const { return m_Folder / "Data"; }
    std::string ManagersFile() const { return DataPath() + "/globalgamemanagers"; }
    std::string OutputFile() const { return m_Folder / "console.txt"; }

    std::string ManagedPath() const { return DataPath() + "/Managed"; }

    // The managed runtime's metadata for the core library alone.
    void WriteMetadata() const
    {
        // The quotes keep a path with spaces in one piece for the shell. The tool's own output is
        // discarded, so its exit code is the only sign of failure.
        const std::string command =
            std::string(VURUZ_DATATOOL_PROGRAM) + " metadata '" + ManagedPath() + "' mscorlib.dll > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(command.c_str()));
    }

    void WriteManagers(const std::string& scenes = "") const
    {
        // Unlike the path, the scenes are not quoted: the shell splits them at spaces, so "A.vuruz
        // B.vuruz" becomes two arguments, and a scene path must not contain a space itself.
        const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " globalgamemanagers '" + ManagersFile() +
                                    "' " + scenes + " > /dev/null 2>&1";
        // A failed assertion leaves this helper only; the calling test goes on and will then fail
        // on the missing file too.
        ASSERT_EQ(0, std::system(command.c_str()));
    }

    // Runs the start-up in a fresh child; its console goes to OutputFile(). The child's exit code
    // is 0 when the body returned true.
    template <typename Body> void RunChild(int expectedCode, Body body) const
    {
        // Codes of the child: 0 for a body that returned true, 1 for false, 3 if the console could
        // not be redirected. The redirection comes first so that the file also catches what
        // initialisation prints.
        const std::string output = OutputFile();
        // _exit skips exit handlers and the destructors of globals, so the child ends without
        // tearing down what the body left running. It doesn't flush stdio either, hence the
        // explicit fflush; without it the events could be lost. The empty pattern accepts any text
        // on the error stream.
        EXPECT_EXIT(
            {
                if (std::freopen(output.c_str(), "w", stdout) == nullptr)
                    _exit(3);
                RuntimeInitialize();
                InstallStubManagers();
                RecordShutdownSteps();
                const bool ok = body();
                PrintEvents();
                std::fflush(stdout);
                _exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(expectedCode), "");
    }

    TemporaryFolder m_Folder;
};
} // namespace

TEST_F(PlayerStartupTest, DataFolderWithoutManagersFailsWithTheLineThatNamesIt)
{
    const std::string data = DataPath();
    const std::string app = m_Folder.Path();
    // Exit code 1 here means that the start-up returned false, as the body passes its result
    // straight on.
    RunChild(1, [&] { return PlayerInitEngineNoGraphics(data.c_str(), app.c_str()); });
    const std::string console = ReadFile(OutputFile());
    const std::string line = "No GlobalGameManagers file was found at " + data + ", quitting player!\n";
    EXPECT_EQ(1, CountOf(console, line)) << console;
    // The engine itself came up before the data folder was looked at.
    EXPECT_EQ(1, CountOf(console, "event: start batch delete\n")) << console;
    // The load error tested further down begins with this name; a missing file must give its own
    // line and not that error as well.
    EXPECT_EQ(0, CountOf(console, "PlayerInitEngineNoGraphics")) << console;
}

TEST_F(PlayerStartupTest, DamagedManagersFileFailsWithTheLoadError)
{
    WriteManagers();
    const std::string intact = ReadFile(ManagersFile());
    // Makes sure that lengths 16 and 120 really cut the file and that size - 4 can't wrap around.
    ASSERT_GT(intact.size(), 200u);
    struct Case
    {
        const char* name;
        size_t length;
    };
    const Case cases[] = {
        {"empty", 0},
        {"header cut", 16},
        {"metadata cut", 120},
        {"last object cut", intact.size() - 4},
    };
    const std::string data = DataPath();
    const std::string app = m_Folder.Path();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            // Every case is written from the intact bytes, not from the file the last case left.
            // The block around it closes the stream, so the data is on disk before the child
            // starts.
            std::ofstream file(ManagersFile(), std::ios::binary | std::ios::trunc);
            file.write(intact.data(), static_cast<std::streamsize>(c.length));
        }
        RunChild(1, [&] { return PlayerInitEngineNoGraphics(data.c_str(), app.c_str()); });
        const std::string console = ReadFile(OutputFile());
        // The text between prefix and reason names the file and varies, so the fixed parts are
        // searched for separately.
        const std::string prefix = "PlayerInitEngineNoGraphics settings: Failed to load ";
        const std::string reason = ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and "
                                   "platform support versions.\n";
        const size_t at = console.find(prefix);
        ASSERT_NE(std::string::npos, at) << console;
        // The search starts at the prefix, which guarantees that the piece cut out below lies
        // between the two.
        const size_t end = console.find(reason, at);
        ASSERT_NE(std::string::npos, end) << console;
        EXPECT_NE(std::string::npos, console.substr(at, end - at).find(" (internal index #")) << console;
        // The error appears once: the start-up stops at the first failure instead of reporting it
        // again for each manager.
        EXPECT_EQ(1, CountOf(console, prefix)) << console;
    }
}

TEST_F(PlayerStartupTest, GoodDataFolderStepsFramesAndShutsDownInOrder)
{
    // Two scenes go in, and the body expects to find two in the build settings, which shows that
    // the file's content was read and not just its presence noted.
    WriteManagers("Assets/Scenes/Boot.vuruz Assets/Scenes/Menu.vuruz");
    WriteMetadata();
    const std::string data = DataPath();
    const std::string managed = ManagedPath();
    const std::string app = m_Folder.Path();
    RunChild(0,
             [&]
             {
                 const char* const argv[] = {"player"};
                 // The table goes in first, then scripting starts, then the engine; each step
                 // returns early on failure, so the exit code becomes 1 and the event list shows
                 // how far it got.
                 InstallInternalCallTable();
                 if (!PlayerStartScriptingRuntime(managed.c_str(), managed.c_str(), 1, argv) ||
                     !vo2rod_is_initialized() || GetRectTransformHooks().sendReapplyDrivenProperties == nullptr)
                     return false;
                 if (!PlayerInitEngineNoGraphics(data.c_str(), app.c_str()))
                     return false;
                 // Asked for only after the engine has started, because the manager comes from the
                 // data file.
                 const BuildSettings* build = GetBuildSettingsPtr();
                 if (GetPlayerSettingsPtr() == nullptr || build == nullptr || build->scenes.size() != 2)
                     return false;
                 Event("engine ready");
                 for (int frame = 0; frame < 3; ++frame)
                     PlayerLoop();
                 if (GetCurrentPlayerLoop() == nullptr)
                     return false;
                 Event("frames stepped");
                 // The argument false asks for a shutdown that isn't forced; it must still go
                 // ahead and return true.
                 if (!PlayerCleanup(false))
                     return false;
                 // The quitting state stays; the services that lived between start-up and shutdown are gone.
                 if (GetPlayerPause() != kPlayerPausedByApplication || GetPersistentManagerPtr() != nullptr ||
                     GetAsyncReadManager() != nullptr || GetPlayerSettingsPtr() != nullptr ||
                     GetBuildSettingsPtr() != nullptr || GetRectTransformHooks().sendReapplyDrivenProperties != nullptr)
                     return false;
                 // The second half of the shutdown. The file system is checked only after this
                 // call, as PlayerCleanup is not expected to remove it.
                 RuntimeCleanup();
                 Event(GetFileSystemPointer() == nullptr ? "file system gone" : "file system left");
                 return !IsRuntimeInitialized();
             });
    const std::string console = ReadFile(OutputFile());
    // Searched for as one block, so an event out of order, missing or in between makes it fail.
    // Batch deletion starts before the engine is ready and stops near the very end, after the
    // final shutdown event.
    const std::string order = "event: start batch delete\n"
                              "event: engine ready\n"
                              "event: frames stepped\n"
                              "event: stop audio\n"
                              "event: stop preloading\n"
                              "event: unload scenes\n"
                              "event: player quit\n"
                              "event: destroy preload manager\n"
                              "event: release input devices\n"
                              "event: before unload\n"
                              "event: after unload\n"
                              "event: final shutdown\n"
                              "event: stop batch delete\n"
                              "event: release screen manager\n"
                              "event: file system gone\n";
    EXPECT_NE(std::string::npos, console.find(order)) << console;
}

// A script's quit reaches the loaded input manager for the shell, and the shutdown it leads to goes
// ahead without being forced.
TEST_F(PlayerStartupTest, ScriptQuitIsSeenByTheInputManagerAndShutsDown)
{
    WriteManagers();
    WriteMetadata();
    const std::string data = DataPath();
    const std::string managed = ManagedPath();
    const std::string app = m_Folder.Path();
    RunChild(0,
             [&]
             {
                 const char* const argv[] = {"player"};
                 InstallInternalCallTable();
                 if (!PlayerStartScriptingRuntime(managed.c_str(), managed.c_str(), 1, argv) ||
                     !PlayerInitEngineNoGraphics(data.c_str(), app.c_str()))
                     return false;
                 InputManager* input = GetInputManagerPtr();
                 // Both flags must be clear beforehand, or the check after the quit would prove
                 // nothing.
                 if (input == nullptr || input->GetQuitRequested() || input->GetShouldQuit())
                     return false;
                 // A code other than 0, so that finding 3 in the input manager shows it was handed
                 // on and is not just the initial value.
                 InternalCalls::Application_Quit(3);
                 if (!input->GetQuitRequested() || !input->GetShouldQuit() || input->GetQuitCode() != 3)
                     return false;
                 Event("quit requested");
                 if (!PlayerCleanup(false))
                     return false;
                 RuntimeCleanup();
                 return true;
             });
    const std::string console = ReadFile(OutputFile());
    // Only the first steps of the shutdown are compared here; the good data folder test covers the
    // full order.
    EXPECT_NE(std::string::npos, console.find("event: quit requested\n"
                                              "event: stop audio\n"
                                              "event: stop preloading\n"
                                              "event: unload scenes\n"
                                              "event: player quit\n"))
        << console;
}

// Without a preload data file the graphics half fails with the loader's text, after announcing the
// engine version once; a second graphics start-up does not announce it again.
TEST_F(PlayerStartupTest, GraphicsHalfReportsMissingPreloadData)
{
    WriteManagers();
    const std::string data = DataPath();
    const std::string app = m_Folder.Path();
    RunChild(1,
             [&]
             {
                 // The body's result is turned round: expected behaviour returns false and exits
                 // with 1. If the first half fails, which it should not, true gives code 0 and
                 // fails the test.
                 if (!PlayerInitEngineNoGraphics(data.c_str(), app.c_str()))
                     return true;
                 const bool first = PlayerInitEngineGraphics();
                 const bool second = PlayerInitEngineGraphics();
                 // Both calls must return false, yet the graphics count as initialised: the device
                 // part is done by the time the missing preload data is noticed. Any other outcome
                 // gives true and the wrong exit code.
                 return first || second || !IsEngineGraphicsInitialized();
             });
    const std::string console = ReadFile(OutputFile());
    // The error comes with each of the two calls, the engine version only with the first.
    EXPECT_EQ(2, CountOf(console, "PlayerInitEngineGraphics: PreloadData is missing. It should always be there.\n"))
        << console;
    EXPECT_EQ(1, CountOf(console, "Initialize engine version: 10.42.113f1 (")) << console;
}

// The start-up sets up the main thread: the engine's allocators, and temporary blocks from its own stack.
TEST_F(PlayerStartupTest, TheMainThreadGetsTheAllocatorsAndATemporaryStack)
{
    RunChild(0,
             []
             {
                 void* block = VZ_MALLOC(kMemTempAlloc, 64);
                 BaseAllocator* temporary = GetMemoryManager().GetAllocator(kMemTempAlloc);
                 // Asked while the block is still allocated, and the answer is kept, so the block
                 // can be freed before returning.
                 const bool fromStack = temporary != nullptr && temporary->Contains(block);
                 VZ_FREE(kMemTempAlloc, block);
                 return GetMemoryManager().IsInitialized() && fromStack;
             });
}

TEST(PlayerStartupLifetime, RuntimeCleanupWithoutInitializeDoesNothing)
{
    // Runs in the test process, which stays uninitialised because the other tests start the engine
    // in children. It is an assertion because calling the cleanup on a running engine would test
    // something else.
    ASSERT_FALSE(IsRuntimeInitialized());
    RuntimeCleanup();
    EXPECT_FALSE(IsRuntimeInitialized());
    EXPECT_EQ(nullptr, GetFileSystemPointer());
}

// Each debugger prompt is shown at most once per process, also when both the boot option and the
// environment variable ask for the managed one and the graphics half runs twice.
TEST_F(PlayerStartupTest, DebuggerPromptsAreShownOnce)
{
    WriteManagers();
    const std::string data = DataPath();
    const std::string app = m_Folder.Path();
    const std::string bootConfig = m_Folder / "boot.config";
    {
        std::ofstream file(bootConfig);
        // One option for each prompt; the environment variable set in the child asks for the
        // managed one a second time.
        file << "wait-for-native-debugger=1\nwait-for-managed-debugger=1\n";
    }
    RunChild(0,
             [&]
             {
                 // Set inside the child, so the variable does not reach the parent or later tests.
                 setenv("VURUZ_GIVE_CHANCE_TO_ATTACH_DEBUGGER", "1", 1);
                 if (!LoadBootConfig(nullptr, 0, "%s", bootConfig.c_str()))
                     return false;
                 // Has to be in place before the start-up, since prompts can come from then on.
                 // The text goes into the event list and is printed with the rest.
                 GetPlayerStartupServices().showBlockingAlert = [](const char* text) { s_Events.push_back(text); };
                 if (!PlayerInitEngineNoGraphics(data.c_str(), app.c_str()))
                     return false;
                 // The graphics half fails here for want of preload data, after its prompt.
                 PlayerInitEngineGraphics();
                 PlayerInitEngineGraphics();
                 return true;
             });
    const std::string console = ReadFile(OutputFile());
    EXPECT_EQ(1, CountOf(console, "event: You can attach a native debugger now if you want\n")) << console;
    EXPECT_EQ(1, CountOf(console, "event: You can attach a managed debugger now if you want\n")) << console;
}

// The first scene is announced, then loaded with the caller's flag, unless an XR device takes the
// first frame over.
TEST(PlayerStartupLifetime, FirstSceneLoadsUnlessXRTakesOver)
{
    struct Case
    {
        const char* name;
        // May be null, which stands for a build without XR and must lead to the same result as a
        // function that returns false.
        bool (*xrTakesOver)();
        bool async;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"no XR, async", nullptr, true, {"before first scene", "load async"}},
        {"no XR, sync", nullptr, false, {"before first scene", "load sync"}},
        {"XR declines", [] { return false; }, true, {"before first scene", "load async"}},
        {"XR takes over", [] { return true; }, false, {"before first scene"}},
    };
    PlayerStartupServices& services = GetPlayerStartupServices();
    // This test changes services in the test process itself, so it keeps a copy and restores it at
    // the end.
    const PlayerStartupServices saved = services;
    CallbackArray<>& before = GetGlobalCallbacks().beforeFirstSceneLoad;
    // Kept in a variable because Unregister needs the same pointer that was registered.
    const CallbackArray<>::Callback announce = [] { Event("before first scene"); };
    before.Register(announce);
    services.loadFirstScene = [](bool async) -> AsyncOperation* {
        Event(async ? "load async" : "load sync");
        // The loader's result is not needed; the recorded event alone tells whether it ran and
        // with which flag.
        return nullptr;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The list is shared by the whole process, so each case starts from an empty one.
        s_Events.clear();
        services.xrTakesOverFirstFrame = c.xrTakesOver;
        LoadFirstSceneIfAllowed(c.async);
        // Comparing the full list also checks the order: the announcement comes before the load,
        // and it comes even when XR takes over and nothing is loaded.
        EXPECT_EQ(c.events, s_Events);
    }
    before.Unregister(announce);
    services = saved;
}
