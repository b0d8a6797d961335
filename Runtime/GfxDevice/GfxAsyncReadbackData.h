#pragma once

// The device's record of one asynchronous read-back. Devices that read back derive from it;
// the base device hands out this minimal record.
class GfxAsyncReadbackData
{
public:
    GfxAsyncReadbackData() {}
    virtual ~GfxAsyncReadbackData() {}
    GfxAsyncReadbackData(const GfxAsyncReadbackData&) = delete;
    GfxAsyncReadbackData& operator=(const GfxAsyncReadbackData&) = delete;
};
