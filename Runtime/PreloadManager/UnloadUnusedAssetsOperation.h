#pragma once
#include <cstdint>
#include "Runtime/PreloadManager/PreloadManagerOperation.h"

// Closes the serialized files nobody uses any more on the loading thread, then collects the unused
// assets on the main thread; the loading thread waits for the collection before it goes on.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    // Queues itself at once; returns with the creator's reference.
    static UnloadUnusedAssetsOperation* CreateAndQueue(bool collectRuntime, bool includeNonPersistent);

    UnloadUnusedAssetsOperation(MemLabelId label, bool collectRuntime, bool includeNonPersistent);

    void Perform() override;
    void IntegrateMainThread() override;
    bool CanContinueBeforeIntegration() const override { return false; }
    const char* GetDebugName() const override { return "UnloadUnusedAssetsOperation"; }

private:
    uint8_t m_CollectRuntime;
    uint8_t m_IncludeNonPersistent;
};
