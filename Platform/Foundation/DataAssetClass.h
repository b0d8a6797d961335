#pragma once
#include "Platform/Foundation/DataAsset.h"

// The platform's class of data assets, which makes them by name.
class DataAssetClass
{
public:
    // A new asset (one reference for the caller), or null when the catalog has no such name.
    virtual DataAsset* CreateWithName(const char* name) = 0;

protected:
    virtual ~DataAssetClass() {}
};
