/*
 * Records copies of two memory blocks per frame and finds them again by time. Configure must come
 * first, since a fresh recorder has a frame count of -1 and RecordFrame refuses that with a
 * warning. RecordFrame then moves the cursor one slot on and makes it the stop index, while
 * PlaybackFrame walks from start to stop and leaves the cursor on the frame it picks. All blobs
 * belong to the recorder and are freed when their slot is reused, on Configure, or in the
 * destructor.
 */
#include "Runtime/Animation/AvatarPlayback.h"
#include <cstring>
#include "Runtime/Logging/LogAssert.h"

AvatarPlayback::AvatarPlayback(MemLabelId label) : m_Frames(label), m_Allocator(label)
{
}

AvatarPlayback::~AvatarPlayback()
{
    for (Frame& frame : m_Frames)
        Free(frame);
}

void AvatarPlayback::Configure(int32_t frameCount)
{
    // Frames hold plain pointers that clear() would not release, so the blobs are freed before the
    // array is emptied.
    for (Frame& frame : m_Frames)
        Free(frame);
    m_Frames.clear();
    m_FrameCount = frameCount < 0 ? -1 : frameCount;
    if (m_FrameCount > 0)
        m_Frames.resize_initialized(static_cast<size_t>(m_FrameCount));
    m_StartIndex = m_StopIndex = m_CursorIndex = -1;
}

AvatarPlayback::Blob AvatarPlayback::Copy(const void* data, size_t size)
{
    Blob blob;
    if (data == nullptr || size == 0)
        return blob;
    // 8-byte alignment: the blobs hold 64-bit self-relative offsets.
    blob.data = m_Allocator.Allocate(size, 8);
    if (blob.data == nullptr)
        return blob;
    std::memcpy(blob.data, data, size);
    blob.size = size;
    return blob;
}

void AvatarPlayback::Free(Frame& frame)
{
    m_Allocator.DeallocateIfNotNull(frame.controllerMemory.data);
    m_Allocator.DeallocateIfNotNull(frame.stateValues.data);
    // Resetting the blobs lets the same frame go through Free again without releasing its memory
    // twice.
    frame.controllerMemory = Blob();
    frame.stateValues = Blob();
}

int32_t AvatarPlayback::Next(int32_t index) const
{
    // With a ring of 3, index 2 leads to 0; when appending, the index just grows. From -1 the
    // result is 0 in both modes.
    const int32_t next = index + 1;
    return m_FrameCount > 0 ? next % m_FrameCount : next;
}

void AvatarPlayback::RecordFrame(const void* controllerMemory, size_t memorySize, const void* stateValues,
                                 size_t valuesSize, float deltaTime)
{
    if (m_FrameCount == -1 || (m_FrameCount > 0 && static_cast<int32_t>(m_Frames.size()) < m_FrameCount))
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    Frame frame;
    const Frame* cursor = GetFrame(m_CursorIndex);
    frame.time = m_StartIndex != -1 && cursor != nullptr ? cursor->time + deltaTime : 0.0f;
    frame.controllerMemory = Copy(controllerMemory, memorySize);
    frame.stateValues = Copy(stateValues, valuesSize);

    // In a ring of 3 the fourth frame gets next = 0, which equals the start, so the start moves to
    // 1 and the range runs 1, 2, 0.
    const int32_t next = Next(m_CursorIndex);
    m_CursorIndex = next;
    // A full ring drops its oldest frame; the first frame starts the range.
    if (m_StartIndex == next || m_StartIndex == -1)
        m_StartIndex = Next(m_StartIndex);
    m_StopIndex = next;
    if (m_FrameCount > 0)
    {
        Free(m_Frames[static_cast<size_t>(next)]);
        m_Frames[static_cast<size_t>(next)] = frame;
    }
    else
        m_Frames.push_back(frame);
}

const AvatarPlayback::Frame* AvatarPlayback::GetFrame(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Frames.size())
        return nullptr;
    return &m_Frames[static_cast<size_t>(index)];
}

float AvatarPlayback::PlaybackFrame(Blob& controllerMemory, Blob& stateValues, float time)
{
    if (m_StartIndex == -1)
        return 0.0f;
    // Picks the last frame not later than the time: with frames at 0, 0.1 and 0.2, a time of 0.15
    // gives 0.1. A time before the first frame gives the start frame, one past the end gives the
    // stop frame.
    int32_t selected = m_StopIndex;
    int32_t previous = -1;
    for (int32_t index = m_StartIndex;; index = Next(index))
    {
        const Frame* frame = GetFrame(index);
        if (frame == nullptr)
            break;
        if (frame->time > time)
        {
            selected = previous == -1 ? m_StartIndex : previous;
            break;
        }
        previous = index;
        if (index == m_StopIndex)
            break;
    }
    m_CursorIndex = selected;
    const Frame* frame = GetFrame(selected);
    if (frame == nullptr)
        return 0.0f;
    controllerMemory = frame->controllerMemory;
    stateValues = frame->stateValues;
    return frame->time;
}

float AvatarPlayback::GetCursorTime() const
{
    const Frame* frame = GetFrame(m_CursorIndex);
    return frame != nullptr ? frame->time : -1.0f;
}

float AvatarPlayback::GetStopTime() const
{
    if (m_CursorIndex == -1)
        return -1.0f;
    const Frame* frame = GetFrame(m_StopIndex);
    return frame != nullptr ? frame->time : -1.0f;
}
