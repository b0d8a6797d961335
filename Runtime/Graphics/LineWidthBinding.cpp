/*
 * Gives the animation system one float property that works on line and trail renderers alike.
 * ParametersOf finds a renderer's record pointer, the getter and setter go through it, and
 * registration hands both functions over. The binding and its holder count are shared, unlocked
 * state, so each register call needs a matching unregister call.
 */
#include "Runtime/Graphics/LineWidthBinding.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "Runtime/Graphics/TrailRenderer.h"

namespace
{
GenericPropertyBinding* s_Binding = nullptr;
int s_Holders = 0;

// Returns the address of the renderer's pointer, not the record itself, so that the setter can
// store an unshared record in its place.
LineParameters** ParametersOf(Object& renderer)
{
    if (renderer.Is<TrailRenderer>())
        return &static_cast<TrailRenderer&>(renderer).GetParametersPointer();
    if (renderer.Is<LineRenderer>())
        return &static_cast<LineRenderer&>(renderer).GetParametersPointer();
    return nullptr;
}
} // namespace

float GetTrailWidthMultiplier(Object& renderer)
{
    LineParameters** parameters = ParametersOf(renderer);
    return parameters != nullptr ? (*parameters)->widthMultiplier : 0.0f;
}

void SetTrailWidthMultiplier(Object& renderer, float value)
{
    LineParameters** parameters = ParametersOf(renderer);
    if (parameters == nullptr)
        return;
    *parameters = LineParameters::Unshare(*parameters);
    (*parameters)->widthMultiplier = value;
}

void RegisterLineWidthBinding()
{
    if (s_Holders++ != 0)
        return;
    s_Binding = VZ_NEW(GenericPropertyBinding, kMemAnimation)();
    s_Binding->Register("m_Parameters.widthMultiplier", &TypeRecords::PseudoType_float, &GetTrailWidthMultiplier,
                        &SetTrailWidthMultiplier);
    // Without an animation interface the binding still exists, but is registered with nothing.
    if (IAnimation* animation = GetIAnimation())
    {
        animation->RegisterIAnimationBinding(&TypeRecords::LineRenderer, kLineWidthAnimationBindingKind, s_Binding);
        animation->RegisterIAnimationBinding(&TypeRecords::TrailRenderer, kLineWidthAnimationBindingKind, s_Binding);
    }
}

void UnregisterLineWidthBinding()
{
    // A call with no holders is ignored, so the count cannot go below zero.
    if (s_Holders == 0 || --s_Holders != 0)
        return;
    // Must come before the delete, while the pointer still names a live binding.
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        cache->UnregisterIAnimationBinding(s_Binding);
    VZ_DELETE(s_Binding, kMemAnimation);
    s_Binding = nullptr;
}

IAnimationBinding* GetLineWidthBinding()
{
    return s_Binding;
}
