// Loads one input as bundle bytes, the way a script's AssetBundle.LoadFromMemory does. Whatever
// loads is unloaded with its files, so the same bytes must then load again.
#include <cstdint>
#include <cstdlib>
#include "Modules/AssetBundle/AssetBundle.h"
#include "Modules/AssetBundle/LoadAssetBundleFromMemory.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
void StartOnce()
{
    static const bool s_Started = [] {
        StartFuzzTypeSystem();
        CreateFileSystem(kMemFile);
        CreatePersistentManager();
        // Serialized files are read through it.
        StartAsyncReadManager();
        return true;
    }();
    (void)s_Started;
}

bool LoadAndUnload(const uint8_t* data, size_t size)
{
    Object* loaded = LoadAssetBundleFromMemory(data, size, 0);
    if (loaded == nullptr)
        return false;
    if (!loaded->IsDerivedFrom(&TypeRecords::AssetBundle))
        std::abort();
    UnloadAssetBundle(static_cast<AssetBundle&>(*loaded), true, true);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    StartOnce();
    if (LoadAndUnload(data, size) && !LoadAndUnload(data, size))
        std::abort();
    return 0;
}
