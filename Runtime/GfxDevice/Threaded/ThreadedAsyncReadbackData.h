#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"

// The client's read-back record while rendering is threaded. Only the render thread touches the real
// record; it publishes the real status after every submit and wait, tagged with the request number
// it answered, so that the caller can poll on its own thread.
class ThreadedAsyncReadbackData : public GfxAsyncReadbackData
{
public:
    // Null until the worker has created it.
    GfxAsyncReadbackData* realData = nullptr;
    // Counted up by the client for every threaded submit.
    int32_t requestCount = 0;
    // Written by the worker: the status first, then the number of the request it belongs to.
    std::atomic<int32_t> completedRequest{-1};
    std::atomic<int32_t> completedStatus{kStatusFailed};
};

// The size of the read-back request record, copied whole into the stream.
enum { kGfxAsyncReadbackRequestSize = 56 };
