#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;

enum CustomDataMode : int32_t
{
    kCustomDataDisabled = 0,
    kCustomDataVector = 1,
    kCustomDataColor = 2,
};

// Two streams of four floats per particle handed to the shaders: curves of the age, or a colour.
class CustomDataModule : public ParticleSystemModule
{
public:
    static constexpr int kStreamCount = 2;

    explicit CustomDataModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "CustomDataModule"; }

    // Writes the streams that are not disabled for the particles [first, end), four at a time from
    // first; a disabled stream keeps what it holds. The storage keeps the arrays of every such stream.
    void Update(ParticleStorage& particles, size_t first, size_t end) const;

    // Defined in CustomDataModuleTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t mode[kStreamCount];
    // How many of the vector curves a vector stream writes, 1 to 4; a colour always writes four.
    int32_t vectorComponentCount[kStreamCount];
    MinMaxGradient color[kStreamCount];
    MinMaxCurve vector[kStreamCount][4];
};
