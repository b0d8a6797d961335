#pragma once
#include "Runtime/Math/Vector4.h"

class DrawBatcher;
class ShaderPassContext;
struct DeviceBuiltinValues;

// Sixteen steps of 1/16 with the top step 15/16, so a fade of 1 never reads as "fully faded".
float QuantizeLODFade(float fade);
// (|fade|, quantized, 0, 0).
Vector4f MakeLODFadeVector(float fade);

void SetLODCrossFadeKeyword(ShaderPassContext& context, bool on);
// "vuruz_LODFade" x, y, z (w kept) and the cross-fade keyword on exactly when fade > 0.
void SetLODFadeAndKeyword(DeviceBuiltinValues& builtins, ShaderPassContext& context, float fade);
// "vuruz_WorldTransformParams".w = -1 for mirrored transforms, else 1.
void SetWorldTransformSign(DeviceBuiltinValues& builtins, bool oddNegativeScale);
// The seven ambient SH vectors and the light-probe keyword.
void SetAmbientProbeConstants(DeviceBuiltinValues& builtins, ShaderPassContext& context, const Vector4f* constants,
                              bool enable);

// The LOD fade of a draw job: rewritten (ending the pending batch) only when the fade leaves the
// 1/16 step of the previous draw.
class LODFadeState
{
public:
    LODFadeState() : m_Previous(0.0f), m_Batcher(nullptr) {}
    void Reset(DrawBatcher& batcher);
    void Set(float fade);

private:
    float m_Previous;
    DrawBatcher* m_Batcher;
};
