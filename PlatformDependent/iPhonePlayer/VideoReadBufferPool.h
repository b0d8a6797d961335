#pragma once
#include <cstdint>

// Large read buffers for the video data road, in eight power-of-two classes from 128 KiB to 16 MiB.
// A released buffer is kept for reuse (newest first) and freed by a once-a-second trim when it has
// not been needed for a while; the timer runs only while buffers are pooled. Any thread.

constexpr uint32_t kVideoReadBufferClassCount = 8;
constexpr uint32_t kVideoReadBufferSmallestShift = 17;

// ceil(log2 size) - 17, at least 0; sizes above 16 MiB are not asked for and get the largest class.
uint32_t VideoReadBufferSizeClass(uint64_t size);
uint64_t VideoReadBufferClassSize(uint32_t sizeClass);

// A buffer of the full size of the class of size (label Video, 16-byte aligned).
void* AcquireVideoReadBuffer(uint32_t size);
// Size is the one the buffer was acquired with.
void ReleaseVideoReadBuffer(void* buffer, uint32_t size);
// The timer's handler: ages the pooled buffers and frees the stale ones.
void TrimVideoReadBuffers();
// Starts the timer while buffers are pooled, stops it when none are.
void UpdateVideoReadBufferTrimTimer();

int32_t GetPooledVideoReadBufferCount();
// Acquired and not yet released.
int32_t GetHandedOutVideoReadBufferCount();
uint32_t GetPooledVideoReadBufferCountInClass(uint32_t sizeClass);
bool IsVideoReadBufferTrimTimerRunning();
