#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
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
    LODFadeState() : m_Previous(0.0f), m_Batcher(nullptr), m_Merging(false) {}
    // "vuruz_LODFade" = 0 for the job's first draw, which takes the batcher.
    void ResetLODFade(DrawBatcher& batcher);
    void SetLODFade(float fade)
    {
        // Nodes outside any LOD fade keep the value at 0: nothing to write again.
        if (m_Merging && fade == 0.0f && m_Previous == 0.0f)
            return;
        SetLODFadeChanged(fade);
    }
    // SetLODFade(0) writes nothing until a node with a fade comes.
    bool KeepsZeroFade() const { return m_Merging && m_Previous == 0.0f; }

private:
    void SetLODFadeChanged(float fade);

    float m_Previous;
    DrawBatcher* m_Batcher;
    // A batcher that may merge draws: a single-draw batcher writes every draw's value.
    bool m_Merging;
};

// What a light-probe proxy volume gives the draws it lights.
struct ProbeVolumeDrawData
{
    Vector3f center;
    Vector3f extents;
    Matrix4x4f worldToObject;
    float resolution;
    // The volume samples in its own space ("vuruz_ProbeVolumeParams".y).
    bool localSpace;
    // The SH volume textures: the second one for lighting mode 3.
    uint32_t shTextures[2];
};

// The values drawn with when no volume applies: infinite extents around the origin, resolution 1,
// identity, the default 3D texture.
ProbeVolumeDrawData MakeDefaultProbeVolumeData();

// The proxy volume of a draw job; -1 while the no-volume values are in place.
struct ProbeVolumeState
{
    int32_t currentVolume = -1;
};

// The no-volume values, written to the device parameters.
void ResetProbeVolumeParameters(ProbeVolumeState& state, DeviceBuiltinValues& builtins);
// One draw's proxy-volume parameters, to the device parameters and the batcher's per-draw sheet; the
// pending batch is drawn first. Callers call it only when the volume or lighting mode changes.
void SetProbeVolumeParameters(DrawBatcher& batcher, const ProbeVolumeDrawData& volume, int32_t lightingMode,
                              bool useVolume);
