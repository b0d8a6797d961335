#pragma once
#include "Runtime/Export/AssetBundle/AssetBundleLoadFromMemoryOperation.h"

// What the bindings' load from bytes asks for, over the module's memory load: the bytes are loaded
// on the calling thread in Process, and failures log their text there.
class AssetBundleMemoryLoadAdapter : public AssetBundleLoadFromMemoryOperation
{
public:
    void SetCRC(uint32_t crc) override { m_CRC = crc; }
    void SetData(const uint8_t* data, size_t size) override
    {
        m_Data = data;
        m_Size = size;
    }
    void Process() override;
    void WaitForCompletion() override {}
    Object* GetAssetBundle() override;
    const core::string& GetError() const override { return m_Error; }

private:
    uint32_t m_CRC = 0;
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    int32_t m_AssetBundleInstanceID = 0;
    core::string m_Error;
};
