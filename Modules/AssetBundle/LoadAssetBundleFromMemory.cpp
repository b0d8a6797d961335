/*
 * Runs the asynchronous memory load operation to its end within one call, creating and releasing
 * it here.
 */
#include "Modules/AssetBundle/LoadAssetBundleFromMemory.h"
#include "Modules/AssetBundle/AssetBundleLoadFromMemoryAsyncOperation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"

Object* LoadAssetBundleFromMemory(const void* data, size_t size, uint32_t crc, core::string* error)
{
    if (data == nullptr || size == 0)
        return nullptr;
    AssetBundleLoadFromMemoryAsyncOperation* operation =
        VZ_NEW(AssetBundleLoadFromMemoryAsyncOperation, kMemTempAlloc)(kMemTempAlloc);
    operation->SetExpectedCRC(crc);
    operation->LoadSynchronously(data, size);
    // The id and the error text are taken out before Release, after which the operation must not
    // be touched.
    const int32_t id = operation->GetAssetBundleInstanceID();
    if (error != nullptr)
        *error = operation->GetErrorMessage();
    Object* bundle = id != 0 ? InstanceIDToObject(id) : nullptr;
    operation->Release();
    return bundle;
}
