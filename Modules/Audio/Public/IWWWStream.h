#pragma once
#include <cstddef>
#include <cstdint>

// A download that an audio clip plays from: reference counted, its bytes readable while locked,
// its progress known. Implemented by the web layer; the audio kit reads it on its own threads.
class IWWWStream
{
public:
    virtual void Retain() = 0;
    virtual void Release() = 0;
    virtual bool IsDone() const = 0;
    virtual bool HasError() const = 0;
    virtual bool IsSizeKnown() const = 0;
    virtual bool AreHeadersDone() const = 0;
    virtual void LockData() = 0;
    virtual void UnlockData() = 0;
    // Valid while the data is locked.
    virtual const uint8_t* GetData() const = 0;
    virtual size_t GetDownloadedBytes() const = 0;
    virtual float GetProgress() const = 0;
    virtual size_t GetTotalSize() const = 0;
    // "0x" and the stream's address in hexadecimal: how the kit is told which stream to open.
    virtual const char* GetFMODName() const = 0;

protected:
    virtual ~IWWWStream() = default;
};
