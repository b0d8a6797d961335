/*
 * Checks the system as a whole: drivers and outputs, injected failures, the call log, callbacks
 * for devices and memory, and the WAV-file output. Settings and faults live in one environment
 * shared by all tests, so several tests that build a system by hand reset it at both ends to keep
 * their changes from leaking. The others use PumpedSystem, which sets up and tears down the system
 * around the test. Callbacks are plain functions, so what they record goes into globals or static
 * members that a test must clear or set first.
 */
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include "Platform/AudioKit/BuiltinEffects.h"

#include <map>

using namespace AudioKitTest;

namespace
{
int gDeviceChanges = 0;
FMOD_RESULT CountDeviceChange(FMOD::System*, int type, void*, void*)
{
    // The system reports other events through the same callback, so only the device-list type is
    // counted.
    if (type == kDeviceListChangedCallback)
        ++gDeviceChanges;
    return kAudioOk;
}

// A heap that counts its calls, so a test can see whether each block handed out came back. The
// members are static because the kit takes plain function pointers.
struct CountingHeap
{
    static int allocations;
    static int frees;
    static void* Alloc(unsigned size, unsigned, const char*)
    {
        ++allocations;
        return std::malloc(size);
    }
    // Left out of both counts: a resized block is still one block and is freed once.
    static void* Realloc(void* p, unsigned size, unsigned, const char*) { return std::realloc(p, size); }
    static void Free(void* p, unsigned, const char*)
    {
        ++frees;
        std::free(p);
    }
};
int CountingHeap::allocations = 0;
int CountingHeap::frees = 0;
}

TEST(AudioKitSystem, DriversComeFromTheConfiguredList)
{
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    environment.Reset();
    AudioKitDriver headphones = {};
    std::strcpy(headphones.name, "Headphones");
    headphones.guid.data1 = 7;
    headphones.rate = 44100;
    headphones.speakerMode = kSpeakerModeStereo;
    // Reset leaves one driver in the list, so this one becomes index 1 and the count 2.
    environment.drivers.push_back(headphones);
    FMOD::System* system = nullptr;
    ASSERT_EQ(0, System_Create(&system));
    int count = 0;
    ASSERT_EQ(0, system->getNumDrivers(&count));
    ASSERT_EQ(2, count);
    char name[64];
    FMOD_GUID guid = {};
    ASSERT_EQ(0, system->getDriverInfo(1, name, sizeof(name), &guid));
    EXPECT_STREQ("Headphones", name);
    EXPECT_EQ(7u, guid.data1);
    int caps = -1, rate = 0, mode = 0;
    ASSERT_EQ(0, system->getDriverCaps(1, &caps, &rate, &mode));
    // The rate reported is the driver's own, as entered in the list.
    EXPECT_EQ(44100, rate);
    // With two drivers the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(kAudioErrInvalidParam, system->getDriverInfo(2, name, sizeof(name), &guid));
    ASSERT_EQ(0, system->setDriver(1));
    EXPECT_EQ(kAudioErrInvalidParam, system->setOutput(3));
    unsigned version = 0;
    EXPECT_EQ(0, system->getVersion(&version));
    ASSERT_EQ(0, system->release());
    environment.Reset();
}

TEST(AudioKitSystem, RefusedSettingsAnswerOutputInitFailure)
{
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    environment.Reset();
    environment.faults.refusedRates = {96000};
    environment.faults.refusedSpeakerModes = {kSpeakerMode7Point1};
    environment.faults.refusedOutputs = {kOutputWavWriter};
    environment.faults.refusedDrivers = {0};
    FMOD::System* system = nullptr;
    ASSERT_EQ(0, System_Create(&system));
    EXPECT_EQ(kAudioErrOutputInit, system->setSoftwareFormat(96000, kFormatPcmFloat, 0, 8, 1));
    // The refusal just before leaves the system usable, and this rate is the one that must still
    // be in force after init.
    EXPECT_EQ(0, system->setSoftwareFormat(44100, kFormatPcmFloat, 0, 8, 1));
    EXPECT_EQ(kAudioErrOutputInit, system->setSpeakerMode(kSpeakerMode7Point1));
    EXPECT_EQ(kAudioErrOutputInit, system->setOutput(kOutputWavWriter));
    EXPECT_EQ(kAudioErrOutputInit, system->setDriver(0));
    // The default driver is refused too, so init fails and leaves the system for another try.
    EXPECT_EQ(kAudioErrOutputInit, system->init(8, 0, nullptr));
    // Only the driver fault is lifted. The other refusals stay, which is why the output chosen
    // next is one that is not on the refused list.
    environment.faults.refusedDrivers.clear();
    ASSERT_EQ(0, system->setOutput(kOutputNoSound));
    EXPECT_EQ(0, system->init(8, 0, nullptr));
    int rate = 0;
    system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(44100, rate);
    // The format is fixed by init; a later change gets its own error, not the output failure seen
    // above.
    EXPECT_EQ(kAudioErrInitialized, system->setSoftwareFormat(48000, kFormatPcmFloat, 0, 8, 1));
    ASSERT_EQ(0, system->release());
    environment.Reset();
}

TEST(AudioKitSystem, InjectedFailuresAnswerOnceOrByName)
{
    PumpedSystem kit;
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::vector<uint8_t> wav = MakeWav(std::vector<float>(64, 0.1f), 1, 48000, 16, 1);
    environment.faults.failNextCreateSoundFormat = true;
    // The fault is used up by this call. The same bytes load on the next try, which shows that the
    // fault and not the data made it fail.
    EXPECT_EQ(nullptr, kit.Memory(wav));
    EXPECT_EQ(kAudioErrFormat, kit.lastResult);
    FMOD::Sound* sound = kit.Memory(wav);
    ASSERT_NE(nullptr, sound);
    FMOD::Channel* channel = nullptr;
    const FMOD_RESULT playFaults[] = {kAudioErrChannelAlloc, kAudioErrNotReady};
    for (FMOD_RESULT fault : playFaults)
    {
        // Also good for one call: the play right after it succeeds without anything being cleared.
        environment.faults.nextPlaySoundResult = fault;
        EXPECT_EQ(fault, kit.system->playSound(kChannelFree, sound, false, &channel));
        EXPECT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
    }
    // A failure set by name lasts until it is removed, so both setVolume calls fail, while setPan
    // on the same channel goes through.
    environment.faults.failingCalls["Channel::setVolume"] = kAudioErrInvalidHandle;
    EXPECT_EQ(kAudioErrInvalidHandle, channel->setVolume(0.5f));
    EXPECT_EQ(kAudioErrInvalidHandle, channel->setVolume(0.5f));
    EXPECT_EQ(0, channel->setPan(0.5f));
    environment.faults.failingCalls.clear();
    environment.faults.debugLevelResult = kAudioErrUnsupported;
    EXPECT_EQ(kAudioErrUnsupported, AudioKit_SetDebugLevel(0x9000000));
}

TEST(AudioKitSystem, CallLogKeepsTheOrderOfCalls)
{
    PumpedSystem kit;
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    // Switched on after the kit is built and off before it is torn down, so the log holds just the
    // three calls in between.
    environment.logCalls = true;
    FMOD::ChannelGroup* group = nullptr;
    kit.system->createChannelGroup("A", &group);
    group->setVolume(0.5f);
    kit.system->update();
    environment.logCalls = false;
    const std::vector<std::string> expected = {"System::createChannelGroup", "ChannelGroup::setVolume", "System::update"};
    EXPECT_EQ(expected, environment.CallLog());
}

TEST(AudioKitSystem, DeviceListChangeIsDeliveredInsideUpdate)
{
    PumpedSystem kit;
    gDeviceChanges = 0;
    ASSERT_EQ(0, kit.system->setCallback(CountDeviceChange));
    GetAudioKitEnvironment().RaiseDeviceListChanged();
    // Mixing a block must not deliver the notice. It waits for update, so the callback runs inside
    // a call the program made itself.
    ASSERT_EQ(0, kit.system->pump(1));
    EXPECT_EQ(0, gDeviceChanges);
    ASSERT_EQ(0, kit.system->update());
    EXPECT_EQ(1, gDeviceChanges);
    // One change is reported once; a second update has nothing left to deliver.
    ASSERT_EQ(0, kit.system->update());
    EXPECT_EQ(1, gDeviceChanges);
}

TEST(AudioKitSystem, MemoryCallbacksCarryTheKitsAllocations)
{
    CountingHeap::allocations = 0;
    CountingHeap::frees = 0;
    // Installed before the kit exists and removed after it is gone, so that every block is freed
    // by the heap that allocated it and the counts can match.
    AudioKit_SetMemoryCallbacks(CountingHeap::Alloc, CountingHeap::Realloc, CountingHeap::Free, kMemoryAll);
    {
        PumpedSystem kit;
        FMOD::Sound* sound = kit.Memory(MakeWav(std::vector<float>(500, 0.1f), 1, 48000, 16, 1));
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
        ASSERT_EQ(0, kit.system->pump(1));
    }
    AudioKit_SetMemoryCallbacks(nullptr, nullptr, nullptr, 0);
    // Without this the comparison below would also pass with 0 on both sides, that is, if the
    // callbacks were never used.
    EXPECT_GT(CountingHeap::allocations, 0);
    EXPECT_EQ(CountingHeap::allocations, CountingHeap::frees);
}

TEST(AudioKitSystem, NoSoundOutputMixesWithoutWriting)
{
    PumpedSystem::Options options;
    options.output = kOutputNoSound;
    PumpedSystem kit(options);
    ASSERT_EQ(0, kit.init);
    ASSERT_EQ(0, kit.system->pump(3));
    EXPECT_TRUE(kit.Captured().empty());
    unsigned hi = 0, lo = 0;
    kit.system->getDSPClock(&hi, &lo);
    // The clock counts mixed frames, 3 blocks of 1024, even though this output captures nothing.
    EXPECT_EQ(3072u, lo);
}

namespace
{
int gRecorderRate = 0;
int gRecorderChannels = 0;
// Keeps the rate and channel count the system passes at init and chooses float as the sample
// format.
FMOD_RESULT RecorderInit(void*, int rate, int channels, int* format, void*)
{
    gRecorderRate = rate;
    gRecorderChannels = channels;
    *format = kFormatPcmFloat;
    return kAudioOk;
}
}

TEST(AudioKitSystem, RegisteredOutputOffersItsOneDriverAndIsToldTheFormat)
{
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    environment.Reset();
    // Comes after Reset, which would undo it, and before the system is created.
    environment.pumpMode = true;
    FMOD::System* system = nullptr;
    ASSERT_EQ(0, System_Create(&system));
    AudioKitOutputDescription recorder = {};
    std::strcpy(recorder.name, "VuruzAudioRenderer");
    recorder.init = RecorderInit;
    unsigned handle = 0;
    ASSERT_EQ(0, system->registerOutput(&recorder, &handle));
    ASSERT_EQ(0, system->createOutputInstance(handle));
    // The handle from registration takes the place of a built-in output type.
    ASSERT_EQ(0, system->setOutput(int(handle)));
    int count = 0;
    ASSERT_EQ(0, system->getNumDrivers(&count));
    // The driver list now comes from the chosen output, which has a single driver that bears the
    // output's own name.
    EXPECT_EQ(1, count);
    char name[64] = {};
    ASSERT_EQ(0, system->getDriverInfo(0, name, sizeof(name), nullptr));
    EXPECT_STREQ("VuruzAudioRenderer", name);
    // The mode and rate have to be set before init, since init is when the output is told of them:
    // one channel at 32000.
    ASSERT_EQ(0, system->setSpeakerMode(kSpeakerModeMono));
    ASSERT_EQ(0, system->setSoftwareFormat(32000, kFormatPcmFloat, 0, 8, 1));
    ASSERT_EQ(0, system->init(8, 0, nullptr));
    EXPECT_EQ(32000, gRecorderRate);
    EXPECT_EQ(1, gRecorderChannels);
    EXPECT_EQ(0, system->releaseOutputInstance(handle));
    EXPECT_EQ(kAudioErrInvalidParam, system->createOutputInstance(handle + 1));
    ASSERT_EQ(0, system->release());
    environment.Reset();
}

TEST(AudioKitSystem, MonoOutputAveragesAStereoSource)
{
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    environment.Reset();
    environment.pumpMode = true;
    FMOD::System* system = nullptr;
    ASSERT_EQ(0, System_Create(&system));
    ASSERT_EQ(0, system->setOutput(kOutputCapture));
    ASSERT_EQ(0, system->setSpeakerMode(kSpeakerModeMono));
    ASSERT_EQ(0, system->init(8, 0, nullptr));
    std::vector<float> frames;
    // 512 frames fill half of the block, so the pump also mixes past the end of the sound.
    for (int i = 0; i < 512; ++i)
    {
        frames.push_back(0.5f);
        frames.push_back(0.25f);
    }
    std::vector<uint8_t> wav = MakeWav(frames, 2, 48000, 32, 3);
    AudioKitCreateSoundInfo info = {};
    info.length = unsigned(wav.size());
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, system->playSound(kChannelFree, sound, false, &channel));
    ASSERT_EQ(0, system->pump(1));
    const float* samples = nullptr;
    size_t count = 0;
    ASSERT_EQ(0, system->getCaptured(&samples, &count));
    // In mono a block of 1024 frames is 1024 samples, half of what the stereo tests capture.
    ASSERT_EQ(1024u, count);
    // (0.5 + 0.25) / 2 = 0.375. A plain sum would give 0.75, and the left side alone 0.5.
    EXPECT_FLOAT_EQ(0.375f, samples[0]);
    // Sample 600 lies behind the 512 frames of the sound and must be silent.
    EXPECT_EQ(0.0f, samples[600]);
    ASSERT_EQ(0, system->release());
    environment.Reset();
}

namespace
{
// Allocations by memory type, as the engine's callbacks sort them into labels.
struct TypedHeap
{
    static std::map<unsigned, int> allocations;
    static std::map<unsigned, int> frees;
    static void* Alloc(unsigned size, unsigned type, const char*)
    {
        // The map adds an entry the first time a type appears, so its size is the number of
        // different types seen.
        ++allocations[type];
        return std::malloc(size);
    }
    static void* Realloc(void* p, unsigned size, unsigned, const char*) { return std::realloc(p, size); }
    // Counts under the type passed at the free, so a block allocated as one type and freed as
    // another upsets the balance of both.
    static void Free(void* p, unsigned type, const char*)
    {
        ++frees[type];
        std::free(p);
    }
};
std::map<unsigned, int> TypedHeap::allocations;
std::map<unsigned, int> TypedHeap::frees;

// Needs no state: zero bytes are silence in 16-bit, whatever the length asked for.
FMOD_RESULT SilentRead(FMOD::Sound*, void* data, unsigned length)
{
    std::memset(data, 0, length);
    return kAudioOk;
}
}

TEST(AudioKitSystem, MemoryCallbacksSeeEachKindOfMemoryUnderItsType)
{
    TypedHeap::allocations.clear();
    TypedHeap::frees.clear();
    const std::string path = TempPath("typed.wav");
    WriteFile(path, MakeWav(std::vector<float>(500, 0.1f), 1, 48000, 16, 1));
    // Installed after the WAV file is written and before the kit is built, so the kit's whole life
    // falls under the counting heap.
    AudioKit_SetMemoryCallbacks(TypedHeap::Alloc, TypedHeap::Realloc, TypedHeap::Free, kMemoryAll);
    {
        PumpedSystem kit;
        FMOD::Sound* sample = nullptr;
        // A sample loaded from disk, a stream fed by a callback and an echo on the master group
        // together bring up the five types checked below.
        ASSERT_EQ(0, kit.system->createSound(path.c_str(), kModeCreateSample, nullptr, &sample));
        AudioKitCreateSoundInfo info = {};
        info.length = 0xFFFFFFFFu;
        info.numchannels = 1;
        info.defaultfrequency = 48000;
        info.format = kFormatPcm16;
        info.pcmreadcallback = SilentRead;
        FMOD::Sound* stream = nullptr;
        ASSERT_EQ(0, kit.system->createSound(nullptr, kModeOpenUser | kModeCreateStream, &info, &stream));
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(0, kit.system->playSound(kChannelFree, sample, false, &channel));
        ASSERT_EQ(0, kit.system->playSound(kChannelFree, stream, false, &channel));
        FMOD::DSP* echo = nullptr;
        ASSERT_EQ(0, kit.system->createDSPByType(kDSPTypeEcho, &echo));
        ASSERT_EQ(0, kit.master->addDSP(echo, nullptr));
        ASSERT_EQ(0, kit.system->pump(1));
    }
    AudioKit_SetMemoryCallbacks(nullptr, nullptr, nullptr, 0);
    // The kit is gone by now, so nothing of it can still hold the file open.
    std::remove(path.c_str());
    const unsigned types[] = {kMemoryStreamFile, kMemoryStreamDecode, kMemorySampleData, kMemoryDSPBuffer, kMemoryPersistent};
    for (unsigned type : types)
    {
        // Looking up a missing type adds it with a count of 0, so it fails here instead of being
        // skipped.
        EXPECT_GT(TypedHeap::allocations[type], 0) << type;
        EXPECT_EQ(TypedHeap::allocations[type], TypedHeap::frees[type]) << type;
    }
    // All five listed types are in the map after the loop, so a larger size means that memory was
    // allocated under a type not on the list.
    EXPECT_EQ(size_t(5), TypedHeap::allocations.size());
}

namespace
{
// A file in memory behind the write callbacks.
struct MemoryFile
{
    std::string name;
    std::vector<uint8_t> bytes;
    size_t position = 0;
    // Compared with the end position of a write, not with the total written; the default never
    // refuses.
    size_t failAfter = SIZE_MAX;  // writes past this many bytes fail
    bool closed = false;
};
// The open callback is given only a name, so the file it should hand out is found here. The other
// callbacks get it back as their handle.
MemoryFile* gFile = nullptr;

FMOD_RESULT MemoryOpen(const char* name, void** handle, void** userData)
{
    gFile->name = name;
    *handle = gFile;
    *userData = nullptr;
    return kAudioOk;
}

FMOD_RESULT MemoryWrite(void* handle, const void* buffer, unsigned size, void*)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    // A write that ends exactly at the limit still passes. A refused one changes neither the bytes
    // nor the position, so no part of it is stored.
    if (file->position + size > file->failAfter)
        return kAudioErrFileBad;
    // Grows only when a write runs past the end. After a seek to the start, bytes are overwritten
    // in place and the size stays.
    if (file->bytes.size() < file->position + size)
        file->bytes.resize(file->position + size);
    std::memcpy(file->bytes.data() + file->position, buffer, size);
    file->position += size;
    return kAudioOk;
}

FMOD_RESULT MemorySeek(void* handle, unsigned position, void*)
{
    static_cast<MemoryFile*>(handle)->position = position;
    return kAudioOk;
}

FMOD_RESULT MemoryClose(void* handle, void*)
{
    static_cast<MemoryFile*>(handle)->closed = true;
    return kAudioOk;
}

// A constant 0.25 into the WAV-file output through the memory file, for two blocks.
void WriteTwoBlocks(MemoryFile& file)
{
    // Has to be set before init, as MemoryOpen writes through it. The ASSERTs below leave only
    // this helper, so after a failure the calling test still runs its own checks.
    gFile = &file;
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    environment.Reset();
    environment.pumpMode = true;
    environment.wavWriterPath = "never-on-disk.wav";
    FMOD::System* system = nullptr;
    ASSERT_EQ(0, System_Create(&system));
    ASSERT_EQ(0, system->setOutput(kOutputWavWriter));
    // Given after the output is chosen and before init, so the file goes through the callbacks
    // from its first byte.
    ASSERT_EQ(0, system->setFileWriter(MemoryOpen, MemoryWrite, MemorySeek, MemoryClose));
    ASSERT_EQ(0, system->init(8, 0, nullptr));
    // 4096 frames are twice what the two blocks need, so the sound never ends and every sample
    // written is 0.25.
    const std::vector<uint8_t> wav = MakeWav(std::vector<float>(4096, 0.25f), 1, 48000, 32, 3);
    AudioKitCreateSoundInfo info = {};
    info.length = unsigned(wav.size());
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, system->playSound(kChannelFree, sound, false, &channel));
    ASSERT_EQ(0, system->pump(2));
    // Releasing the system finishes and closes the file, so callers may examine it once this
    // helper returns.
    ASSERT_EQ(0, system->release());
    environment.Reset();
}
}

TEST(AudioKitSystem, WavFileOutputWritesThroughTheFileCallbacks)
{
    MemoryFile file;
    WriteTwoBlocks(file);
    EXPECT_EQ("never-on-disk.wav", file.name);
    EXPECT_TRUE(file.closed);
    FILE* disk = std::fopen("never-on-disk.wav", "rb");
    // The name must reach the open callback only; a file of that name on disk means that the
    // callbacks were bypassed.
    EXPECT_EQ(nullptr, disk);
    if (disk != nullptr)
        std::fclose(disk);
    DecodedPcm pcm;
    // Reading the bytes back as a WAV also checks the header, whose sizes have to agree with the
    // data.
    ASSERT_EQ(0, WavReader::Decode(file.bytes.data(), file.bytes.size(), pcm));
    EXPECT_EQ(2, pcm.channels);
    EXPECT_EQ(48000, pcm.frequency);
    // Two blocks of 1024 frames, with the mono source on both of the output's channels.
    ASSERT_EQ(2048u, pcm.frames);
    for (float s : pcm.samples)
        ASSERT_EQ(0.25f, s);
}

TEST(AudioKitSystem, FailingWriteStopsTheFileButNotTheMixer)
{
    MemoryFile file;
    // Room for the 44-byte header and 1000 bytes more. A block has 2048 samples, so its first
    // write goes past the limit and is refused whole.
    file.failAfter = 44 + 1000;
    // The helper asserts that both pumps succeed, so a failed write must not turn into a mixing
    // error.
    WriteTwoBlocks(file);
    // The file is closed on release even though writing to it had stopped.
    EXPECT_TRUE(file.closed);
    // The header stays as first written: nothing after the failure reached the file.
    EXPECT_EQ(44u, file.bytes.size());
}

TEST(AudioKitSystem, WriterCallbacksComeAllFourOrNone)
{
    FMOD::System* system = nullptr;
    ASSERT_EQ(0, System_Create(&system));
    // One missing callback is enough for a refusal, while four nulls are a valid way to ask for no
    // callbacks.
    EXPECT_EQ(kAudioErrInvalidParam, system->setFileWriter(MemoryOpen, MemoryWrite, nullptr, MemoryClose));
    EXPECT_EQ(0, system->setFileWriter(nullptr, nullptr, nullptr, nullptr));
    system->release();
}
