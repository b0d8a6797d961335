#pragma once
#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalDescriptors.h"

#include <memory>

// The Metal back end links no Metal class: it finds the descriptor classes by name in the framework
// the shell loaded, once, when the device is created.
enum MetalDescriptorClass
{
#define METAL_DESCRIPTOR_CLASS(name) kMetalClass##name,
#include "Runtime/GfxDevice/metal/MetalDescriptorClassList.inc"
#undef METAL_DESCRIPTOR_CLASS
    kMetalDescriptorClassCount
};

// Fills every reference from the Metal framework bundle; a class the bundle lacks stays null.
void LoadMetalDescriptorClasses();

// The looked-up class, null before loading or when the framework has none of that name.
const MTLClass* GetMetalDescriptorClass(MetalDescriptorClass which);
const char* GetMetalDescriptorClassName(MetalDescriptorClass which);

// A new descriptor made from its looked-up class (alloc and init); null without the class.
template <typename T>
std::shared_ptr<T> NewMetalDescriptor(MetalDescriptorClass which)
{
    return MTLNew<T>(GetMetalDescriptorClass(which));
}
