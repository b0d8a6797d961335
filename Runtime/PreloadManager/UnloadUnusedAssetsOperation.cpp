/*
 * Creating the operation also queues it; Perform then closes unused file streams on the loading
 * thread, and IntegrateMainThread collects assets with the two flags stored at construction.
 */
#include "Runtime/PreloadManager/UnloadUnusedAssetsOperation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::CreateAndQueue(bool collectRuntime, bool includeNonPersistent)
{
    UnloadUnusedAssetsOperation* operation =
        VZ_NEW(UnloadUnusedAssetsOperation, kMemDefault)(kMemDefault, collectRuntime, includeNonPersistent);
    // The loading thread may pick the operation up before this function returns, so everything
    // Perform needs must be set by the constructor.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

UnloadUnusedAssetsOperation::UnloadUnusedAssetsOperation(MemLabelId label, bool collectRuntime,
                                                         bool includeNonPersistent)
    : PreloadManagerOperation(label), m_CollectRuntime(collectRuntime ? 1 : 0),
      m_IncludeNonPersistent(includeNonPersistent ? 1 : 0)
{
}

void UnloadUnusedAssetsOperation::Perform()
{
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->UnloadUnusedStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    UnloadUnusedAssetsImmediate(m_CollectRuntime != 0, m_IncludeNonPersistent != 0);
    // Set after the collection, so full progress means that the assets have been dealt with.
    SetProgress(1.0f);
}
