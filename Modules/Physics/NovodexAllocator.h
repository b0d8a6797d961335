#pragma once
#include "Platform/PhysicsKit/PxCallbacks.h"

// Kit memory from the engine allocator under the physics label; the kit's type names and places
// are not kept.
class NovodexAllocator : public physx::PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char* typeName, const char* file, int line) override;
    void deallocate(void* ptr) override;
};
