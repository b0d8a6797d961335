#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;
struct ParticleSystemParticle;

// Colour over each particle's lifetime.
class ColorModule : public ParticleSystemModule
{
public:
    explicit ColorModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ColorModule"; }

    // Multiplies colors[i] of the particles [first, end) by the gradient at their ages, four at a
    // time from first: colors needs room for three past end.
    void Update(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end) const;
    // One particle record's colour times its factor, which is returned.
    ColorRGBA32 ApplyToParticle(const ParticleSystemParticle& particle, ColorRGBA32& color) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxGradient gradient;
};
