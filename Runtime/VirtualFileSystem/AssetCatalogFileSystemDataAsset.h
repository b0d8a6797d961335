#pragma once
#include "Platform/Foundation/DataAsset.h"
#include "Platform/Foundation/DataAssetClass.h"

// What the asset-catalog file system needs of the platform's data assets. The platform layer
// installs its class at start-up; where the platform has none (an OS before data assets, or no
// platform layer at all) the look-up answers null and every "res:" path fails.

typedef DataAssetClass* (*DataAssetClassLookup)();

// Installs the look-up (null: no data-asset class) and returns the previous one.
DataAssetClassLookup SetDataAssetClassLookup(DataAssetClassLookup lookup);
// Asked at every look-up, so that the class may come and go at run time. Null when there is none.
DataAssetClass* LookUpDataAssetClass();
