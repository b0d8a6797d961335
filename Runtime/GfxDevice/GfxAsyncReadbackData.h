#pragma once
#include <cstdint>

// The device's record of one asynchronous read-back. Devices that read back derive from it;
// the base device hands out this minimal record.
class GfxAsyncReadbackData
{
public:
    enum Status : int32_t
    {
        kStatusDone = 0,
        kStatusPending = 1,
        // No result yet, or the device refused the request.
        kStatusFailed = 2147483647,
    };

    GfxAsyncReadbackData() {}
    virtual ~GfxAsyncReadbackData() {}
    GfxAsyncReadbackData(const GfxAsyncReadbackData&) = delete;
    GfxAsyncReadbackData& operator=(const GfxAsyncReadbackData&) = delete;

    // Written by the device thread or a completion handler, read by the requester without a lock.
    int32_t status = kStatusFailed;
};
