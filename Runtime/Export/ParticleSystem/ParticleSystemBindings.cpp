/*
 * Lets managed code play a particle system, emit from it and set its start colour, and reads a
 * renderer's mesh count. Calls resolve the managed object first, then finish the system's jobs,
 * then copy any structure argument out of the caller's memory and forward to the native system.
 * Main module calls go through GetModuleOwner, the other system calls through GetSyncedSystem.
 */
#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemEmitParams.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"
#include "Runtime/Transform/Transform.h"

// The native side of the particle system internal calls. Every call completes the system's jobs,
// render-side ones included, before it reads or writes the system.

namespace
{
const char kModuleInstanceMessage[] = "Do not create your own module instances, get them from a ParticleSystem instance";

// The managed MinMaxGradient, as the caller passes it by reference.
struct ManagedMinMaxGradient
{
    // The structure is filled by one memcpy, so field order, sizes and padding must match the
    // managed struct exactly.
    int32_t mode;
    ScriptingObjectPtr gradientMin;
    ScriptingObjectPtr gradientMax;
    ColorRGBAf colorMin;
    ColorRGBAf colorMax;
};

// Module structs are handles on the system they came from; one a script made itself has none.
ParticleSystem& GetModuleOwner(ScriptingObjectPtr system)
{
    // Optional lookup, so that a module without a system raises the message above. The jobs are
    // not synced here; the caller must do that before touching module data.
    ParticleSystem* native = GetOptionalEngineObject<ParticleSystem>(system);
    if (native == nullptr)
        RaiseNullReferenceExceptionFormat("%s", kModuleInstanceMessage);
    return *native;
}

// Resolves and syncs in one step, so callers can use the returned system at once.
ParticleSystem& GetSyncedSystem(ScriptingObjectPtr self)
{
    ParticleSystem& system = GetRequiredEngineObject<ParticleSystem>(self);
    system.SyncJobs(true);
    return system;
}

// Copies the gradient by value, so the destination shares nothing with the managed object. A null
// source, or a wrapper whose native pointer is null, gives a default Gradient.
void SetGradient(Gradient& destination, ScriptingObjectPtr source)
{
    const Gradient* native =
        source != nullptr ? static_cast<const Gradient*>(ScriptingObjectWithIntPtrField::GetPtr(source)) : nullptr;
    destination = native != nullptr ? *native : Gradient();
}

// Writes the mode, then only the members that mode uses; the others keep their earlier values.
// Mode 2, for example, sets both colours and touches no gradient, while mode 0 sets maxColor
// alone.
void ConvertManagedMinMaxGradient(MinMaxGradient& destination, const void* managed)
{
    ManagedMinMaxGradient value;
    std::memcpy(&value, managed, sizeof(value));
    destination.SetMode(static_cast<uint16_t>(value.mode));
    switch (value.mode)
    {
        case 0:
            destination.maxColor = value.colorMax;
            break;
        case 2:
            destination.minColor = value.colorMin;
            destination.maxColor = value.colorMax;
            break;
        case 1:
        // Modes 1 and 4 share a single gradient, held in the max slot; the min gradient is neither
        // created nor changed.
        case 4:
            SetGradient(destination.GetOrCreateMaxGradient(), value.gradientMax);
            break;
        // Mode 3 and any value not listed above take both gradients.
        default:
            SetGradient(destination.GetOrCreateMinGradient(), value.gradientMin);
            SetGradient(destination.GetOrCreateMaxGradient(), value.gradientMax);
            break;
    }
}
} // namespace

void InternalCalls::ParticleSystem_MainModule_SetStartColor(ScriptingObjectPtr system, void* gradient)
{
    ParticleSystem& native = GetModuleOwner(system);
    // Must come before the write below, as jobs may still be using the start colour.
    native.SyncJobs(true);
    ConvertManagedMinMaxGradient(native.GetModules().initial.startColor, gradient);
    native.GetState().proceduralDisabled = true;
}

void InternalCalls::ParticleSystem_Internal_EmitOld(ScriptingObjectPtr self, void* particle)
{
    ParticleSystem& system = GetSyncedSystem(self);
    ParticleSystemParticle record;
    // The record is copied whole, so the caller's memory must hold a full ParticleSystemParticle
    // in the native layout.
    std::memcpy(&record, particle, sizeof(record));
    system.EmitParticle(record);
}

void InternalCalls::ParticleSystem_Play(ScriptingObjectPtr self, ScriptingBool withChildren)
{
    ParticleSystem& system = GetSyncedSystem(self);
    GameObject* gameObject = system.GetGameObjectPtr();
    // PlayHierarchy starts from a Transform. Without a game object or a Transform, only this
    // system plays and withChildren has no effect.
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform != nullptr)
        ParticleSystem::PlayHierarchy(*transform, withChildren != 0);
    else
        system.Play();
}

void InternalCalls::ParticleSystem_Emit_Internal(ScriptingObjectPtr self, int32_t count)
{
    GetSyncedSystem(self).Emit(count);
}

void InternalCalls::ParticleSystem_Emit_Injected(ScriptingObjectPtr self, void* emitParams, int32_t count)
{
    ParticleSystem& system = GetSyncedSystem(self);
    ParticleSystemEmitParams params;
    std::memcpy(&params, emitParams, sizeof(params));
    system.EmitWithParams(params, count);
}

int32_t InternalCalls::ParticleSystemRenderer_Internal_GetMeshCount(ScriptingObjectPtr self)
{
    // Reads from the renderer component, so self must be the renderer and not the particle system.
    return GetRequiredEngineObject<ParticleSystemRenderer>(self).GetMeshCount();
}
