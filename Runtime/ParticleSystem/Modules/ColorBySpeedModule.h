#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/PreparedGradient.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;
struct ParticleSystemParticle;

// Tints the colours being drawn by a gradient over each particle's speed, mapped from range.x (time 0)
// to range.y (time 1). The stored particle colours stay as they are.
class ColorBySpeedModule : public ParticleSystemModule
{
public:
    explicit ColorBySpeedModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ColorBySpeedModule"; }

    // Multiplies colors[i] of the particles [first, end) by the gradient at their speeds, four at a
    // time from first: colors needs room for three past end. The renderer passes all particles.
    void Update(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end) const;
    // One particle record's colour times its gradient colour, which is returned. Rounds as the
    // colour module's single tint does, not as the loops.
    ColorRGBA32 EvaluateSingle(const ParticleSystemParticle& particle, ColorRGBA32& color) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxGradient gradient;
    Vector2f range;

private:
    // The one- and two-gradient loops, chosen by the gradients' key modes.
    void UpdateGradient(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end,
                        const PreparedGradient tables[2]) const;
    void UpdateTwoGradients(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end,
                            const PreparedGradient tables[2]) const;
};
