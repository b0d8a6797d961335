/*
 * Transfers the base module's fields, then the mode and the share curve.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"

template <class TransferFunction> void InheritVelocityModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    MinMaxCurve::TransferField(m_Curve, transfer, "m_Curve");
    /* The bounds are applied after both transfers, so they also cover values that were just read. */
    Keep(m_Mode, int32_t(kInheritVelocityInitial), int32_t(kInheritVelocityCurrent));
    KeepScalars(m_Curve, -100000.0f, 100000.0f);
}
