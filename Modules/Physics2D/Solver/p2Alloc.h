#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"

// Every solver allocation goes through these two, under the caller's label.
void* p2Alloc(size_t size, MemLabelId label);
void p2Free(void* ptr, MemLabelId label);
