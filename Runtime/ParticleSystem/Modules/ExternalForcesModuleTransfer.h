/*
 * Serialises the external-forces settings and their force-field references, base module first,
 * through wrappers that point at the mask and list members.
 */
#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/StoredBitField.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"

template <class TransferFunction> void ForceFieldReference::Transfer(TransferFunction& transfer)
{
    TransferPPtrInstanceID(instanceID, transfer);
}

// A stored filter outside 0..2 is kept within it; a write stores the value held before.
template <class TransferFunction> void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(multiplier, "multiplier");
    transfer.Transfer(influenceFilter, "influenceFilter");
    StoredBitField mask{&influenceMask};
    transfer.Transfer(mask, "influenceMask");
    AlignedList<ForceFieldReference> list{influenceList};
    transfer.Transfer(list, "influenceList");
    // GatherForceSources tests the filter by equality: a 7 would take both the mask's and the
    // list's fields without skipping the overlap, adding some twice.
    Keep<int32_t>(influenceFilter, kFilterByLayerMask, kFilterByLayerMaskAndList);
}
