#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Utilities/CoreString.h"

// The sending end of a request: the transport reads the body whole or pulls it in pieces. Counted,
// shared by the managed wrapper (linked weakly) and every request it is attached to.
class UploadHandler
{
public:
    UploadHandler();
    virtual ~UploadHandler();
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    void SetManagedObject(ScriptingObjectPtr managed);
    ScriptingObjectPtr GetManagedObject() const { return m_Managed.Resolve(); }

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

    const core::string& GetContentType() const { return m_ContentType; }
    void SetContentType(const core::string& type) { m_ContentType = type; }

protected:
    virtual void OnBeforeManagedObjectReleased() {}
    virtual void OnManagedObjectSet(ScriptingObjectPtr) {}

private:
    std::atomic<int32_t> m_RefCount{1};
    ScriptingGCHandle m_Managed;
    core::string m_ContentType;
};
