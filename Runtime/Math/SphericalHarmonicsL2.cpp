/*
 * Accumulates lighting as nine spherical harmonic coefficients per colour channel and packs them
 * into seven shader vectors. Lights and other probes add into the same 27 floats, so their order
 * matters only for rounding. GetShaderConstants regroups the sums by polynomial term; the property
 * sheet reader fills the same seven slots from stored values instead.
 */
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include <cstring>

namespace
{
// 16 pi / 17: makes a directional light's projection match the shader's evaluation.
const float kDirectionalLightScale = 2.956793f;
// Band constants folded with the shader's normalisation.
const float kDirectionalLightWeights[SphericalHarmonicsL2::kCoeffCount] = {
    0.2820948f, -0.325735f, 0.325735f, -0.325735f, 0.2731371f, -0.2731371f, 0.0788479f, -0.2731371f, 0.1365685f};
}

// Expects a unit d, since element 6 relies on x² + y² + z² = 1. For (0, 0, 1) elements 0, 2 and 6
// are 0.2821, 0.4886 and 0.6308, and the rest 0.
void SphericalHarmonicsL2::EvaluateBasis(const Vector3f& d, float out[kCoeffCount])
{
    out[0] = 0.2820948f;
    out[1] = -0.48860252f * d.y;
    out[2] = 0.48860252f * d.z;
    out[3] = -0.48860252f * d.x;
    out[4] = 1.0925485f * d.x * d.y;
    out[5] = -1.0925485f * d.y * d.z;
    out[6] = 0.9461747f * (d.z * d.z - 1.0f / 3.0f);
    out[7] = -1.0925485f * d.x * d.z;
    out[8] = 0.54627424f * (d.x * d.x - d.y * d.y);
}

void SphericalHarmonicsL2::SetZero()
{
    for (float& c : m_Coefficients)
        c = 0.0f;
}

void SphericalHarmonicsL2::Add(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kFloatCount; ++i)
        m_Coefficients[i] += other.m_Coefficients[i];
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kFloatCount; ++i)
        m_Coefficients[i] += other.m_Coefficients[i] * weight;
}

void SphericalHarmonicsL2::AddAmbient(const ColorRGBAf& color)
{
    m_Coefficients[0] += color.r;
    m_Coefficients[kCoeffCount] += color.g;
    m_Coefficients[2 * kCoeffCount] += color.b;
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color)
{
    float basis[kCoeffCount];
    EvaluateBasis(direction, basis);
    const float channels[3] = {color.r, color.g, color.b};
    // The weights repeat the basis signs, so the negatives cancel. A white light along +z adds
    // 0.2353, 0.4706 and 0.1471 to coefficients 0, 2 and 6; the packed polynomial at +z is then
    // 0.2353 - 0.1471 + 0.4706 + 3 * 0.1471 = 1.
    for (int ch = 0; ch < 3; ++ch)
        for (int k = 0; k < kCoeffCount; ++k)
            m_Coefficients[ch * kCoeffCount + k] +=
                channels[ch] * kDirectionalLightScale * basis[k] * kDirectionalLightWeights[k];
}

void SphericalHarmonicsL2::GetShaderConstants(Vector4f out[kShaderConstantCount]) const
{
    for (int ch = 0; ch < 3; ++ch)
    {
        const float* s = m_Coefficients + ch * kCoeffCount;
        // Coefficients 3, 1, 2 belong to x, y, z. Coefficient 6 stands for 3z² - 1, so its -1
        // joins the constant term here and its 3 goes to the z² slot below.
        out[ch] = Vector4f(s[3], s[1], s[2], s[0] - s[6]);
        out[3 + ch] = Vector4f(s[4], s[5], 3.0f * s[6], s[7]);
    }
    out[6] = Vector4f(m_Coefficients[8], m_Coefficients[kCoeffCount + 8], m_Coefficients[2 * kCoeffCount + 8], 1.0f);
}

void SphericalHarmonicsL2::GetShaderConstantsFromPropertySheet(const ShaderPropertySheetVectors* sheet,
                                                               Vector4f out[kShaderConstantCount])
{
    for (int i = 0; i < kShaderConstantCount - 1; ++i)
        out[i] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    out[kShaderConstantCount - 1] = Vector4f(0.0f, 0.0f, 0.0f, 1.0f);
    if (sheet == nullptr)
        return;
    for (int p = sheet->vectorsBegin; p < sheet->vectorsEnd; ++p)
    {
        const int32_t name = sheet->names[p];
        // The comparison is signed, so negative names are skipped too. Name 0x40000044 has index
        // 68 and lands in slot 0; 0x4000004A lands in slot 6. If a name occurs twice, the later
        // entry wins.
        if (name <= 0x3FFFFFFF)
            continue;
        const int slot = (name & 0x3FFFFFFF) - kFirstBuiltinVector;
        if (slot < 0 || slot >= kShaderConstantCount)
            continue;
        std::memcpy(&out[slot], sheet->valueBuffer + (sheet->descriptions[p] & 0xFFFFFu), sizeof(Vector4f));
    }
}

bool SphericalHarmonicsL2::operator==(const SphericalHarmonicsL2& other) const
{
    // Exact comparison without tolerance; a NaN coefficient makes an object unequal even to
    // itself.
    for (int i = 0; i < kFloatCount; ++i)
        if (m_Coefficients[i] != other.m_Coefficients[i])
            return false;
    return true;
}
