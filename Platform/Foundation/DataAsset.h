#pragma once
#include <cstdint>

// A named data asset with counted references; the creator holds the first one.
class DataAsset
{
public:
    virtual void Retain() = 0;
    virtual void Release() = 0;
    // The asset exists and has bytes behind it.
    virtual bool HasData() const = 0;
    virtual uint64_t GetLength() const = 0;
    // Copies [position, position + length); the caller keeps the range inside GetLength().
    virtual void GetBytes(void* buffer, uint64_t position, uint64_t length) const = 0;

protected:
    virtual ~DataAsset() {}
};
