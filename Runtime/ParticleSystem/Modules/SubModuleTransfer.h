#pragma once
#include <type_traits>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace particle_module_transfer
{
// The list as a "vector" node that aligns behind its elements; the stored count is checked against
// the bytes left at 24 per element before the list grows.
struct SubEmitterList
{
    dynamic_array<SubEmitterData>& entries;
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(entries);
        transfer.Align();
    }
};

// Older data named six systems in fixed fields instead of the list.
void ConvertSixSubEmitterReferences(dynamic_array<SubEmitterData>& entries, ConvertingReadTransfer& transfer);
} // namespace particle_module_transfer

// A write stores the held type and probability and keeps the clamped ones in memory.
template <class TransferFunction> void SubEmitterData::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    transfer.SetVersion(3);
    PPtr<ParticleSystem> system(emitter);
    transfer.Transfer(system, "emitter");
    emitter = system.GetInstanceID();
    transfer.Transfer(type, "type");
    Keep<int32_t>(type, 0, 4);
    transfer.Transfer(properties, "properties");
    transfer.Transfer(emitProbability, "emitProbability");
    Keep(emitProbability, 0.0f, 1.0f);
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // The remaining-lifetime bit came with version 2, the event-time bit with version 3.
        if (transfer.IsVersionAtMost(1))
            properties &= ~8;
        if (transfer.IsVersionAtMost(2))
            properties &= ~16;
    }
}

template <class TransferFunction> void SubModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    transfer.SetVersion(2);
    ParticleSystemModule::Transfer(transfer);
    SubEmitterList list{subEmitters};
    transfer.Transfer(list, "subEmitters");
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        if (transfer.IsVersionAtMost(1))
            ConvertSixSubEmitterReferences(subEmitters, transfer);
}
