#pragma once
#include <atomic>
#include <cstdint>

// Root of the reference-counted platform objects (views, windows, controllers, display links,
// delegates). The creator holds the first reference; the last release deletes. The count is atomic
// so that a reference may be dropped on any thread.
class UIObject
{
public:
    UIObject() = default;
    UIObject(const UIObject&) = delete;
    UIObject& operator=(const UIObject&) = delete;

    void Retain();
    void Release();
    int32_t GetRetainCount() const { return m_RetainCount.load(std::memory_order_acquire); }

protected:
    virtual ~UIObject();

private:
    std::atomic<int32_t> m_RetainCount{1};
};
