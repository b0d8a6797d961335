/*
 * Runs one in-memory bundle load from start to finish on the calling thread. The operation is
 * configured first, then processed and waited for, and its reference is dropped last.
 */
#include "Runtime/Export/AssetBundle/AssetBundleLoadFromMemory.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Export/AssetBundle/AssetBundleLoadFromMemoryOperation.h"
#include "Runtime/BaseClasses/IAssetBundle.h"

Object* AssetBundleLoadFromMemory(const dynamic_array<uint8_t>& bytes, uint32_t crc, core::string* error)
{
    if (bytes.empty())
        return nullptr;
    IAssetBundle* module = GetIAssetBundle();
    if (module == nullptr)
    {
        if (error != nullptr)
            *error = "the AssetBundle module is not loaded";
        return nullptr;
    }
    AssetBundleLoadFromMemoryOperation* operation = module->CreateLoadFromMemoryOperation();
    if (operation == nullptr)
        return nullptr;
    operation->SetCRC(crc);
    operation->SetData(bytes.data(), bytes.size());
    operation->Process();
    operation->WaitForCompletion();
    // Bundle and error are fetched before Release, which may delete the operation; GetError
    // returns a reference, so the text is copied.
    Object* bundle = operation->GetAssetBundle();
    if (error != nullptr)
        *error = operation->GetError();
    operation->Release();
    return bundle;
}
