#pragma once
#include <cmath>
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Math/Vector4.h"

// The main light colour of the draws of one loop job ("_LightColor0"): the light's colour times the
// entry's intensity multiplier, rewritten only when the multiplier moves by more than 1e-6. Draws
// that carry their SH per instance keep the multiplier in "vuruz_SHC" w instead.
class MainLightColorState
{
public:
    explicit MainLightColorState(DrawBatcher& batcher);
    MainLightColorState(const MainLightColorState&) = delete;
    MainLightColorState& operator=(const MainLightColorState&) = delete;

    // color null: no main light (zero colour).
    void Set(const Vector4f* color, float multiplier)
    {
        // Neighbouring draws mostly share their main light: nothing to write.
        if (!m_Fresh && !m_Batcher.HasPerInstanceSH() &&
            (color != nullptr ? *color : Vector4f(0.0f, 0.0f, 0.0f, 0.0f)) == m_Color &&
            std::fabs(multiplier - m_Multiplier) <= kMultiplierThreshold)
            return;
        SetChanged(color, multiplier);
    }
    // After the pass was applied again.
    void Reapply();

private:
    static constexpr float kMultiplierThreshold = 1e-6f;

    void SetChanged(const Vector4f* color, float multiplier);
    void WriteScaled();

    DrawBatcher& m_Batcher;
    Vector4f m_Color;
    float m_Multiplier;
    bool m_Fresh;
};
