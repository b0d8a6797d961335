#pragma once
#include <cstddef>
#include <cstdint>

struct UnusedAssetsMarkingContext;

// The engine's collector of unused engine objects: finds every loaded object that nothing reachable
// refers to and destroys it; the memory is freed on the "BatchDeleteObjects" thread.

// The hide-flags value that keeps an object from being collected although nothing refers to it.
constexpr int32_t kHideFlagsDontUnloadUnusedAsset = 32;

// Engine start-up and clean-up. Without a running thread objects are freed where they are deleted.
void StartBatchDeleteThread();
void StopBatchDeleteThread();

// Fills the player start-up services' batch-delete entries with the two functions above. The
// device shell calls it before engine start-up.
void InstallBatchDeleteStartupServices();

// Main thread. Detaches the objects of these instance ids (unknown ids are skipped) and hands them
// to the batch-delete thread in batches of at most 256.
void DeleteObjectsInBatches(const int32_t* instanceIDs, size_t count);

// Main thread, one collection at a time. collectRuntime lets the memory manager suspend its own
// bookkeeping around the marking; includeNonPersistent treats objects not from a file as roots.
void UnloadUnusedAssetsImmediate(bool collectRuntime, bool includeNonPersistent);

// For the extra-root callbacks (GlobalCallbacks::unloadUnusedAssets): the object counts as used
// and what it references is followed.
void MarkObjectAsUsed(UnusedAssetsMarkingContext* context, int32_t instanceID);

// Called on the batch-delete thread after each batch, with its count and the objects it freed. Set
// it while no batch is in flight; nothing happens when the thread is not running.
void SetBatchDeleteFreedCallback(void (*callback)(uint32_t count, uint32_t freed, void* userData), void* userData);
