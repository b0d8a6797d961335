#pragma once
#include <cstdint>
#include "Modules/VuruzWebRequest/Public/WebRequestHandlerBase.h"

// The sending end of a request: the transport reads the body whole or pulls it in pieces. Shared by
// the managed wrapper and every request it is attached to.
class UploadHandler : public WebRequestHandlerBase
{
public:
    virtual void Reset() = 0;
    // Bytes copied; all 32 bits set when there is no body at all.
    virtual uint64_t Read(void* destination, uint64_t elementSize, uint64_t count) = 0;
    // The next unsent bytes without copying; size lowered to what is there, 0 and null at the end.
    virtual const uint8_t* PeekChunk(uint64_t& size) = 0;
    virtual void Advance(uint64_t count) = 0;
    virtual uint64_t GetRemaining() const = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetSentBytes() const = 0;
    virtual float GetProgress() const = 0;
    virtual void OnBytesSent(uint64_t) {}
};
