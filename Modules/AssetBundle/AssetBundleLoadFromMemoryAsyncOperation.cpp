#include "Modules/AssetBundle/AssetBundleLoadFromMemoryAsyncOperation.h"

AssetBundleLoadFromMemoryAsyncOperation::AssetBundleLoadFromMemoryAsyncOperation(MemLabelId label)
    : AssetBundleLoadFromStreamAsyncOperation(label)
{
    SetDisplayName("Memory");
    SetThreadedConversion(true);
}
