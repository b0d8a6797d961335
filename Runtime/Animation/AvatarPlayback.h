#pragma once
// The recorder of an Animator's controller state: after each update a copy of the controller
// memory and of the state-machine values with a time stamp, kept in a ring (or appended), and looked
// up by time for playback.
#include <cstddef>
#include <cstdint>
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Utilities/DynamicArray.h"

class AvatarPlayback
{
public:
    // A copied blob: its bytes and their count; null when none was given or the copy failed.
    struct Blob
    {
        void* data = nullptr;
        size_t size = 0;
    };
    struct Frame
    {
        Blob controllerMemory;
        Blob stateValues;
        float time = 0.0f;
    };

    explicit AvatarPlayback(MemLabelId label = kMemAnimation);
    virtual ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // 0 appends without limit, a positive count records into a ring of that many frames.
    void Configure(int32_t frameCount);
    void RecordFrame(const void* controllerMemory, size_t memorySize, const void* stateValues, size_t valuesSize,
                     float deltaTime);
    // The time of the frame selected for the time (0 when there is none); out blobs may be null.
    float PlaybackFrame(Blob& controllerMemory, Blob& stateValues, float time);
    float GetCursorTime() const;
    float GetStopTime() const;

    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetStartIndex() const { return m_StartIndex; }
    int32_t GetStopIndex() const { return m_StopIndex; }
    int32_t GetCursorIndex() const { return m_CursorIndex; }
    const Frame* GetFrame(int32_t index) const;

private:
    Blob Copy(const void* data, size_t size);
    void Free(Frame& frame);
    int32_t Next(int32_t index) const;

    dynamic_array<Frame> m_Frames;
    int32_t m_FrameCount = -1;
    int32_t m_StartIndex = -1;
    int32_t m_StopIndex = -1;
    int32_t m_CursorIndex = -1;
    animcore::memory::HeapAllocator m_Allocator;
};
