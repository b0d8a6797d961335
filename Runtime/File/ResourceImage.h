/*
 * Owns one file's bytes and lends them out by pointer and size.
 */
#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// A whole file loaded into memory (label Resource).
class ResourceImage
{
public:
    explicit ResourceImage(core::string_ref path);
    ~ResourceImage();
    // A copy would free the same m_Data a second time.
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }

private:
    uint8_t* m_Data;
    uint32_t m_Size;
};
