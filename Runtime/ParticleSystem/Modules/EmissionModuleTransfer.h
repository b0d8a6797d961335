/*
 * Serialises the emission settings as version 4: the base module's fields first, then the emission
 * data.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/ParticleSystemEmissionDataTransfer.h"

template <class TransferFunction> void EmissionModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    ParticleSystemModule::Transfer(transfer);
    m_Data.Transfer(transfer);
}
