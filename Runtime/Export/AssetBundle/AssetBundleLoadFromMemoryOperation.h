#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class Object;

// One load of a bundle from bytes in memory, made by the asset-bundle module with new. Shared by its
// maker and the loading thread: the holder that drops the last reference deletes it.
class AssetBundleLoadFromMemoryOperation
{
public:
    AssetBundleLoadFromMemoryOperation() : m_RefCount(1) {}
    AssetBundleLoadFromMemoryOperation(const AssetBundleLoadFromMemoryOperation&) = delete;
    AssetBundleLoadFromMemoryOperation& operator=(const AssetBundleLoadFromMemoryOperation&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    // 0 checks nothing.
    virtual void SetCRC(uint32_t crc) = 0;
    // The bytes are read before Process returns; the caller keeps them alive until then.
    virtual void SetData(const uint8_t* data, size_t size) = 0;
    virtual void Process() = 0;
    virtual void WaitForCompletion() = 0;
    // The loaded bundle, null after a failure.
    virtual Object* GetAssetBundle() = 0;
    // Empty after a success.
    virtual const core::string& GetError() const = 0;

protected:
    virtual ~AssetBundleLoadFromMemoryOperation() = default;

private:
    std::atomic<int32_t> m_RefCount;
};
