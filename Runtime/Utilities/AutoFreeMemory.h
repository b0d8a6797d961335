#pragma once
#include "Runtime/Allocator/MemoryMacros.h"

// Scope guards that free a labelled block when they end.
struct AutoFreeMemory
{
    void* ptr;
    MemLabelId label;

    AutoFreeMemory(void* p, MemLabelId l) : ptr(p), label(l) {}
    ~AutoFreeMemory() { FreeWithLabel(ptr, label); }
    AutoFreeMemory(const AutoFreeMemory&) = delete;
    AutoFreeMemory& operator=(const AutoFreeMemory&) = delete;
};

struct AutoFreeMemoryLabelFirst
{
    MemLabelId label;
    void* ptr;

    AutoFreeMemoryLabelFirst(MemLabelId l, void* p) : label(l), ptr(p) {}
    ~AutoFreeMemoryLabelFirst() { FreeWithLabel(ptr, label); }
    AutoFreeMemoryLabelFirst(const AutoFreeMemoryLabelFirst&) = delete;
    AutoFreeMemoryLabelFirst& operator=(const AutoFreeMemoryLabelFirst&) = delete;
};
