/*
 * Checks audio clips from their stored fields through to the samples they put out, with the mixed
 * output captured for the test to read. A clip gets its fields directly, then loads from a
 * resource file or from an in-memory download whose progress the test sets. Tests that listen
 * start the audio system first, unpause a channel, mix four blocks and take the peak. Others hold
 * the loader or stop a thread inside sound creation, so that unloading and shutdown meet a sound
 * still in the making. Live sound counts, stream reference counts and logged messages then show
 * whether everything was given back.
 */
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/IWWWStream.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Platform/AudioKit/Channel.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

namespace
{
// Tests count log entries by this text, so it has to match the logged message character for
// character, including the space that joins the two halves.
const char* const kTrackerBackgroundError =
    "At present background loading of tracked music files is not supported and will therefore block the system. "
    "Consider changing the load type of the AudioClip such that it is loaded when the scene is initialized.";

// A download held in memory; the test decides how much has arrived and whether the size is known.
class MemoryStream : public IWWWStream
{
public:
    // The name is the object's own address as text, and AudioClip::StreamOpen has to find the
    // stream again from that text alone. The object must therefore stay at one address for as long
    // as the name is in use.
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes))
    {
        std::snprintf(m_Name, sizeof(m_Name), "0x%p", static_cast<void*>(this));
    }
    // Retain and Release only count; reaching zero deletes nothing, because the fixture owns the
    // stream. The count starts at 1 for the test itself, so 2 means that a clip holds the stream
    // and 1 that it has let go.
    void Retain() override { ++m_References; }
    void Release() override { --m_References; }
    bool IsDone() const override { return m_Arrived == m_Bytes.size(); }
    bool HasError() const override { return m_Error; }
    bool IsSizeKnown() const override { return m_SizeKnown; }
    // Headers and size share one flag: clearing m_SizeKnown makes the download look as if its
    // headers had not come in either.
    bool AreHeadersDone() const override { return m_SizeKnown; }
    // The mutex is not recursive, so a thread that holds the data lock must unlock it before
    // locking again.
    void LockData() override { m_Lock.lock(); }
    void UnlockData() override { m_Lock.unlock(); }
    const uint8_t* GetData() const override { return m_Bytes.data(); }
    size_t GetDownloadedBytes() const override { return m_Arrived; }
    // An empty download counts as complete, which also avoids dividing zero by zero. With 16 of 64
    // bytes arrived the result is 0.25, the "25.00%" in the message that the timeout test expects.
    float GetProgress() const override { return m_Bytes.empty() ? 1.0f : float(m_Arrived) / float(m_Bytes.size()); }
    // The true size is returned even while m_SizeKnown is false, so a reader has to ask
    // IsSizeKnown before relying on it.
    size_t GetTotalSize() const override { return m_Bytes.size(); }
    const char* GetFMODName() const override { return m_Name; }

    // The argument is the new total, not an increment: Arrive(10) followed by Arrive(64) leaves 64
    // bytes arrived. Values beyond the end are clamped, so IsDone can become true but never be
    // overshot.
    void Arrive(size_t bytes) { m_Arrived = std::min(m_Bytes.size(), bytes); }

    std::vector<uint8_t> m_Bytes;
    size_t m_Arrived = 0;
    bool m_SizeKnown = true;
    bool m_Error = false;
    int m_References = 1;
    char m_Name[32];
    std::mutex m_Lock;
};

// Owns the clips and downloads of one test and gives them back in the order they depend on each
// other: clips first, then the base fixture's teardown, and the streams last, when the fixture's
// members are destroyed.
class AudioClips : public AudioTest
{
protected:
    void TearDown() override
    {
        // Clips go while the base fixture is still set up, since deleting one may have to unload a
        // sound. A clip that a test deleted itself must already be out of m_Clips, or it would be
        // deleted twice here.
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        AudioTest::TearDown();
    }
    // Registers the new clip for deletion in TearDown, so a test normally just uses the pointer
    // and forgets it.
    AudioClip* MakeClip()
    {
        Object* object = Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        m_Clips.push_back(static_cast<AudioClip*>(object));
        return m_Clips.back();
    }
    // Tests that load or play sounds call this first; those that look at fields, mode bits or URLs
    // do without it. A failed assertion here leaves this helper but not the test that called it.
    void Start()
    {
        ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
        m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    }
    // What a channel of the clip puts out over four blocks, unpaused in the ignore-volume group.
    float PlayedPeak(SoundChannel& channel)
    {
        FMOD::System* system = m_Manager->GetFMODSystem();
        // Drops whatever was captured earlier, so that the peak comes from the blocks pumped below
        // and nothing else.
        system->clearCaptured();
        channel->setChannelGroup(m_Manager->GetChannelGroup_FX_IgnoreVolume());
        // The callers create their channels with true as the first argument and rely on this step
        // to let them run. Clearing the request is followed by UpdatePauseState before any block
        // is pumped, otherwise the capture could stay silent.
        channel->m_PauseRequested = false;
        channel->UpdatePauseState();
        system->pump(4);
        const float* samples = nullptr;
        size_t count = 0;
        system->getCaptured(&samples, &count);
        float peak = 0.0f;
        // Magnitudes are compared, so a negative half-wave counts as much as a positive one. With
        // nothing captured the peak stays 0, which fails the callers' check for 0.5.
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }
    // Downloads outlive the clips that hold them.
    MemoryStream& NewStream(std::vector<uint8_t> bytes)
    {
        // Each stream is a separate heap allocation, so growing the vector moves the pointers but
        // not the streams. The returned reference, the address inside the name and a clip's
        // pointer to the stream all depend on that.
        m_Streams.emplace_back(new MemoryStream(std::move(bytes)));
        return *m_Streams.back();
    }
    std::vector<std::unique_ptr<MemoryStream>> m_Streams;
    std::vector<AudioClip*> m_Clips;
};

// One row of the mode table: the first four fields are copied into a clip, the last two are what
// GetMode and GetSoundHandleFlags must answer for it.
struct ModeCase
{
    int channels;
    int loadType;
    float length;
    int format;
    unsigned mode;
    uint32_t handleFlags;
};

class AudioClipModes : public AudioClips, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(AudioClipModes, LoadTypeChannelsAndFormatChooseTheModeBits)
{
    // No audio system is started: both answers are expected to follow from the clip's fields
    // alone.
    const ModeCase& c = GetParam();
    AudioClip* clip = MakeClip();
    clip->m_Channels = c.channels;
    clip->m_LoadType = c.loadType;
    clip->m_Length = c.length;
    clip->m_CompressionFormat = c.format;
    EXPECT_EQ(c.mode, clip->GetMode());
    EXPECT_EQ(c.handleFlags, clip->GetSoundHandleFlags());
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioClipModes,
                         ::testing::Values(
                             // A short stream is kept compressed in memory instead.
                             ModeCase{1, 2, 0.4f, 1, 0x252, 0}, ModeCase{1, 2, 0.5f, 1, 0xD2, 1},
                             // Many channels compressed in memory stream, unless uncompressed.
                             ModeCase{6, 1, 3.0f, 1, 0xD2, 1}, ModeCase{6, 1, 3.0f, 0, 0x252, 0},
                             ModeCase{2, 1, 3.0f, 1, 0x252, 0}, ModeCase{2, 0, 3.0f, 0, 0x152, 0},
                             // Formats the platform decodes leave the software bit off.
                             ModeCase{1, 0, 3.0f, 5, 0x132, 0}, ModeCase{1, 0, 3.0f, 4, 0x132, 0},
                             ModeCase{1, 0, 3.0f, 8, 0x132, 0}, ModeCase{1, 7, 3.0f, 0, 0x52, 0}));

TEST_F(AudioClips, TrackerClipLoadingInBackgroundBlocksAndSaysSoEachTime)
{
    AudioClip* clip = MakeClip();
    clip->m_IsTrackerFormat = true;
    clip->m_LoadInBackground = true;
    clip->m_LoadType = 1;
    // The mode is asked for once and the handle flags once, and each of the two calls logs the
    // message, which makes the count 2. Keep the number of calls in step with the expected count
    // when adding checks here.
    const unsigned mode = clip->GetMode();
    EXPECT_NE(0u, mode & 0x4000);
    EXPECT_EQ(0u, mode & kModeNonBlocking);
    EXPECT_EQ(1u, clip->GetSoundHandleFlags());  // a compressed tracker clip needs a sound per channel
    EXPECT_EQ(2u, m_Log.Count(kTrackerBackgroundError));

    // With the tracker flag off, the same background setting does yield the non-blocking bit, and
    // the count stays at 2 because nothing more is logged.
    clip->m_IsTrackerFormat = false;
    EXPECT_NE(0u, clip->GetMode() & kModeNonBlocking);
    EXPECT_EQ(2u, m_Log.Count(kTrackerBackgroundError));
}

TEST_F(AudioClips, StoredFieldsReadBackInOrder)
{
    AudioClip* source = MakeClip();
    source->SetName("Step");
    source->m_LoadType = 2;
    source->m_Channels = 2;
    source->m_Frequency = 44100;
    source->m_BitsPerSample = 16;
    source->m_Length = 1.25f;
    source->m_IsTrackerFormat = true;
    source->m_Ambisonic = true;
    source->m_SubsoundIndex = 3;
    source->m_PreloadAudioData = false;
    source->m_LoadInBackground = true;
    source->m_Legacy3D = true;
    source->m_Resource.m_Source = "archive:/sounds.resource";
    source->m_Resource.m_Offset = 4096;
    source->m_Resource.m_Size = 777;
    source->m_CompressionFormat = 7;
    const ObjectBody body = MakeObjectBody(*source);
    // The same bytes are read twice, first by the direct binary path and then by the converting
    // path that follows the type tree. Each pass fills a new clip, so a field skipped in the
    // second pass cannot pass the test with a value left from the first.
    for (int converting = 0; converting < 2; ++converting)
    {
        AudioClip* read = MakeClip();
        StoredBytes stored(body.bytes);
        // The end position must equal the number of bytes written: a smaller value would mean
        // fields left unread, a larger one a read past the object.
        const uint64_t end = converting ? stored.ReadConverting(*read, *body.tree) : stored.ReadBinary(*read);
        EXPECT_EQ(body.bytes.size(), end);
        EXPECT_STREQ("Step", read->GetName());
        EXPECT_EQ(2, read->m_LoadType);
        EXPECT_EQ(2, read->m_Channels);
        EXPECT_EQ(44100, read->m_Frequency);
        EXPECT_EQ(16, read->m_BitsPerSample);
        EXPECT_EQ(1.25f, read->m_Length);
        EXPECT_TRUE(read->m_IsTrackerFormat);
        EXPECT_TRUE(read->m_Ambisonic);
        EXPECT_EQ(3, read->m_SubsoundIndex);
        EXPECT_FALSE(read->m_PreloadAudioData);
        EXPECT_TRUE(read->m_LoadInBackground);
        EXPECT_TRUE(read->m_Legacy3D);
        EXPECT_STREQ("archive:/sounds.resource", read->m_Resource.m_Source.c_str());
        EXPECT_EQ(4096u, read->m_Resource.m_Offset);
        EXPECT_EQ(777u, read->m_Resource.m_Size);
        EXPECT_EQ(7, read->m_CompressionFormat);
    }
    // Names, booleans and the resource path are padded to four bytes.
    EXPECT_EQ(0u, body.bytes.size() % 4);
}

TEST_F(AudioClips, ClipPlaysItsOwnEntryOfTheResourceFile)
{
    Start();
    // The two entries differ only in level, 0.25 and 0.5. A clip that ignored its offset would
    // open the first entry and show a peak of 0.25, which is why the second must not start at
    // offset zero.
    const std::vector<StreamedResource> records =
        WriteResource({MakeConstantWav(0.25f, 1, 48000, 48000), MakeConstantWav(0.5f, 1, 48000, 48000)});
    ASSERT_NE(0u, records[1].m_Offset);
    AudioClip* clip = MakeClip();
    clip->m_Channels = 1;
    clip->m_Frequency = 48000;
    clip->m_Length = 1.0f;
    clip->m_Resource = records[1];
    EXPECT_EQ(SoundHandle::kLoadStateNone, clip->GetLoadState());
    ASSERT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(SoundHandle::kLoadStateLoaded, clip->GetLoadState());
    SoundChannel channel = clip->CreateChannel(true, 0);
    ASSERT_NE(nullptr, channel.GetInstance());
    // Both halves start at a value that is not expected, so the zeros below prove that getDelay
    // wrote them and that a start time of 0 sets no delay.
    unsigned hi = 7, lo = 7;
    ASSERT_EQ(kAudioOk, channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo));
    EXPECT_EQ(0u, hi);
    EXPECT_EQ(0u, lo);
    EXPECT_NEAR(0.5f, PlayedPeak(channel), 1e-4f);
    EXPECT_EQ(48000u, clip->GetFrequency());
    EXPECT_FLOAT_EQ(1.0f, clip->GetLength());
    channel->Stop();
}

TEST_F(AudioClips, StartTimeBecomesTheChannelsStartDelayOnTheDSPClock)
{
    Start();
    AudioClip* clip = MakeClip();
    clip->m_Resource = OneSecondSound();
    // The 64-bit start time is split into two 32-bit halves. This value has 1 in the upper half
    // and 2 in the lower, so swapped or truncated halves would show.
    SoundChannel channel = clip->CreateChannel(true, (uint64_t(1) << 32) | 2u);
    ASSERT_NE(nullptr, channel.GetInstance());
    unsigned hi = 0, lo = 0;
    ASSERT_EQ(kAudioOk, channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo));
    EXPECT_EQ(1u, hi);
    EXPECT_EQ(2u, lo);
    channel->Stop();
}

TEST_F(AudioClips, UnloadingASoundStillOpeningWarnsAndUnloadsIt)
{
    Start();
    AudioClip* clip = MakeClip();
    clip->m_Resource = OneSecondSound();
    clip->m_LoadInBackground = true;
    // The loader is held before the load is requested, so the sound is certain to be still opening
    // when it is unloaded. It is let go again only after the unload has returned.
    GetAudioKitEnvironment().HoldLoader(true);
    clip->LoadAudioData();
    ASSERT_NE(nullptr, clip->GetSound().GetInstance());
    // Keeps the wait for the opening sound short: with the loader held, it cannot finish however
    // long the unload waits.
    Sounds().SetOpeningWaitLimit(0.02);
    EXPECT_TRUE(clip->UnloadAudioData());
    GetAudioKitEnvironment().HoldLoader(false);
    EXPECT_EQ(1u, m_Log.Count("Dynamically unloading a sound that hasn't finished loading yet."));
    EXPECT_EQ(nullptr, clip->GetSound().GetInstance());
    // A preloading clip is marked so that leaving play mode restores it.
    EXPECT_TRUE(clip->GetModifiedNode().IsInList());
}

// A prepared sound given up unopened is named by the file it was opened from.
TEST_F(AudioClips, APreparedSoundAbandonedUnopenedNamesItsFile)
{
    Start();
    AudioClip* clip = MakeClip();
    clip->m_Resource = OneSecondSound();
    clip->m_LoadInBackground = true;
    GetAudioKitEnvironment().HoldLoader(true);
    // Joining at once means nothing runs in parallel here; the thread only serves to make the call
    // come from somewhere other than the main thread. AwakeFromLoad never follows, so the sound
    // stays prepared but not taken over by the clip.
    std::thread([clip] { clip->AwakeFromLoadThreaded(); }).join(); // as on the loading thread
    Sounds().SetOpeningWaitLimit(0.02);
    // Closing has to give up on the held sound after the short limit, and the message it logs must
    // carry the resource path, not a placeholder.
    m_Manager->CloseFMOD();
    GetAudioKitEnvironment().HoldLoader(false);
    const std::string path = clip->m_Resource.m_Source.c_str();
    EXPECT_EQ(1u, m_Log.Count("Gave up waiting for the sound \"" + path + "\" to finish opening"));
}

// The loading thread stopped inside its sound's creation until the main thread has closed audio, or
// half a second at most: the close must wait for the preparation under way instead of deleting the
// sound manager under it, and the sound it prepared is disposed with the others.
struct CreationGate
{
    std::mutex lock;
    std::condition_variable changed;
    // The hook is called for other kit calls and on other threads too; this id picks out the one
    // thread that is to be stopped.
    std::thread::id loadingThread;
    bool entered = false;
    bool closed = false;
    // Copied from closed as the creation resumes: true means that CloseFMOD had returned while the
    // sound was still being made.
    bool closedDuringCreation = false;

    static void Hook(const char* name, void* data)
    {
        CreationGate& gate = *static_cast<CreationGate*>(data);
        std::unique_lock<std::mutex> guard(gate.lock);
        if (std::string(name) != "System::createSound" || std::this_thread::get_id() != gate.loadingThread)
            return;
        gate.entered = true;
        gate.changed.notify_all();
        // Waiting releases the mutex, which lets the main thread set closed. When CloseFMOD waits
        // as it should, closed cannot be set in time, so the wait runs its full half second and
        // ends with closed still false. The time limit is what keeps the two threads from waiting
        // for each other forever.
        gate.changed.wait_for(guard, std::chrono::milliseconds(500), [&] { return gate.closed; });
        gate.closedDuringCreation = gate.closed;
    }
};

TEST_F(AudioClips, ClosingAudioWaitsForASoundTheLoadingThreadIsPreparing)
{
    Start();
    // The count covers every live instance, so the test compares it with its value at the start
    // instead of with zero.
    const int before = SoundHandle::Instance::GetLiveCount();
    AudioClip* clip = MakeClip();
    clip->m_Resource = OneSecondSound();
    CreationGate gate;
    GetAudioKitEnvironment().SetCallHook(&CreationGate::Hook, &gate);
    std::thread loading;
    {
        // The lock is held while the thread is started and its id stored. The hook takes the same
        // lock first, so it cannot compare against an id that has not been set yet.
        std::unique_lock<std::mutex> guard(gate.lock);
        loading = std::thread([clip] { clip->AwakeFromLoadThreaded(); });
        gate.loadingThread = loading.get_id();
        gate.changed.notify_all();
        // Gives up the lock until the loading thread is inside createSound, so that the close
        // below is sure to overlap with the creation.
        gate.changed.wait(guard, [&] { return gate.entered; });
    }
    m_Manager->CloseFMOD();
    {
        std::lock_guard<std::mutex> guard(gate.lock);
        gate.closed = true;
        gate.changed.notify_all();
    }
    // The thread is joined before the hook is removed and before the gate goes out of scope, since
    // the hook uses the gate through a raw pointer.
    loading.join();
    GetAudioKitEnvironment().SetCallHook(nullptr, nullptr);
    EXPECT_FALSE(gate.closedDuringCreation) << "the sound manager went while a sound was made in it";
    EXPECT_EQ(before, SoundHandle::Instance::GetLiveCount());
}

// What happens to the sound a clip prepares on the loading thread.
enum class PreparedEnding
{
    Integrated,     // AwakeFromLoad takes it, then the clip goes
    ClipDestroyed,  // the clip goes before AwakeFromLoad: its unload flushes the sound
    FlushOwnerless, // made for no clip: the next flush has no one to wait for
    Shutdown,       // the audio system closes with the sound still prepared
};

// The enumerator's value is the index into the array, so a new ending needs its name at the same
// position in the list.
std::string EndingName(PreparedEnding ending)
{
    static const char* const names[] = {"Integrated", "ClipDestroyed", "FlushOwnerless", "Shutdown"};
    return names[int(ending)];
}

class AudioClipPreparedSounds : public AudioClips, public ::testing::WithParamInterface<PreparedEnding>
{
};

TEST_P(AudioClipPreparedSounds, EveryPreparedSoundIsDisposedInTheEnd)
{
    Start();
    const int before = SoundHandle::Instance::GetLiveCount();
    AudioClip* clip = MakeClip();
    clip->m_Channels = 1;
    clip->m_Frequency = 48000;
    clip->m_Length = 1.0f;
    clip->m_Resource = OneSecondSound();
    // This ending creates its sound directly through the sound manager, with the clip lending
    // nothing but its path, mode, size and offset. The other endings prepare it through the clip
    // on a second thread.
    if (GetParam() == PreparedEnding::FlushOwnerless)
    {
        SoundHandle::Instance* instance = nullptr;
        ASSERT_EQ(kAudioOk, Sounds().CreateFMODSound(&instance, clip->m_Resource.m_Source.c_str(), clip->GetMode(),
                                                     nullptr, unsigned(clip->m_Resource.m_Size),
                                                     unsigned(clip->m_Resource.m_Offset), nullptr));
    }
    else
        std::thread([clip] { clip->AwakeFromLoadThreaded(); }).join(); // as on the loading thread
    // Every ending starts from exactly one additional live sound; otherwise the final comparison
    // could pass without anything having been disposed.
    ASSERT_EQ(before + 1, SoundHandle::Instance::GetLiveCount());
    switch (GetParam())
    {
    case PreparedEnding::Integrated:
        clip->AwakeFromLoad(kAwakeFromLoadDidLoad);
        EXPECT_EQ(SoundHandle::kLoadStateLoaded, clip->GetLoadState());
        // Taking over the prepared sound must not create a second one, so the count stays at one
        // above the start.
        EXPECT_EQ(before + 1, SoundHandle::Instance::GetLiveCount());
        // The clip is the last one made, so pop_back removes it from the list that TearDown
        // deletes.
        m_Clips.pop_back();
        DeleteObject(clip);
        break;
    case PreparedEnding::ClipDestroyed:
        m_Clips.pop_back();
        DeleteObject(clip);
        break;
    case PreparedEnding::FlushOwnerless:
        Sounds().FlushDisposedSounds();
        break;
    case PreparedEnding::Shutdown:
        m_Manager->CloseFMOD();
        break;
    }
    EXPECT_EQ(before, SoundHandle::Instance::GetLiveCount());
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioClipPreparedSounds,
                         ::testing::Values(PreparedEnding::Integrated, PreparedEnding::ClipDestroyed,
                                           PreparedEnding::FlushOwnerless, PreparedEnding::Shutdown),
                         [](const ::testing::TestParamInfo<PreparedEnding>& info) { return EndingName(info.param); });

TEST_F(AudioClips, ClipWithoutAudioCreatesNoChannel)
{
    // With audio disabled no sound is ever loaded, so GetFrequency has to fall back on the stored
    // field, here 22050.
    m_Manager->m_DisableAudio = true;
    AudioClip* clip = MakeClip();
    clip->m_Resource = OneSecondSound();
    clip->m_Frequency = 22050;
    EXPECT_EQ(nullptr, clip->CreateChannel(false, 0).GetInstance());
    EXPECT_EQ(SoundHandle::kLoadStateNone, clip->GetLoadState());
    EXPECT_EQ(22050u, clip->GetFrequency());
}

struct UrlCase
{
    const char* url;
    int32_t type;
    bool supported;
};

class AudioClipUrls : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(AudioClipUrls, TypeComesFromTheLastPathComponentsExtension)
{
    EXPECT_EQ(GetParam().type, AudioClip::GetSoundTypeFromURL(GetParam().url));
    EXPECT_EQ(GetParam().supported, AudioClip::IsSupportedURL(GetParam().url));
}

// Case is ignored, as "Ogg" and "WAV" show. A query is not cut off: "Track.MP3?x" has no known
// extension and gives 0, while "Track.mp3" gives 13. Dots before the last slash do not count, so
// "host.com/noextension" gives 0 too. Recognised does not mean supported: 13 is a known type and
// still refused.
INSTANTIATE_TEST_SUITE_P(Cases, AudioClipUrls,
                         ::testing::Values(UrlCase{"http://host/a/music.Ogg", 14, true},
                                           UrlCase{"http://host/Track.MP3?x", 0, false},
                                           UrlCase{"http://host/Track.mp3", 13, false},
                                           UrlCase{"file:///x.y/beep.WAV", 20, true},
                                           UrlCase{"http://host.com/noextension", 0, false},
                                           UrlCase{"song.xm", 21, true}, UrlCase{"a.it", 10, true},
                                           UrlCase{"a.s3m", 17, true}, UrlCase{"a.mod", 12, true},
                                           UrlCase{"a.mp2", 13, false}, UrlCase{"", 0, false}));

TEST_F(AudioClips, QueuedMovieDataIsTakenWholeOrNotAtAll)
{
    AudioClip* clip = MakeClip();
    uint8_t out[8] = {};
    void* buffer = out;
    EXPECT_FALSE(clip->GetQueuedAudioData(&buffer, 4));
    EXPECT_EQ(1u, m_Log.Count("Trying to call bool AudioClip::GetQueuedAudioData(void **, unsigned int) on non-legacy AudioClip!"));
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    // Six bytes are queued. Asking for 8 fails and leaves all six in place; asking for 4 then
    // delivers 1 to 4 and leaves two, with 5 at the front.
    clip->QueueAudioData(bytes, 6);
    EXPECT_FALSE(clip->GetQueuedAudioData(&buffer, 8));
    EXPECT_EQ(6u, clip->GetLegacyData()->queuedData.size());
    ASSERT_TRUE(clip->GetQueuedAudioData(&buffer, 4));
    EXPECT_EQ(4, out[3]);
    ASSERT_EQ(2u, clip->GetLegacyData()->queuedData.size());
    EXPECT_EQ(5, clip->GetLegacyData()->queuedData[0]);
}

TEST_F(AudioClips, DownloadClipRefusesATrackerInRealtimeAndWaitsForTheWholeFile)
{
    Start();
    MemoryStream& stream = NewStream(MakeConstantWav(0.5f, 1, 48000, 4800));
    AudioClip* tracker = MakeClip();
    EXPECT_FALSE(tracker->InitStream(&stream, "http://host/song.xm", nullptr, true, false, 0));
    EXPECT_EQ(1u, m_Log.Count("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime"));
    AudioClip* unknown = MakeClip();
    EXPECT_FALSE(unknown->InitStream(&stream, "http://host/song", nullptr, false, false, 0));
    EXPECT_EQ(1u, m_Log.Count("Unable to determine the audio type from the URL (http://host/song). Please specify the type."));
    // Neither refused clip may keep a reference, so only the test's own is left.
    EXPECT_EQ(1, stream.m_References);

    AudioClip* clip = MakeClip();
    clip->m_Frequency = 48000;
    clip->m_Channels = 1;
    // With 100 bytes arrived the stream is accepted and retained, but no sound exists yet, because
    // without realtime streaming the clip needs the whole file before it can open it.
    stream.Arrive(100);
    ASSERT_TRUE(clip->InitStream(&stream, "http://host/beep.wav", nullptr, false, false, 0));
    EXPECT_EQ(2, stream.m_References);
    EXPECT_EQ(nullptr, clip->GetSound().GetInstance());
    stream.Arrive(stream.m_Bytes.size());
    ASSERT_TRUE(clip->LoadSound());
    // Opening finishes over several updates. The loop is bounded, so a sound that never loads
    // fails the assertion below instead of hanging the test.
    for (int i = 0; i < 100 && clip->GetLoadState() != SoundHandle::kLoadStateLoaded; ++i)
        Sounds().Update();
    ASSERT_EQ(SoundHandle::kLoadStateLoaded, clip->GetLoadState());
    EXPECT_EQ(48000u, clip->GetFrequency());
    // 4800 frames at 48000 per second last 0.1 seconds.
    EXPECT_NEAR(0.1f, clip->GetLength(), 1e-3f);
    SoundChannel channel = clip->CreateChannel(true, 0);
    ASSERT_NE(nullptr, channel.GetInstance());
    EXPECT_NEAR(0.5f, PlayedPeak(channel), 1e-4f);
    channel->Stop();
    clip->MainThreadCleanup();
    EXPECT_EQ(1, stream.m_References);
}

TEST_F(AudioClips, DownloadOpenTrustsOnlyALiveStreamsName)
{
    unsigned size = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    MemoryStream& unregistered = NewStream(MakeConstantWav(0.5f, 1, 48000, 480));
    // Well formed, but no clip holds that stream: it may be gone.
    EXPECT_EQ(kAudioErrInvalidParam, AudioClip::StreamOpen(unregistered.GetFMODName(), 0, &size, &handle, &userData));
    // A null address and a name that is no address at all are refused in the same way as an
    // unknown stream, and none of the attempts may write to the handle.
    EXPECT_EQ(kAudioErrInvalidParam, AudioClip::StreamOpen("0x0", 0, &size, &handle, &userData));
    EXPECT_EQ(kAudioErrInvalidParam, AudioClip::StreamOpen("beep.wav", 0, &size, &handle, &userData));
    EXPECT_EQ(nullptr, handle);
    EXPECT_EQ(1u, m_Log.Count(std::string("Error obtaining IWWWStream from formatted string: ") + unregistered.GetFMODName()));
    EXPECT_EQ(1u, m_Log.Count("Error obtaining IWWWStream from formatted string: beep.wav"));
    EXPECT_EQ(kAudioErrInvalidParam, AudioClip::StreamClose(nullptr, nullptr));
}

TEST_F(AudioClips, DownloadFileReadsNoFurtherThanHasArrived)
{
    Start();
    MemoryStream& stream = NewStream(std::vector<uint8_t>(64, 0x11));
    stream.m_Arrived = 0;
    AudioClip* clip = MakeClip();
    // Realtime: the clip starts opening at once, before anything arrived; the open then fails.
    ASSERT_TRUE(clip->InitStream(&stream, "http://host/beep.wav", nullptr, true, false, 0));
    unsigned size = 0;
    void* handle = nullptr;
    // The name resolves now because InitStream has tied the stream to a clip. The size reported is
    // the full 64 bytes although none have arrived.
    ASSERT_EQ(kAudioOk, AudioClip::StreamOpen(stream.GetFMODName(), 0, &size, &handle, nullptr));
    EXPECT_EQ(64u, size);
    uint8_t buffer[80] = {};
    // Starts at a wrong value, so the zero below shows that a read that delivers nothing still
    // writes its count.
    unsigned got = 9;
    EXPECT_EQ(kAudioErrNotReady, AudioClip::StreamRead(handle, buffer, 16, &got, nullptr));
    EXPECT_EQ(0u, got);
    // Position 8 lies within the file but beyond what has arrived, which is a different error from
    // seeking past the end, as to 65 below.
    EXPECT_EQ(kAudioErrFileCouldNotSeek, AudioClip::StreamSeek(handle, 8, nullptr));
    stream.Arrive(10);
    ASSERT_EQ(kAudioOk, AudioClip::StreamRead(handle, buffer, 16, &got, nullptr));
    EXPECT_EQ(10u, got);
    stream.Arrive(64);
    // The first read took the 10 bytes available, so 80 requested bytes yield the remaining 54.
    // Byte 54 of the buffer stays zero, since nothing may be written beyond the count reported.
    ASSERT_EQ(kAudioOk, AudioClip::StreamRead(handle, buffer, 80, &got, nullptr));
    EXPECT_EQ(54u, got);
    EXPECT_EQ(0, buffer[54]);
    EXPECT_EQ(kAudioErrFileEof, AudioClip::StreamRead(handle, buffer, 1, &got, nullptr));
    EXPECT_EQ(kAudioErrFileEof, AudioClip::StreamSeek(handle, 65, nullptr));
    // Seeking back from the end makes data readable again: from position 60 a request for 80 bytes
    // gets the last 4.
    EXPECT_EQ(kAudioOk, AudioClip::StreamSeek(handle, 60, nullptr));
    ASSERT_EQ(kAudioOk, AudioClip::StreamRead(handle, buffer, 80, &got, nullptr));
    EXPECT_EQ(4u, got);
    EXPECT_EQ(kAudioOk, AudioClip::StreamClose(handle, nullptr));
}

TEST_F(AudioClips, DownloadOfUnknownSizeTimesOut)
{
    MemoryStream& stream = NewStream(std::vector<uint8_t>(64, 0));
    stream.m_SizeKnown = false;
    stream.Arrive(16);
    AudioClip* clip = MakeClip();
    m_Manager->m_DisableAudio = true;  // keeps the clip from opening it itself
    // The clip has to take the stream first, or StreamOpen would refuse the name instead of
    // waiting for the size.
    ASSERT_TRUE(clip->InitStream(&stream, "http://host/beep.wav", nullptr, false, false, 0));
    AudioClip::SetStreamSizeWaitLimit(0.02);
    void* handle = nullptr;
    EXPECT_EQ(kAudioErrTimeout, AudioClip::StreamOpen(stream.GetFMODName(), 0, nullptr, &handle, nullptr));
    // The limit is set through a static function and outlives the clip, so it is put back for the
    // tests that follow.
    AudioClip::SetStreamSizeWaitLimit(5.0);
    EXPECT_EQ(1u, m_Log.Count("Playback of audio clip not yet possible; headers are not done, 16/? (25.00%) bytes "
                              "downloaded but size is still not known"));
    // A stream in error ends the open with end-of-file instead of a timeout. The reference count
    // of 2 afterwards shows that neither failed open kept a reference of its own.
    stream.m_Error = true;
    EXPECT_EQ(kAudioErrFileEof, AudioClip::StreamOpen(stream.GetFMODName(), 0, nullptr, &handle, nullptr));
    EXPECT_EQ(2, stream.m_References);
}
} // namespace
