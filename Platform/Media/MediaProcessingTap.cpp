/*
 * Runs a client's audio callbacks through their life: init on creation, prepare before the first
 * block, process per block, then unprepare and finalize on the last Release. Process publishes the
 * current block in m_Source just for the length of the callback, and GetSourceAudio serves the
 * client from there. A process-wide counter tracks the live taps.
 */
#include "Platform/Media/MediaProcessingTap.h"
#include <algorithm>
#include <cstring>

namespace
{
std::atomic<int32_t> s_LiveTaps{0};
} // namespace

int32_t MediaProcessingTap::GetLiveCount()
{
    return s_LiveTaps.load(std::memory_order_acquire);
}

MediaProcessingTap::MediaProcessingTap(const MediaProcessingTapCallbacks& callbacks, uint32_t flags)
    : m_Callbacks(callbacks), m_Flags(flags)
{
}

int32_t MediaProcessingTap::Create(const MediaProcessingTapCallbacks& callbacks, uint32_t flags,
                                   MediaProcessingTap** tapOut)
{
    if (tapOut == nullptr)
        return kErrorInvalidArgument;
    *tapOut = nullptr;
    // Exactly one of the two attachment points, and a process callback: the platform refuses the rest.
    const uint32_t point = flags & (kPreEffects | kPostEffects);
    // Both flags together give 3 and neither gives 0; both fail the test, as they equal neither
    // single flag.
    if (callbacks.version != 0 || callbacks.process == nullptr || (point != kPreEffects && point != kPostEffects))
        return kErrorInvalidArgument;
    MediaProcessingTap* tap = new MediaProcessingTap(callbacks, flags);
    s_LiveTaps.fetch_add(1, std::memory_order_acq_rel);
    // Runs before tapOut is filled in, so the callback must use the tap it is passed. What it
    // stores is what GetStorage returns later.
    if (callbacks.init != nullptr)
        callbacks.init(tap, callbacks.clientInfo, &tap->m_Storage);
    *tapOut = tap;
    return kNoError;
}

void MediaProcessingTap::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_relaxed);
}

void MediaProcessingTap::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // Acquire-release ordering makes other threads' earlier work on the tap visible before
    // teardown.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (m_Prepared && m_Callbacks.unprepare != nullptr)
        m_Callbacks.unprepare(this);
    if (m_Callbacks.finalize != nullptr)
        m_Callbacks.finalize(this);
    delete this;
    // Lowered last, so a count of zero means the finalize callbacks have returned.
    s_LiveTaps.fetch_sub(1, std::memory_order_acq_rel);
}

void MediaProcessingTap::Prepare(uint32_t maxFrames, const MediaAudioStreamFormat& format)
{
    // Preparing again first undoes the previous preparation, so the client sees its calls in
    // pairs.
    if (m_Prepared && m_Callbacks.unprepare != nullptr)
        m_Callbacks.unprepare(this);
    if (m_Callbacks.prepare != nullptr)
        m_Callbacks.prepare(this, maxFrames, format);
    m_Prepared = true;
}

uint32_t MediaProcessingTap::Process(uint32_t frames, MediaAudioBufferList& source, const MediaTimeRange& sourceRange)
{
    m_Source = &source;
    m_SourceFrames = frames;
    m_SourceRange = sourceRange;
    // Starts at 0, so a tap that reports nothing lets nothing through.
    uint32_t framesOut = 0;
    uint32_t flagsOut = 0;
    m_Callbacks.process(this, frames, 0, &source, &framesOut, &flagsOut);
    // The list belongs to the caller and may be gone after this call, so the pointer is cleared.
    m_Source = nullptr;
    return framesOut;
}

int32_t MediaProcessingTap::GetSourceAudio(uint32_t frames, MediaAudioBufferList* buffers, uint32_t* flagsOut,
                                           MediaTimeRange* rangeOut, uint32_t* framesOut)
{
    if (m_Source == nullptr)
        return kErrorNoSourceAudio;
    if (buffers == nullptr || framesOut == nullptr)
        return kErrorInvalidArgument;
    const uint32_t taken = std::min(frames, m_SourceFrames);
    // When the tap passes the source's own list, the samples are already in place and nothing is
    // copied.
    if (buffers != m_Source)
    {
        const uint32_t count = std::min(buffers->count, m_Source->count);
        for (uint32_t i = 0; i < count; ++i)
        {
            const MediaAudioBuffer& from = m_Source->buffers[i];
            MediaAudioBuffer& to = buffers->buffers[i];
            // byteSize is the room available going in and the bytes copied coming out, so a client
            // that reuses its list must set it again. Taking 512 of 960 mono frames copies 2048
            // bytes if the destination has that room.
            const uint32_t bytes = std::min({to.byteSize, from.byteSize, uint32_t(taken * sizeof(float) * std::max(from.channels, 1u))});
            if (to.data != nullptr && from.data != nullptr)
                std::memcpy(to.data, from.data, bytes);
            to.byteSize = bytes;
        }
    }
    if (flagsOut != nullptr)
        *flagsOut = 0;
    if (rangeOut != nullptr)
        *rangeOut = m_SourceRange;
    *framesOut = taken;
    return kNoError;
}
