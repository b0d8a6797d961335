/*
 * Builds one binding holding a getter and setter for each animated rect transform property and
 * hands it to the animation module; unregistering withdraws it and then frees it. Both functions
 * share one file-level pointer, and null there means that nothing is registered.
 */
#include "Runtime/Animation/RectTransformAnimationBinding.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Transform/RectTransformAnimatedProperties.h"

namespace
{
GenericPropertyBinding* s_Binding = nullptr;
} // namespace

void RegisterRectTransformAnimationBinding()
{
    IAnimation* animation = GetIAnimation();
    // Without the module the pointer stays null, so a later call can still register.
    if (animation == nullptr || s_Binding != nullptr)
        return;
    s_Binding = VZ_NEW(GenericPropertyBinding, kMemAnimation)();
    size_t count = 0;
    const RectTransformAnimatedProperty* properties = GetRectTransformAnimatedProperties(count);
    for (size_t i = 0; i < count; ++i)
        s_Binding->Register(properties[i].name, &TypeRecords::PseudoType_float, properties[i].get, properties[i].set);
    animation->RegisterIAnimationBinding(&TypeRecords::RectTransform, kRectTransformAnimationBindingKind, s_Binding);
}

void UnregisterRectTransformAnimationBinding()
{
    if (s_Binding == nullptr)
        return;
    // The cache outlives the class: it must not keep the address of the freed binding.
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        cache->UnregisterIAnimationBinding(s_Binding);
    VZ_DELETE(s_Binding, kMemAnimation);
    // Null again, so a second call returns early and a later registration builds a new binding.
    s_Binding = nullptr;
}
