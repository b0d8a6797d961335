/*
 * Looks up the descriptor classes by name and hands them out by enum value; the enum and the names
 * are built from one list, so an index means the same class in both.
 */
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"

#include <atomic>

namespace
{
const char* const kClassNames[kMetalDescriptorClassCount] = {
#define METAL_DESCRIPTOR_CLASS(name) #name,
#include "Runtime/GfxDevice/metal/MetalDescriptorClassList.inc"
#undef METAL_DESCRIPTOR_CLASS
};

// Written at device creation, read by every thread that records Metal work afterwards.
std::atomic<const MTLClass*> gDescriptorClasses[kMetalDescriptorClassCount];
} // namespace

void LoadMetalDescriptorClasses()
{
    const MTLBundle& bundle = MTLBundle::MetalFramework();
    // The release store pairs with the acquire load in GetMetalDescriptorClass: a thread that sees
    // a pointer also sees what was written before it.
    for (int i = 0; i < kMetalDescriptorClassCount; ++i)
        gDescriptorClasses[i].store(bundle.classNamed(kClassNames[i]), std::memory_order_release);
}

const MTLClass* GetMetalDescriptorClass(MetalDescriptorClass which)
{
    if (which < 0 || which >= kMetalDescriptorClassCount)
        return nullptr;
    return gDescriptorClasses[which].load(std::memory_order_acquire);
}

const char* GetMetalDescriptorClassName(MetalDescriptorClass which)
{
    if (which < 0 || which >= kMetalDescriptorClassCount)
        return "";
    return kClassNames[which];
}
