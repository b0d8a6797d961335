#pragma once
#include "Runtime/Math/Vector4.h"

class DrawBatcher;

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
    void Set(const Vector4f* color, float multiplier);
    // After the pass was applied again.
    void Reapply();

private:
    void WriteScaled();

    DrawBatcher& m_Batcher;
    Vector4f m_Color;
    float m_Multiplier;
    bool m_Fresh;
};
