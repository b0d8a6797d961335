#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class Object;

// Objects gathered for deletion through the batch-delete thread; at most 256 go in one batch.
struct BatchDelete
{
    BatchDelete() : objects(kMemGarbageCollector), capacity(256) {}
    dynamic_array<Object*> objects;
    uint32_t capacity;
};

// Main thread. A persistent object is first forgotten by the persistent manager; a full batch is
// handed over for deletion and restarted with a capacity of 256; then the object is appended.
void AddToBatchDelete(Object* object, BatchDelete& batch);
// Detaches every gathered object and hands them over for deletion; the batch is left empty.
void CommitBatchDelete(BatchDelete& batch);
