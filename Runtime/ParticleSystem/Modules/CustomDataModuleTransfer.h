/*
 * Passes the base settings and then, stream by stream, the mode, component count, gradient and
 * four curves through one transfer object.
 */
#pragma once
#include "Runtime/ParticleSystem/MinMaxGradientTransfer.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"

// The colour and the curves are kept whatever the mode, so switching modes loses nothing.
template <class TransferFunction> void CustomDataModule::Transfer(TransferFunction& transfer)
{
    // These tables supply the field names and are indexed by stream and component. A further
    // stream needs a new entry in each.
    static const char* const kModes[kStreamCount] = {"mode0", "mode1"};
    static const char* const kCounts[kStreamCount] = {"vectorComponentCount0", "vectorComponentCount1"};
    static const char* const kColors[kStreamCount] = {"color0", "color1"};
    static const char* const kVectors[kStreamCount][4] = {{"vector0_0", "vector0_1", "vector0_2", "vector0_3"},
                                                          {"vector1_0", "vector1_1", "vector1_2", "vector1_3"}};
    ParticleSystemModule::Transfer(transfer);
    for (int s = 0; s < kStreamCount; ++s)
    {
        transfer.Transfer(mode[s], kModes[s]);
        // The bounds are the first and last mode, so a mode added after kCustomDataColor has to
        // widen them here.
        particle_module_transfer::Keep<int32_t>(mode[s], kCustomDataDisabled, kCustomDataColor);
        transfer.Transfer(vectorComponentCount[s], kCounts[s]);
        // The same 1 to 4 limit that Update applies before it indexes the curves.
        particle_module_transfer::Keep<int32_t>(vectorComponentCount[s], 1, 4);
        transfer.Transfer(color[s], kColors[s]);
        for (int c = 0; c < 4; ++c)
            MinMaxCurve::TransferField(vector[s][c], transfer, kVectors[s][c]);
    }
}
