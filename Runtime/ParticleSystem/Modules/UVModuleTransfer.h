/*
 * Moves the texture sheet settings through a transfer object and repairs out-of-range values as
 * they pass. Transfer runs the base module's fields first, then its own, and hands the sprite list
 * to TransferSprites. The order of the calls is the order of the fields in the stream, so moving
 * one changes the layout.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"

template <class TransferFunction> void UVModule::TransferSprites(TransferFunction& transfer)
{
    // The stored count is checked against the bytes left at 12 per reference before the list grows.
    particle_module_transfer::AlignedList<UVModule::SpriteData> list{sprites};
    transfer.Transfer(list, "sprites");
}

template <class TransferFunction> void UVModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(mode, "mode");
    Keep<int32_t>(mode, UVAnimationMode::kGrid, UVAnimationMode::kSprites);
    transfer.Transfer(timeMode, "timeMode");
    Keep<int32_t>(timeMode, UVTimeMode::kLifetime, UVTimeMode::kFPS);
    transfer.Transfer(fps, "fps");
    // The lower bound keeps the rate above zero: a stored 0 becomes 0.0001.
    Keep(fps, 0.0001f, 100000.0f);
    MinMaxCurve::TransferField(frameOverTime, transfer, "frameOverTime");
    frameOverTime.ClampScalars(0.0f, 0.9999f);
    MinMaxCurve::TransferField(startFrame, transfer, "startFrame");
    startFrame.ClampScalars(0.0f, 0.9999f);
    TransferSpeedRange(speedRange, transfer, "speedRange");
    transfer.Transfer(tilesX, "tilesX");
    // A sheet has at least one column, so 0 or -3 becomes 1.
    tilesX = tilesX <= 0 ? 1 : tilesX;
    transfer.Transfer(tilesY, "tilesY");
    tilesY = tilesY <= 0 ? 1 : tilesY;
    transfer.Transfer(animationType, "animationType");
    Keep<int32_t>(animationType, UVAnimationType::kWholeSheet, UVAnimationType::kSingleRow);
    // Kept within the rows by the consistency check, once tilesY is known.
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    cycles = cycles < 1.0f ? 1.0f : cycles;
    transfer.Transfer(uvChannelMask, "uvChannelMask");
    transfer.Transfer(randomRow, "randomRow");
    // Pads the stream after the small fields so that the sprite list starts on an aligned
    // position.
    transfer.Align();
    TransferSprites(transfer);
    transfer.Transfer(flipU, "flipU");
    transfer.Transfer(flipV, "flipV");
}
