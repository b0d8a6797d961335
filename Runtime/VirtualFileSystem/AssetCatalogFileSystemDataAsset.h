#pragma once
#include <cstdint>

// What the asset-catalog file system needs of the platform's data assets. The platform layer
// installs its class at start-up; where the platform has none (an OS before data assets, or no
// platform layer at all) the look-up answers null and every "res:" path fails.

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

class DataAssetClass
{
public:
    // A new asset (one reference for the caller), or null when the catalog has no such name.
    virtual DataAsset* CreateWithName(const char* name) = 0;

protected:
    virtual ~DataAssetClass() {}
};

typedef DataAssetClass* (*DataAssetClassLookup)();

// Installs the look-up (null: no data-asset class) and returns the previous one.
DataAssetClassLookup SetDataAssetClassLookup(DataAssetClassLookup lookup);
// Asked at every look-up, so that the class may come and go at run time. Null when there is none.
DataAssetClass* LookUpDataAssetClass();
