/*
 * Checks how sounds are opened and decoded: from files through installed callbacks, from memory,
 * as parts of a bank, and on the loader's thread for non-blocking opens. The fixture points gFiles
 * at its own FileLog, and the Log callbacks record in that log what the kit does with a file.
 * Tests control the timing by holding the loader or by blocking a read, and then poll the sound's
 * open state through WaitWhileLoading. The header tests skip the system and call WavReader::Decode
 * on edited byte arrays. The last tests release a sound while its open is still queued or in
 * progress.
 */
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace AudioKitTest;

namespace
{
// Waits for a state the loader is bound to reach; the bound only keeps a broken kit from hanging.
int WaitWhileLoading(FMOD::Sound* sound, FMOD_RESULT* openResult)
{
    // Still loading is also what a timeout returns, so a caller that expects ready or error fails
    // its check after 30 seconds.
    int state = kOpenStateLoading;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp)
    {
        // openResult goes straight through and may be null, as one caller passes it.
        sound->getOpenState(&state, nullptr, nullptr, openResult);
        if (state != kOpenStateLoading)
            break;
        std::this_thread::yield();
    }
    return state;
}

std::vector<uint8_t> ShortWav()
{
    // 2000 mono frames of 16 bits make 4000 bytes of sample data behind the header.
    return MakeWav(Sine(1000.0, 0.5, 48000, 2000), 1, 48000, 16, 1);
}

// File callbacks standing in for the engine's: count every access, and can block a read.
struct FileLog
{
    // The callbacks may run on the loader's thread while the test runs on its own, so they take
    // this lock to change the log.
    std::mutex lock;
    // Used in both directions: it tells the test that a read has started, and tells a blocked read
    // that it may go on.
    std::condition_variable wake;
    bool blockReads = false;
    bool readStarted = false;
    std::vector<std::string> events;
    int opens = 0;
    int closes = 0;
    // Takes the lock itself, so it must not be called with the lock held: std::mutex is not
    // recursive.
    void Add(const std::string& e)
    {
        std::lock_guard<std::mutex> g(lock);
        events.push_back(e);
    }
};
// The callbacks are plain functions and reach the current test's log through this pointer. It is
// set just between SetUp and TearDown, so no callback may run outside that span.
FileLog* gFiles = nullptr;

FMOD_RESULT LogOpen(const char* name, int, unsigned* size, void** handle, void**)
{
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr)
        return kAudioErrFileNotFound;
    // The size is found by seeking to the end, and the position must go back to 0 before the first
    // read.
    std::fseek(f, 0, SEEK_END);
    *size = unsigned(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    *handle = f;
    std::lock_guard<std::mutex> g(gFiles->lock);
    // Counted after a successful open, so a missing file adds nothing and opens can be compared
    // with closes.
    ++gFiles->opens;
    return kAudioOk;
}

FMOD_RESULT LogClose(void* handle, void*)
{
    std::fclose(static_cast<FILE*>(handle));
    // Add has to come before the guard below, since it locks the same mutex.
    gFiles->Add("close");
    std::lock_guard<std::mutex> g(gFiles->lock);
    ++gFiles->closes;
    return kAudioOk;
}

FMOD_RESULT LogRead(void* handle, void* buffer, unsigned size, unsigned* read, void*)
{
    {
        // The lock is held for the handshake alone and let go before the actual read, so the test
        // can use the log meanwhile.
        std::unique_lock<std::mutex> g(gFiles->lock);
        // Set before waiting, so a test that waits for the read to start can be sure the loader
        // has arrived here.
        gFiles->readStarted = true;
        gFiles->wake.notify_all();
        // With blockReads false the wait returns at once; the condition also guards against
        // spurious wake-ups.
        gFiles->wake.wait(g, [] { return !gFiles->blockReads; });
    }
    *read = unsigned(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    // A short read reports the end of the file, yet the count still tells how many bytes were
    // delivered. Asking for 100 bytes with 60 left gives 60 and kAudioErrFileEof.
    return *read < size ? kAudioErrFileEof : kAudioOk;
}

FMOD_RESULT LogSeek(void* handle, unsigned position, void*)
{
    return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? kAudioOk : kAudioErrFileBad;
}

struct FileFixture : ::testing::Test
{
    // Each test gets a new fixture from gtest, and with it an empty log.
    FileLog files;
    void SetUp() override { gFiles = &files; }
    void TearDown() override { gFiles = nullptr; }
    // Has to be called before a test's first createSound for that open to be recorded.
    void Install(PumpedSystem& kit) { kit.system->setFileSystem(LogOpen, LogClose, LogRead, LogSeek, 0); }
};
using AudioKitSoundFiles = FileFixture;
using AudioKitThreads = FileFixture;
}

TEST_F(AudioKitSoundFiles, FileRangeAtAnOffsetGoesThroughTheEngineCallbacks)
{
    const std::string path = TempPath("range.bin");
    std::vector<uint8_t> wav = ShortWav();
    // Filler on both sides of the WAV data, so that reading from the start of the file or beyond
    // the given length does not meet a valid sound by chance.
    std::vector<uint8_t> file(333, 0xAB);
    file.reserve(333 + wav.size() + 100);
    file.insert(file.end(), wav.begin(), wav.end());
    file.insert(file.end(), 100, 0xCD);
    WriteFile(path, file);
    PumpedSystem kit;
    Install(kit);
    AudioKitCreateSoundInfo info = {};
    info.cbsize = sizeof(info);
    // The range starts right after the 333 filler bytes and is as long as the WAV data, which
    // leaves the last 100 bytes outside.
    info.fileoffset = 333;
    info.length = unsigned(wav.size());
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, kit.system->createSound(path.c_str(), kModeCreateSample, &info, &sound));
    unsigned length = 0;
    ASSERT_EQ(0, sound->getLength(&length, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(2000u, length);
    int format = 0, channels = 0, bits = 0;
    sound->getFormat(nullptr, &format, &channels, &bits);
    EXPECT_EQ(kFormatPcm16, format);
    EXPECT_EQ(1, channels);
    EXPECT_EQ(16, bits);
    EXPECT_EQ(1, files.opens);
    // A blocking open has read the whole range and closed the file by the time createSound
    // returns.
    EXPECT_EQ(1, files.closes);
    std::remove(path.c_str());
}

TEST_F(AudioKitSoundFiles, NonBlockingOpenIsNotReadyUntilTheLoaderFinishes)
{
    const std::string path = TempPath("nb.wav");
    WriteFile(path, ShortWav());
    PumpedSystem kit;
    Install(kit);
    // Holding the loader keeps the open queued, so the loading state and the refusal to play below
    // do not depend on which thread is faster.
    GetAudioKitEnvironment().HoldLoader(true);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, kit.system->createSound(path.c_str(), kModeNonBlocking, nullptr, &sound));
    int state = -1;
    ASSERT_EQ(0, sound->getOpenState(&state, nullptr, nullptr));
    EXPECT_EQ(kOpenStateLoading, state);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(kAudioErrNotReady, kit.system->playSound(kChannelFree, sound, false, &channel));
    GetAudioKitEnvironment().HoldLoader(false);
    // Seeded with a value that is not success, so the check below needs the kit to write it.
    FMOD_RESULT result = -1;
    EXPECT_EQ(kOpenStateReady, WaitWhileLoading(sound, &result));
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
    std::remove(path.c_str());
}

TEST_F(AudioKitSoundFiles, OpenFailuresGiveTheirResults)
{
    const std::string cut = TempPath("cut.wav");
    std::vector<uint8_t> wav = ShortWav();
    // Takes 500 bytes off the sample data while the sizes in the header still promise all of it.
    wav.resize(wav.size() - 500);
    WriteFile(cut, wav);
    const std::string mp3 = TempPath("song.mp3");
    // The bytes do not begin as a RIFF file, so the answer is an unsupported format and not a
    // damaged file.
    WriteFile(mp3, {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10, 0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0});
    const std::string missing = TempPath("missing.wav");
    struct Case
    {
        std::string path;
        FMOD_RESULT result;
    };
    const Case cases[] = {{cut, kAudioErrFileBad}, {mp3, kAudioErrFormat}, {missing, kAudioErrFileNotFound}};
    PumpedSystem kit;
    Install(kit);
    for (const Case& c : cases)
    {
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(c.result, kit.system->createSound(c.path.c_str(), kModeCreateSample, nullptr, &sound)) << c.path;
        EXPECT_EQ(nullptr, sound);
        // The same failure seen the other way: a non-blocking open succeeds at first and hands out
        // a sound, which later reports the error through its state. That sound still has to be
        // released, while the blocking call above gave none.
        ASSERT_EQ(0, kit.system->createSound(c.path.c_str(), kModeNonBlocking, nullptr, &sound));
        FMOD_RESULT result = 0;
        EXPECT_EQ(kOpenStateError, WaitWhileLoading(sound, &result)) << c.path;
        EXPECT_EQ(c.result, result) << c.path;
        EXPECT_EQ(0, sound->release());
    }
    // The failing paths must close what they opened. The missing file counts on neither side.
    EXPECT_EQ(files.opens, files.closes);
    std::remove(cut.c_str());
    std::remove(mp3.c_str());
}

TEST(AudioKitSoundHeaders, DamagedHeadersFailWithoutReadingPast)
{
    const std::vector<uint8_t> good = ShortWav();
    ASSERT_GE(good.size(), 44u);
    // Writes a 32-bit value in little-endian order, as WAV files store it, into a copy, so that
    // good stays intact for the next case.
    auto patch32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    auto cut = [](std::vector<uint8_t> b, size_t size) {
        b.resize(size);
        return b;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        FMOD_RESULT result;
    };
    std::vector<uint8_t> noFormat = good;
    const char junk[] = "junk";
    // Replaces the id of the fmt chunk, 12 bytes into the file, so the reader meets the data chunk
    // without having seen a format. The length 4 leaves out the string's terminator.
    std::memcpy(noFormat.data() + 12, junk, 4);
    std::vector<uint8_t> adpcm = good;
    // The format tag is at byte 20, and 2 marks ADPCM. The file is well formed but compressed,
    // hence a format error.
    adpcm[20] = 2;
    // The RIFF size should be the file size less 8 and the data size the file size less 44, so
    // writing the full size makes each too large. The block align case writes 0x00100004 at byte
    // 32: the low half sets an alignment of 4 where mono 16-bit needs 2, and the high half keeps
    // 16 bits per sample.
    const Case cases[] = {
        {"riff size beyond the resource", patch32(good, 4, uint32_t(good.size())), kAudioErrFileBad},
        {"data size beyond the bytes left", patch32(good, 40, uint32_t(good.size())), kAudioErrFileBad},
        {"cut inside the data", cut(good, good.size() - 1), kAudioErrFileBad},
        {"fmt size beyond the file", patch32(good, 16, 0x7FFFFFF0u), kAudioErrFileBad},
        {"cut inside the header", cut(good, 30), kAudioErrFileBad},
        {"data before fmt", noFormat, kAudioErrFileBad},
        {"compressed tag", adpcm, kAudioErrFormat},
        {"block align lies", patch32(good, 32, 0x00100004u), kAudioErrFileBad},
        {"not a wav", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, kAudioErrFormat},
    };
    for (const Case& c : cases)
    {
        // A tight copy, so that any read past the end shows under the sanitizers.
        std::vector<uint8_t> exact(c.bytes);
        exact.shrink_to_fit();
        DecodedPcm pcm;
        EXPECT_EQ(c.result, WavReader::Decode(exact.data(), exact.size(), pcm)) << c.what;
    }
}

TEST(AudioKitSoundHeaders, EveryPcmLayoutDecodes)
{
    struct Case
    {
        int bits;
        uint16_t tag;
        int channels;
        float tolerance;
    };
    // The tolerance follows the sample width: 8 bits has steps of 1/128 and may be off by two of
    // them, while 32-bit float must come back exactly.
    const Case cases[] = {{8, 1, 1, 1.0f / 64}, {16, 1, 2, 1e-4f}, {24, 1, 3, 1e-6f}, {32, 1, 8, 1e-7f}, {32, 3, 6, 0.0f}};
    for (const Case& c : cases)
    {
        std::vector<float> samples;
        // Samples are interleaved, and the phase shifts with the channel, so swapped channels
        // would not match. The factor 0.9 keeps the peaks below full scale.
        for (int f = 0; f < 50; ++f)
            for (int ch = 0; ch < c.channels; ++ch)
                samples.push_back(float(std::sin(f * 0.3 + ch)) * 0.9f);
        std::vector<uint8_t> wav = MakeWav(samples, c.channels, 22050, c.bits, c.tag);
        DecodedPcm pcm;
        ASSERT_EQ(0, WavReader::Decode(wav.data(), wav.size(), pcm)) << c.bits;
        ASSERT_EQ(50u, pcm.frames);
        ASSERT_EQ(c.channels, pcm.channels);
        EXPECT_EQ(22050, pcm.frequency);
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_NEAR(samples[i], pcm.samples[i], c.tolerance) << c.bits << " " << i;
    }
    // A single frame of nine channels. Eight is the largest count among the layouts accepted
    // above.
    std::vector<uint8_t> nine = MakeWav(std::vector<float>(9, 0.0f), 9, 48000, 16, 1);
    DecodedPcm pcm;
    EXPECT_EQ(kAudioErrFormat, WavReader::Decode(nine.data(), nine.size(), pcm));
}

TEST(AudioKitSoundBank, SubSoundsOfTheContainerPlayTheirOwnData)
{
    PumpedSystem kit;
    // The two sounds differ in both length and value, so playing the wrong one, or running on into
    // the other, would show.
    std::vector<uint8_t> bank = MakeBank({MakeWav(std::vector<float>(100, 0.25f), 1, 48000, 32, 3), MakeWav(std::vector<float>(300, -0.5f), 1, 48000, 32, 3)});
    FMOD::Sound* container = kit.Memory(bank);
    ASSERT_NE(nullptr, container);
    int count = 0;
    ASSERT_EQ(0, container->getNumSubSounds(&count));
    ASSERT_EQ(2, count);
    FMOD::Sound* second = nullptr;
    // Sub-sounds are counted from 0, so index 1 is the one with 300 frames.
    ASSERT_EQ(0, container->getSubSound(1, &second));
    unsigned length = 0;
    second->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(300u, length);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, second, false, &channel));
    ASSERT_EQ(0, kit.system->pump(1));
    std::vector<float> out = kit.Captured();
    // The first frame has the second sound's value, and frame 300, the first one past its end, is
    // silent.
    EXPECT_EQ(-0.5f, out[0]);
    EXPECT_EQ(0.0f, out[300 * 2]);
    // A bank entry pointing outside the container is refused.
    std::vector<uint8_t> lying = bank;
    lying[12] = 0xFF;
    lying[13] = 0xFF;
    EXPECT_EQ(nullptr, kit.Memory(lying));
    EXPECT_EQ(kAudioErrFileBad, kit.lastResult);
    EXPECT_EQ(0, container->release());
}

TEST_F(AudioKitThreads, ReleaseOfAQueuedOpenCancelsIt)
{
    const std::string path = TempPath("cancel.wav");
    WriteFile(path, ShortWav());
    PumpedSystem kit;
    Install(kit);
    // Keeps the first open in the queue, so that the release below comes before the loader has
    // touched the file.
    GetAudioKitEnvironment().HoldLoader(true);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, kit.system->createSound(path.c_str(), kModeNonBlocking, nullptr, &sound));
    ASSERT_EQ(0, sound->release());
    GetAudioKitEnvironment().HoldLoader(false);
    // A later open proves the loader ran past where the cancelled one stood.
    FMOD::Sound* other = nullptr;
    ASSERT_EQ(0, kit.system->createSound(path.c_str(), kModeNonBlocking, nullptr, &other));
    EXPECT_EQ(kOpenStateReady, WaitWhileLoading(other, nullptr));
    // Both sounds name the same path, so a count of 1 means the cancelled one did not open it.
    EXPECT_EQ(1, files.opens);
    std::remove(path.c_str());
}

TEST_F(AudioKitThreads, ReleaseWhileTheLoaderReadsWaitsForIt)
{
    const std::string path = TempPath("wait.wav");
    WriteFile(path, ShortWav());
    PumpedSystem kit;
    Install(kit);
    // Set before the open is queued, so the loader's first read is bound to block.
    files.blockReads = true;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, kit.system->createSound(path.c_str(), kModeNonBlocking, nullptr, &sound));
    {
        std::unique_lock<std::mutex> g(files.lock);
        // Waits until the loader is inside LogRead with the file open; the release then concerns a
        // sound that is being read.
        files.wake.wait(g, [&] { return files.readStarted; });
    }
    // On a thread of its own, because release waits for the read, and this thread has to let that
    // read go on.
    std::thread releaser([&] {
        sound->release();
        files.Add("released");
    });
    {
        std::lock_guard<std::mutex> g(files.lock);
        files.blockReads = false;
        files.wake.notify_all();
    }
    releaser.join();
    ASSERT_EQ(2u, files.events.size());
    // The file is closed before release returns, so the loader was done with the sound by then.
    EXPECT_EQ("close", files.events[0]);
    EXPECT_EQ("released", files.events[1]);
    std::remove(path.c_str());
}
