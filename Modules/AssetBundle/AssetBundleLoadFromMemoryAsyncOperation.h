#pragma once
#include "Modules/AssetBundle/AssetBundleLoadFromStreamAsyncOperation.h"

// The stream load for bytes handed over whole; never cached, named "Memory" in messages.
class AssetBundleLoadFromMemoryAsyncOperation : public AssetBundleLoadFromStreamAsyncOperation
{
public:
    explicit AssetBundleLoadFromMemoryAsyncOperation(MemLabelId label);

protected:
    ~AssetBundleLoadFromMemoryAsyncOperation() override = default;
};
