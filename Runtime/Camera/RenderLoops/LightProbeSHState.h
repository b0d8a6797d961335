#pragma once
#include <cstdint>
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector4.h"

class DrawBatcher;
class ShaderPassContext;
class ShaderPropertySheet;
struct LightProbeContext;
struct RenderNode;

// The light-probe SH of the draws of one loop job ("vuruz_SHAr" .. "vuruz_SHC" and LIGHTPROBE_SH),
// rewritten only when the coefficients or the keyword change.
class LightProbeSHState
{
public:
    // Writes the zero coefficients and clears the keyword.
    LightProbeSHState(DrawBatcher& batcher, ShaderPassContext& context);
    LightProbeSHState(const LightProbeSHState&) = delete;
    LightProbeSHState& operator=(const LightProbeSHState&) = delete;

    // Unconditionally: the keyword, then the seven vectors to the block and the sheet.
    void Set(const Vector4f* constants, bool keywordOn);
    // What a draw needs: nothing when neither changed; when the layout carries SH per instance only
    // the block (and a changed keyword) is written, else the pending draws go first.
    void Update(const Vector4f* constants, bool keywordOn);
    // probeMode as the loops number it (0 lightmapped, 1 no probes, 3 lightmapped with probes,
    // 4 probes, 5 custom; 2 counts with the probes). volumeWithoutFallback: the node samples its
    // proxy volume, whose record has no SH fallback; the shader then reads the volume instead.
    void SetForNode(const LightProbeContext& lighting, int32_t probeMode, const RenderNode& node,
                    const ShaderPropertySheet* properties, bool volumeWithoutFallback);

private:
    DrawBatcher& m_Batcher;
    ShaderPassContext& m_Context;
    Vector4f m_Last[SphericalHarmonicsL2::kShaderConstantCount];
    bool m_LastKeyword;
    bool m_Fresh;
};
