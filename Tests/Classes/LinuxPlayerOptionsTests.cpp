#include "Classes/LinuxPlayerOptions.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Modules/Audio/Public/AudioManager.h"
#include "Platform/AudioKit/System.h"
#include "Platform/UIKit/RunLoop.h"
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

namespace
{
// An audio manager started as the player starts it, then closed, which completes the output.
[[noreturn]] void StartAndCloseAudio(const LinuxPlayerOptions& options)
{
    SelectLinuxAudioOutput(options);
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    InitializeManagerContext();
    AudioManager* manager = static_cast<AudioManager*>(
        Produce(&TypeRecords::AudioManager, &TypeRecords::AudioManager, 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kAudioManager, manager);
    manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    int output = -1;
    const bool started = manager->GetFMODSystem() != nullptr && manager->GetFMODSystem()->getOutput(&output) == 0;
    DeleteObject(manager);
    _exit(started && output == kOutputWavWriter ? 0 : 1);
}
} // namespace

// "-audio-wav FILE" is the player's own option: the audio manager's start-up mixes into that file
// with the audio kit's WAV writer instead of letting the kit choose.
TEST(LinuxPlayerOptions, AudioWavFileTakesTheMixIntoThatFile)
{
    TemporaryFolder folder;
    const std::string wav = folder / "mix.wav";
    const char* const argv[] = {"player", "Bundle", "-audio-wav", wav.c_str(), "-frames", "3"};
    LinuxPlayerOptions options;
    ASSERT_TRUE(ParseLinuxPlayerOptions(6, argv, options)) << options.error;
    EXPECT_EQ(wav, options.audioWavFile);
    EXPECT_EQ("Bundle", options.bundlePath);
    EXPECT_EQ(3, options.frames);

    EXPECT_EXIT(StartAndCloseAudio(options), ::testing::ExitedWithCode(0), "");
    std::string bytes;
    ASSERT_TRUE(ReadTestFile(wav, bytes));
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ("RIFF", bytes.substr(0, 4));
    EXPECT_EQ("WAVE", bytes.substr(8, 4));

    // Without the option the kit chooses, as on the device.
    SelectLinuxAudioOutput(LinuxPlayerOptions());
    EXPECT_EQ(kOutputAutoDetect, AudioManager::GetStartupOutput());
}

// The sound device opens with every window, and in a headless run unless -nosound or -audio-wav is given.
TEST(LinuxPlayerOptions, TheSoundDeviceOpensWithAWindowOrHeadlessUnlessTurnedOff)
{
    const struct
    {
        std::vector<const char*> arguments;
        bool opens;
    } kCases[] = {{{}, true},
                  {{"-nosound"}, false},
                  {{"-audio-wav", "mix.wav"}, false},
                  {{"--window"}, true},
                  {{"--window", "-nosound"}, true},
                  {{"--window", "-audio-wav", "mix.wav"}, true}};
    for (const auto& c : kCases)
    {
        std::vector<const char*> argv = {"player", "Bundle"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        LinuxPlayerOptions options;
        ASSERT_TRUE(ParseLinuxPlayerOptions(static_cast<int>(argv.size()), argv.data(), options)) << options.error;
        EXPECT_EQ(c.opens, LinuxPlayerOpensSoundDevice(options)) << argv.size();
        EXPECT_EQ("Bundle", options.bundlePath);
    }
}

namespace
{
// What the scripts draw after the player applies its options: integers and floats from the engine
// calls behind VuruzEngine.Random.
std::vector<float> DrawsAfter(const std::vector<const char*>& arguments)
{
    std::vector<const char*> argv = {"player", "Bundle"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    LinuxPlayerOptions options;
    EXPECT_TRUE(ParseLinuxPlayerOptions(static_cast<int>(argv.size()), argv.data(), options)) << options.error;
    ApplyLinuxRandomSeed(options);
    std::vector<float> draws;
    for (int i = 0; i < 8; ++i)
    {
        draws.push_back(static_cast<float>(InternalCalls::Random_RandomRangeInt(0, 1000000)));
        draws.push_back(InternalCalls::Random_Range(0.0f, 1.0f));
    }
    return draws;
}
} // namespace

// Runs given the same seed draw the same numbers, whatever was drawn before; another seed draws
// others, and without the option the generator goes on from where it was.
TEST(LinuxPlayerOptions, RandomSeedFixesTheScriptsDraws)
{
    const std::vector<float> first = DrawsAfter({"-random-seed", "16"});
    EXPECT_EQ(first, DrawsAfter({"-frames", "3", "-random-seed", "16"}));
    EXPECT_NE(first, DrawsAfter({"-random-seed", "17"}));
    EXPECT_NE(first, DrawsAfter({"-random-seed", "0"}));
    DrawsAfter({"-random-seed", "16"});
    EXPECT_NE(first, DrawsAfter({}));
    EXPECT_EQ(first, DrawsAfter({"-random-seed", "16"}));
}

namespace
{
// A headless player once its engine is up, after a start-up that took real time: at each of 120
// frame-clock ticks the engine's time must be the run loop's clock itself, never shifted by how long
// the start-up took; a shift makes the time manager's sums round by machine load.
[[noreturn]] void TickTheHeadlessClock(const std::string& bundle)
{
    ::usleep(30000);
    LinuxPlayerOptions options;
    options.bundlePath = bundle;
    ConfigureLinuxStandIns(options);
    GetGlobalCallbacks().afterEngineInitNoGraphics.Invoke();
    RunLoop& loop = RunLoop::GetMain();
    int ticks = 0;
    bool exact = GetTimeSinceStartup() == loop.Now();
    loop.AddTimer(1.0 / 60.0, 1.0 / 60.0, true, RunLoop::kDefaultMode, [&] {
        ++ticks;
        if (exact && GetTimeSinceStartup() != loop.Now())
        {
            std::fprintf(stderr, "tick %d: time %.17g, clock %.17g\n", ticks, GetTimeSinceStartup(), loop.Now());
            exact = false;
        }
    });
    while (ticks < 120)
        loop.RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantFuture);
    std::fprintf(stderr, exact ? "exact\n" : "shifted\n");
    _exit(0);
}
} // namespace

TEST(LinuxPlayerOptions, HeadlessTimeIsTheFrameClockWhateverTheStartUpTook)
{
    TemporaryFolder folder;
    EXPECT_EXIT(TickTheHeadlessClock(folder.Path()), ::testing::ExitedWithCode(0), "(^|\n)exact\n$");
}

namespace
{
// A headless sample is stamped with the run loop's clock (as the motion stand-in and the scripted
// touches do); the new input system must read it as the engine's time of that instant, not shifted
// by how long the machine has been up.
[[noreturn]] void StampASampleHeadless(const std::string& bundle)
{
    LinuxPlayerOptions options;
    options.bundlePath = bundle;
    ConfigureLinuxStandIns(options);
    GetGlobalCallbacks().afterEngineInitNoGraphics.Invoke();
    RunLoop& loop = RunLoop::GetMain();
    loop.AddTimer(0.5, 0.0, false, RunLoop::kDefaultMode, [] {});
    loop.RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantFuture);
    const double stamp = loop.Now();
    const double engineTime = PlatformTimeToEngineTime(stamp);
    std::fprintf(stderr, engineTime == GetTimeSinceStartup() ? "same\n" : "shifted by %.17g\n",
                 GetTimeSinceStartup() - engineTime);
    _exit(0);
}
} // namespace

TEST(LinuxPlayerOptions, AHeadlessSampleOfNowIsTheEnginesNow)
{
    TemporaryFolder folder;
    EXPECT_EXIT(StampASampleHeadless(folder.Path()), ::testing::ExitedWithCode(0), "(^|\n)same\n$");
}
