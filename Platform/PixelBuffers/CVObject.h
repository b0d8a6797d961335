#pragma once
#include <atomic>
#include <cstdint>

// Root of the video framework's objects (pixel buffers, texture caches, cache textures): counted
// references, the creator holding the first; the last release deletes. Any thread.
class CVObject
{
public:
    CVObject() = default;
    CVObject(const CVObject&) = delete;
    CVObject& operator=(const CVObject&) = delete;

    void Retain() { m_Count.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (m_Count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

protected:
    virtual ~CVObject() = default;

private:
    std::atomic<int32_t> m_Count{1};
};

// The framework's status codes.
enum : int32_t
{
    kCVReturnSuccess = 0,
    kCVReturnInvalidArgument = -6661,
    kCVReturnAllocationFailed = -6662,
    kCVReturnInvalidPixelFormat = -6680,
};
