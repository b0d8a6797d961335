/*
 * Keeps the light-probe SH vectors and their keyword in step with the node being drawn. SetForNode
 * turns a node's probe mode into seven vectors and a keyword state, Update compares these with
 * what was last written, and Set writes them through the batcher. The last vectors and keyword are
 * remembered on both write paths, since the next comparison depends on them. Draws already queued
 * are flushed before a change they would otherwise pick up.
 */
#include "Runtime/Camera/RenderLoops/LightProbeSHState.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const int32_t kConstantCount = SphericalHarmonicsL2::kShaderConstantCount;
// Bits SHAr to SHC inclusive: all ones up to SHC, less those below SHAr. With SHAr at 2 and SHC at
// 8 it would be 0x1FF & ~0x3 = 0x1FC.
const uint32_t kCarriedSH = ((1u << (kInstancingBuiltinSHC + 1)) - 1) & ~((1u << kInstancingBuiltinSHAr) - 1);
const int32_t kProbeModeNoProbes = 1;
const int32_t kProbeModeCustom = 5;

void ZeroConstants(Vector4f* out)
{
    SphericalHarmonicsL2().GetShaderConstants(out);
}

// Index 0 is SHAr. The seven ids must stay consecutive and in the order GetShaderConstants fills
// its output.
BuiltinShaderVector SHVector(int32_t i)
{
    return static_cast<BuiltinShaderVector>(kShaderVecSHAr + i);
}

// The seven vectors a custom-probe renderer hands over in its sheet; missing ones stay zero.
void ConstantsFromSheet(const ShaderPropertySheet* sheet, Vector4f* out)
{
    ZeroConstants(out);
    // Without a sheet the vectors stay zero, but SetForNode still turns the keyword on for custom
    // mode.
    if (sheet == nullptr)
        return;
    for (int32_t i = 0; i < kConstantCount; ++i)
    {
        const int index =
            sheet->FindPropertyIndex(FastPropertyName(BuiltinShaderNames::GetVectorName(SHVector(i))), kSheetVector);
        if (index >= 0)
            out[i] = sheet->GetVector(index);
    }
}
} // namespace

LightProbeSHState::LightProbeSHState(DrawBatcher& batcher, ShaderPassContext& context)
    : m_Batcher(batcher), m_Context(context), m_LastKeyword(false), m_Fresh(true)
{
    // Writing zeros now makes m_Last match the block, so the first Update can already skip an
    // unchanged draw.
    Vector4f zero[kConstantCount];
    ZeroConstants(zero);
    Set(zero, false);
}

// Does not flush, so a caller with draws pending must do that first, as Update does.
void LightProbeSHState::Set(const Vector4f* constants, bool keywordOn)
{
    if (keywordOn)
        m_Context.keywords.Enable(kKeywordLightProbeSH);
    else
        m_Context.keywords.Disable(kKeywordLightProbeSH);
    m_Batcher.GetSheet().ReserveProperties(kConstantCount);
    for (int32_t i = 0; i < kConstantCount; ++i)
    {
        m_Batcher.WriteVector(SHVector(i), constants[i]);
        m_Last[i] = constants[i];
    }
    m_LastKeyword = keywordOn;
    m_Fresh = false;
}

// The keyword is checked against the context as well as m_LastKeyword, because the context is
// shared and its keyword can be switched outside this class.
void LightProbeSHState::Update(const Vector4f* constants, bool keywordOn)
{
    bool changed = m_Fresh;
    for (int32_t i = 0; i < kConstantCount && !changed; ++i)
        changed = constants[i] != m_Last[i];
    // Equal vectors under another keyword still need the other variant.
    const bool keywordChanged =
        keywordOn != m_LastKeyword || m_Context.keywords.IsEnabled(kKeywordLightProbeSH) != keywordOn;
    if (!changed && !keywordChanged)
        return;
    if (!m_Batcher.CarriesPerInstance(kCarriedSH))
    {
        // Queued draws share one set of vectors here, so they must go out before it is
        // overwritten.
        m_Batcher.Flush();
        Set(constants, keywordOn);
        return;
    }
    // Each instance carries its own coefficients from the block.
    if (keywordChanged)
    {
        // The keyword selects the variant for a whole batch, so even instanced draws cannot span a
        // switch.
        m_Batcher.Flush();
        if (keywordOn)
            m_Context.keywords.Enable(kKeywordLightProbeSH);
        else
            m_Context.keywords.Disable(kKeywordLightProbeSH);
    }
    // Written straight to the block without a flush, so instances with different coefficients can
    // stay in one run.
    DeviceBuiltinValues& builtins = m_Batcher.GetBuiltins();
    for (int32_t i = 0; i < kConstantCount; ++i)
    {
        builtins.vectors[SHVector(i)] = constants[i];
        m_Last[i] = constants[i];
    }
    builtins.dirty = true;
    m_LastKeyword = keywordOn;
    m_Fresh = false;
}

void LightProbeSHState::SetForNode(const LightProbeContext& lighting, int32_t probeMode, const RenderNode& node,
                                   const ShaderPropertySheet* properties, bool volumeWithoutFallback)
{
    Vector4f constants[kConstantCount];
    const uint32_t usage = (node.rendererFlags >> RenderNode::kLightProbeUsageShift) & 7u;
    const uint32_t kUsageProxyVolume = 2;
    // Tested before probeMode, which therefore has no say for such a node; the keyword stays on
    // with zero vectors.
    if (usage == kUsageProxyVolume && volumeWithoutFallback)
    {
        ZeroConstants(constants);
        Update(constants, true);
        return;
    }
    // Modes 1 to 5 keep the keyword on; mode 0 and any other value reach the last branch, which
    // clears it.
    bool on = true;
    if (probeMode == kProbeModeNoProbes)
    {
        for (int32_t i = 0; i < kConstantCount; ++i)
            constants[i] = lighting.ambientConstants[i];
    }
    else if (probeMode >= 2 && probeMode <= 4)
    {
        SphericalHarmonicsL2 sh;
        lighting.GetInterpolatedSH(node.lightProbeSample, probeMode, sh);
        sh.GetShaderConstants(constants);
    }
    else if (probeMode == kProbeModeCustom)
        ConstantsFromSheet(properties, constants);
    else
    {
        ZeroConstants(constants);
        on = false;
    }
    Update(constants, on);
}
