/*
 * Carries sample frames from a producer thread to the mixer through a ring, and keeps the registry
 * that finds a provider by id. Create registers a provider, Acquire hands out counted references,
 * QueueSampleFrames writes and notifies, and ConsumeSampleFrames reads and shapes the edges. The
 * two sides share only atomics on the audio path: the producer advances the write position, the
 * consumer the read position, and DropBufferedFrames leaves a count that the consumer works off.
 * Positions count samples, not frames, and grow without being wrapped to the ring's size.
 */
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/AudioScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// The map owns the count a provider is born with, so an entry stays valid until its id is taken
// over. Id 0 is never handed out: the counter starts at 1, wraps to 1, and SetNextId turns 0 into
// 1.
struct Registry
{
    ReadWriteSpinLock lock;
    std::map<uint32_t, AudioSampleProvider*> providers;
    uint32_t nextId = 1;
};

// Providers are registered for the rest of the run: the registry is never destroyed, so that they
// stay reachable to the end.
Registry& GetRegistry()
{
    static Registry* registry = new Registry();
    return *registry;
}

// Entry i is 0.5 - 0.5 * cos(i * pi / 64): 0 at entry 0, 0.5 at entry 32. Entry 64 is set by hand
// to exactly 1, free of rounding, and lets the interpolation read index + 1 from index 63.
const float* FadeTable()
{
    static float table[AudioSampleProvider::kFadeFrames + 1];
    static std::once_flag once;
    std::call_once(once, [] {
        for (uint32_t i = 0; i < AudioSampleProvider::kFadeFrames; ++i)
            table[i] = 0.5f - 0.5f * std::cos(float(i) * 0.049087387f);
        table[AudioSampleProvider::kFadeFrames] = 1.0f;
    });
    return table;
}

// Frame k of n fading in gets T(1 + 64k/n), fading out T(63 - 64k/n); every channel alike.
void Fade(float* samples, uint32_t frames, uint16_t channels, bool fadeIn)
{
    // Also keeps the division below away from zero.
    if (frames == 0)
        return;
    const float scale = float(AudioSampleProvider::kFadeFrames) / float(frames);
    for (uint32_t k = 0; k < frames; ++k)
    {
        // For n = 16 the scale is 4: fading in reads the table at 1, 5, ... 61, fading out at 63,
        // 59, ... 3. For n = 64 a fade-in ends at 64 (gain 1) and a fade-out at 0 (gain 0).
        const float position = fadeIn ? 1.0f + scale * float(k) : 63.0f - scale * float(k);
        const float gain = audio::EdgeFadeGain(position);
        float* frame = samples + size_t(k) * channels;
        for (uint16_t c = 0; c < channels; ++c)
            frame[c] *= gain;
    }
}
} // namespace

namespace audio
{
float EdgeFadeGain(float x)
{
    const float* table = FadeTable();
    // Written as a negated comparison so that a NaN also lands here and never reaches the
    // conversion to an index.
    if (!(x > 0.0f))
        return table[0];
    if (x >= float(AudioSampleProvider::kFadeFrames))
        return table[AudioSampleProvider::kFadeFrames];
    const uint32_t index = static_cast<uint32_t>(x);
    // At x = 10.25 this gives entry 10 plus a quarter of the step to entry 11.
    const float fraction = x - float(index);
    return table[index] + fraction * (table[index + 1] - table[index]);
}
} // namespace audio

AudioSampleProvider::AudioSampleProvider(uint32_t id, uint16_t channelCount, uint32_t sampleRate)
    : m_Id(id), m_ChannelCount(channelCount), m_SampleRate(sampleRate), m_Storage(kMemAudio)
{
    // Sized in samples: 48000 Hz in stereo makes 96000. Being a multiple of the channel count, it
    // lets whole frames wrap without splitting.
    m_Storage.resize_initialized(size_t(sampleRate) * channelCount, 0.0f);
}

AudioSampleProvider::~AudioSampleProvider()
{
    m_ScriptingObject.Release();
}

// The caller gets an id and no reference; it has to go through Acquire to use the provider.
uint32_t AudioSampleProvider::Create(uint16_t channelCount, uint32_t sampleRate)
{
    Registry& registry = GetRegistry();
    // The class has members aligned to 64 bytes, so the memory must be aligned alike for the
    // placement new below.
    void* memory = VZ_MALLOC_ALIGNED(kMemAudio, sizeof(AudioSampleProvider), 64);
    registry.lock.WriteLock();
    const uint32_t id = registry.nextId;
    registry.nextId = id == 0xFFFFFFFFu ? 1u : id + 1;
    AudioSampleProvider* provider = new (memory) AudioSampleProvider(id, channelCount, sampleRate);
    AudioSampleProvider*& slot = registry.providers[id];
    // A wrapped counter may meet an id still registered: the newer provider takes it over.
    if (slot != nullptr)
        slot->Release();
    slot = provider;
    registry.lock.WriteUnlock();
    return id;
}

void AudioSampleProvider::SetNextId(uint32_t id)
{
    Registry& registry = GetRegistry();
    registry.lock.WriteLock();
    registry.nextId = id == 0 ? 1 : id;
    registry.lock.WriteUnlock();
}

// The reference must be null or hold a count, because a successful call releases what it pointed
// at.
bool AudioSampleProvider::Acquire(uint32_t id, AudioSampleProvider*& reference)
{
    Registry& registry = GetRegistry();
    registry.lock.ReadLock();
    const auto found = registry.providers.find(id);
    AudioSampleProvider* provider = found != registry.providers.end() ? found->second : nullptr;
    // Counted while the read lock is held; otherwise Create could take over the id and free this
    // provider between the lookup and the count.
    if (provider != nullptr)
        provider->AddRef();
    registry.lock.ReadUnlock();
    if (provider == nullptr)
        return false;
    // The new count is taken before the old one goes, so re-acquiring the same provider cannot
    // free it.
    if (reference != nullptr)
        reference->Release();
    reference = provider;
    return true;
}

void AudioSampleProvider::AddRef()
{
    // Relaxed is enough, since the caller already has a count or the registry lock keeping the
    // provider alive.
    m_RefCount.fetch_add(1, std::memory_order_relaxed);
}

void AudioSampleProvider::Release()
{
    // fetch_sub answers the value before the subtraction, so 1 means the last count.
    // Acquire-release makes the other threads' writes visible before the destructor runs.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Built by placement new, so the destructor is called by hand and the memory freed separately.
    this->~AudioSampleProvider();
    VZ_FREE(kMemAudio, this);
}

uint32_t AudioSampleProvider::GetBufferedFrames() const
{
    // With write at 1000, read at 200 and two channels, 800 samples are 400 frames.
    const uint64_t buffered =
        m_WritePosition.load(std::memory_order_acquire) - m_ReadPosition.load(std::memory_order_acquire);
    return m_ChannelCount != 0 ? static_cast<uint32_t>(buffered / m_ChannelCount) : 0;
}

// For the producer this is a lower bound: the consumer can free more room meanwhile but never take
// any away.
uint32_t AudioSampleProvider::GetFreeFrames() const
{
    const uint64_t buffered =
        m_WritePosition.load(std::memory_order_acquire) - m_ReadPosition.load(std::memory_order_acquire);
    return m_ChannelCount != 0 ? static_cast<uint32_t>((m_Storage.size() - buffered) / m_ChannelCount) : 0;
}

// Takes at most two pieces, split at the ring's end. With size 10, write 18 and read 13 there are
// 5 free; writing 4 puts 2 at index 8 and 2 at index 0. Samples that do not fit are left to the
// caller, who sees it from the answer.
uint64_t AudioSampleProvider::WriteRing(const float* samples, uint64_t count)
{
    const uint64_t size = m_Storage.size();
    uint64_t written = 0;
    const uint64_t write = m_WritePosition.load(std::memory_order_relaxed);
    // Acquire pairs with the release in ReadRing and SkipRing: the consumer is done with those
    // cells before they are overwritten.
    const uint64_t read = m_ReadPosition.load(std::memory_order_acquire);
    uint64_t free = size - (write - read);
    uint64_t position = write;
    while (written < count && free != 0)
    {
        const uint64_t index = position % size;
        uint64_t piece = size - index;
        piece = piece < free ? piece : free;
        piece = piece < count - written ? piece : count - written;
        std::memcpy(m_Storage.data() + index, samples + written, piece * sizeof(float));
        // Advanced after the copy, with release, so the consumer never sees a position covering
        // samples not yet written.
        m_WritePosition.fetch_add(piece, std::memory_order_release);
        written += piece;
        position += piece;
        free -= piece;
    }
    return written;
}

// The mirror of WriteRing, for the consumer alone. The read position moves after the copy, since
// moving it hands the cells back to the producer.
uint64_t AudioSampleProvider::ReadRing(float* samples, uint64_t count)
{
    const uint64_t size = m_Storage.size();
    uint64_t done = 0;
    const uint64_t read = m_ReadPosition.load(std::memory_order_relaxed);
    uint64_t buffered = m_WritePosition.load(std::memory_order_acquire) - read;
    uint64_t position = read;
    while (done < count && buffered != 0)
    {
        const uint64_t index = position % size;
        uint64_t piece = size - index;
        piece = piece < buffered ? piece : buffered;
        piece = piece < count - done ? piece : count - done;
        std::memcpy(samples + done, m_Storage.data() + index, piece * sizeof(float));
        m_ReadPosition.fetch_add(piece, std::memory_order_release);
        done += piece;
        position += piece;
        buffered -= piece;
    }
    return done;
}

// Discards without copying. It moves the read position, so it too belongs to the consumer.
uint64_t AudioSampleProvider::SkipRing(uint64_t count)
{
    const uint64_t read = m_ReadPosition.load(std::memory_order_relaxed);
    const uint64_t buffered = m_WritePosition.load(std::memory_order_acquire) - read;
    const uint64_t skipped = count < buffered ? count : buffered;
    m_ReadPosition.fetch_add(skipped, std::memory_order_release);
    return skipped;
}

// These plain fields are read by QueueSampleFrames without a lock, so set them while nothing is
// being queued. The threshold counts free frames, not buffered ones.
void AudioSampleProvider::SetFramesAvailableCallback(FramesAvailableCallback callback, void* userData,
                                                     uint32_t threshold)
{
    m_FramesAvailable = callback;
    m_FramesAvailableUserData = userData;
    m_FreeFramesThreshold = threshold;
}

void AudioSampleProvider::SetScriptingObject(ScriptingObjectPtr object)
{
    std::lock_guard<std::mutex> guard(m_ScriptingMutex);
    // The old object and its methods go first, so that a null object leaves NotifyManaged nothing
    // to call.
    m_ScriptingObject.Release();
    m_ScriptingDomain = nullptr;
    m_FramesAvailableMethod = nullptr;
    m_OverflowMethod = nullptr;
    if (object == nullptr)
        return;
    m_ScriptingObject.Acquire(object, kGCHandleWeak);
    m_ScriptingDomain = scripting_domain_get();
    // The module's class table names the methods; a derived class or a build without the module
    // finds them on the object's own class.
    const AudioScriptingClasses& classes = GetAudioScriptingClasses();
    ScriptingClassPtr klass = scripting_object_get_class(object);
    m_FramesAvailableMethod = classes.audioSampleProvider_InvokeSampleFramesAvailable;
    if (m_FramesAvailableMethod == nullptr)
        m_FramesAvailableMethod = scripting_class_get_method_from_name(klass, "InvokeSampleFramesAvailable", 1);
    m_OverflowMethod = classes.audioSampleProvider_InvokeSampleFramesOverflow;
    if (m_OverflowMethod == nullptr)
        m_OverflowMethod = scripting_class_get_method_from_name(klass, "InvokeSampleFramesOverflow", 1);
}

void AudioSampleProvider::NotifyManaged(bool overflow, uint32_t frames)
{
    // Held through the managed call, and std::mutex is not recursive: the called method must not
    // reach SetScriptingObject on this provider.
    std::lock_guard<std::mutex> guard(m_ScriptingMutex);
    ScriptingMethodPtr method = overflow ? m_OverflowMethod : m_FramesAvailableMethod;
    if (method == nullptr || m_ScriptingDomain == nullptr)
        return;
    // The handle is weak, so the object may have been collected; that ends the notification
    // quietly.
    ScriptingObjectPtr object = m_ScriptingObject.Resolve();
    if (object == nullptr || scripting_thread_attach(m_ScriptingDomain) == nullptr)
        return;
    ScriptingInvocation invocation(object, method);
    invocation.AddInt(static_cast<int32_t>(frames));
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

void AudioSampleProvider::SetOverflowCallback(OverflowCallback callback, void* userData)
{
    m_Overflow = callback;
    m_OverflowUserData = userData;
}

uint32_t AudioSampleProvider::QueueSampleFrames(const float* samples, uint32_t frames)
{
    const uint16_t channels = m_ChannelCount;
    const uint64_t offered = uint64_t(frames) * channels;
    // A disabled provider discards the frames without reporting an overflow.
    if (samples == nullptr || !m_Enabled.load(std::memory_order_relaxed) || offered == 0)
        return 0;
    const uint32_t freeBefore = GetFreeFrames();
    const uint64_t written = WriteRing(samples, offered);
    const uint32_t accepted = static_cast<uint32_t>(written / channels);
    const uint32_t freeAfter = freeBefore - accepted;

    const uint32_t threshold = m_FreeFramesThreshold;
    // Tells once when free space falls to the threshold: with threshold 1000, going from 1200 free
    // to 900 notifies, 900 to 700 does not. The second case covers a raised threshold: last
    // notified at 1000 and now 2000, going from 1500 to 1400 notifies although nothing was
    // crossed.
    if ((freeBefore > threshold && freeAfter <= threshold) ||
        (freeBefore <= threshold && threshold > m_LastNotifiedThreshold && freeAfter <= threshold))
    {
        m_LastNotifiedThreshold = threshold;
        // Signed, because the frames to drop may exceed those buffered. With 500 buffered, 100 to
        // drop and the stream audible, 400 remain and 336 are reported, the 64 of a fade being
        // held back.
        int64_t available = int64_t(GetBufferedFrames()) - m_FramesToDrop.load(std::memory_order_relaxed);
        if (available < 0)
            available = 0;
        if (!m_FadedOut.load(std::memory_order_relaxed))
            available = available > kFadeFrames ? available - kFadeFrames : 0;
        if (m_FramesAvailable != nullptr)
            m_FramesAvailable(m_FramesAvailableUserData, m_Id, static_cast<uint32_t>(available));
        if (m_ManagedNotification)
            NotifyManaged(false, static_cast<uint32_t>(available));
    }

    if (written < offered)
    {
        // Offering 1000 frames with room for 700 reports 300.
        const uint32_t dropped = static_cast<uint32_t>((offered - written) / channels);
        if (m_Overflow != nullptr)
            m_Overflow(m_OverflowUserData, m_Id, dropped);
        NotifyManaged(true, dropped);
        WarningString(FormatString("AudioSampleProvider buffer overflow. %u sample frames discarded.", dropped).c_str());
    }
    return accepted;
}

void AudioSampleProvider::DropBufferedFrames()
{
    // The ring is not touched here, as the read position belongs to the consumer. The count is
    // replaced, not added to: 300 pending, then 100 more queued and a second call gives 400.
    // Frames queued after the call are kept.
    const int32_t buffered = static_cast<int32_t>(GetBufferedFrames());
    int32_t expected = m_FramesToDrop.load(std::memory_order_relaxed);
    while (!m_FramesToDrop.compare_exchange_weak(expected, buffered, std::memory_order_acq_rel))
    {
    }
}

void AudioSampleProvider::SetPadWithSilence(bool pad)
{
    // Repeating the current setting must not disturb the fades; a real change restarts with
    // lead-in silence and a fade-in.
    if (m_PadWithSilence.exchange(pad, std::memory_order_relaxed) == pad)
        return;
    m_FadedOut.store(true, std::memory_order_relaxed);
    m_SilenceGiven = 0;
}

// Builds the block in order: a flush or lead-in silence at the front, then ring frames in the view
// behind it, then the fades and the padding. With padding on, a valid call answers the full frame
// count; otherwise the answer may be shorter.
uint32_t AudioSampleProvider::ConsumeSampleFrames(float* output, uint32_t frames)
{
    const uint16_t channels = m_ChannelCount;
    if (channels == 0 || output == nullptr || frames < 1)
        return 0;
    const bool pad = m_PadWithSilence.load(std::memory_order_relaxed);
    if (m_WritePosition.load(std::memory_order_acquire) == m_ReadPosition.load(std::memory_order_relaxed))
    {
        if (!pad)
            return 0;
        std::memset(output, 0, size_t(frames) * channels * sizeof(float));
        return frames;
    }

    // The view: [viewStart, frames) of the output.
    uint32_t viewStart = 0;
    const int32_t toDrop = m_FramesToDrop.load(std::memory_order_acquire);
    const bool reading = m_Reading.load(std::memory_order_relaxed) && m_Speed != 0.0f;
    if (toDrop > 0)
    {
        // An audible stream is faded out over the first dropped frames and the rest is skipped.
        // With 1000 to drop and a block of 512, 64 are faded, 936 skipped, and the view starts at
        // frame 64.
        uint32_t fadedFrames = 0;
        if (!m_FadedOut.load(std::memory_order_relaxed))
        {
            uint32_t want = toDrop < int32_t(kFadeFrames) ? uint32_t(toDrop) : kFadeFrames;
            want = want < frames ? want : frames;
            fadedFrames = static_cast<uint32_t>(ReadRing(output, uint64_t(want) * channels) / channels);
            Fade(output, fadedFrames, channels, false);
            m_FadedOut.store(true, std::memory_order_relaxed);
            m_SilenceGiven = 0;
            viewStart = fadedFrames;
        }
        const uint64_t skipped = SkipRing(uint64_t(uint32_t(toDrop) - fadedFrames) * channels) / channels;
        // Subtracts what was really taken, so a remainder is left for the next call.
        m_FramesToDrop.fetch_sub(static_cast<int32_t>(fadedFrames + skipped), std::memory_order_acq_rel);
    }
    else if (reading && m_FadedOut.load(std::memory_order_relaxed) && m_SilenceGiven < kFadeFrames)
    {
        // Never more than the block holds.
        uint32_t silence = kFadeFrames - m_SilenceGiven;
        // In blocks of 48 the first is all silence and the second has 16 frames of silence, then
        // 32 of sound.
        silence = silence < frames ? silence : frames;
        std::memset(output, 0, size_t(silence) * channels * sizeof(float));
        m_SilenceGiven += silence;
        viewStart = silence;
    }

    const uint32_t viewFrames = frames - viewStart;
    float* view = output + size_t(viewStart) * channels;
    uint32_t read = 0;
    if (reading && viewFrames != 0)
        read = static_cast<uint32_t>(ReadRing(view, uint64_t(viewFrames) * channels) / channels);
    // A block can be full and still have drained the ring. Its end is faded out as well, since the
    // next block may find nothing to fade.
    const bool nowEmpty = m_WritePosition.load(std::memory_order_acquire) == m_ReadPosition.load(std::memory_order_relaxed);

    if (read != 0 && m_FadedOut.load(std::memory_order_relaxed))
    {
        // A short read fades over what it has: 20 frames use all 20.
        Fade(view, read < kFadeFrames ? read : kFadeFrames, channels, true);
        m_FadedOut.store(false, std::memory_order_relaxed);
    }
    uint32_t end = frames;
    if (read < viewFrames || nowEmpty)
    {
        const uint32_t tail = read < kFadeFrames ? read : kFadeFrames;
        if (tail != 0 || !m_FadedOut.load(std::memory_order_relaxed))
        {
            Fade(view + size_t(read - tail) * channels, tail, channels, false);
            // Only the change from audible to faded out restarts the lead-in count; a stream
            // already silent keeps what it has been given.
            if (!m_FadedOut.exchange(true, std::memory_order_relaxed))
                m_SilenceGiven = 0;
        }
        if (viewFrames > read)
        {
            if (pad)
                std::memset(view + size_t(read) * channels, 0, size_t(viewFrames - read) * channels * sizeof(float));
            else
                end = viewStart + read;
        }
    }
    return end;
}
